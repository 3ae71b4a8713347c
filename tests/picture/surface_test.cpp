/*
 * These tests check four things about Surface. Construction rejects any side below one. A new
 * surface is all zero and stores pixels row by row with no gaps. fillRect clips any rectangle to
 * the surface, even at the integer extremes. bmpBytes emits a 54-byte header followed by
 * bottom-up, 3-byte-per-pixel rows padded to a multiple of 4 bytes, and saveBmp writes exactly
 * those bytes. The helpers picture and le turn a surface into comparable text and read
 * little-endian header fields.
 */
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

#include "engine/base/files.h"
#include "engine/picture/surface.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

using test::messageOf;

// The surface as rows of characters: '#' where the pixel is c, '.' otherwise.
std::string picture(const Surface& s, uint32_t c) {
    // One line per surface row, top row first, each ending in a newline, so a 4x3 surface gives
    // three lines of four characters.
    std::string out;
    for (int32_t y = 0; y < s.height(); ++y) {
        for (int32_t x = 0; x < s.width(); ++x) out += s.pixel(x, y) == c ? '#' : '.';
        out += '\n';
    }
    return out;
}

TEST(Surface, RejectsSidesBelowOne) {
    struct Case {
        int32_t w, h;
    } cases[] = {{0, 5}, {5, 0}, {4, -1}, {-3, -3}, {INT_MIN, 1}};
    for (const Case& c : cases) {
        // The exact message is checked through messageOf, and the exception type separately on the
        // next line.
        EXPECT_EQ(messageOf([&] { Surface s(c.w, c.h); }), "Surface: Größe muss positiv sein") << c.w << "x" << c.h;
        EXPECT_THROW(Surface(c.w, c.h), std::invalid_argument);
    }
}

TEST(Surface, StartsBlackAndFillsEveryPixel) {
    Surface s(3, 2);
    EXPECT_EQ(s.pixels(), std::vector<uint32_t>(6, 0));
    s.fill(0x00123456);
    EXPECT_EQ(s.pixels(), std::vector<uint32_t>(6, 0x00123456));
    s.setPixel(2, 1, 7);
    EXPECT_EQ(s.row(1)[2], 7u);
    // data()[5] is the same pixel as row(1)[2] because rows follow each other with no padding in
    // memory: 1 * 3 + 2 = 5.
    EXPECT_EQ(s.data()[5], 7u);
}

TEST(Surface, FillRectClipsToTheSurface) {
    struct Case {
        int32_t x, y, w, h;
        const char* expected;
    } cases[] = {
        {1, 1, 2, 1, "....\n.##.\n....\n"},
        {-2, -1, 3, 2, "#...\n....\n....\n"},
        {3, 2, 10, 10, "....\n....\n...#\n"},
        {-100, -100, 1000, 1000, "####\n####\n####\n"},
        {4, 0, 1, 3, "....\n....\n....\n"},
        {0, 0, 0, 3, "....\n....\n....\n"},
        {1, 0, 2, -1, "....\n....\n....\n"},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX, "....\n....\n....\n"},
        {INT_MIN, 1, INT_MAX, 1, "....\n....\n....\n"},
    };
    // Each case shows the clipping. {-2,-1,3,2} covers x -2..0 and y -1..0, leaving only (0,0). A
    // start at x = 4 equals the width and draws nothing, as does a zero or negative side. The
    // INT_MAX start lies past the surface, and INT_MIN + INT_MAX = -1 ends before column 0.
    for (const Case& c : cases) {
        Surface s(4, 3);
        s.fillRect(c.x, c.y, c.w, c.h, 0x00FFFFFF);
        EXPECT_EQ(picture(s, 0x00FFFFFF), c.expected) << c.x << "," << c.y << " " << c.w << "x" << c.h;
    }
}

// Reads n bytes starting at at as a little-endian number, folding from the highest byte down;
// bytes 36 00 00 00 give 54.
uint32_t le(const std::vector<uint8_t>& b, size_t at, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | b[at + i];
    return v;
}

TEST(Surface, BmpIsBottomUpBgrWithPaddedRows) {
    // stride is 3 * w rounded up to a multiple of 4: w = 5 gives 15, which rounds to 16, and w = 1
    // gives 3, which rounds to 4.
    struct Case {
        int32_t w, h;
        uint32_t stride;
    } cases[] = {{1, 1, 4}, {2, 3, 8}, {3, 2, 12}, {4, 1, 12}, {5, 2, 16}};
    for (const Case& c : cases) {
        Surface s(c.w, c.h);
        for (int32_t y = 0; y < c.h; ++y)
            for (int32_t x = 0; x < c.w; ++x) s.setPixel(x, y, static_cast<uint32_t>(0x00102030 + y * 0x10000 + x));
        std::vector<uint8_t> b = s.bmpBytes();
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        ASSERT_EQ(b.size(), 54 + c.stride * c.h);
        EXPECT_EQ(b[0], 'B');
        EXPECT_EQ(b[1], 'M');
        struct Field {
            size_t at;
            int n;
            uint32_t value;
        } fields[] = {{2, 4, static_cast<uint32_t>(b.size())}, {6, 4, 0}, {10, 4, 54}, {14, 4, 40},
                      {18, 4, static_cast<uint32_t>(c.w)}, {22, 4, static_cast<uint32_t>(c.h)},
                      {26, 2, 1}, {28, 2, 24}, {30, 4, 0}, {34, 4, c.stride * c.h},
                      {38, 4, 0}, {42, 4, 0}, {46, 4, 0}, {50, 4, 0}};
        // The fields follow the standard BMP layout. They are the file size, a zero reserved word,
        // pixel data at 54, a 40-byte info header, width, and a positive height meaning bottom-up.
        // Then come 1 plane, 24 bits, no compression, and the image size stride * h, with the
        // resolution and palette fields zero.
        for (const Field& f : fields) EXPECT_EQ(le(b, f.at, f.n), f.value) << "offset " << f.at;
        for (int32_t y = 0; y < c.h; ++y) {
            // Surface row y is stored at file row h - 1 - y; with h = 3, row 0 starts at 54 + 2 *
            // stride.
            size_t rowAt = 54 + static_cast<size_t>(c.h - 1 - y) * c.stride;
            for (int32_t x = 0; x < c.w; ++x) {
                uint32_t p = s.pixel(x, y);
                // Each pixel is written low byte first, three bytes, dropping the top byte.
                EXPECT_EQ(b[rowAt + 3 * x], p & 0xFF);
                EXPECT_EQ(b[rowAt + 3 * x + 1], (p >> 8) & 0xFF);
                EXPECT_EQ(b[rowAt + 3 * x + 2], (p >> 16) & 0xFF);
            }
            // The bytes between 3 * w and the stride must be zero.
            for (uint32_t pad = 3 * c.w; pad < c.stride; ++pad) EXPECT_EQ(b[rowAt + pad], 0);
        }
    }
}

TEST(Surface, SaveBmpWritesTheBytes) {
    test::ScratchDir dir;
    Surface s(3, 1);
    s.fill(0x00AABBCC);
    s.saveBmp(dir.file("shot.bmp"));
    EXPECT_EQ(readFile(dir.file("shot.bmp")), s.bmpBytes());
}

}  // namespace
}  // namespace zorbit
