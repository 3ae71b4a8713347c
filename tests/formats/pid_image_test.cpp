/*
 * Tests the PID decoder on files built by the test kit, covering the two pixel codings that the
 * transparent-runs flag selects. One coding uses skip-and-copy control bytes, where skipped pixels
 * come out as 0 with mask 0; the other uses opaque run-length bytes. The tests check the decoded
 * header fields, mask and pixels, and how an own 768-byte palette makes its two key colours
 * transparent. They also cover the accepted size range up to 4096 square and the message each kind
 * of short or damaged file raises.
 */
#include <gtest/gtest.h>

#include "engine/formats/pid_image.h"
#include "testkit/pal_writer.h"
#include "testkit/pid_writer.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

using test::messageOf;
using testkit::PidPicture;
using testkit::rawPid;

PidImage decode(const std::vector<uint8_t>& b) { return decodePid(b.data(), static_cast<uint32_t>(b.size())); }

std::vector<uint8_t> counting(size_t n, int step = 1) {
    std::vector<uint8_t> v(n);
    // Gives 1, 1 + step, 1 + 2 × step and so on, modulo 256; for example, step 3 gives 1, 4, 7.
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * step + 1);
    return v;
}

TEST(PidImage, BothCodingsRoundTripPixelsMaskAndHeader) {
    // Long enough for copies past 128, skips past 127 and repeats past 63.
    std::vector<uint8_t> holes(300);
    // Pixels 140 to 279 are all hidden, a skip of 140, which is longer than one 127-pixel skip.
    // Elsewhere every pixel with i % 7 == 3 is hidden between short copies.
    for (size_t i = 0; i < holes.size(); ++i) holes[i] = (i / 140) % 2 == 0 && i % 7 != 3;
    std::vector<uint8_t> repeats(300, 200);
    // 192 sits just below the run bytes and may stand as a literal, while 193 is the first run
    // byte and can only be coded as a run.
    repeats[5] = 192;
    repeats[6] = 193;
    // Every case has 300 pixels (20 × 15, 15 × 20, 300 × 1, 10 × 30), matching the fixed loop
    // below, and the offsets include negative values.
    struct Case {
        const char* name;
        PidPicture p;
    } cases[] = {
        {"transparent, no palette", {20, 15, -3, 4, counting(300, 3), holes, std::nullopt, true, 0x1}},
        {"transparent, own palette", {15, 20, 7, -9, counting(300), {}, testkit::rampPalette(), true, 0}},
        {"opaque runs, no palette", {300, 1, 0, 0, repeats, {}, std::nullopt, false, 0x40}},
        {"opaque, own palette", {10, 30, 1, 2, counting(300, 7), {}, testkit::rampPalette(), false, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PidImage d = decode(testkit::writePid(c.p));
        EXPECT_EQ(d.width, c.p.width);
        EXPECT_EQ(d.height, c.p.height);
        EXPECT_EQ(d.offsetX, c.p.offsetX);
        EXPECT_EQ(d.offsetY, c.p.offsetY);
        EXPECT_EQ(d.flags & 0x40, c.p.extraFlags & 0x40);  // other bits are kept
        EXPECT_EQ(d.flags & kPidTransparentRuns, c.p.transparentRuns ? kPidTransparentRuns : 0u);
        EXPECT_EQ(d.hasPalette, c.p.palette.has_value());
        EXPECT_EQ(d.palette, c.p.palette.value_or(Palette{}));
        // An empty mask in a case stands for all 300 pixels being visible.
        std::vector<uint8_t> mask = c.p.mask.empty() ? std::vector<uint8_t>(300, 1) : c.p.mask;
        EXPECT_EQ(d.mask, mask);
        // Hidden pixels must decode as 0 whatever value was written for them.
        for (size_t i = 0; i < 300; ++i)
            if (mask[i]) ASSERT_EQ(d.pixels[i], c.p.pixels[i]) << i;
            else ASSERT_EQ(d.pixels[i], 0) << i;
    }
}

TEST(PidImage, ControlBytesAtTheBoundariesOfTheCodings) {
    // 128 followed by 128 bytes is the largest single copy.
    std::vector<uint8_t> copy128 = {128};
    auto run = counting(128);
    copy128.insert(copy128.end(), run.begin(), run.end());
    // In transparent coding, 1 to 128 copy that many bytes, 129 and up skip b - 128 pixels, and 0
    // does nothing. In opaque coding, bytes up to 192 are single pixels and 193 to 255 repeat the
    // next byte b - 192 times. For example, after the leading 1, 196 asks for four 4s but only two
    // pixels are left.
    struct Case {
        const char* name;
        uint32_t flags;
        int32_t w;
        std::vector<uint8_t> data, pixels, mask;
    } cases[] = {
        {"128 copies 128", kPidTransparentRuns, 128, copy128, run, std::vector<uint8_t>(128, 1)},
        {"129 skips one", kPidTransparentRuns, 3, {129, 2, 9, 8}, {0, 9, 8}, {0, 1, 1}},
        {"0 does nothing", kPidTransparentRuns, 2, {0, 0, 2, 5, 6}, {5, 6}, {1, 1}},
        {"skip past the end ends decoding", kPidTransparentRuns, 3, {1, 4, 255}, {4, 0, 0}, {1, 0, 0}},
        {"copy past the end reads no further", kPidTransparentRuns, 2, {5, 7, 8}, {7, 8}, {1, 1}},
        {"192 is one pixel of index 192", 0, 2, {192, 0}, {192, 0}, {1, 1}},
        {"193 is a run of one", 0, 2, {193, 200, 1}, {200, 1}, {1, 1}},
        {"255 repeats 63 times", 0, 64, {255, 9, 7}, [] { std::vector<uint8_t> v(64, 9); v[63] = 7; return v; }(),
         std::vector<uint8_t>(64, 1)},
        {"run past the end reads no further", 0, 3, {1, 196, 4}, {1, 4, 4}, {1, 1, 1}},
        {"bytes behind the last pixel are ignored", 0, 1, {3, 250}, {3}, {1}},
    };
    for (const Case& c : cases) {
        // Each case is one line high, so w is the whole pixel count.
        PidImage d = decode(rawPid(c.flags, c.w, 1, c.data));
        EXPECT_EQ(d.pixels, c.pixels) << c.name;
        EXPECT_EQ(d.mask, c.mask) << c.name;
    }
}

TEST(PidImage, KeyColoursOfAnOwnPaletteAreTransparentInBothCodings) {
    Palette pal = testkit::rampPalette();
    // Entries 0 and 5 get the two key colours, while entry 6 differs from the first only in its
    // last channel.
    pal[0] = Rgb{255, 0, 132};
    pal[5] = Rgb{252, 2, 132};
    pal[6] = Rgb{255, 0, 133};  // near miss: drawn
    // Both cases draw indices 0, 5, 6 and 7: as opaque literals, and as a single
    // transparent-coding copy of 4.
    struct Case {
        uint32_t flags;
        std::vector<uint8_t> data;
    } cases[] = {{0, {0, 5, 6, 7}}, {kPidTransparentRuns, {4, 0, 5, 6, 7}}};
    for (const Case& c : cases) {
        PidImage withPalette = decode(rawPid(c.flags, 4, 1, c.data, pal));
        // Key-coloured pixels are hidden but keep their index in pixels.
        EXPECT_EQ(withPalette.mask, (std::vector<uint8_t>{0, 0, 1, 1})) << c.flags;
        EXPECT_EQ(withPalette.pixels, (std::vector<uint8_t>{0, 5, 6, 7})) << c.flags;
        // Without an own palette nothing is a key colour.
        PidImage without = decode(rawPid(c.flags, 4, 1, c.data));
        EXPECT_EQ(without.mask, (std::vector<uint8_t>{1, 1, 1, 1})) << c.flags;
    }
}

TEST(PidImage, SizesFromZeroTo4096) {
    // A zero width or height decodes with no data. Anything above 4096 or below zero is refused,
    // down to INT32_MIN.
    struct Case {
        int32_t w, h;
        std::vector<uint8_t> data;
        const char* error;  // nullptr: decodes
    } cases[] = {
        {0, 5, {}, nullptr},
        {5, 0, {}, nullptr},
        {4097, 1, {}, "PID: unplausible Bildgröße"},
        {1, 4097, {}, "PID: unplausible Bildgröße"},
        {-1, 1, {}, "PID: unplausible Bildgröße"},
        {1, -1, {}, "PID: unplausible Bildgröße"},
        {INT32_MIN, 1, {}, "PID: unplausible Bildgröße"},
    };
    for (const Case& c : cases) {
        std::string m = messageOf([&] { decode(rawPid(0, c.w, c.h, c.data)); });
        // messageOf yields "(keine Ausnahme)" when nothing is thrown, so a null error means the
        // decode must succeed.
        EXPECT_EQ(m, c.error ? c.error : "(keine Ausnahme)") << c.w << "x" << c.h;
    }
    // A 0 × 7 picture in transparent coding with no data is empty, not an error.
    PidImage empty = decode(rawPid(kPidTransparentRuns, 0, 7, {}));
    EXPECT_TRUE(empty.pixels.empty());
    EXPECT_TRUE(empty.mask.empty());

    // 4096 × 4096 is the largest accepted picture.
    std::vector<uint8_t> big;
    // 4096 × 4096 is 16777216 pixels. 266305 runs of 63 of index 17 cover 16777215 of them, and
    // the final byte 193 + 1 - 1 = 193 repeats 18 once.
    for (int i = 0; i < 4096 * 4096 / 63; ++i) big.insert(big.end(), {255, 17});
    big.insert(big.end(), {193 + 4096 * 4096 % 63 - 1, 18});
    PidImage d = decode(rawPid(0, 4096, 4096, big));
    EXPECT_EQ(d.pixels.size(), 4096u * 4096u);
    EXPECT_EQ(d.pixels.back(), 18);
    EXPECT_EQ(d.pixels.front(), 17);
}

TEST(PidImage, EveryErrorMessage) {
    // Used only as a source of cut-down files.
    std::vector<uint8_t> header = rawPid(0, 2, 2, {});
    // The palette flag is set but only 767 bytes follow the 32-byte header, 799 bytes in all, one
    // short of a palette.
    std::vector<uint8_t> shortPalette = rawPid(kPidOwnPalette, 1, 1, std::vector<uint8_t>(767, 0));
    // Files cut at 23 and 31 bytes fail with ByteView's own messages. A 2 × 2 picture needs four
    // pixels, so three data bytes, a 194 with no value, a copy of 4 with three bytes, or a lone
    // skip of 3 (131) are all too short. An appended palette must not be read as pixels.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        {"23 bytes", std::vector<uint8_t>(header.begin(), header.begin() + 23), "ByteView::read außerhalb des Bereichs"},
        {"31 bytes", std::vector<uint8_t>(header.begin(), header.begin() + 31), "ByteView::sub außerhalb des Bereichs"},
        {"799 bytes with palette flag", shortPalette, "PID: zu kurz für eingebettete Palette"},
        {"opaque data ends", rawPid(0, 2, 2, {1, 2, 3}), "PID: Pixeldaten zu kurz"},
        {"opaque run without value", rawPid(0, 2, 2, {1, 2, 3, 194}), "PID: Pixeldaten zu kurz"},
        {"copy cut short", rawPid(kPidTransparentRuns, 2, 2, {4, 1, 2, 3}), "PID: Pixeldaten zu kurz"},
        {"skips end before the last pixel", rawPid(kPidTransparentRuns, 2, 2, {131}), "PID: Pixeldaten zu kurz"},
        {"pixels would run into the palette", rawPid(0, 2, 2, {1, 2, 3}, testkit::rampPalette()),
         "PID: Pixeldaten zu kurz"},
    };
    for (const Case& c : cases) EXPECT_EQ(messageOf([&] { decode(c.bytes); }), c.message) << c.name;
    // 800 bytes with the flag: the palette fits, and a 0 × 0 picture needs no pixel data.
    EXPECT_EQ(messageOf([&] { decode(rawPid(kPidOwnPalette, 0, 0, {}, testkit::rampPalette())); }),
              "(keine Ausnahme)");
}

}  // namespace
}  // namespace zorbit
