/*
 * Checks the conversions that turn a palette-indexed picture into a drawable Image, and the one
 * for a PCX picture. Each PID conversion keeps size and offsets but fills colours, mask, opacity
 * and the brighten flag in its own way. withOpacity then scales an image's opacity by a
 * percentage, rounding down.
 */
#include <gtest/gtest.h>

#include "engine/picture/image.h"
#include "engine/picture/surface.h"
#include "testkit/pal_writer.h"

namespace zorbit {
namespace {

// A 4 × 1 picture: indices 0, 1, 200, 255, the third not drawn.
PidImage strip(bool withPalette) {
    PidImage p;
    p.width = 4;
    p.height = 1;
    p.offsetX = -2;
    p.offsetY = 3;
    p.pixels = {0, 1, 200, 255};
    p.mask = {1, 1, 0, 1};
    p.hasPalette = withPalette;
    // Without a palette, plainImage makes grey from the index, so 200 becomes 0xC8C8C8.
    if (withPalette) p.palette = testkit::rampPalette();
    return p;
}

TEST(Image, ConversionsFromAPid) {
    struct Case {
        const char* name;
        Image image;
        std::vector<uint32_t> pixels;
        std::vector<uint8_t> mask, opacity;
        bool brighten;
    } cases[] = {
        {"plain, own palette", plainImage(strip(true)), {0x00FF00, 0x01FE00, 0xC83764, 0xFF007F}, {1, 1, 0, 1}, {}, false},
        {"plain, grey without palette", plainImage(strip(false)), {0x000000, 0x010101, 0xC8C8C8, 0xFFFFFF}, {1, 1, 0, 1},
         {}, false},
        {"silhouette: indices are the opacity, index 0 never drawn", silhouette(strip(true), 0x00123456),
         {0x123456, 0x123456, 0x123456, 0x123456}, {0, 1, 0, 1}, {0, 1, 0, 255}, false},
        {"silhouette drops a stray top byte", silhouette(strip(false), 0xFF00FF00), std::vector<uint32_t>(4, 0x00FF00),
         {0, 1, 0, 1}, {0, 1, 0, 255}, false},
        {"brighten keeps the PID's mask", brightenImage(strip(false)), std::vector<uint32_t>(4, 0), {1, 1, 0, 1},
         {0, 1, 0, 255}, true},
        {"opacity made from the mask, halved", withOpacity(plainImage(strip(false)), 50),
         {0x000000, 0x010101, 0xC8C8C8, 0xFFFFFF}, {1, 1, 0, 1}, {127, 127, 0, 127}, false},
        {"existing opacity scaled, rounded down", withOpacity(silhouette(strip(false), 0), 60), std::vector<uint32_t>(4, 0),
         {0, 1, 0, 1}, {0, 0, 0, 153}, false},
        {"zero percent", withOpacity(brightenImage(strip(false)), 0), std::vector<uint32_t>(4, 0), {1, 1, 0, 1},
         {0, 0, 0, 0}, true},
        {"99 percent", withOpacity(plainImage(strip(true)), 99), {0x00FF00, 0x01FE00, 0xC83764, 0xFF007F}, {1, 1, 0, 1},
         {252, 252, 0, 252}, false},
    };
    // For silhouettes, index 0 is not drawn and the PID mask still hides index 200. In the opacity
    // numbers, 50 percent of 255 is 127.5, stored as 127; 60 percent turns 255 into 153 and 1 into
    // 0; 99 percent of 255 gives 252.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.image.width, 4);
        EXPECT_EQ(c.image.height, 1);
        EXPECT_EQ(c.image.offsetX, -2);
        EXPECT_EQ(c.image.offsetY, 3);
        EXPECT_EQ(c.image.pixels, c.pixels);
        EXPECT_EQ(c.image.mask, c.mask);
        EXPECT_EQ(c.image.opacity, c.opacity);
        EXPECT_EQ(c.image.brighten, c.brighten);
    }
}

TEST(PcxImageOf, IsOpaqueAndDrawsEveryPixel) {
    PcxPicture picture;
    picture.width = 3;
    picture.height = 2;
    picture.planes = 3;
    picture.pixels = {0x000000, 0x123456, 0xFFFFFF, 0x010203, 0xA0B0C0, 0x00FF00};
    const std::vector<uint32_t> colours = picture.pixels;
    Image image = pcxImage(picture);
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.offsetX, 0);
    EXPECT_EQ(image.offsetY, 0);
    EXPECT_EQ(image.mask, std::vector<uint8_t>(6, 1));
    EXPECT_TRUE(image.opacity.empty());
    EXPECT_FALSE(image.brighten);
    Surface s(3, 2);
    // A grey fill comes first, so any pixel the draw skipped would keep it.
    s.fill(0x777777);
    s.draw(image, 0, 0);
    EXPECT_EQ(s.pixels(), colours);  // black is drawn too
}

}  // namespace
}  // namespace zorbit
