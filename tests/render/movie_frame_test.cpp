/*
 * Checks how a movie is fitted into a surface and how one decoded frame is drawn. fitMovie's
 * rectangle is compared case by case. Then a tiny movie written by the test kit is decoded, drawn
 * with drawMovieFrame, and every pixel is checked against the expected sampled colour or the
 * untouched background.
 */
#include "engine/render/movie_frame.h"

#include <gtest/gtest.h>

#include <array>

#include "testkit/smk_writer.h"

namespace zorbit {
namespace {

// Worked cases: 160 × 120 into 500 × 400 gives height 120 × 500 / 160 = 375 and y = (400 − 375) /
// 2 = 12, rounded down. Into 700 × 480 it gives width 640 and x = (700 − 640) / 2 = 30. The 3 × 1
// case gives height 10 / 3 = 3 at y = (10 − 3) / 2 = 3.
TEST(MovieFrame, TheLargestFittingRectangleOfTheMoviesShapeIsCentred) {
    // mw and mh are the movie's size, pw and ph the surface's, and want is the expected placement.
    struct Case {
        int32_t mw, mh, pw, ph;
        FittedRect want;
    } cases[] = {
        {160, 120, 640, 480, {0, 0, 640, 480}},    // exactly four times
        {160, 120, 500, 400, {0, 12, 500, 375}},   // the width limits
        {160, 120, 700, 480, {30, 0, 640, 480}},   // the height limits
        {160, 120, 641, 481, {0, 0, 641, 480}},    // 120 × 641 / 160 rounds down
        {3, 1, 10, 10, {0, 3, 10, 3}},
        {1, 1, 3, 2, {0, 0, 2, 2}},
        {4096, 4096, 320, 240, {40, 0, 240, 240}},
        {160, 120, 160, 120, {0, 0, 160, 120}},    // its own size: pixel for pixel
    };
    for (const Case& c : cases) {
        FittedRect r = fitMovie(c.mw, c.mh, c.pw, c.ph);
        // Comparing the four fields as one array makes a failure print the whole rectangle at
        // once.
        EXPECT_EQ((std::array<int32_t, 4>{r.x, r.y, r.width, r.height}),
                  (std::array<int32_t, 4>{c.want.x, c.want.y, c.want.width, c.want.height}))
            << c.mw << "x" << c.mh << " in " << c.pw << "x" << c.ph;
    }
}

TEST(MovieFrame, NearestNeighbourSamplesTheFrameAndLeavesTheBarsAlone) {
    // A 4 × 4 movie in four 2 × 2 squares of colour.
    testkit::SmkMovie m;
    m.width = m.height = 4;
    // The first member holds the 16 palette indices in row order; the second is a full 256-entry
    // palette.
    m.frames.push_back({{1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4}, std::vector<uint32_t>(256), {}});
    // Palette components go up to 0x3F, and the expected pixels below show each 0x3F drawn as
    // 0xFF.
    m.frames[0].palette[1] = 0x3F0000;
    m.frames[0].palette[2] = 0x003F00;
    m.frames[0].palette[3] = 0x00003F;
    m.frames[0].palette[4] = 0x3F3F3F;
    std::vector<uint8_t> bytes = testkit::writeSmk(m);
    SmackerMovie movie(ByteView(bytes.data(), static_cast<uint32_t>(bytes.size())));
    // A frame must be decoded with nextFrame before drawMovieFrame has anything to draw.
    ASSERT_TRUE(movie.nextFrame());

    Surface s(7, 5);
    // The odd fill colour lets the check tell untouched bar pixels from drawn ones.
    s.fill(0x123456);
    drawMovieFrame(s, movie);
    // 4 × 4 into 7 × 5: the height limits, a 5 × 5 square from x 1.
    const FittedRect r = fitMovie(4, 4, 7, 5);
    // 4 × 4 into 7 × 5: the width is 4 × 5 / 4 = 5, and x is (7 − 5) / 2 = 1.
    ASSERT_EQ((std::array<int32_t, 4>{r.x, r.y, r.width, r.height}), (std::array<int32_t, 4>{1, 0, 5, 5}));
    const uint32_t red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF, white = 0xFFFFFF, bar = 0x123456;
    // Column x of the square samples movie column x × 4 / 5 (0, 0, 1, 2, 3), rows alike.
    const uint32_t rows[5][7] = {
        {bar, red, red, red, green, green, bar},  {bar, red, red, red, green, green, bar},
        {bar, red, red, red, green, green, bar},  {bar, blue, blue, blue, white, white, bar},
        {bar, blue, blue, blue, white, white, bar},
    };
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 7; ++x) EXPECT_EQ(s.pixel(x, y), rows[y][x]) << x << "," << y;
}

}  // namespace
}  // namespace zorbit
