/*
 * planStart turns LaunchOptions and a background flag into a StartPlan: what the run opens with,
 * whether the intro movies play, whether the level preview runs, the targets of the opening, and
 * whether a headless run is refused or ends after the autopilot. The tables set options through
 * lambdas on a fresh LaunchOptions and compare the resulting plan field by field. The cases fix an
 * order when options clash: host before join, join before replay, replay before level, and level
 * before a menu page. Background suppresses the movies even with intro set to 0.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/shell/start_plan.h"

namespace zorbit {
namespace {

using Opening = StartPlan::Opening;
using Movies = StartPlan::Movies;

// What a run opens with and whether the movies greet it, for each way of
// starting the engine.
TEST(StartPlan, TheOptionsDecideTheOpeningAndTheMovies) {
    struct Case {
        const char* name;
        // Each case changes only the options it needs on default LaunchOptions.
        std::function<void(LaunchOptions&)> set;
        bool background;
        Opening opening;
        Movies movies;
    };
    const Case cases[] = {
        {"plain start", [](LaunchOptions&) {}, false, Opening::menus, Movies::unlessSkipped},
        {"-intro", [](LaunchOptions& o) { o.intro = 0; }, false, Opening::menus, Movies::always},
        {"-skipintro", [](LaunchOptions& o) { o.intro = 1; }, false, Opening::menus, Movies::none},
        {"background", [](LaunchOptions& o) { o.intro = 0; }, true, Opening::menus, Movies::none},
        {"-menu alone", [](LaunchOptions& o) { o.menu = true; }, false, Opening::menus, Movies::unlessSkipped},
        {"-menu page", [](LaunchOptions& o) { o.menu = true, o.menuTarget = "single"; }, false, Opening::menuPage,
         Movies::none},
        {"-level", [](LaunchOptions& o) { o.level = "3"; }, false, Opening::level, Movies::none},
        {"-replay", [](LaunchOptions& o) { o.replayPath = "r.sav"; }, false, Opening::replay, Movies::none},
        {"-replay before -level", [](LaunchOptions& o) { o.replayPath = "r.sav", o.level = "3"; }, false,
         Opening::replay, Movies::none},
        {"-join", [](LaunchOptions& o) { o.joinAddress = "a:1"; }, false, Opening::joinMatch, Movies::none},
        {"-join before -replay", [](LaunchOptions& o) { o.joinAddress = "a:1", o.replayPath = "r.sav"; }, false,
         Opening::joinMatch, Movies::none},
        {"-host", [](LaunchOptions& o) { o.host = true; }, false, Opening::hostMatch, Movies::none},
        {"-host before -join", [](LaunchOptions& o) { o.host = true, o.joinAddress = "a:1"; }, false,
         Opening::hostMatch, Movies::none},
        {"-level before -menu", [](LaunchOptions& o) { o.level = "3", o.menu = true, o.menuTarget = "single"; },
         false, Opening::level, Movies::none},
    };
    for (const Case& c : cases) {
        LaunchOptions o;
        c.set(o);
        // The second argument is the background flag.
        const StartPlan plan = planStart(o, c.background);
        EXPECT_EQ(plan.opening, c.opening) << c.name;
        EXPECT_EQ(plan.movies, c.movies) << c.name;
        // None of these options turns the preview on.
        EXPECT_FALSE(plan.preview) << c.name;
    }
}

TEST(StartPlan, TheOpeningCarriesItsTargets) {
    LaunchOptions o;
    o.host = true;
    o.level = "GAME/MULTI/M1.WWD";
    // With -host, the level option names the match map.
    EXPECT_EQ(planStart(o, false).level, "GAME/MULTI/M1.WWD");
    o = LaunchOptions{};
    o.joinAddress = "127.0.0.1:5000";
    EXPECT_EQ(planStart(o, false).address, "127.0.0.1:5000");
    o = LaunchOptions{};
    o.replayPath = "run.sav";
    EXPECT_EQ(planStart(o, false).replayPath, "run.sav");
    struct Case {
        std::string target, name, item;
    };
    // The menu target splits at its first colon: no colon leaves the item empty, and "a:b:c" gives
    // menu "a" with item "b:c".
    for (const Case& c : {Case{"single", "single", ""}, Case{"single:QUICK START", "single", "QUICK START"},
                          Case{"a:b:c", "a", "b:c"}}) {
        o = LaunchOptions{};
        o.menu = true;
        o.menuTarget = c.target;
        // The background flag does not change the targets.
        const StartPlan plan = planStart(o, true);
        EXPECT_EQ(plan.menuName, c.name) << c.target;
        EXPECT_EQ(plan.menuItem, c.item) << c.target;
    }
}

TEST(StartPlan, PreviewSwitchesRunTheLevelPreview) {
    // Any one of these four switches turns the level preview on.
    const std::function<void(LaunchOptions&)> sets[] = {
        [](LaunchOptions& o) { o.grunts = true; },
        [](LaunchOptions& o) { o.gruntGallery = true; },
        [](LaunchOptions& o) { o.musicName = "TITLE"; },
        [](LaunchOptions& o) { o.soundName = "GAME_CLICK"; },
    };
    for (const auto& set : sets) {
        LaunchOptions o;
        set(o);
        EXPECT_TRUE(planStart(o, false).preview);
    }
}

// A headless run must have something that ends it; -solve alone ends it
// right after the autopilot.
TEST(StartPlan, AHeadlessRunNeedsAnEnd) {
    struct Case {
        const char* name;
        std::function<void(LaunchOptions&)> set;
        bool refused, endAfterSolve, script;
    };
    // A headless run is refused without a script, a shot, a quit time above zero or the autopilot;
    // quitAfter 0 counts as none.
    const Case cases[] = {
        {"headless alone", [](LaunchOptions& o) { o.headless = true; }, true, false, false},
        {"headless -script", [](LaunchOptions& o) { o.headless = true, o.scriptPath = "s.txt"; }, false, false, true},
        {"headless -shot", [](LaunchOptions& o) { o.headless = true, o.shotPath = "a.bmp"; }, false, false, false},
        {"headless -quit", [](LaunchOptions& o) { o.headless = true, o.quitAfter = 2; }, false, false, false},
        {"headless -quit 0", [](LaunchOptions& o) { o.headless = true, o.quitAfter = 0; }, true, false, false},
        {"headless -solve", [](LaunchOptions& o) { o.headless = true, o.solve = true; }, false, true, false},
        {"headless -solve -shot", [](LaunchOptions& o) { o.headless = true, o.solve = true, o.shotPath = "a.bmp"; },
         false, false, false},
        {"headless -solve -script",
         [](LaunchOptions& o) { o.headless = true, o.solve = true, o.scriptPath = "s.txt"; }, false, false, true},
        {"window -solve", [](LaunchOptions& o) { o.solve = true; }, false, false, false},
        {"window alone", [](LaunchOptions&) {}, false, false, false},
    };
    for (const Case& c : cases) {
        LaunchOptions o;
        c.set(o);
        const StartPlan plan = planStart(o, true);
        EXPECT_EQ(!plan.refusal.empty(), c.refused) << c.name;
        EXPECT_EQ(plan.endAfterSolve, c.endAfterSolve) << c.name;
        EXPECT_EQ(plan.script, c.script) << c.name;
        // The plan's solve flag always follows the option.
        EXPECT_EQ(plan.solve, o.solve) << c.name;
    }
}

}  // namespace
}  // namespace zorbit
