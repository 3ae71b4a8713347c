/*
 * Checks Surface::draw and drawCentred: the per-pixel arithmetic for opaque, blended and brighten
 * images, and clipping and mirroring at every edge and at extreme coordinates. Images are built by
 * hand. Small surfaces are turned into strings with one letter per colour, '.' for zero and '/'
 * after each row, so each result is a single compared string.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/picture/image.h"
#include "engine/picture/surface.h"

namespace zorbit {
namespace {

// The single pixel is always drawn. An empty opacity list makes the image opaque, and brighten
// switches to the brighten arithmetic.
Image onePixel(uint32_t colour, std::vector<uint8_t> opacity = {}, bool brighten = false) {
    Image im;
    im.width = im.height = 1;
    im.pixels = {colour};
    im.mask = {1};
    im.opacity = std::move(opacity);
    im.brighten = brighten;
    return im;
}

TEST(Blit, BlendAndBrightenArithmetic) {
    struct Case {
        const char* name;
        Image image;
        uint32_t destination, result;
    } cases[] = {
        {"opaque copies", onePixel(0x00ABCDEF), 0x00123456, 0x00ABCDEF},
        {"opacity 255 gives the source", onePixel(0x00ABCDEF, {255}), 0x00123456, 0x00ABCDEF},
        {"opacity 0 gives the destination", onePixel(0x00ABCDEF, {0}), 0x00123456, 0x00123456},
        // (255 × 128 + 0 × 127) div 255 = 128; (0 × 128 + 255 × 127) div 255 = 127; (100 × 128 + 50 × 127) div 255 = 75
        {"opacity 128", onePixel(0x00FF0064, {128}), 0x0000FF32, 0x00807F4B},
        // (1 × 1 + 2 × 254) div 255 = 1: rounds down
        {"rounds down", onePixel(0x00010101, {1}), 0x00020202, 0x00010101},
        {"blend clears the top byte", onePixel(0x00000000, {0}), 0xFF000000, 0x00000000},
        // 0x10: (0x10 | 8) × 735 div 255 = 69; 0xF0 saturates; 0x00: 8 × 735 div 255 = 23
        {"brighten 255", onePixel(0, {255}, true), 0x0010F000, 0x0045FF17},
        // a below 16: only the quantisation to the band's middle
        {"brighten 0", onePixel(0, {0}, true), 0x00FF0F80, 0x00F80888},
        {"brighten 15", onePixel(0, {15}, true), 0x00FF0F80, 0x00F80888},
        // a = 16, factor 287: 0x88 × 287 div 255 = 153; 0xF8 × 287 = 71176 ≥ 65025 saturates; 0x08 × 287 div 255 = 9
        {"brighten 16", onePixel(0, {16}, true), 0x0080FF00, 0x0099FF09},
        {"brighten clears the top byte", onePixel(0, {0}, true), 0xFF000000, 0x00080808},
    };
    for (const Case& c : cases) {
        // Mirroring a 1 × 1 image must not change the result.
        for (bool mirrored : {false, true}) {
            Surface s(1, 1);
            s.fill(c.destination);
            s.draw(c.image, 0, 0, mirrored);
            EXPECT_EQ(s.pixel(0, 0), c.result) << c.name << (mirrored ? " mirrored" : "");
        }
    }
}

// A 3 × 2 image: letters 'a'..'f' as colours 1..6, 'e' not drawn.
Image letters() {
    Image im;
    im.width = 3;
    im.height = 2;
    im.pixels = {1, 2, 3, 4, 5, 6};
    // Index 4, the 'e' in the bottom middle, is not drawn, so its surface pixel stays zero.
    im.mask = {1, 1, 1, 1, 0, 1};
    return im;
}

std::string picture(const Surface& s) {
    std::string out;
    for (int32_t y = 0; y < s.height(); ++y) {
        for (int32_t x = 0; x < s.width(); ++x) {
            uint32_t p = s.pixel(x, y);
            // Colour n becomes the n-th letter, so colours 1 to 6 print as 'a' to 'f'.
            out += p == 0 ? '.' : static_cast<char>('a' + p - 1);
        }
        out += '/';
    }
    return out;
}

TEST(Blit, ClipsAndMirrorsWithinTheSameRectangle) {
    struct Case {
        int32_t x, y;
        bool mirrored;
        const char* expected;
    } cases[] = {
        {0, 0, false, "abc./d.f./..../"},
        {0, 0, true, "cba./f.d./..../"},
        {1, 1, false, "..../.abc/.d.f/"},
        {1, 1, true, "..../.cba/.f.d/"},
        {-1, -1, false, ".f../..../..../"},
        {-1, -1, true, ".d../..../..../"},
        {2, 2, false, "..../..../..ab/"},
        {2, 2, true, "..../..../..cb/"},
        {4, 0, false, "..../..../..../"},
        {0, 3, true, "..../..../..../"},
        {-3, 0, false, "..../..../..../"},
        {INT_MIN, INT_MIN, false, "..../..../..../"},
        {INT_MAX, INT_MAX, true, "..../..../..../"},
    };
    for (const Case& c : cases) {
        Surface s(4, 3);
        // At (-1, -1) only the bottom row lands, on columns -1 to 1: 'd' is clipped and 'e' is not
        // drawn, leaving 'f' at column 1. Mirrored, 'd' takes that column. INT_MIN and INT_MAX
        // positions must draw nothing.
        s.draw(letters(), c.x, c.y, c.mirrored);
        EXPECT_EQ(picture(s), c.expected) << c.x << "," << c.y << (c.mirrored ? " mirrored" : "");
        // Blended and brighten images take the same clip and mirror path.
        Image blended = letters();
        // Opacity 255 everywhere gives the source colour, so the picture must equal the opaque
        // one.
        blended.opacity.assign(6, 255);
        Surface t(4, 3);
        t.draw(blended, c.x, c.y, c.mirrored);
        EXPECT_EQ(picture(t), c.expected) << "blended " << c.x << "," << c.y;
    }
}

TEST(Blit, DrawCentredPlacesTheAnchorAndMirrorsTheOffset) {
    struct Case {
        int32_t offsetX, offsetY;
        int32_t x, y;
        bool mirrored;
        const char* expected;
    } cases[] = {
        // left = x + offsetX - 3 / 2, top = y + offsetY - 2 / 2
        {0, 0, 2, 1, false, ".abc./.d.f./...../"},
        {1, 1, 2, 1, false, "...../..abc/..d.f/"},
        {1, 1, 2, 1, true, "...../cba../f.d../"},
        {-1, 0, 3, 1, false, ".abc./.d.f./...../"},
        {-1, 0, 3, 1, true, "...cb/...f./...../"},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX, false, "...../...../...../"},
        {INT_MIN, 0, INT_MAX, 1, true, "...../...../...../"},
    };
    for (const Case& c : cases) {
        Image im = letters();
        im.offsetX = c.offsetX;
        im.offsetY = c.offsetY;
        Surface s(5, 3);
        // Mirroring moves the image as if offsetX were negated but keeps offsetY. Offset (1, 1) at
        // (2, 1) puts the left edge at 2 + 1 - 1 = 2, the mirrored case puts it at 0, and the top
        // is 1 either way.
        s.drawCentred(im, c.x, c.y, c.mirrored);
        EXPECT_EQ(picture(s), c.expected) << c.offsetX << "," << c.offsetY << (c.mirrored ? " mirrored" : "");
    }
}

}  // namespace
}  // namespace zorbit
