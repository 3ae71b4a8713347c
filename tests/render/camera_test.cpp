/*
 * Checks the camera's clamped arithmetic. A camera centred on a point sits half a view to its
 * left: 1000 with a 640 view gives 680. Results past the extremes clamp to ±kCameraReach. Preview
 * ranges run from 0 to the level width minus the view, while play centres a narrower level at a
 * negative camera: (500 − 640) / 2 = −70. Pixel sizes built from tile counts and sizes saturate
 * within 32 bits.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/render/camera.h"

namespace zorbit {
namespace {

TEST(Camera, StartsCentredWithinItsReach) {
    struct Case {
        int32_t point, view, expected;
    } cases[] = {
        {1000, 640, 680},
        {-5, 320, -165},
        {INT32_MIN + 100, 640, -kCameraReach},
        {INT32_MAX, 640, kCameraReach},
    };
    for (const Case& c : cases) EXPECT_EQ(centredCamera(c.point, c.view), c.expected) << c.point;
}

TEST(Camera, RangesOfThePreviewAndOfLevelPlay) {
    struct Case {
        const char* what;
        int32_t level, view;
        CameraRange preview, play;
    } cases[] = {
        {"a level wider than the view", 2000, 640, {0, 1360}, {0, 1360}},
        {"a level as wide as the view", 640, 640, {0, 0}, {0, 0}},
        {"a narrower level: 0, or centred in play", 500, 640, {0, 0}, {-70, -70}},
        {"a pixel size of 0x80000000", INT32_MIN, 640, {0, 0}, {-kCameraReach, -kCameraReach}},
        {"the largest pixel size", INT32_MAX, 640, {0, kCameraReach}, {0, kCameraReach}},
    };
    for (const Case& c : cases) {
        CameraRange preview = previewCameraRange(c.level, c.view), play = playCameraRange(c.level, c.view);
        EXPECT_EQ(preview.low, c.preview.low) << c.what;
        EXPECT_EQ(preview.high, c.preview.high) << c.what;
        EXPECT_EQ(play.low, c.play.low) << c.what;
        EXPECT_EQ(play.high, c.play.high) << c.what;
    }
    CameraRange r = previewCameraRange(2000, 640);
    EXPECT_EQ(r.limit(-7), 0);
    // limit takes a 64-bit position and clamps it into [low, high], so a value past INT32_MAX
    // still lands on 1360 = 2000 − 640.
    EXPECT_EQ(r.limit(int64_t(INT32_MAX) + 5), 1360);
    EXPECT_EQ(r.limit(700), 700);
}

TEST(Camera, PixelSizesOfDamagedPlanesStayWithin32Bits) {
    EXPECT_EQ(pixelSize(100, 32), 3200);
    EXPECT_EQ(pixelSize(4, 1 << 30), INT32_MAX);
    EXPECT_EQ(pixelSize(4096, INT32_MIN), INT32_MIN);
    EXPECT_EQ(levelPixels(int64_t(INT32_MAX) + 54), INT32_MAX);
}

}  // namespace
}  // namespace zorbit
