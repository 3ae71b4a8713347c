/*
 * Tests the PCX decoder by encoding pictures with the test kit's writer, or by assembling raw
 * header-and-stream files, then decoding them and comparing width, height, plane count and packed
 * 32-bit pixels. One-plane pictures are expected as their indices looked up in the ramp palette,
 * and three-plane pictures as the packed values given. Further cases check how run-length codes
 * are cut at the picture's end and which header or stream fault raises which message. They also
 * check that the largest allowed size decodes while a stream too short for its header is refused.
 */
#include "engine/formats/pcx.h"

#include <gtest/gtest.h>

#include "testkit/pal_writer.h"
#include "testkit/pcx_writer.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

using testkit::PcxHeader;
using testkit::PcxImage;
using testkit::rawPcx;
using testkit::writePcx;

PcxPicture decode(const std::vector<uint8_t>& bytes) {
    return decodePcx(ByteView(bytes.data(), static_cast<uint32_t>(bytes.size())));
}

// The packed colour a one-plane picture must decode to for palette index i.
uint32_t ramp(uint8_t i) { return testkit::rampPalette()[i].word(); }

// Indices with long runs, single bytes and bytes of 192 and above.
PcxImage indexed(int32_t w, int32_t h) {
    PcxImage im;
    im.width = w;
    im.height = h;
    im.palette = testkit::rampPalette();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) im.indices.push_back(static_cast<uint8_t>(x < w / 2 ? y * 40 : x * 7 + y));
    return im;
}

PcxImage trueColour(int32_t w, int32_t h) {
    PcxImage im;
    im.width = w;
    im.height = h;
    im.planes = 3;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            im.rgb.push_back(static_cast<uint32_t>((x * 5) % 256) << 16 | static_cast<uint32_t>(y * 9 % 256) << 8 |
                             (x > w / 3 ? 0xC8 : static_cast<uint32_t>(x * y % 256)));
    return im;
}

std::vector<uint32_t> expectedPixels(const PcxImage& im) {
    // Three-plane pictures come back as the packed RGB values given, one-plane pictures as ramp
    // colours.
    if (im.planes == 3) return im.rgb;
    std::vector<uint32_t> out;
    for (uint8_t i : im.indices) out.push_back(ramp(i));
    return out;
}

TEST(PcxDecode, BothLayoutsWithEveryWayOfCoding) {
    struct Case {
        const char* what;
        PcxImage image;
    };
    std::vector<Case> cases;
    for (int planes : {1, 3}) {
        // A PCX count byte holds at most 63, so 63 is the longest run; 1 forces every byte to be
        // coded on its own.
        for (uint8_t maxRun : {uint8_t{1}, uint8_t{2}, uint8_t{17}, uint8_t{63}}) {
            // A width of 37 gives odd line lengths and splits the halves at x = 18 for indices and
            // at x = 12 for true colour.
            PcxImage im = planes == 1 ? indexed(37, 11) : trueColour(37, 11);
            im.maxRun = maxRun;
            cases.push_back({planes == 1 ? "one plane" : "three planes", im});
            // The same image is pushed again with each change added on top, so the last case of
            // each group has runs across lines and padding together.
            im.runsAcrossLines = true;
            cases.push_back({"runs across lines", im});
            // The two spare bytes a line hold 0xFF and must be dropped, not shown as pixels.
            im.padding = 2;
            im.padValue = 0xFF;
            cases.push_back({"two spare bytes a line", im});
        }
        PcxImage shifted = planes == 1 ? indexed(5, 4) : trueColour(5, 4);
        shifted.xMin = 100;
        // The offsets must not move or enlarge the decoded picture; y max becomes 65003, which
        // still fits a 16-bit field.
        shifted.yMin = 65000;
        cases.push_back({"x min and y min", shifted});
        PcxImage odd = planes == 1 ? indexed(1, 1) : trueColour(1, 1);
        // A 1 × 1 picture with one pad byte has two bytes a line.
        odd.padding = 1;
        cases.push_back({"one pixel, padded", odd});
    }
    for (const Case& c : cases) {
        // Case names repeat across plane counts and run limits, so the trace adds both to tell
        // failures apart.
        SCOPED_TRACE(testing::Message() << c.what << ", " << c.image.planes << " planes, runs up to "
                                        << int(c.image.maxRun));
        PcxPicture p = decode(writePcx(c.image));
        EXPECT_EQ(p.width, c.image.width);
        EXPECT_EQ(p.height, c.image.height);
        EXPECT_EQ(p.planes, c.image.planes);
        EXPECT_EQ(p.pixels, expectedPixels(c.image));
    }
}

TEST(PcxDecode, RunsAreCutAndCountZeroWritesNothing) {
    Palette pal = testkit::rampPalette();
    PcxHeader h;
    h.xMax = 3;  // 4 × 2, 4 bytes a line
    h.yMax = 1;
    h.bytesPerLine = 4;
    struct Case {
        const char* what;
        std::vector<uint8_t> stream;
        std::vector<uint8_t> indices;
    };
    // Every stream must give 8 indices for 4 × 2. A count byte is 0xC0 plus the count, so 0xC5
    // repeats the next byte five times: in the third case 1, 2 and three 7s fill line one, two
    // more 7s open line two, and the literal 8 ends it. 0xC1 writes a following byte of 192 or
    // above once.
    Case cases[] = {
        {"count 0 consumes its value", {0xC0, 99, 1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"63 of one byte, cut at the end", {0xFF, 9}, {9, 9, 9, 9, 9, 9, 9, 9}},
        {"a run that passes a line goes on in the next", {1, 2, 0xC5, 7, 8}, {1, 2, 7, 7, 7, 7, 7, 8}},
        {"bytes after the picture are ignored", {0xC8, 4, 0xC0}, {4, 4, 4, 4, 4, 4, 4, 4}},
        {"escaped literal", {0xC1, 0xC0, 0xC1, 0xFF, 0xC2, 200, 1, 2, 3, 4}, {0xC0, 0xFF, 200, 200, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        // rawPcx writes the header, the stream as given and the palette, so these streams skip the
        // kit's encoder.
        PcxPicture p = decode(rawPcx(h, c.stream, pal));
        std::vector<uint32_t> want;
        for (uint8_t i : c.indices) want.push_back(ramp(i));
        EXPECT_EQ(p.pixels, want) << c.what;
    }
}

TEST(PcxDecode, DamagedFilesRaiseTheirMessage) {
    Palette pal = testkit::rampPalette();
    auto header = [](uint16_t xMax, uint16_t yMax, uint8_t planes, uint16_t bpl) {
        PcxHeader h;
        h.xMax = xMax;
        h.yMax = yMax;
        h.planes = planes;
        h.bytesPerLine = bpl;
        return h;
    };
    // A 2 × 2 picture with one plane and 2 bytes a line, which the four stream bytes fill exactly.
    PcxHeader good = header(1, 1, 1, 2);
    std::vector<uint8_t> fourBytes = {1, 2, 3, 4};
    // Each case applies one change to a copy of the valid header and keeps the same stream and
    // palette, so only that field is at fault.
    auto with = [&](auto change) {
        PcxHeader h = good;
        change(h);
        return rawPcx(h, fourBytes, pal);
    };
    // 896 bytes are the 128-byte header plus 768, which is room for a palette but not for the byte
    // that must precede it.
    std::vector<uint8_t> exactly896 = rawPcx(good, fourBytes, pal);
    exactly896.resize(896);
    // Written without a palette, then cut one byte short of the 128-byte PCX header.
    std::vector<uint8_t> header127 = rawPcx(good, {});
    header127.resize(127);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    // Sizes count inclusively: x from 0 to 4096 is 4097 wide, and 0 to 65535 is 65536. The
    // 4097-wide case raises bytes a line to 4098 so that only the size is wrong. The marker case
    // writes 13 where 12 must precede the palette. In the three-plane cases 0xCB is a run of 11,
    // one short of the 12 bytes that 2 lines of 3 planes of 2 bytes need.
    Case cases[] = {
        {"127 bytes", header127, "PCX: Datei kürzer als der Kopf"},
        {"manufacturer", with([](PcxHeader& h) { h.manufacturer = 11; }), "PCX: Herstellerbyte ist nicht 10"},
        {"encoding", with([](PcxHeader& h) { h.encoding = 0; }), "PCX: nur Lauflängen-Kodierung 1 wird gelesen"},
        {"4 bits", with([](PcxHeader& h) { h.bitsPerPlane = 4; }), "PCX: nur 8 Bit je Ebene werden gelesen"},
        {"x max below x min", with([](PcxHeader& h) { h.xMin = 5, h.xMax = 3; }), "PCX: unplausible Bildgröße"},
        {"y max below y min", with([](PcxHeader& h) { h.yMin = 1, h.yMax = 0; }), "PCX: unplausible Bildgröße"},
        {"4097 wide", with([](PcxHeader& h) { h.xMax = 4096, h.bytesPerLine = 4098; }), "PCX: unplausible Bildgröße"},
        {"4097 high", with([](PcxHeader& h) { h.xMin = 1, h.yMax = 4096; }), "PCX: unplausible Bildgröße"},
        {"65536 wide", with([](PcxHeader& h) { h.xMin = 0, h.xMax = 65535; }), "PCX: unplausible Bildgröße"},
        {"2 planes", with([](PcxHeader& h) { h.planes = 2; }), "PCX: nur 1 oder 3 Ebenen werden gelesen"},
        {"4 planes", with([](PcxHeader& h) { h.planes = 4; }), "PCX: nur 1 oder 3 Ebenen werden gelesen"},
        {"line shorter than the width", with([](PcxHeader& h) { h.bytesPerLine = 1; }),
         "PCX: Zeilenlänge kleiner als die Breite"},
        {"896 bytes", exactly896, "PCX: 8-Bit-Bild ohne Palette am Dateiende"},
        {"marker not 12", rawPcx(good, fourBytes, pal, 13), "PCX: 8-Bit-Bild ohne Palette am Dateiende"},
        {"no palette", rawPcx(good, std::vector<uint8_t>(900, 1)), "PCX: 8-Bit-Bild ohne Palette am Dateiende"},
        {"stream one byte short", rawPcx(good, {1, 2, 3}, pal), "PCX: Bildstrom endet zu früh"},
        {"three planes short", rawPcx(header(1, 1, 3, 2), {0xCB, 1}), "PCX: Bildstrom endet zu früh"},
        {"run byte last", rawPcx(good, {1, 2, 3, 0xC2}, pal), "PCX: Lauf ohne Wert am Ende"},
        {"run byte last, three planes", rawPcx(header(1, 1, 3, 2), {0xCB, 1, 0xC1}), "PCX: Lauf ohne Wert am Ende"},
        // 65535 bytes a line, three planes, 4096 lines: 805 MB from a short
        // file must be refused before anything that large is allocated.
        {"huge promise", rawPcx(header(4095, 4095, 3, 65535), std::vector<uint8_t>(72, 0xFF)),
         "PCX: Bildstrom endet zu früh"},
        {"huge promise, one plane", rawPcx(header(4095, 4095, 1, 4096), {0xFF, 0}, pal),
         "PCX: Bildstrom endet zu früh"},
    };
    // Each damaged file must fail with exactly its listed message.
    for (const Case& c : cases) EXPECT_EQ(test::messageOf([&] { decode(c.bytes); }), c.message) << c.what;
}

TEST(PcxDecode, LargestPictureAndTheStreamBound) {
    // 4096 × 4096 of one colour: 8192 bytes per line in runs of 63.
    PcxImage im;
    im.width = im.height = 4096;
    // 4096 × 4096 is the largest size the header checks accept, with 16777216 indices of 7.
    im.indices.assign(4096u * 4096u, 7);
    im.palette = testkit::rampPalette();
    im.runsAcrossLines = true;
    PcxPicture p = decode(writePcx(im));
    ASSERT_EQ(p.pixels.size(), 4096u * 4096u);
    EXPECT_EQ(p.pixels.front(), ramp(7));
    EXPECT_EQ(p.pixels.back(), ramp(7));

    // Exactly as many bytes as the stream can give is decoded; one more is not.
    PcxHeader h;
    // 63 × 2 with 63 bytes a line needs 126 bytes, and two runs of 63 give exactly that, so the
    // last pixel is index 2.
    h.xMax = 62;
    h.yMax = 1;
    h.bytesPerLine = 63;
    h.planes = 1;
    std::vector<uint8_t> stream = {0xFF, 1, 0xFF, 2};
    EXPECT_EQ(decode(rawPcx(h, stream, testkit::rampPalette())).pixels.back(), ramp(2));
    // Widening to 64 bytes a line needs 128 bytes from the same 126-byte stream, which must be
    // refused.
    h.bytesPerLine = 64;
    h.xMax = 63;
    EXPECT_EQ(test::messageOf([&] { decode(rawPcx(h, stream, testkit::rampPalette())); }),
              "PCX: Bildstrom endet zu früh");
}

}  // namespace
}  // namespace zorbit
