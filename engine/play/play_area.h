#pragma once
// Where the level shows in the picture: the camera, the play area beside
// the status bar and the picture's size, taken together at one moment. A
// plain value: it is read again after anything that moves the camera or the
// bar.

#include <cstdint>

namespace zorbit {

struct PlayArea {
    // Level pixels at the play area's top-left corner.
    double cameraX = 0, cameraY = 0;
    // The play area in picture pixels: it begins at 160 with the bar on the
    // left and is the picture minus the bar while the bar is shown.
    int32_t left = 0, width = 0;
    int32_t pictureWidth = 0, pictureHeight = 0;
    bool barShown = false;

    // Picture pixel ↔ level pixel, through the camera's whole pixels.
    int32_t worldX(int32_t x) const { return x + static_cast<int32_t>(cameraX) - left; }
    int32_t worldY(int32_t y) const { return y + static_cast<int32_t>(cameraY); }
    int32_t pictureX(int32_t x) const { return x - static_cast<int32_t>(cameraX) + left; }
    int32_t pictureY(int32_t y) const { return y - static_cast<int32_t>(cameraY); }
};

}  // namespace zorbit
