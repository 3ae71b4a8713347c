/*
 * Checks MovieQueue, which plays the movies named in a list one after another from a pack file. It
 * logs each movie it opens or cannot find, lets a new click, right click or Esc skip the current
 * movie, and draws the current frame scaled onto black. step advances the current player by the
 * given milliseconds and returns true only on the step in which the last queued movie ends.
 */
#include "engine/shell/movie_queue.h"

#include <gtest/gtest.h>

#include "engine/base/files.h"
#include "engine/render/movie_frame.h"
#include "engine/base/log.h"
#include "testkit/smk_movies.h"
#include "testkit/smk_writer.h"
#include "tests/shell/app_test_support.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

// A pack of two silent movies: the logo of 3 frames and the intro of 5,
// 100 ms each; the log in a scratch file.
struct QueueFolder {
    test::ScratchDir dir;
    std::string pack = dir.file("ZORBIT.FEC");
    std::unique_ptr<test::LogFile> logFile;
    QueueFolder() {
        dir.write("ZORBIT.FEC", testkit::moviePack({testkit::writeSmk(testkit::smkTestMovie(false, 16, 16, 3)),
                                                    testkit::writeSmk(testkit::smkTestMovie(true, 32, 16, 5))}));
        logFile = std::make_unique<test::LogFile>(dir.file("zorbit.log"));
    }
    std::vector<std::string> log() { return logFile->lines(); }
};

// Builds one frame's input with the left button, right button and Esc held as given.
FrameInput held(bool left, bool right = false, bool esc = false) {
    FrameInput in;
    in.leftDown = left;
    in.rightDown = right;
    in.esc = esc;
    return in;
}

// At 20 ms per step the 300 ms logo takes 15 steps and the 500 ms intro 25; the names LOGO and
// INTRO open movies 0 and 1.
TEST(MovieQueue, MoviesPlayInTurnAndTheLastEndReportsOnce) {
    QueueFolder f;
    MovieQueue q(f.pack);
    q.play({"LOGO", "INTRO"});
    ASSERT_TRUE(q.playing());
    EXPECT_EQ(q.player()->movie().width(), 16);
    int ends = 0, steps = 0;
    for (; steps < 100 && q.playing(); ++steps)
        if (q.step(20, FrameInput{})) ++ends;
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(steps, 15 + 25);  // 300 ms, then 500 ms
    EXPECT_FALSE(q.step(20, FrameInput{}));
    std::vector<std::string> log = f.log();
    EXPECT_EQ(log, (std::vector<std::string>{"Film 0 aus " + f.pack + ": 16x16, 3 Bilder",
                                             "Film 1 aus " + f.pack + ": 32x16, 5 Bilder"}));
}

// A button or key that is down when a movie starts must be released before any input can skip that
// movie, and the movie's clock stands still while it is held. Skipping the last movie also counts
// as the end of the queue, so step returns true.
TEST(MovieQueue, AClickOrEscSkipsOnlyAfterEverythingHeldAtTheStartWasLetGo) {
    QueueFolder f;
    MovieQueue q(f.pack);
    q.play({"LOGO", "INTRO", "LOGO"});
    // Held since before the movie: neither skips nor advances it.
    EXPECT_FALSE(q.step(20, held(true)));
    EXPECT_EQ(q.player()->movie().width(), 16);
    EXPECT_EQ(q.player()->clockMs(), 0);
    EXPECT_FALSE(q.step(20, held(false)));
    EXPECT_EQ(q.player()->clockMs(), 20);
    EXPECT_FALSE(q.step(20, held(false, true)));  // a right click skips the logo
    ASSERT_TRUE(q.playing());
    EXPECT_EQ(q.player()->movie().width(), 32);  // the intro, not skippable while the button stays down
    EXPECT_FALSE(q.step(20, held(false, true)));
    EXPECT_EQ(q.player()->movie().width(), 32);
    EXPECT_FALSE(q.step(20, held(false)));
    EXPECT_FALSE(q.step(20, held(false, false, true)));  // Esc
    EXPECT_EQ(q.player()->movie().width(), 16);
    EXPECT_FALSE(q.step(20, held(false)));
    // The left click skips the second LOGO, the last in the queue, and step reports the end.
    EXPECT_TRUE(q.step(20, held(true)));
    EXPECT_FALSE(q.playing());
}

// Names whose movie cannot be opened are logged and passed over for the next one. Calling play
// while a movie runs queues the new names behind it, and a queue with an empty pack path plays
// nothing.
TEST(MovieQueue, AMovieThatCannotBeOpenedIsLoggedAndPassedOver) {
    QueueFolder f;
    MovieQueue q(f.pack);
    q.play({"FINAL", "CREDITZ", "INTRO"});
    ASSERT_TRUE(q.playing());
    EXPECT_EQ(q.player()->movie().width(), 32);
    q.play({"FINAL"});  // behind the intro
    for (int i = 0; i < 100 && q.playing(); ++i) q.step(20, FrameInput{});
    EXPECT_EQ(f.log(), (std::vector<std::string>{"Film 2 fehlt in " + f.pack, "Film -1 fehlt in " + f.pack,
                                                 "Film 1 aus " + f.pack + ": 32x16, 5 Bilder",
                                                 "Film 2 fehlt in " + f.pack}));

    MovieQueue none("");
    none.play({"LOGO"});
    EXPECT_FALSE(none.playing());
}

TEST(MovieQueue, TheFrameIsDrawnFittedOnBlack) {
    QueueFolder f;
    MovieQueue q(f.pack);
    q.play({"INTRO"});
    Surface shown(64, 64), expected(64, 64);
    shown.fill(0xFFFFFF);
    // render blackens the whole surface, so none of the white fill survives, and draws the frame
    // as drawMovieFrame does.
    q.render(shown);
    drawMovieFrame(expected, q.player()->movie());  // 32 × 16 becomes 64 × 32 from row 16
    EXPECT_EQ(shown.pixels(), expected.pixels());
    EXPECT_EQ(shown.pixel(0, 0), 0u);
    EXPECT_EQ(shown.pixel(63, 63), 0u);
}

}  // namespace
}  // namespace zorbit
