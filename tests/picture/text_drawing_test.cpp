/*
 * These tests cover the text drawing functions on a Surface. drawText blends the colour by each
 * glyph's coverage, advances the pen and clips at every edge. The shadowed, centred and title
 * variants draw a black shadow layer first and the text over it. drawWrappedBlock breaks text into
 * lines and centres them in a box. Most cases use the smallFont fixture, whose shapes are known
 * only through the expected pixels: "B" inks one row three wide and byte 0xFC inks a column two
 * high. The wrapping test builds its own font from solid glyphs via writeFnt.
 */
#include "engine/picture/text_drawing.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/picture/surface.h"
#include "testkit/fnt_writer.h"
#include "tests/formats/small_font.h"

namespace zorbit {
namespace {

using testkit::FntGlyph;
using testkit::writeFnt;
using test::smallFont;

// decode and solid keep the glyph-building calls short in the wrapping test.
Font decode(const std::vector<uint8_t>& bytes) { return test::decodeFontBytes(bytes); }
FntGlyph solid(uint32_t w, uint32_t h, uint8_t value = 255) { return test::solidGlyph(w, h, value); }

TEST(TextDrawing, CoverageBlendsTheColourOverThePixels) {
    Font f = smallFont();
    Surface s(6, 4);
    s.fill(0xFFFFFF);
    drawText(s, f, 1, 0, "A", 0x000000);
    // 255 sets the colour, 0 leaves the pixel, 128 blends:
    // (0 × 128 + 255 × 127) div 255 = 127 in every channel.
    EXPECT_EQ(s.pixel(1, 0), 0x000000u);
    EXPECT_EQ(s.pixel(2, 0), 0x7F7F7Fu);
    EXPECT_EQ(s.pixel(1, 1), 0x000000u);
    EXPECT_EQ(s.pixel(2, 1), 0xFFFFFFu);
    EXPECT_EQ(s.pixel(1, 2), 0x7F7F7Fu);
    // Columns 0 and 3 lie outside the glyph drawn at x = 1 and keep the white fill.
    EXPECT_EQ(s.pixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(s.pixel(3, 0), 0xFFFFFFu);

    Surface c(1, 1);
    c.fill(0x204060);
    // A y of -2 puts glyph row 2 on surface row 0, so the single pixel gets glyph column 0's 128
    // coverage.
    drawText(c, f, 0, -2, "A", 0xF0A010);  // the 128 of row 2
    // The new colour is weighted 128 and the old 127, with integer division. Red gives (0xF0 * 128
    // + 0x20 * 127) / 255 = 34784 / 255 = 136.
    auto mix = [](uint32_t a, uint32_t b) { return (a * 128 + b * 127) / 255; };
    EXPECT_EQ(c.pixel(0, 0), mix(0xF0, 0x20) << 16 | mix(0xA0, 0x40) << 8 | mix(0x10, 0x60));
}

TEST(TextDrawing, PenAdvancesAndGlyphsClipAtEveryEdge) {
    Font f = smallFont();
    struct Case {
        const char* what;
        int32_t x, y;
        std::string text;
        std::vector<std::pair<int, int>> ink;  // pixels that become the colour
    };
    Case cases[] = {
        // 'C' is empty and advances by the space's 4; 'B' follows at 1 + 4.
        {"undrawable advances", 1, 0, "CB", {{5, 0}, {6, 0}, {7, 0}}},
        {"byte above 127", 0, 2, "\xFC", {{0, 2}, {0, 3}}},
        {"left edge", -2, 1, "BB", {{0, 1}, {1, 1}, {2, 1}, {3, 1}}},
        {"right edge", 6, 3, "B", {{6, 3}, {7, 3}}},
        {"bottom edge", 2, 3, "\xFC", {{2, 3}}},
        {"above the top", 0, -1, "\xFC", {{0, 0}}},
        {"far outside", -100000, 100000, "BBB", {}},
        {"pen past the right", 2000000000, 0, "BBBBBBBB", {}},
    };
    // The left-edge case shows "B" advances by its own 3: the first copy at -2 keeps only column
    // 0, and the second covers 1..3. Far-off or far-right pens clip every glyph away.
    for (const Case& c : cases) {
        Surface s(8, 4);
        drawText(s, f, c.x, c.y, c.text, 0x00FF00);
        // The scan runs row by row, left to right, so each expected ink list must be in that
        // order.
        std::vector<std::pair<int, int>> ink;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x)
                if (s.pixel(x, y) == 0x00FF00) ink.push_back({x, y});
        EXPECT_EQ(ink, c.ink) << c.what;
    }
}

TEST(TextDrawing, ShadowCentredAndTitlePlaceTheirLayers) {
    Font f = smallFont();
    struct Case {
        const char* what;
        std::function<void(Surface&)> draw;
        std::vector<std::pair<std::pair<int, int>, uint32_t>> pixels;
    };
    Case cases[] = {
        {"shadow 2", [&](Surface& s) { drawTextShadowed(s, f, 1, 1, "B", 0xFF0000, 2); },
         {{{1, 1}, 0xFF0000}, {{3, 1}, 0xFF0000}, {{4, 1}, 0xFFFFFF}, {{3, 3}, 0x000000}, {{5, 3}, 0x000000}}},
        {"shadow 0 draws no shadow", [&](Surface& s) { drawTextShadowed(s, f, 1, 1, "B", 0xFF0000, 0); },
         {{{1, 1}, 0xFF0000}, {{1, 2}, 0xFFFFFF}, {{3, 3}, 0xFFFFFF}}},
        {"negative shadow", [&](Surface& s) { drawTextShadowed(s, f, 3, 3, "B", 0xFF0000, -1); },
         {{{2, 2}, 0x000000}, {{3, 3}, 0xFF0000}, {{5, 3}, 0xFF0000}}},
        // "BB" is 6 wide: it starts 3 left of x.
        {"centred", [&](Surface& s) { drawTextCentred(s, f, 5, 0, "BB", 0x0000FF, 1); },
         {{{2, 0}, 0x0000FF}, {{7, 0}, 0x0000FF}, {{1, 0}, 0xFFFFFF}, {{8, 1}, 0x000000}, {{3, 1}, 0x000000}}},
        // "B" is 3 wide: 3 / 2 = 1 left of x.
        {"centred odd", [&](Surface& s) { drawTextCentred(s, f, 5, 0, "B", 0x0000FF, 0); },
         {{{3, 0}, 0xFFFFFF}, {{4, 0}, 0x0000FF}, {{6, 0}, 0x0000FF}, {{7, 0}, 0xFFFFFF}}},
        {"title", [&](Surface& s) { drawTitle(s, f, 1, 0, "B"); },
         {{{1, 0}, 0xFFFF00}, {{3, 0}, 0xFFFF00}, {{3, 3}, 0x000000}, {{5, 3}, 0x000000}, {{6, 3}, 0xFFFFFF}}},
    };
    for (const Case& c : cases) {
        Surface s(10, 5);
        // The white fill makes every pixel no layer touched read 0xFFFFFF.
        s.fill(0xFFFFFF);
        c.draw(s);
        for (const auto& [at, colour] : c.pixels)
            EXPECT_EQ(s.pixel(at.first, at.second), colour) << c.what << " at " << at.first << "," << at.second;
    }
}

TEST(TextDrawing, WrappedBlockCentresItsTitleLines) {
    std::vector<FntGlyph> g(128);
    // The space has coverage 0, so it takes width but draws nothing, and "aa a" is 2 + 2 + 1 + 2 =
    // 7 wide.
    g[' '] = solid(1, 4, 0);
    g['a'] = solid(2, 4);
    g['b'] = solid(4, 4);
    Font f = decode(writeFnt(g));
    Surface s(100, 40);
    s.fill(0x808080);
    // Width 50: lines up to 10 wide, "aa a" fits (7), "aa a bb" (16) does not.
    // Two lines of 4: top = 5 + (30 − 8) / 2 = 16; centre 10 + 25 = 35.
    drawWrappedBlock(s, f, 10, 5, 50, 30, "aa a bb");
    // Returns the first and last yellow x in row y, or (-1,-1) if there is none. The unpainted
    // column of the space inside "aa a" is not seen.
    auto yellowRow = [&](int y) {
        std::pair<int, int> span{-1, -1};
        for (int x = 0; x < 100; ++x)
            if (s.pixel(x, y) == 0xFFFF00) span = {span.first < 0 ? x : span.first, x};
        return span;
    };
    // Row 15 is just above the computed top of 16, and row 24 is just below the second line, which
    // covers rows 20..23.
    EXPECT_EQ(yellowRow(15), std::make_pair(-1, -1));
    EXPECT_EQ(yellowRow(16), std::make_pair(35 - 7 / 2, 35 - 7 / 2 + 6));  // "aa a"
    EXPECT_EQ(yellowRow(20), std::make_pair(35 - 8 / 2, 35 - 8 / 2 + 7)); // "bb"
    EXPECT_EQ(s.pixel(35 - 8 / 2 + 9, 23 + 3), 0x000000u);  // its shadow, 2 right and 3 down
    EXPECT_EQ(yellowRow(24), std::make_pair(-1, -1));
}

}  // namespace
}  // namespace zorbit
