#pragma once
// Small fonts made by the test kit, shared by the font's tests and the text
// drawing's.

#include <cstdint>
#include <vector>

#include "engine/formats/font.h"
#include "testkit/fnt_writer.h"

namespace zorbit::test {

inline Font decodeFontBytes(const std::vector<uint8_t>& bytes) {
    return decodeFont(ByteView(bytes.data(), static_cast<uint32_t>(bytes.size())));
}

inline testkit::FntGlyph solidGlyph(uint32_t w, uint32_t h, uint8_t value = 255) {
    return testkit::makeGlyph(w, h, [&](uint32_t, uint32_t) { return value; });
}

// 256 glyphs: 'A' 2 × 3 with coverage 255/128/0 columns pattern, 'B' 3 × 1,
// the space 4 × 5 and the Latin-1 byte 0xFC 1 × 2; everything else empty.
inline Font smallFont() {
    std::vector<testkit::FntGlyph> g(256);
    g['A'] = testkit::FntGlyph{2, 3, {255, 128, 255, 0, 128, 255}};
    g['B'] = solidGlyph(3, 1);
    g[' '] = solidGlyph(4, 5, 0);
    g[0xFC] = solidGlyph(1, 2);
    return decodeFontBytes(testkit::writeFnt(g));
}

}  // namespace zorbit::test
