/*
 * Decodes FNT bitmap fonts, then measures and wraps text with them. decodeFont reads a glyph
 * count, then for each glyph a width, a height and width × height coverage bytes, and it needs the
 * file to end exactly there. loadFont adds the path to any error. textWidth adds up glyph widths
 * and uses fallbackAdvance for characters that have no drawable glyph; wrapText calls it on each
 * line as the line grows.
 */
#include "engine/formats/font.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <exception>
#include <stdexcept>

#include "engine/base/files.h"

namespace zorbit {

namespace {

constexpr uint32_t kMaxGlyphs = 4096;
constexpr uint32_t kMaxGlyphSide = 512;

}  // namespace

bool Font::drawable(uint8_t c) const {
    // A code past the glyph count, or a glyph with zero width or height, is not drawable.
    return c < glyphs.size() && glyphs[c].width > 0 && glyphs[c].height > 0;
}

int32_t Font::fallbackAdvance() const {
    // Without a drawable space, a font of height 12 gives an advance of 4.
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
    // Trailing bytes after the last glyph are refused, so a count that is too small is caught.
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

std::vector<std::string> wrapText(const Font& font, const std::string& text, int32_t maxWidth) {
    std::vector<std::string> lines;
    std::string line;
    size_t start = 0;
    // The <= lets the last word, which has no space after it, be read; start then moves past the
    // end and the loop stops.
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(start, end - start);
        start = end + 1;
        // Leading, trailing or repeated spaces give empty words that are dropped, so the words are
        // joined again with single spaces.
        if (word.empty()) continue;
        std::string candidate = line.empty() ? word : line + " " + word;
        // Words are never split: a word wider than maxWidth still gets a line of its own.
        if (!line.empty() && textWidth(font, candidate) > maxWidth) {
            lines.push_back(line);
            line = word;
        } else {
            line = std::move(candidate);
        }
    }
    // Empty text, or text made only of spaces, still gives one empty line.
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

}  // namespace zorbit
