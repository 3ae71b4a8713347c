#include "engine/formats/font.h"

#include <gtest/gtest.h>

#include "engine/base/files.h"
#include "engine/picture/surface.h"
#include "testkit/demo/demo_fonts.h"
#include "testkit/fnt_writer.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

using testkit::FntGlyph;
using testkit::makeGlyph;
using testkit::writeFnt;

Font decode(const std::vector<uint8_t>& bytes) {
    return decodeFont(ByteView(bytes.data(), static_cast<uint32_t>(bytes.size())));
}

FntGlyph solid(uint32_t w, uint32_t h, uint8_t value = 255) {
    return makeGlyph(w, h, [&](uint32_t, uint32_t) { return value; });
}

// 256 glyphs: 'A' 2 × 3 with coverage 255/128/0 columns pattern, 'B' 3 × 1,
// the space 4 × 5 and the Latin-1 byte 0xFC 1 × 2; everything else empty.
Font smallFont() {
    std::vector<FntGlyph> g(256);
    g['A'] = FntGlyph{2, 3, {255, 128, 255, 0, 128, 255}};
    g['B'] = solid(3, 1);
    g[' '] = solid(4, 5, 0);
    g[0xFC] = solid(1, 2);
    return decode(writeFnt(g));
}

TEST(FontFile, DamagedFilesRaiseTheirMessage) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    const std::vector<uint8_t> header = {1, 0, 0, 0};
    Case cases[] = {
        {"shorter than the count", {1, 0, 0}, kReadOutOfRange},
        {"no glyphs", writeFnt({}), "FNT: unplausible Zeichenzahl"},
        {"4097 glyphs", writeFnt(std::vector<FntGlyph>(4097)), "FNT: unplausible Zeichenzahl"},
        {"count far beyond the data", writeFnt({}, {.count = 4096}), kReadOutOfRange},
        {"glyph header cut short", {1, 0, 0, 0, 2, 0, 0, 0, 2}, kReadOutOfRange},
        {"width 513", writeFnt({solid(513, 1)}), "FNT: unplausible Zeichengröße"},
        {"height 513", writeFnt({solid(1, 513)}), "FNT: unplausible Zeichengröße"},
        // Read as unsigned: as signed numbers these would pass as -1 and
        // -2147483647 and multiply into a negative or wrapped size.
        {"width 0xFFFFFFFF", writeFnt({FntGlyph{0xFFFFFFFFu, 1, {}}}), "FNT: unplausible Zeichengröße"},
        {"height 0x80000001", writeFnt({FntGlyph{2, 0x80000001u, {}}}), "FNT: unplausible Zeichengröße"},
        {"512 × 512 without its bytes", writeFnt({FntGlyph{512, 512, {1, 2, 3}}}),
         "FNT: Zeichen reicht über das Dateiende"},
        {"one byte short", writeFnt({FntGlyph{3, 2, {1, 2, 3, 4, 5}}}), "FNT: Zeichen reicht über das Dateiende"},
        {"one trailing byte", writeFnt({solid(2, 2)}, {.trailing = 1}), "FNT: Daten hinter dem letzten Zeichen"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(test::messageOf([&] { decode(c.bytes); }), c.message) << c.what;
}

TEST(FontFile, AcceptsTheExtremeSizes) {
    Font one = decode(writeFnt({FntGlyph{0, 0, {}}}));
    ASSERT_EQ(one.glyphs.size(), 1u);
    EXPECT_EQ(one.height, 0);
    EXPECT_EQ(textWidth(one, "any text"), 0);  // every character advances by 0 / 3

    Font big = decode(writeFnt({solid(512, 512, 7), solid(3, 9)}));
    ASSERT_EQ(big.glyphs.size(), 2u);
    EXPECT_EQ(big.height, 512);
    EXPECT_EQ(big.glyphs[0].coverage.size(), 512u * 512u);
    EXPECT_EQ(big.glyphs[1].coverage, std::vector<uint8_t>(27, 255));

    EXPECT_EQ(decode(writeFnt(std::vector<FntGlyph>(4096))).glyphs.size(), 4096u);
}

TEST(FontFile, LoadNamesThePathInItsErrors) {
    test::ScratchDir dir;
    dir.write("BROKEN.FNT", writeFnt({solid(2, 2)}, {.trailing = 3}));
    EXPECT_EQ(test::messageOf([&] { loadFont(dir.file("BROKEN.FNT")); }),
              dir.file("BROKEN.FNT") + ": FNT: Daten hinter dem letzten Zeichen");
    std::string missing = test::messageOf([&] { loadFont(dir.file("NONE.FNT")); });
    EXPECT_EQ(missing.rfind(dir.file("NONE.FNT") + ": ", 0), 0u) << missing;
    dir.write("GOOD.FNT", writeFnt({solid(2, 2), solid(1, 6)}));
    EXPECT_EQ(loadFont(dir.file("GOOD.FNT")).height, 6);
}

TEST(FontMeasure, FallbackAdvanceAndWidths) {
    struct Case {
        const char* what;
        std::vector<FntGlyph> glyphs;
        int32_t advance;
    };
    std::vector<FntGlyph> withSpace(33), emptySpace(33), only32(32);
    withSpace[32] = solid(5, 1, 0);
    withSpace[1] = solid(2, 10);
    emptySpace[32] = FntGlyph{5, 0, {}};
    emptySpace[1] = solid(2, 10);
    only32[1] = solid(2, 10);
    Case cases[] = {
        {"space glyph", withSpace, 5},
        {"space of height 0", emptySpace, 10 / 3},
        {"no glyph 32", only32, 10 / 3},
    };
    for (const Case& c : cases) EXPECT_EQ(decode(writeFnt(c.glyphs)).fallbackAdvance(), c.advance) << c.what;

    Font f = smallFont();
    EXPECT_EQ(f.height, 5);
    EXPECT_TRUE(f.drawable('A'));
    EXPECT_FALSE(f.drawable('C'));
    EXPECT_TRUE(f.drawable(0xFC));
    // 'C' and the byte 0x80 are empty: they advance like the space.
    EXPECT_EQ(textWidth(f, "AB AC\x80\xFC"), 2 + 3 + 4 + 2 + 4 + 4 + 1);
    EXPECT_EQ(textWidth(f, ""), 0);
}

TEST(FontDraw, CoverageBlendsTheColourOverThePixels) {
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
    EXPECT_EQ(s.pixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(s.pixel(3, 0), 0xFFFFFFu);

    Surface c(1, 1);
    c.fill(0x204060);
    drawText(c, f, 0, -2, "A", 0xF0A010);  // the 128 of row 2
    auto mix = [](uint32_t a, uint32_t b) { return (a * 128 + b * 127) / 255; };
    EXPECT_EQ(c.pixel(0, 0), mix(0xF0, 0x20) << 16 | mix(0xA0, 0x40) << 8 | mix(0x10, 0x60));
}

TEST(FontDraw, PenAdvancesAndGlyphsClipAtEveryEdge) {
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
    for (const Case& c : cases) {
        Surface s(8, 4);
        drawText(s, f, c.x, c.y, c.text, 0x00FF00);
        std::vector<std::pair<int, int>> ink;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x)
                if (s.pixel(x, y) == 0x00FF00) ink.push_back({x, y});
        EXPECT_EQ(ink, c.ink) << c.what;
    }
}

TEST(FontDraw, ShadowCentredAndTitlePlaceTheirLayers) {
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
        s.fill(0xFFFFFF);
        c.draw(s);
        for (const auto& [at, colour] : c.pixels)
            EXPECT_EQ(s.pixel(at.first, at.second), colour) << c.what << " at " << at.first << "," << at.second;
    }
}

TEST(FontWrap, BreaksAtBlanksBeforeTheLineGrowsTooWide) {
    std::vector<FntGlyph> g(128);
    g[' '] = solid(1, 1, 0);
    for (char c = 'a'; c <= 'z'; ++c) g[static_cast<uint8_t>(c)] = solid(2, 1);
    Font f = decode(writeFnt(g));
    using Lines = std::vector<std::string>;
    struct Case {
        std::string text;
        int32_t maxWidth;
        Lines lines;
    };
    Case cases[] = {
        // Letters are 2 wide, the blank 1: "a b" is 5 wide, "a b c" 8.
        {"a b c", 5, {"a b", "c"}},
        {"a b c", 7, {"a b", "c"}},
        {"a b c", 8, {"a b c"}},
        {"a b c", 4, {"a", "b", "c"}},
        {"", 10, {""}},
        {"    ", 10, {""}},
        {"  a   b  ", 100, {"a b"}},
        {"longword a", 3, {"longword", "a"}},
        {"a longword", 3, {"a", "longword"}},
        {"a b", -5, {"a", "b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(wrapText(f, c.text, c.maxWidth), c.lines) << c.text << " / " << c.maxWidth;
}

TEST(FontWrap, BlockCentresItsTitleLines) {
    std::vector<FntGlyph> g(128);
    g[' '] = solid(1, 4, 0);
    g['a'] = solid(2, 4);
    g['b'] = solid(4, 4);
    Font f = decode(writeFnt(g));
    Surface s(100, 40);
    s.fill(0x808080);
    // Width 50: lines up to 10 wide, "aa a" fits (7), "aa a bb" (16) does not.
    // Two lines of 4: top = 5 + (30 − 8) / 2 = 16; centre 10 + 25 = 35.
    drawWrappedBlock(s, f, 10, 5, 50, 30, "aa a bb");
    auto yellowRow = [&](int y) {
        std::pair<int, int> span{-1, -1};
        for (int x = 0; x < 100; ++x)
            if (s.pixel(x, y) == 0xFFFF00) span = {span.first < 0 ? x : span.first, x};
        return span;
    };
    EXPECT_EQ(yellowRow(15), std::make_pair(-1, -1));
    EXPECT_EQ(yellowRow(16), std::make_pair(35 - 7 / 2, 35 - 7 / 2 + 6));  // "aa a"
    EXPECT_EQ(yellowRow(20), std::make_pair(35 - 8 / 2, 35 - 8 / 2 + 7)); // "bb"
    EXPECT_EQ(s.pixel(35 - 8 / 2 + 9, 23 + 3), 0x000000u);  // its shadow, 2 right and 3 down
    EXPECT_EQ(yellowRow(24), std::make_pair(-1, -1));
}

TEST(DemoFonts, FourFontsWithBlendedEdgesAndLatinLetters) {
    auto fonts = testkit::demo::makeDemoFonts();
    ASSERT_EQ(fonts.size(), 4u);
    const char* names[] = {"LARGE.FNT", "MEDIUM.FNT", "SMALL.FNT", "TINY.FNT"};
    int32_t previousHeight = 1000;
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(fonts[i].first, names[i]);
        Font f = decode(fonts[i].second);
        EXPECT_EQ(f.glyphs.size(), 256u);
        EXPECT_LT(f.height, previousHeight);
        previousHeight = f.height;
        for (uint8_t c : std::string("AZaz09?!.\xFC\xDF")) EXPECT_TRUE(f.drawable(c)) << int(c);
        EXPECT_FALSE(f.drawable('\n'));
        EXPECT_GT(f.fallbackAdvance(), 0);
        bool full = false, partial = false;
        for (uint8_t v : f.glyphs['O'].coverage) full |= v == 255, partial |= v > 0 && v < 255;
        EXPECT_TRUE(full);
        EXPECT_TRUE(partial);
    }
    EXPECT_EQ(testkit::demo::makeDemoFonts(), fonts);
}

}  // namespace
}  // namespace zorbit
