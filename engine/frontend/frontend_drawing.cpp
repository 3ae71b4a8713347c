/*
 * Helpers that change pixel colours directly or place a picture by its size. Pixels are packed as
 * 0xRRGGBB, and both darkening helpers write results with the top byte cleared.
 */
#include "engine/frontend/frontend_drawing.h"

#include <algorithm>

#include "engine/picture/surface.h"

namespace zorbit {

Image darkenedForMenus(const Image& picture) {
    Image dark = picture;
    for (uint32_t& p : dark.pixels) {
        // Each channel is scaled separately and truncated, so 200 becomes 70; the top byte is
        // dropped when the pixel is rebuilt.
        const uint32_t r = ((p >> 16) & 0xFF) * 35 / 100, g = ((p >> 8) & 0xFF) * 35 / 100, b = (p & 0xFF) * 35 / 100;
        p = r << 16 | g << 8 | b;
    }
    return dark;
}

void halveRect(Surface& surface, int32_t x, int32_t y, int32_t w, int32_t h) {
    const int32_t x0 = std::max(0, x), y0 = std::max(0, y);
    const int32_t x1 = std::min(surface.width(), x + w), y1 = std::min(surface.height(), y + h);
    for (int32_t row = y0; row < y1; ++row) {
        uint32_t* p = surface.row(row);
        // Shifting the whole pixel moves each channel's low bit into the channel below; the mask
        // clears those bits, so 0xFF8001 becomes 0x7F4000.
        for (int32_t col = x0; col < x1; ++col) p[col] = (p[col] >> 1) & 0x7F7F7F;
    }
}

void drawCentredBySize(Surface& surface, const Image& picture, int32_t x, int32_t y) {
    surface.draw(picture, x - picture.width / 2, y - picture.height / 2);
}

}  // namespace zorbit
