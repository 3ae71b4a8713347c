/*
 * Checks computeViewport, which fits the 640 × 480 picture into a client area, and mapPointer,
 * which maps a client point back to a picture pixel. With a whole factor, the surface is the
 * client size divided by it, rounded up. Otherwise scale is 0: one side of the surface keeps the
 * picture's size and the other follows the client's shape.
 */
#include <gtest/gtest.h>

#include "engine/platform/viewport.h"

namespace zorbit {
namespace {

// Factor 3 at 1924 × 1441 needs a 642 × 481 surface drawn at 1926 × 1443, so the offset is (1924 −
// 1926) / 2 = −1. At 1401 the offset is −0.5, which truncates to 0.
TEST(Viewport, FollowsTheWindowByWholeFactorsOrAspectFill) {
    struct Case {
        int32_t cw, ch;
        bool integer;
        Viewport want;
    } cases[] = {
        {1920, 1080, true, {960, 540, 0, 0, 1920, 1080, 2}},
        {1400, 1050, true, {700, 525, 0, 0, 1400, 1050, 2}},
        {700, 500, true, {700, 500, 0, 0, 700, 500, 1}},
        {1920, 1080, false, {853, 480, 0, 0, 1920, 1080, 0}},
        {600, 400, true, {720, 480, 0, 0, 600, 400, 0}},                // fit below 1
        {1401, 1050, true, {701, 525, 0, 0, 1402, 1050, 2}},            // halving truncates toward zero
        {1403, 1051, true, {702, 526, 0, 0, 1404, 1052, 2}},
        {1250, 950, true, {625, 475, 0, 0, 1250, 950, 2}},              // rounded up within 10 %
        {1100, 1000, true, {640, 581, 0, 0, 1100, 1000, 0}},            // factor 1 would waste too much
        {1924, 1441, true, {642, 481, -1, -1, 1926, 1443, 3}},   // up to factor - 1 pixels cut
        {640, 480, true, {640, 480, 0, 0, 640, 480, 1}},
        {0, -5, true, {640, 640, 0, 0, 1, 1, 0}},                        // a minimised window counts as 1x1
    };
    for (const Case& c : cases) {
        Viewport v = computeViewport(c.cw, c.ch, 640, 480, c.integer);
        SCOPED_TRACE(testing::Message() << c.cw << "x" << c.ch << " integer " << c.integer);
        EXPECT_EQ(v.surfaceWidth, c.want.surfaceWidth);
        EXPECT_EQ(v.surfaceHeight, c.want.surfaceHeight);
        EXPECT_EQ(v.offsetX, c.want.offsetX);
        EXPECT_EQ(v.offsetY, c.want.offsetY);
        EXPECT_EQ(v.destWidth, c.want.destWidth);
        EXPECT_EQ(v.destHeight, c.want.destHeight);
        EXPECT_EQ(v.scale, c.want.scale);
    }
}

// After the offset is taken off, points are divided by the factor, or scaled and truncated when
// stretched: (960, 540) becomes (960 × 853 / 1920, 540 × 480 / 1080) = (426, 240). Points beyond
// the window are clamped to the surface's last pixel.
TEST(Viewport, PointerMapsToTheSampledPicturePixel) {
    Viewport factor2 = computeViewport(1280, 960, 640, 480, true);
    Viewport cut = computeViewport(1924, 1441, 640, 480, true);  // offsets -1, factor 3
    Viewport stretched = computeViewport(1920, 1080, 640, 480, false);
    struct Case {
        const Viewport* v;
        int32_t cx, cy, x, y;
    } cases[] = {
        {&factor2, 0, 0, 0, 0},       {&factor2, 1, 1, 0, 0},     {&factor2, 2, 3, 1, 1},
        {&factor2, 1279, 959, 639, 479},
        {&factor2, -1, 100, -1, -1},  {&factor2, 100, -3, -1, -1},  // left or above the window
        {&factor2, 5000, 2000, 639, 479},                            // beyond the right and bottom edges
        {&cut, 0, 0, 0, 0},           {&cut, 1, 1, 0, 0},         {&cut, 2, 2, 1, 1},
        {&cut, 1923, 1440, 641, 480},
        {&stretched, 0, 0, 0, 0},     {&stretched, 1919, 1079, 852, 479},
        {&stretched, 960, 540, 426, 240},
    };
    for (const Case& c : cases) {
        PicturePoint p = mapPointer(c.cx, c.cy, *c.v);
        EXPECT_EQ(p.x, c.x) << c.cx << "," << c.cy;
        EXPECT_EQ(p.y, c.y) << c.cx << "," << c.cy;
    }
}

}  // namespace
}  // namespace zorbit
