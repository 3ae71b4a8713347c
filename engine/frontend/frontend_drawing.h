#pragma once
// Drawing helpers of the frontend's pages.

#include <cstdint>

#include "engine/picture/image.h"

namespace zorbit {

class Surface;

// Every colour channel × 35 / 100: the menus' background.
Image darkenedForMenus(const Image& picture);
// Halves every channel inside the rectangle, clipped to the surface.
void halveRect(Surface& surface, int32_t x, int32_t y, int32_t w, int32_t h);
// Draws the picture with the centre of its rectangle at (x, y).
void drawCentredBySize(Surface& surface, const Image& picture, int32_t x, int32_t y);

}  // namespace zorbit
