/*
 * Draws strings glyph by glyph: drawText moves a 64-bit pen across the text, and drawGlyph clips
 * each glyph and blends its coverage over the surface. The shadowed, centred, title and wrapped
 * forms all reduce to drawText calls, drawing black shadows before the coloured text so the text
 * ends on top.
 */
#include "engine/picture/text_drawing.h"

#include <algorithm>
#include <cstdint>

#include "engine/picture/surface.h"

namespace zorbit {

namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kTitleYellow = 0xFFFF00;

inline uint32_t blendChannel(uint32_t colour, uint32_t pixel, uint32_t o, int shift) {
    uint32_t c = (colour >> shift) & 0xFF, p = (pixel >> shift) & 0xFF;
    // Coverage o weighs the colour against the pixel: o = 128 over black turns a 255 channel into
    // 32640 / 255 = 128.
    return ((c * o + p * (255 - o)) / 255) << shift;
}

inline uint32_t blend(uint32_t colour, uint32_t pixel, uint32_t o) {
    return blendChannel(colour, pixel, o, 16) | blendChannel(colour, pixel, o, 8) | blendChannel(colour, pixel, o, 0);
}

void drawGlyph(Surface& surface, const Glyph& g, int32_t x, int32_t y, uint32_t colour) {
    // Clipped in 64-bit so that a pen far outside the surface cannot wrap.
    int64_t x0 = std::max<int64_t>(0, x), y0 = std::max<int64_t>(0, y);
    int64_t x1 = std::min<int64_t>(surface.width(), int64_t{x} + g.width);
    int64_t y1 = std::min<int64_t>(surface.height(), int64_t{y} + g.height);
    if (x0 >= x1 || y0 >= y1) return;
    for (int64_t py = y0; py < y1; ++py) {
        // The coverage row is taken relative to the glyph's top-left corner, so clipped rows and
        // columns are simply skipped.
        const uint8_t* src = g.coverage.data() + static_cast<size_t>(py - y) * static_cast<size_t>(g.width);
        uint32_t* dst = surface.row(static_cast<int32_t>(py));
        for (int64_t px = x0; px < x1; ++px) {
            uint32_t o = src[px - x];
            if (o == 0) continue;
            // Full coverage writes the colour directly; anything less mixes it with what is there.
            dst[px] = o == 255 ? colour : blend(colour, dst[px], o);
        }
    }
}

}  // namespace

void drawText(Surface& surface, const Font& font, int32_t x, int32_t y, const std::string& text, uint32_t colour) {
    int32_t advance = font.fallbackAdvance();
    int64_t pen = x;  // a very long text must not wrap the pen around
    for (char ch : text) {
        uint8_t c = static_cast<uint8_t>(ch);
        if (pen >= surface.width()) break;  // nothing further right can show
        // Characters the font cannot draw still take the fallback advance, keeping the following
        // text in place.
        if (!font.drawable(c)) {
            pen += advance;
            continue;
        }
        const Glyph& g = font.glyphs[c];
        // A glyph wholly left of the surface is not drawn, but the pen still moves past it.
        if (pen + g.width > 0) drawGlyph(surface, g, static_cast<int32_t>(pen), y, colour);
        pen += g.width;
    }
}

void drawTextShadowed(Surface& surface, const Font& font, int32_t x, int32_t y, const std::string& text,
                      uint32_t colour, int32_t shadow) {
    if (shadow != 0) drawText(surface, font, x + shadow, y + shadow, text, kBlack);
    drawText(surface, font, x, y, text, colour);
}

void drawTextCentred(Surface& surface, const Font& font, int32_t x, int32_t y, const std::string& text,
                     uint32_t colour, int32_t shadow) {
    drawTextShadowed(surface, font, x - textWidth(font, text) / 2, y, text, colour, shadow);
}

void drawTitle(Surface& surface, const Font& font, int32_t x, int32_t y, const std::string& text) {
    drawText(surface, font, x + 2, y + 3, text, kBlack);
    drawText(surface, font, x, y, text, kTitleYellow);
}

void drawWrappedBlock(Surface& surface, const Font& font, int32_t x, int32_t y, int32_t width, int32_t height,
                      const std::string& text) {
    // Wrapping to width − 40 leaves 20 pixels free on each side once a full-width line is centred.
    std::vector<std::string> lines = wrapText(font, text, width - 40);
    int32_t centre = x + width / 2;
    // Vertical centring: height 100 with three lines of a 20-pixel font gives top = y + 20.
    int32_t top = y + (height - font.height * static_cast<int32_t>(lines.size())) / 2;
    for (size_t i = 0; i < lines.size(); ++i)
        drawTitle(surface, font, centre - textWidth(font, lines[i]) / 2, top + static_cast<int32_t>(i) * font.height,
                  lines[i]);
}

}  // namespace zorbit
