/*
 * Checks that a palette is read as the first 768 bytes of a buffer with any later bytes ignored,
 * that shorter or null input raises a message, and that exactly two colours count as key colours.
 */
#include <gtest/gtest.h>

#include "engine/formats/palette.h"
#include "testkit/pal_writer.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

TEST(Palette, ReadsTheFirst768BytesAsTheyAre) {
    std::vector<uint8_t> bytes = testkit::writePal(testkit::rampPalette());
    // The four trailing bytes must not change the result, because only the first 768 are read.
    bytes.insert(bytes.end(), {1, 2, 3, 4});
    Palette p = readPalette(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_EQ(p, testkit::rampPalette());
    EXPECT_EQ(p[255], (Rgb{255, 0, 127}));
    EXPECT_EQ(p[200].word(), 0x00C83764u);
    // One byte short and a null pointer of length zero both raise the same short-palette message.
    EXPECT_EQ(test::messageOf([&] { readPalette(bytes.data(), 767); }), "Palette kürzer als 768 Byte");
    EXPECT_EQ(test::messageOf([&] { readPalette(nullptr, 0); }), "Palette kürzer als 768 Byte");
}

TEST(Palette, KeyColoursAreTheTwoMagentas) {
    struct Case {
        Rgb c;
        bool key;
    } cases[] = {{{255, 0, 132}, true},  {{252, 2, 132}, true},  {{255, 0, 131}, false},
                 {{252, 0, 132}, false}, {{255, 2, 132}, false}, {{0, 0, 0}, false}};
    // Each false case shifts or mixes channels of the two key colours, so a colour must match one
    // of them exactly on all three channels.
    for (const Case& c : cases) EXPECT_EQ(isKeyColour(c.c), c.key) << c.c.word();
}

}  // namespace
}  // namespace zorbit
