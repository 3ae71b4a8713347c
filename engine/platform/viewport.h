#pragma once
// Where the engine's picture lands in the window's client area, and the way
// back from client pixels to picture pixels.

#include <cstdint>

namespace zorbit {

struct Viewport {
    int32_t surfaceWidth = 0, surfaceHeight = 0;  // the size the picture must have
    int32_t offsetX = 0, offsetY = 0;             // 0 or negative: the picture is centred
    int32_t destWidth = 0, destHeight = 0;        // the size it is stretched to
    int32_t scale = 0;                            // the integer factor, 0 when not integer-scaled
};

// The picture always fills the whole client area: either scaled by a whole
// factor (both sides follow the window in whole pixels, up to factor - 1
// pixels cut at the edges) or one side keeps the configured resolution and
// the other grows to the window's aspect ratio.
Viewport computeViewport(int32_t clientWidth, int32_t clientHeight, int32_t resWidth, int32_t resHeight,
                         bool integerScale);

struct PicturePoint {
    int32_t x = -1, y = -1;
};

// Client pixel to picture pixel; -1, -1 when either coordinate is negative
// (the pointer left the window to the left or top). Positions beyond the
// right or bottom edge give the last column or row.
PicturePoint mapPointer(int32_t clientX, int32_t clientY, const Viewport& viewport);

}  // namespace zorbit
