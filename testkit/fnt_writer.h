#pragma once
// Writes FNT fonts: any glyph sizes and coverage, and on request counts,
// sizes and lengths that do not match the glyph data, for the reader's
// error paths.

#include <cstdint>
#include <optional>
#include <vector>

namespace zorbit::testkit {

struct FntGlyph {
    uint32_t width = 0, height = 0;  // written as they are, even when they do not match the coverage
    std::vector<uint8_t> coverage;   // written as they are
};

struct FntOptions {
    std::optional<uint32_t> count;  // the glyph count written instead of the real one
    uint32_t trailing = 0;          // bytes after the last glyph
};

std::vector<uint8_t> writeFnt(const std::vector<FntGlyph>& glyphs, const FntOptions& options = {});

// A glyph of that size whose coverage at (x, y) is value(x, y).
template <class F>
FntGlyph makeGlyph(uint32_t width, uint32_t height, F value) {
    FntGlyph g{width, height, {}};
    g.coverage.reserve(static_cast<size_t>(width) * height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) g.coverage.push_back(static_cast<uint8_t>(value(x, y)));
    return g;
}

}  // namespace zorbit::testkit
