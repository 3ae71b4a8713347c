#pragma once
// Where a camera over a level starts and how far it may scroll: the
// arithmetic that the level preview and level play share. Start positions
// and plane sizes come straight from level files and may lie anywhere in
// 32 bits, so the sums are taken in 64 bits and the results kept within
// the reach of a camera.

#include <cstdint>

namespace zorbit {

// Cameras stay within ±2^30 level pixels, so that a camera plus a picture
// size, the status bar's inset or a shake offset is still a 32-bit position.
constexpr int32_t kCameraReach = 1 << 30;

// A level position or distance as a camera may take it.
int32_t withinCameraReach(int64_t position);

// A position or size in level pixels, summed in 64 bits, kept within 32 bits.
int32_t levelPixels(int64_t value);
// A pixel size made of a tile count and a tile size (a damaged level may
// announce 4096 tiles of 2^30 pixels each).
int32_t pixelSize(int32_t tiles, int32_t tileSize);

// The camera that shows a point in the middle of a view of the given size.
int32_t centredCamera(int32_t point, int32_t viewSize);

// The positions a camera may take along one axis, both inclusive.
struct CameraRange {
    int32_t low = 0, high = 0;
    int32_t limit(int64_t position) const;
};

// The preview scrolls from 0 to level size - view size; a level smaller
// than the view stays at 0.
CameraRange previewCameraRange(int32_t levelSize, int32_t viewSize);
// Level play scrolls the same way over a level larger than the play area
// and centres a smaller one: the camera is fixed at (level - view) / 2.
CameraRange playCameraRange(int32_t levelSize, int32_t viewSize);

}  // namespace zorbit
