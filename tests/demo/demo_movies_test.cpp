/*
 * Builds the demo movie pack and plays its three Smacker movies to the end with no overruns. Only
 * the second movie has audio: SMK4, stereo, DPCM, two seconds long. The third movie must end on
 * its first picture.
 */
#include "testkit/demo/demo_movies.h"

#include <gtest/gtest.h>

#include "engine/formats/smacker.h"

namespace zorbit {
namespace {

TEST(DemoMovies, LogoIntroAndFinalPlayWhole) {
    std::vector<uint8_t> pack = testkit::demo::makeDemoMoviePack();
    EXPECT_LT(pack.size(), 400000u);
    ByteView v(pack.data(), static_cast<uint32_t>(pack.size()));
    std::vector<SmackerMovieInfo> movies = findSmackerMovies(v);
    ASSERT_EQ(movies.size(), 3u);
    for (size_t n = 0; n < 3; ++n) {
        // Each movie is decoded from its own slice of the pack.
        SmackerMovie m(v.sub(movies[n].offset, static_cast<uint32_t>(movies[n].size)));
        SCOPED_TRACE(n);
        std::vector<uint8_t> first;
        int32_t frames = 0;
        while (m.nextFrame()) {
            // Keeps the first frame so it can be compared with the last.
            if (frames++ == 0) first = m.pixels();
        }
        EXPECT_EQ(frames, m.frameCount());
        EXPECT_EQ(m.overruns(), 0u);
        SmackerAudio a = m.decodeAudio();
        if (n == 1) {
            EXPECT_TRUE(m.smk4());
            EXPECT_EQ(a.channels, 2);
            EXPECT_TRUE(m.audioRateWord() & 1u << 31);  // DPCM
            EXPECT_EQ(a.samples.size(), 2u * a.rate * 2);  // two seconds of stereo
        } else {
            EXPECT_TRUE(a.samples.empty());
        }
        if (n == 2) {
            EXPECT_EQ(m.pixels(), first) << "the ring frame returns to frame 0";
        }
    }
}

}  // namespace
}  // namespace zorbit
