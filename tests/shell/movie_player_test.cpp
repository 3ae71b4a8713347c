/*
 * Checks MoviePlayer's clock: how elapsed time and a sound's position move it, which frame it
 * shows, when the movie stops, and how missing or damaged movies are handled. FakeSound stands in
 * for the sound output: it counts starts and stops and reports whatever position a test sets,
 * where -1 means unknown. pack() builds an in-memory pack whose movie 1 carries stereo sound.
 */
#include "engine/shell/movie_player.h"

#include <gtest/gtest.h>

#include <cmath>

#include "testkit/smk_movies.h"
#include "testkit/smk_writer.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

class FakeSound : public MovieSound {
public:
    bool accepts = true;
    double position = -1;
    int started = 0, stopped = 0;
    SmackerAudio clip;
    // Records the clip and returns accepts, which lets a test make the output refuse the sound.
    bool start(const SmackerAudio& audio) override {
        ++started;
        clip = audio;
        return accepts;
    }
    double positionMs() const override { return position; }
    void stop() override { ++stopped; }
};

struct Pack {
    std::vector<uint8_t> bytes;
    ByteView view() const { return ByteView(bytes.data(), static_cast<uint32_t>(bytes.size())); }
};

// Two movies; movie 1 has 8 frames of 66 ms and sound.
Pack pack() {
    testkit::SmkMovie logo = testkit::smkTestMovie(false, 16, 16, 2);
    testkit::SmkMovie intro = testkit::smkTestMovie(true, 16, 16, 8);
    intro.rate = 66;
    intro.audio = testkit::smkTestAudio(22050, true, true, true, 8 * 1455);
    return {testkit::moviePack({{1, 2, 3}, testkit::writeSmk(logo), testkit::writeSmk(intro)})};
}

// With steps of 1000/60 ms, the frame is the clock divided by 66 and floored, held at the last
// frame 7; for example, step 4 reaches 66.7 ms and frame 1. The movie stops once the clock reaches
// 8 × 66 = 528 ms, first at step 32 (533.3 ms).
TEST(MoviePlayer, ElapsedTimeShowsFrameKAtKTimesTheFrameTime) {
    Pack p = pack();
    MoviePlayer player(p.view(), "pack", 1, nullptr);
    EXPECT_EQ(player.movie().frameIndex(), 0);
    const double step = 1000.0 / 60;
    for (int i = 1; i <= 40; ++i) {
        player.advance(step);
        int expected = std::min(7, static_cast<int>(std::floor(i * step / 66)));
        ASSERT_EQ(player.movie().frameIndex(), expected) << "step " << i;
        ASSERT_EQ(player.running(), 8 * 66 > i * step) << "step " << i;
    }
    player.advance(-500);  // the clock never runs backwards
    EXPECT_DOUBLE_EQ(player.clockMs(), 40 * step);
}

TEST(MoviePlayer, SoundPositionPacesTheMovie) {
    Pack p = pack();
    FakeSound sound;
    {
        MoviePlayer player(p.view(), "pack", 1, &sound);
        ASSERT_EQ(sound.started, 1);
        EXPECT_EQ(sound.clip.channels, 2);
        EXPECT_EQ(sound.clip.samples.size(), 2u * 8 * 1455);
        sound.position = 200;  // elapsed time is ignored while a position is known
        player.advance(1);
        // 200 / 66, floored, gives frame 3.
        EXPECT_EQ(player.movie().frameIndex(), 3);
        sound.position = 100;  // a position behind the clock does not rewind it
        player.advance(1000);
        // The 1000 ms of elapsed time were not added either.
        EXPECT_EQ(player.clockMs(), 200);
        sound.position = -1;  // unknown: elapsed time
        player.advance(70);
        // 200 + 70 = 270 ms, which is frame 4.
        EXPECT_EQ(player.movie().frameIndex(), 4);
    }
    // Destroying the player stopped the sound exactly once.
    EXPECT_EQ(sound.stopped, 1);
}

TEST(MoviePlayer, SoundTheOutputCannotPlayPacesByElapsedTime) {
    Pack p = pack();
    FakeSound sound;
    sound.accepts = false;
    sound.position = 10000;
    MoviePlayer player(p.view(), "pack", 1, &sound);
    // The refused sound's position of 10000 plays no part; 140 ms of elapsed time give frame 2.
    EXPECT_FALSE(player.soundPlaying());
    player.advance(140);
    EXPECT_EQ(player.movie().frameIndex(), 2);
    EXPECT_TRUE(player.running());
}

TEST(MoviePlayer, SkipEndsTheMovieAndItsSound) {
    Pack p = pack();
    FakeSound sound;
    MoviePlayer player(p.view(), "pack", 1, &sound);
    player.skip();
    EXPECT_FALSE(player.running());
    EXPECT_EQ(sound.stopped, 1);
    // After a skip, advancing no longer moves the frame.
    player.advance(1000);
    EXPECT_EQ(player.movie().frameIndex(), 0);
}

// Both numbers are refused, and each message names the number and the pack name passed in.
TEST(MoviePlayer, MissingMovieNamesNumberAndPack) {
    Pack p = pack();
    for (int32_t n : {2, -1})
        EXPECT_EQ(test::messageOf([&] { MoviePlayer player(p.view(), "X/MOVIEZ/ZORBIT.FEC", n, nullptr); }),
                  "Film " + std::to_string(n) + " fehlt in X/MOVIEZ/ZORBIT.FEC");
}

// The third frame cannot be decoded, so advancing stops the movie at frame 1 instead of showing
// it.
TEST(MoviePlayer, DamagedFrameEndsTheMovie) {
    testkit::RawSmk r;
    r.frames = 3;
    r.trees = {0};
    r.types = {0, 0, 1};
    r.frameData = {{0, 0, 0, 0}, {0, 0, 0, 0}, {2, 0, 0, 0}};  // frame 2: palette longer than its frame
    Pack p{testkit::rawSmk(r)};
    FakeSound sound;
    MoviePlayer player(p.view(), "pack", 0, &sound);
    player.advance(250);
    EXPECT_EQ(player.movie().frameIndex(), 1);
    EXPECT_FALSE(player.running());
}

TEST(MoviePlayer, OpensTheMappedPack) {
    test::ScratchDir dir;
    dir.write("pack.fec", pack().bytes);
    // This constructor opens the pack from a file path. Movie 0 is the two-frame logo, so 250 ms
    // run it to its end.
    MoviePlayer player(dir.file("pack.fec"), 0, nullptr);
    EXPECT_EQ(player.movie().frameCount(), 2);
    player.advance(250);
    EXPECT_EQ(player.movie().frameIndex(), 1);
    EXPECT_FALSE(player.running());
}

}  // namespace
}  // namespace zorbit
