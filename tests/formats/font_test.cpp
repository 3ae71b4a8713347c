/*
 * Decodes FNT bytes written by testkit::writeFnt and checks the message for each kind of damaged
 * file. It checks the accepted extremes: one glyph up to 4096, sides of 0 to 512 pixels. It also
 * checks that loadFont puts the path in front of its errors, how the fallback advance and
 * textWidth measure text, where wrapText breaks lines, and that the four demo fonts come out the
 * same each time they are made.
 */
#include "engine/formats/font.h"

#include <gtest/gtest.h>

#include "engine/base/files.h"
#include "testkit/demo/demo_fonts.h"
#include "testkit/fnt_writer.h"
#include "tests/formats/small_font.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

using testkit::FntGlyph;
using testkit::writeFnt;

Font decode(const std::vector<uint8_t>& bytes) { return test::decodeFontBytes(bytes); }
FntGlyph solid(uint32_t w, uint32_t h, uint8_t value = 255) { return test::solidGlyph(w, h, value); }
using test::smallFont;

TEST(FontFile, DamagedFilesRaiseTheirMessage) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    const std::vector<uint8_t> header = {1, 0, 0, 0};
    // The cases cut the count, the glyph header or the pixel data, push sizes past 512 or the
    // count past 4096, and leave bytes after the last glyph; each must give its own message.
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
    // A single 0 × 0 glyph decodes to a font of height 0.
    Font one = decode(writeFnt({FntGlyph{0, 0, {}}}));
    ASSERT_EQ(one.glyphs.size(), 1u);
    EXPECT_EQ(one.height, 0);
    EXPECT_EQ(textWidth(one, "any text"), 0);  // every character advances by 0 / 3

    Font big = decode(writeFnt({solid(512, 512, 7), solid(3, 9)}));
    ASSERT_EQ(big.glyphs.size(), 2u);
    // The font's height is its tallest glyph; each glyph's coverage holds width × height bytes, so
    // 3 × 9 gives 27.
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
    // Height is the larger of the two glyph heights, 2 and 6.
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
    // Glyph 32's width is used when it has height; otherwise the tallest glyph's height / 3 in
    // integer division, 10 / 3 = 3.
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
    // Runs of blanks collapse to one, and blank-only text gives one empty line. A word wider than
    // the limit stays whole on its own line, and a negative width puts each word on its own line.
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
        // Each font in the list must be shorter than the one before it.
        EXPECT_LT(f.height, previousHeight);
        previousHeight = f.height;
        for (uint8_t c : std::string("AZaz09?!.\xFC\xDF")) EXPECT_TRUE(f.drawable(c)) << int(c);
        EXPECT_FALSE(f.drawable('\n'));
        EXPECT_GT(f.fallbackAdvance(), 0);
        bool full = false, partial = false;
        // 'O' must have fully covered pixels and partly covered ones, the blended edges.
        for (uint8_t v : f.glyphs['O'].coverage) full |= v == 255, partial |= v > 0 && v < 255;
        EXPECT_TRUE(full);
        EXPECT_TRUE(partial);
    }
    // Making the fonts again must give the same names and bytes.
    EXPECT_EQ(testkit::demo::makeDemoFonts(), fonts);
}

}  // namespace
}  // namespace zorbit
