/*
 * Covers frame timing. RealStepClock turns real frame lengths in milliseconds into whole steps,
 * carrying the fractions and cutting each step at 100. The launch-option rules decide when a run
 * quits, takes its screenshot, or runs in fixed steps.
 */
#include <gtest/gtest.h>

#include "engine/shell/frame_timing.h"

namespace zorbit {
namespace {

TEST(FrameTiming, RealStepsCarryFractionsAndAreCutAt100) {
    struct Case {
        const char* name;
        std::vector<double> frames;
        std::vector<uint32_t> steps;
    } cases[] = {
        {"a 250 ms frame advances 100 ms and the rest is lost", {250, 10.5, 10.5}, {100, 10, 11}},
        {"three frames of 16.4 ms", {16.4, 16.4, 16.4}, {16, 16, 17}},
        {"exactly 100 is kept with its carry", {99.5, 100.4}, {99, 100}},
        {"the carry is dropped by the cut", {0.9, 100.5, 0.5}, {0, 100, 0}},
        {"sub-millisecond frames add up", {0.3, 0.3, 0.3, 0.3}, {0, 0, 0, 1}},
        {"a clock that does not move", {0, 0}, {0, 0}},
    };
    // Example from the cases: 16.4 three times gives 16 (carry 0.4), 16 (0.8) and then 17, because
    // 17.2 reaches a whole millisecond. A 250 ms frame gives 100 and loses both the rest and any
    // carry.
    for (const Case& c : cases) {
        // A fresh clock for each case, so no carry leaks from one case into the next.
        RealStepClock clock;
        std::vector<uint32_t> got;
        for (double f : c.frames) got.push_back(clock.step(f));
        EXPECT_EQ(got, c.steps) << c.name;
    }
}

TEST(FrameTiming, QuitAndShotRules) {
    auto with = [](auto change) {
        LaunchOptions o;
        change(o);
        return o;
    };
    // Headless with quitAfter 5 quits on game time once more than 250 fixed steps have passed,
    // never on the wall clock. At speed 4 the quit follows game time past 5000 ms. With a shot
    // path it follows wall-clock seconds past 5.0.
    LaunchOptions headlessQuit5 = with([](auto& o) { o.headless = true; o.quitAfter = 5; });
    LaunchOptions wallQuit5 = with([](auto& o) { o.quitAfter = 5; o.shotPath = "x.bmp"; });
    LaunchOptions fastQuit5 = with([](auto& o) { o.quitAfter = 5; o.speed = 4; });
    LaunchOptions shot = with([](auto& o) { o.shotPath = "x.bmp"; });

    EXPECT_FALSE(gameTimeQuitDue(headlessQuit5, 250 * fixedStepMs));
    EXPECT_TRUE(gameTimeQuitDue(headlessQuit5, 251 * fixedStepMs));
    EXPECT_FALSE(wallClockQuitDue(headlessQuit5, 99));
    EXPECT_TRUE(gameTimeQuitDue(fastQuit5, 5001));
    EXPECT_FALSE(wallClockQuitDue(fastQuit5, 99));
    EXPECT_FALSE(gameTimeQuitDue(wallQuit5, 99999));
    EXPECT_FALSE(wallClockQuitDue(wallQuit5, 5.0));
    EXPECT_TRUE(wallClockQuitDue(wallQuit5, 5.001));
    // A default or negative quitAfter never quits.
    EXPECT_FALSE(wallClockQuitDue(LaunchOptions{}, 1e9));
    EXPECT_FALSE(gameTimeQuitDue(with([](auto& o) { o.headless = true; o.quitAfter = -1; }), 1000000));

    // The shot falls due at exactly 150 fixed steps, and never without a shot path.
    EXPECT_FALSE(shotDue(shot, 149 * fixedStepMs));
    EXPECT_TRUE(shotDue(shot, 150 * fixedStepMs));
    EXPECT_FALSE(shotDue(LaunchOptions{}, 1000000));

    // A shot, a headless quit or a script make a fixed-step run; a quit at speed 4 does not.
    EXPECT_TRUE(isFixedStepRun(shot));
    EXPECT_TRUE(isFixedStepRun(headlessQuit5));
    EXPECT_TRUE(isFixedStepRun(with([](auto& o) { o.scriptPath = "s.txt"; })));
    EXPECT_FALSE(isFixedStepRun(fastQuit5));
}

}  // namespace
}  // namespace zorbit
