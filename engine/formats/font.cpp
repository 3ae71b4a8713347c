#include "engine/formats/font.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <exception>
#include <stdexcept>

#include "engine/base/files.h"
#include "engine/picture/surface.h"

namespace zorbit {

namespace {

constexpr uint32_t kMaxGlyphs = 4096;
constexpr uint32_t kMaxGlyphSide = 512;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kTitleYellow = 0xFFFF00;

inline uint32_t blendChannel(uint32_t colour, uint32_t pixel, uint32_t o, int shift) {
    uint32_t c = (colour >> shift) & 0xFF, p = (pixel >> shift) & 0xFF;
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
        const uint8_t* src = g.coverage.data() + static_cast<size_t>(py - y) * static_cast<size_t>(g.width);
        uint32_t* dst = surface.row(static_cast<int32_t>(py));
        for (int64_t px = x0; px < x1; ++px) {
            uint32_t o = src[px - x];
            if (o == 0) continue;
            dst[px] = o == 255 ? colour : blend(colour, dst[px], o);
        }
    }
}

}  // namespace

bool Font::drawable(uint8_t c) const {
    return c < glyphs.size() && glyphs[c].width > 0 && glyphs[c].height > 0;
}

int32_t Font::fallbackAdvance() const {
    if (glyphs.size() > 32 && drawable(32)) return glyphs[32].width;
    return height / 3;
}

Font decodeFont(ByteView bytes) {
    ByteReader r(bytes);
    uint32_t count = r.u32();
    if (count == 0 || count > kMaxGlyphs) throw std::runtime_error("FNT: unplausible Zeichenzahl");
    Font font;
    // Every glyph needs at least its 8-byte header, so a short file cannot
    // make us reserve more than it describes.
    font.glyphs.reserve(std::min<uint32_t>(count, r.remaining() / 8 + 1));
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t w = r.u32();
        uint32_t h = r.u32();
        if (w > kMaxGlyphSide || h > kMaxGlyphSide) throw std::runtime_error("FNT: unplausible Zeichengröße");
        uint32_t n = w * h;  // at most 512 × 512
        if (n > r.remaining()) throw std::runtime_error("FNT: Zeichen reicht über das Dateiende");
        ByteView data = r.bytes(n);
        Glyph g;
        g.width = static_cast<int32_t>(w);
        g.height = static_cast<int32_t>(h);
        g.coverage.assign(data.data(), data.data() + n);
        font.height = std::max(font.height, g.height);
        font.glyphs.push_back(std::move(g));
    }
    if (r.remaining() != 0) throw std::runtime_error("FNT: Daten hinter dem letzten Zeichen");
    return font;
}

Font loadFont(const std::string& path) {
    try {
        std::vector<uint8_t> bytes = readFile(path);
        return decodeFont(ByteView(bytes.data(), static_cast<uint32_t>(bytes.size())));
    } catch (const std::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
}

int32_t textWidth(const Font& font, const std::string& text) {
    int32_t advance = font.fallbackAdvance();
    int64_t width = 0;
    for (char ch : text) {
        uint8_t c = static_cast<uint8_t>(ch);
        width += font.drawable(c) ? font.glyphs[c].width : advance;
    }
    // Millions of characters would pass the 32-bit range; such a line is
    // simply as wide as can be.
    return static_cast<int32_t>(std::min<int64_t>(width, INT32_MAX));
}

void drawText(Surface& surface, const Font& font, int32_t x, int32_t y, const std::string& text, uint32_t colour) {
    int32_t advance = font.fallbackAdvance();
    int64_t pen = x;  // a very long text must not wrap the pen around
    for (char ch : text) {
        uint8_t c = static_cast<uint8_t>(ch);
        if (pen >= surface.width()) break;  // nothing further right can show
        if (!font.drawable(c)) {
            pen += advance;
            continue;
        }
        const Glyph& g = font.glyphs[c];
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

std::vector<std::string> wrapText(const Font& font, const std::string& text, int32_t maxWidth) {
    std::vector<std::string> lines;
    std::string line;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(start, end - start);
        start = end + 1;
        if (word.empty()) continue;
        std::string candidate = line.empty() ? word : line + " " + word;
        if (!line.empty() && textWidth(font, candidate) > maxWidth) {
            lines.push_back(line);
            line = word;
        } else {
            line = std::move(candidate);
        }
    }
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

void drawWrappedBlock(Surface& surface, const Font& font, int32_t x, int32_t y, int32_t width, int32_t height,
                      const std::string& text) {
    std::vector<std::string> lines = wrapText(font, text, width - 40);
    int32_t centre = x + width / 2;
    int32_t top = y + (height - font.height * static_cast<int32_t>(lines.size())) / 2;
    for (size_t i = 0; i < lines.size(); ++i)
        drawTitle(surface, font, centre - textWidth(font, lines[i]) / 2, top + static_cast<int32_t>(i) * font.height,
                  lines[i]);
}

}  // namespace zorbit
