#pragma once
// Bitmap fonts (FNT files beside the archives): one 8-bit coverage mask per
// character, so a font draws in any colour with smooth edges. Every byte of
// a text is one character; there is no kerning and no baseline.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/byte_view.h"

namespace zorbit {

struct Glyph {
    int32_t width = 0, height = 0;   // 0 to 512
    std::vector<uint8_t> coverage;   // width × height, row by row; 255 = covered
};

struct Font {
    std::vector<Glyph> glyphs;  // indexed by character code
    int32_t height = 0;         // the largest glyph height

    bool drawable(uint8_t c) const;
    // The width of the space when the font has one, else height / 3.
    int32_t fallbackAdvance() const;
};

// Raises the FNT messages (and the byte view's) for a damaged file.
Font decodeFont(ByteView bytes);
// Reads the file from disk; errors come back as "<path>: <message>".
Font loadFont(const std::string& path);

int32_t textWidth(const Font& font, const std::string& text);
std::vector<std::string> wrapText(const Font& font, const std::string& text, int32_t maxWidth);

}  // namespace zorbit
