/*
 * Camera arithmetic for the level preview and for level play. Each sum is taken in 64 bits and
 * then clamped, either to ±kCameraReach or to the 32-bit range.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cstdint>

namespace zorbit {

int32_t withinCameraReach(int64_t position) {
    return static_cast<int32_t>(std::clamp<int64_t>(position, -kCameraReach, kCameraReach));
}

int32_t levelPixels(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// For example, 4096 tiles of 2^30 pixels overflow 32 bits, so the result is INT32_MAX.
int32_t pixelSize(int32_t tiles, int32_t tileSize) { return levelPixels(int64_t(tiles) * tileSize); }

int32_t centredCamera(int32_t point, int32_t viewSize) {
    // For example, point 500 in a 640-wide view gives 500 - 320 = 180.
    return withinCameraReach(int64_t(point) - viewSize / 2);
}

int32_t CameraRange::limit(int64_t position) const {
    return static_cast<int32_t>(std::clamp<int64_t>(position, low, high));
}

CameraRange previewCameraRange(int32_t levelSize, int32_t viewSize) {
    return {0, withinCameraReach(std::max<int64_t>(0, int64_t(levelSize) - viewSize))};
}

CameraRange playCameraRange(int32_t levelSize, int32_t viewSize) {
    const int64_t room = int64_t(levelSize) - viewSize;
    if (room > 0) return {0, withinCameraReach(room)};
    // For example, a level 300 wide in a view 500 wide gives room -200, so the range is {-100,
    // -100}.
    const int32_t centred = withinCameraReach(room / 2);
    return {centred, centred};
}

}  // namespace zorbit
