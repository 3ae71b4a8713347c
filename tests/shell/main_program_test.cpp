/*
 * Drives runMainProgram through a scratch game folder, a manual clock and headless windows, and
 * checks how runs end, what the screenshot holds, how the drawing surface follows the window, when
 * display settings are saved, which start modes result, which set-up errors are raised and when
 * start movies play. EngineRun builds the folder for each case, and options() fills in the data
 * and settings paths before a case's own changes. run() hands the program a window factory whose
 * pump first calls the test's onFrame hook and then copies the window's state into window, so
 * after the run that field holds what the last pump saw. BackgroundScope sets the background flag
 * that the factory compares against, for the length of a case.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/base/files.h"
#include "engine/formats/smacker.h"
#include "engine/platform/headless_window.h"
#include "engine/shell/display_settings.h"
#include "engine/base/environment.h"
#include "engine/base/run_flags.h"
#include "engine/shell/main_program.h"
#include "testkit/demo/demo_movies.h"
#include "testkit/rez_writer.h"
#include "tests/shell/app_test_support.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

// Time passes only when the loop sleeps or a test says so: whole
// milliseconds, so the arithmetic is exact.
class ManualClock : public Clock {
public:
    // Game time and wall time both come from nowMs, so time advances only through the loop's
    // sleeps and the tests' own additions, and 250 ms reads back as exactly 0.25 s.
    double seconds() override { return nowMs / 1000.0; }
    void sleepMilliseconds(uint32_t ms) override { nowMs += ms; }
    uint64_t nowMs = 0;
};

// A game folder, a clock and a headless window for a run, with the window's
// pump handing each frame to the test.
struct EngineRun {
    test::ScratchDir dir;
    std::unique_ptr<GameArchives> archives;
    ManualClock clock;
    // The window as the last pump saw it (the window itself is gone after the run).
    struct Seen {
        // The defaults differ from the values the tests expect, so a run whose window was never
        // pumped fails the checks instead of passing on defaults.
        int32_t mode = -1, fullscreenKind = -1, presentedFrames = 0;
        bool escCloses = true, confineWanted = true, systemCursor = false;
    } window;
    // Called with frame numbers counted from 1 for each window; tests use it to move the clock,
    // feed input, change the mode or close the window.
    std::function<void(HeadlessWindow&, uint32_t frame)> onFrame;
    // Replaceable so that a case can hand the program a HeadlessWindow subclass such as
    // StubbornWindow.
    std::function<std::unique_ptr<HeadlessWindow>(int32_t, int32_t, bool)> makeWindow =
        [](int32_t w, int32_t h, bool background) { return std::make_unique<HeadlessWindow>(w, h, background); };
    MainLoopReport report;

    EngineRun() {
        testkit::RezWriter rez;
        // The single level entry holds the five bytes "level" and not a parsable level;
        // SolveWithoutARunningLevelStopsTheRun relies on this.
        rez.add("AREA1/WORLDZ/LEVEL1.WWD", "level");
        writeFile(dir.file("ZORBIT.REZ"), rez.build());
        archives = GameArchives::open(dir.path());
    }

    // The change runs after the defaults are set, so a case can still override the data folder or
    // the settings path.
    LaunchOptions options(std::function<void(LaunchOptions&)> change) {
        LaunchOptions o;
        o.dataDir = dir.path();
        o.displaySettingsPath = dir.file("zorbit.ini");
        change(o);
        return o;
    }

    int run(const LaunchOptions& o) {
        PlatformServices platform;
        platform.clock = &clock;
        // The program must ask for this title, and for a background window exactly when
        // isBackgroundRun() says so; each window gets its own frame counter, which the mutable
        // pump captures by value.
        platform.createWindow = [this](const std::string& title, int32_t w, int32_t h, bool background) {
            EXPECT_EQ(title, "Zorbit (clayforge)");
            EXPECT_EQ(background, isBackgroundRun());
            auto made = makeWindow(w, h, background);
            uint32_t frame = 0;
            made->onPump = [this, frame](HeadlessWindow& win) mutable {
                // onFrame runs before the snapshot, so a change it makes in the last frame, such
                // as a mode toggle, is still recorded.
                if (onFrame) onFrame(win, ++frame);
                window = {win.mode(), win.fullscreenKind(), win.presentedFrames(), win.escCloses(),
                          win.confineWanted(), win.systemCursor()};
            };
            return std::unique_ptr<GameWindow>(std::move(made));
        };
        // Through the report pointer the tests read frames, steps, game time and whether a shot
        // was taken.
        return runMainProgram(o, *archives, platform, &report);
    }
};

// The runs are background runs unless a case says otherwise.
struct BackgroundScope {
    explicit BackgroundScope(const char* value) { setEnvironment("ZORBIT_BACKGROUND", value); }
    // This restores "1" rather than the value found before, so every test starts from background
    // runs.
    ~BackgroundScope() { setEnvironment("ZORBIT_BACKGROUND", "1"); }
};

// In headless runs each step is 20 ms of game time. -quit 5 passes 5000 ms only in step 251 (5020
// ms), a shot at 3.0 s falls in step 150, and -speed 4 with -quit 1 needs 51 steps spread over 13
// frames. A script that quits at once stops after its single 20 ms step.
TEST(MainProgram, RunsEndByGameTimeWallClockOrShot) {
    struct Case {
        const char* name;
        std::function<void(LaunchOptions&)> options;
        uint32_t frames, steps, gameTimeMs;
        bool shot;
    } cases[] = {
        {"-headless -quit 5 ends in the 251st step", [](auto& o) { o.headless = true; o.quitAfter = 5; },
         251, 251, 5020, false},
        {"-headless -shot at 3.0 s in step 150", [](auto& o) { o.headless = true; o.shotPath = "shot.bmp"; },
         150, 150, 3000, true},
        {"-headless -shot -quit 5: the shot does not end the run",
         [](auto& o) { o.headless = true; o.shotPath = "shot.bmp"; o.quitAfter = 5; }, 251, 251, 5020, true},
        {"-speed 4 runs four fixed steps per frame",
         [](auto& o) { o.headless = true; o.speed = 4; o.quitAfter = 1; }, 13, 51, 1020, false},
        {"-shot -quit 5 without -headless ends on the wall clock",
         [](auto& o) { o.shotPath = "shot.bmp"; o.quitAfter = 5; }, 502, 501, 10020, true},
        {"-quit 1 in a wall-clock run", [](auto& o) { o.quitAfter = 1; }, 102, 101, 1000, false},
        {"a script that quits at once ends after one step", [](auto& o) { o.scriptPath = "quit"; },
         1, 1, 20, false},
        {"-headless with a script that quits at once", [](auto& o) { o.headless = true; o.scriptPath = "quit"; },
         1, 1, 20, false},
    };
    BackgroundScope background("1");
    for (const Case& c : cases) {
        EngineRun run;
        LaunchOptions o = run.options(c.options);
        // Relative shot names are moved into the scratch folder, so that the fileExists check
        // below looks in the right place.
        if (!o.shotPath.empty()) o.shotPath = run.dir.file(o.shotPath);
        EXPECT_EQ(run.run(o), 0) << c.name;
        EXPECT_EQ(run.report.frames, c.frames) << c.name;
        EXPECT_EQ(run.report.steps, c.steps) << c.name;
        EXPECT_EQ(run.report.gameTimeMs, c.gameTimeMs) << c.name;
        EXPECT_EQ(run.report.shotTaken, c.shot) << c.name;
        // A shot file exists exactly when the report says a shot was taken, including runs where
        // the shot does not end the run.
        EXPECT_EQ(fileExists(run.dir.file("shot.bmp")), c.shot) << c.name;
        // No run in this table writes the display settings file.
        EXPECT_FALSE(fileExists(o.displaySettingsPath)) << c.name;
    }
}

// Although the window scale is 3, the BMP holds the 320 × 240 internal picture: 54 header bytes
// plus 3 bytes per pixel. Rows need no padding because 320 × 3 = 960 is a multiple of 4.
TEST(MainProgram, ShotIsTheInternalPictureAsBmp) {
    BackgroundScope background("1");
    EngineRun run;
    LaunchOptions o = run.options([&](auto& o) {
        o.headless = true;
        o.width = 320;
        o.height = 240;
        o.scale = 3;
        o.shotAt = 0.1;
        o.shotPath = run.dir.file("shot.bmp");
    });
    ASSERT_EQ(run.run(o), 0);
    // A shot at 0.1 s is taken after 5 steps of 20 ms.
    EXPECT_EQ(run.report.steps, 5u);
    std::vector<uint8_t> bmp = readFile(o.shotPath);
    ASSERT_EQ(bmp.size(), 54u + 320 * 240 * 3);
    // Bytes 18–19 and 22–23 are the low halves of the little-endian width and height fields of the
    // BMP info header.
    EXPECT_EQ(bmp[18] | bmp[19] << 8, 320);
    EXPECT_EQ(bmp[22] | bmp[23] << 8, 240);
}

// Frames 2 to 5 each see 250 ms of real time, and each is cut to 100 ms of game time, which gives
// the 400 ms checked below; the window still presented all five frames.
TEST(MainProgram, WallClockFramesFollowTheRealTimeCutAt100Ms) {
    BackgroundScope background("1");
    EngineRun run;
    run.onFrame = [&](HeadlessWindow& w, uint32_t frame) {
        run.clock.nowMs += 240;  // with the loop's 10 ms sleep, 250 ms per frame
        if (frame == 5) w.requestClose();
    };
    ASSERT_EQ(run.run(run.options([](auto&) {})), 0);
    EXPECT_EQ(run.report.frames, 5u);
    EXPECT_EQ(run.report.gameTimeMs, 400u);  // the first frame took no time yet
    EXPECT_EQ(run.window.presentedFrames, 5);
}

// With -scale 2 the drawing surface is half the client size, rounded up, and is presented at twice
// its size. After a resize to 1401 × 1050 the surface is 701 × 525 and the presented picture 1402
// × 1050, one pixel wider than the client.
TEST(MainProgram, SurfaceFollowsTheWindowAndIsPresentedInTheViewport) {
    BackgroundScope background("1");
    EngineRun run;
    run.onFrame = [&](HeadlessWindow& w, uint32_t frame) {
        if (frame == 1) {
            auto& p = w.lastPresented();
            EXPECT_EQ(p.surfaceWidth, 640);
            EXPECT_EQ(p.width, 1280);
            // The new client size only shows from the next frame on.
            w.resizeClient(1401, 1050);
        }
        if (frame == 2) {
            auto& p = w.lastPresented();
            EXPECT_EQ(p.surfaceWidth, 701);
            EXPECT_EQ(p.surfaceHeight, 525);
            EXPECT_EQ(p.width, 1402);
            EXPECT_EQ(p.height, 1050);
            w.requestClose();
        }
    };
    ASSERT_EQ(run.run(run.options([](auto& o) { o.scale = 2; })), 0);
    EXPECT_EQ(run.report.frames, 2u);
    // Without a level, Esc does not close the window, the cursor is not to be confined and the
    // system cursor is shown.
    EXPECT_FALSE(run.window.escCloses);
    EXPECT_FALSE(run.window.confineWanted);  // no level runs
    EXPECT_TRUE(run.window.systemCursor);
}

// A window whose mode changes even in background runs, to show that the
// loop itself never writes the settings file then.
class StubbornWindow : public HeadlessWindow {
public:
    using HeadlessWindow::HeadlessWindow;
    // setMode and mode bypass the base class, so the mode the loop reads is whatever the test last
    // set.
    void setMode(int32_t mode) override { forced_ = mode; }
    int32_t mode() const override { return forced_; }

private:
    int32_t forced_ = windowMode;
};

// Only the foreground case writes the settings file after the mode toggle in frame 2; in
// background runs neither a toggle nor a forced mode change writes it. The run starts with integer
// scaling off and borderless as the full-screen kind, so toggling out of window mode lands in
// borderless.
TEST(MainProgram, AltEnterIsSavedOutsideBackgroundRunsOnly) {
    struct Case {
        const char* background;
        bool stubborn;
        bool written;
    } cases[] = {{"0", false, true}, {"1", false, false}, {"1", true, false}};
    for (const Case& c : cases) {
        BackgroundScope background(c.background);
        EngineRun run;
        if (c.stubborn)
            run.makeWindow = [](int32_t w, int32_t h, bool bg) { return std::make_unique<StubbornWindow>(w, h, bg); };
        run.onFrame = [&](HeadlessWindow& w, uint32_t frame) {
            if (frame == 2) {
                if (c.stubborn) w.setMode(borderlessMode);
                else w.toggleMode();
            }
            if (frame == 4) w.requestClose();
        };
        LaunchOptions o = run.options([](auto& o) { o.integerScale = false; o.fullscreenKind = "borderless"; });
        ASSERT_EQ(run.run(o), 0);
        ASSERT_EQ(fileExists(o.displaySettingsPath), c.written) << c.background << c.stubborn;
        if (!c.written) continue;
        // The placeholders ensure that the mode, kind and integer-scale checks below only pass if
        // the file supplied those values.
        DisplaySettings saved{"x", "x", true, true};
        readDisplaySettings(o.displaySettingsPath, saved);
        EXPECT_EQ(saved.mode, "borderless");
        EXPECT_EQ(saved.fullscreenKind, "borderless");
        EXPECT_FALSE(saved.integerScale);  // as the run started with it
        EXPECT_TRUE(saved.blurBorders);
    }
}

// Both window spellings start windowed. "fullscreen" as a start mode ends up borderless in the
// headless window, and with a borderless start the kind reads borderless whatever -fullscreen
// asked for. The first frame closes the window; these foreground runs change nothing, and no
// settings file is written.
TEST(MainProgram, StartModeAndFullScreenKind) {
    struct Case {
        const char* mode;
        const char* kind;
        int32_t wantMode, wantKind;
    } cases[] = {
        {"window", "fullscreen", windowMode, exclusiveMode},
        {"windowed", "borderless", windowMode, borderlessMode},
        {"borderless", "fullscreen", borderlessMode, borderlessMode},
        {"fullscreen", "borderless", borderlessMode, exclusiveMode},  // no display to change: borderless
    };
    BackgroundScope background("0");
    for (const Case& c : cases) {
        EngineRun run;
        run.onFrame = [](HeadlessWindow& w, uint32_t) { w.requestClose(); };
        LaunchOptions o = run.options([&](auto& o) { o.mode = c.mode; o.fullscreenKind = c.kind; });
        ASSERT_EQ(run.run(o), 0);
        EXPECT_EQ(run.window.mode, c.wantMode) << c.mode;
        EXPECT_EQ(run.window.fullscreenKind, c.wantKind) << c.mode;
        EXPECT_FALSE(fileExists(o.displaySettingsPath)) << c.mode;
    }
}

// messageOf runs the program and returns the text of the exception it throws. -headless needs a
// way to end at any speed, start modes must match exactly, a script is split into steps at ';'
// that are numbered from 1, and a leading '@' names a script file to read.
TEST(MainProgram, FatalSetUpMessages) {
    struct Case {
        std::function<void(LaunchOptions&)> options;
        std::string message;
    } cases[] = {
        {[](auto& o) { o.headless = true; }, "-headless braucht -script, -shot, -quit oder -solve, sonst endet der Lauf nie"},
        {[](auto& o) { o.headless = true; o.speed = 4; }, "-headless braucht -script, -shot, -quit oder -solve, sonst endet der Lauf nie"},
        {[](auto& o) { o.mode = "Window"; }, "unbekannte Darstellung: -mode Window"},
        {[](auto& o) { o.solve = true; }, "-solve braucht -level oder -replay"},
        {[](auto& o) { o.replayPath = "/nowhere/rec.txt"; }, "Aufnahme nicht lesbar: /nowhere/rec.txt"},
        {[](auto& o) { o.menu = true; o.menuTarget = "mian:Play"; }, "unbekanntes Menüziel: mian"},
        {[](auto& o) { o.scriptPath = "esc; click 1"; },
         "Skriptschritt 2 (\"click 1\"): \"click\" erwartet 2 Werte, nicht 1"},
        {[](auto& o) { o.scriptPath = "@/nowhere/run.txt"; }, "Skriptdatei nicht lesbar: /nowhere/run.txt"},
        // Parsing comes first: a broken script is reported as such.
        {[](auto& o) { o.headless = true; o.scriptPath = "quiet"; },
         "Skriptschritt 1 (\"quiet\"): unbekannter Befehl \"quiet\""},
    };
    BackgroundScope background("1");
    for (const Case& c : cases) {
        EngineRun run;
        LaunchOptions o = run.options(c.options);
        EXPECT_EQ(test::messageOf([&] { run.run(o); }), c.message);
    }
}

// A headless script run is refused unless the script has a quit step or -quit is set, and a -shot
// picture does not count. When nothing is thrown, messageOf returns "(keine Ausnahme)".
TEST(MainProgram, AHeadlessScriptRunNeedsAQuitStepOrQuit) {
    struct Case {
        const char* script;
        double quitAfter;
        const char* shot;
        bool refused;
    } cases[] = {
        {"esc", 0, "", true},
        {"esc; +100: grunt 1", 0, "", true},
        // A scripted run goes on after the -shot picture.
        {"esc", 0, "shot.bmp", true},
        {"esc", 1, "", false},
        {"esc; t=60000: quit", 0, "", false},
        {"shot quit", 0, "", true},  // a picture named "quit"
    };
    BackgroundScope background("1");
    for (const Case& c : cases) {
        EngineRun run;
        LaunchOptions o = run.options([&](auto& o) {
            o.headless = true;
            o.scriptPath = c.script;
            o.quitAfter = c.quitAfter;
            if (*c.shot) o.shotPath = run.dir.file(c.shot);
        });
        std::string message = test::messageOf([&] { run.run(o); });
        if (c.refused)
            EXPECT_EQ(message, "-headless mit -script braucht einen quit-Schritt oder -quit, sonst endet der Lauf nie")
                << c.script;
        else
            EXPECT_EQ(message, "(keine Ausnahme)") << c.script;
    }
}

TEST(MainProgram, SolveWithoutARunningLevelStopsTheRun) {
    BackgroundScope background("1");
    EngineRun run;
    // This folder's level 1 is no level: with nothing running the autopilot
    // has nothing to play, and the run stops before its first step.
    EXPECT_EQ(test::messageOf([&] {
                  run.run(run.options([](auto& o) { o.headless = true; o.solve = true; o.level = std::string("1"); }));
              }),
              "-solve braucht -level oder -replay");
    // No step ran before the error.
    EXPECT_EQ(run.report.steps, 0u);
    // A -menu run with a target needs no level and ends normally when its first frame closes the
    // window.
    EngineRun menu;
    menu.onFrame = [](HeadlessWindow& w, uint32_t) { w.requestClose(); };
    EXPECT_EQ(menu.run(menu.options([](auto& o) { o.menu = true; o.menuTarget = "credits:Back"; })), 0);
}

// Start movies play only when -intro asks for them in a foreground run with neither -level nor a
// menu target; a bare -menu still gets them. The hook's input ends both movies well before frame 8
// closes the window.
TEST(MainProgram, StartMoviesGreetOnlyARunWithoutAPlaceToGo) {
    struct Case {
        const char* name;
        const char* background;
        std::function<void(LaunchOptions&)> options;
        bool movies;
    } cases[] = {
        {"-intro", "0", [](auto& o) { o.intro = 0; }, true},
        {"-intro -menu without a target", "0", [](auto& o) { o.intro = 0; o.menu = true; }, true},
        {"-skipintro", "0", [](auto& o) { o.intro = 1; }, false},
        {"-intro in a background run", "1", [](auto& o) { o.intro = 0; }, false},
        {"-intro -level 1", "0", [](auto& o) { o.intro = 0; o.level = std::string("1"); }, false},
        {"-intro -menu main", "0", [](auto& o) { o.intro = 0; o.menu = true; o.menuTarget = "main"; }, false},
    };
    for (const Case& c : cases) {
        BackgroundScope background(c.background);
        EngineRun run;
        // The movie pack goes under MOVIEZ in the data folder; moviePackIn below reports the path
        // the program uses.
        std::filesystem::create_directories(run.dir.file("MOVIEZ"));
        run.dir.write("MOVIEZ/ZORBIT.FEC", testkit::demo::makeDemoMoviePack());
        test::LogFile log(run.dir.file("zorbit.log"));
        run.onFrame = [](HeadlessWindow& w, uint32_t frame) {
            w.input().keyDown[vk::esc] = frame == 2;  // Esc skips the logo
            w.input().mouseSeen = true;
            w.input().leftDown = frame == 5;  // a click skips the intro
            if (frame == 8) w.requestClose();
        };
        EXPECT_EQ(run.run(run.options(c.options)), 0) << c.name;
        std::vector<std::string> films;
        // Lines starting with "Film" are cut at their last ": ", which drops sizes and frame
        // counts. The "Filme" line is logged in every case, so only the per-movie lines show
        // whether movies played.
        for (const std::string& line : log.lines())
            if (line.rfind("Film", 0) == 0) films.push_back(line.substr(0, line.rfind(": ")));
        const std::string pack = moviePackIn(run.dir.path());
        std::vector<std::string> want{"Filme"};
        if (c.movies) want.insert(want.end(), {"Film 0 aus " + pack, "Film 1 aus " + pack});
        EXPECT_EQ(films, want) << c.name;
    }
}

}  // namespace
}  // namespace zorbit
