/*
 * Builds the font harness's seeds: the tiny demo font, a 67-glyph set with only space, 'A' and 'B'
 * drawn, one empty glyph, that set written with trailing 2, and one glyph built from {4, 4, {1, 2,
 * 3}}.
 */
#include "fuzz/seeds/seed_registry.h"
#include "testkit/demo/demo_fonts.h"
#include "testkit/fnt_writer.h"

namespace zorbit::fuzzseeds {
namespace {

SeedSet font("font", [] {
    Seeds s;
    // The tiny demo font is the smallest complete one.
    for (auto& [name, bytes] : testkit::demo::makeDemoFonts())
        if (name == "TINY.FNT") s.push_back({"demo-tiny", bytes});
    // 67 entries, so indices 32, 'A' and 'B' all fall inside.
    std::vector<testkit::FntGlyph> few(67);
    few[32] = testkit::makeGlyph(3, 4, [](uint32_t, uint32_t) { return 0; });
    few['A'] = testkit::makeGlyph(2, 3, [](uint32_t x, uint32_t y) { return x * 128 + y * 60; });
    few['B'] = testkit::makeGlyph(5, 2, [](uint32_t x, uint32_t) { return x * 63; });
    s.push_back({"few", testkit::writeFnt(few)});
    s.push_back({"one-empty", testkit::writeFnt({testkit::FntGlyph{}})});
    s.push_back({"trailing", testkit::writeFnt(few, {.trailing = 2})});
    s.push_back({"cut", testkit::writeFnt({testkit::FntGlyph{4, 4, {1, 2, 3}}})});
    return s;
});

}  // namespace
}  // namespace zorbit::fuzzseeds
