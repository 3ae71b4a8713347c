#pragma once
// Pictures ready to draw: true-colour pixels made from a decoded PID, with a
// draw mask and an optional per-pixel opacity. Built once by the image
// cache and immutable after that.

#include <cstdint>
#include <vector>

#include "engine/formats/pcx.h"
#include "engine/formats/pid_image.h"

namespace zorbit {

class Image {
public:
    int32_t width = 0, height = 0;
    int32_t offsetX = 0, offsetY = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, row by row
    std::vector<uint8_t> mask;     // 0 = not drawn
    // Empty: every drawn pixel is opaque. Otherwise 0 (invisible) to 255
    // (opaque) per pixel, or the lightening strength of a brighten image.
    std::vector<uint8_t> opacity;
    // The picture lightens what lies under it instead of carrying colours.
    bool brighten = false;
};

// Colours from the PID's own palette; without one, index i becomes the grey
// (i, i, i).
Image plainImage(const PidImage& pid);
// A solid colour whose opacity is the picture's palette index, so index 0 is
// never drawn.
Image silhouette(const PidImage& pid, uint32_t colour);
// Lightens what lies under it by the picture's indices; every pixel of the
// PID's mask stays in the mask, index 0 lightening by the lowest step.
Image brightenImage(const PidImage& pid);
// Scales the opacity to percent (0 to 99) of itself, rounded down; an image
// without opacity first gets 255 where drawn.
Image withOpacity(Image image, int percent);
// An opaque picture: every pixel drawn, offsets 0.
Image pcxImage(PcxPicture picture);

}  // namespace zorbit
