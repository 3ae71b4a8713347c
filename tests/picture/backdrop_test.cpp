/*
 * Checks Surface::frameWithBackdrop, which keeps the pixels inside a rectangle and fills the rest
 * of the surface with a darker backdrop made from them. Rectangles that cover the surface, miss it
 * or are empty leave every pixel alone. A uniform picture spreads its colour with each channel
 * halved. A gradient picture keeps each outside channel within half the brightest inside value. A
 * small case is compared byte for byte with a stored picture.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/files.h"
#include "engine/picture/surface.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

// k = 0, 1 and 2 pick bits 16-23, 8-15 and 0-7; for 0x00FE8103 these are 0xFE, 0x81 and 0x03.
uint32_t channel(uint32_t p, int k) { return (p >> (16 - 8 * k)) & 0xFF; }

// Fills the surface with white and the rectangle with a pattern of
// gradients, so that every grid cell differs.
void paint(Surface& s, int32_t x, int32_t y, int32_t w, int32_t h) {
    s.fill(0x00FFFFFF);
    // Both loops are clipped to the surface. For example, pixel (10, 5) gets red 370 & 255 = 114,
    // green 115 and blue 50.
    for (int32_t i = std::max(y, 0); i < std::min(y + h, s.height()); ++i)
        for (int32_t j = std::max(x, 0); j < std::min(x + w, s.width()); ++j)
            s.setPixel(j, i, static_cast<uint32_t>(((j * 37) & 0xFF) << 16 | ((i * 23) & 0xFF) << 8 | ((i * j) & 0xFF)));
}

TEST(Backdrop, LeavesTheSurfaceAloneWhenTheRectangleCoversItOrIsEmpty) {
    struct Case {
        int32_t x, y, w, h;
    } cases[] = {{0, 0, 40, 30}, {-5, -5, 50, 40}, {40, 0, 10, 10}, {0, -10, 40, 10}, {5, 5, 0, 10}, {5, 5, 10, -1}};
    // x = 40 starts at the right edge and the y = -10 rectangle ends at the top, so both miss the
    // surface; width 0 and height -1 are empty.
    for (const Case& c : cases) {
        Surface s(40, 30);
        paint(s, 10, 5, 20, 20);
        Surface before = s;
        s.frameWithBackdrop(c.x, c.y, c.w, c.h);
        EXPECT_EQ(s.pixels(), before.pixels()) << c.x << "," << c.y << " " << c.w << "x" << c.h;
    }
    // One row short of the surface: that row gets the backdrop.
    Surface s(40, 30);
    paint(s, 0, 0, 40, 29);
    s.frameWithBackdrop(0, 0, 40, 29);
    EXPECT_NE(s.pixel(0, 29), 0x00FFFFFFu);
}

TEST(Backdrop, UniformPictureGivesItsHalvedColourEverywhereOutside) {
    Surface s(50, 40);
    s.fill(0x00FFFFFF);
    // The rectangle starts at x = -3, so its visible part is columns 0 to 16. Halving each channel
    // rounds down: 0xFE, 0x81 and 0x03 give 0x7F, 0x40 and 0x01.
    s.fillRect(-3, 10, 20, 7, 0x00FE8103);
    s.frameWithBackdrop(-3, 10, 20, 7);
    for (int32_t i = 0; i < 40; ++i)
        for (int32_t j = 0; j < 50; ++j)
            ASSERT_EQ(s.pixel(j, i), (i >= 10 && i < 17 && j < 17) ? 0x00FE8103u : 0x007F4001u) << j << "," << i;
}

TEST(Backdrop, FramesACentredPictureWithAtMostHalfItsBrightness) {
    Surface s(1280, 960);
    paint(s, 320, 240, 640, 480);
    Surface before = s;
    s.frameWithBackdrop(320, 240, 640, 480);
    uint32_t brightest[3] = {0, 0, 0};
    for (int32_t i = 240; i < 720; ++i)
        for (int32_t j = 320; j < 960; ++j)
            for (int k = 0; k < 3; ++k) brightest[k] = std::max(brightest[k], channel(before.pixel(j, i), k));
    for (int32_t i = 0; i < 960; ++i)
        for (int32_t j = 0; j < 1280; ++j) {
            bool inside = i >= 240 && i < 720 && j >= 320 && j < 960;
            if (inside) {
                ASSERT_EQ(s.pixel(j, i), before.pixel(j, i));
                continue;
            }
            for (int k = 0; k < 3; ++k) ASSERT_LE(channel(s.pixel(j, i), k), brightest[k] / 2) << j << "," << i;
        }
}

// Freezes the single-precision enlargement: both builds must match the same
// file, pixel for pixel.
TEST(Backdrop, MatchesTheGoldenPicture) {
    Surface s(64, 48);
    paint(s, 20, 9, 30, 25);
    s.frameWithBackdrop(20, 9, 30, 25);
    std::string golden = test::goldenPath("backdrop.bmp");
    // With the rewrite flag set, the current output becomes the stored picture and the comparison
    // is skipped.
    if (test::rewriteGolden) {
        s.saveBmp(golden);
        GTEST_SKIP() << "rewrote " << golden;
    }
    ASSERT_TRUE(fileExists(golden)) << golden << " missing: run with --rewrite-golden";
    EXPECT_TRUE(readFile(golden) == s.bmpBytes()) << "differs from " << golden;
}

}  // namespace
}  // namespace zorbit
