/*
 * Checks parseCommandLine: its defaults, clamping and lenient reading of values, the help and
 * version flags, and which options make a background run. The parse helper sets ZORBIT_BACKGROUND
 * before every call and puts a program name in front, so each case lists only its own arguments.
 * ZORBIT_BACKGROUND is process-wide, so each parse sets it again rather than relying on the
 * previous case.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/environment.h"
#include "engine/base/run_flags.h"
#include "engine/shell/launch_options.h"

namespace zorbit {
namespace {

// Runs the parser on a command line, with ZORBIT_BACKGROUND set to "1" so the
// user's display settings file is never read by the tests.
LaunchOptions parse(std::vector<std::string> args, const char* background = "1") {
    setEnvironment("ZORBIT_BACKGROUND", background);
    args.insert(args.begin(), "clayforge");
    std::vector<char*> argv;
    // argv points into the strings of args, which live until parseCommandLine returns.
    for (auto& a : args) argv.push_back(a.data());
    return parseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(LaunchOptions, DefaultsMatchTheTable) {
    LaunchOptions o = parse({});
    EXPECT_EQ(o.width, 640);
    EXPECT_EQ(o.height, 480);
    EXPECT_EQ(o.scale, 1);
    EXPECT_EQ(o.mode, "window");
    EXPECT_EQ(o.fullscreenKind, "borderless");
    EXPECT_TRUE(o.integerScale);
    EXPECT_TRUE(o.blurBorders);
    EXPECT_DOUBLE_EQ(o.shotAt, 3.0);
    EXPECT_EQ(o.speed, 1);
    EXPECT_EQ(o.intro, -1);
    // dataDir gets a non-empty default, and the display settings path contains zorbit.ini.
    EXPECT_FALSE(o.dataDir.empty());
    EXPECT_NE(o.displaySettingsPath.find("zorbit.ini"), std::string::npos);
}

TEST(LaunchOptions, ValuesAreClampedAndReadLeniently) {
    // Worked rules: a resolution below 320x240 is raised to it. A width alone keeps height 480,
    // and "x600" keeps 640x480. Speed is held between 1 and 1000, and a leading signed number
    // after spaces is read, so " +7abc" gives 7. Scale 0 becomes 1. Only lowercase "black" turns
    // blurred borders off.
    struct Case {
        std::vector<std::string> args;
        std::function<void(const LaunchOptions&)> check;
    } cases[] = {
        {{"-res", "100x100"}, [](auto& o) { EXPECT_EQ(o.width, 320); EXPECT_EQ(o.height, 240); }},
        {{"-res", "1024"}, [](auto& o) { EXPECT_EQ(o.width, 1024); EXPECT_EQ(o.height, 480); }},
        {{"-res", "x600"}, [](auto& o) { EXPECT_EQ(o.width, 640); EXPECT_EQ(o.height, 480); }},
        {{"-speed", "0"}, [](auto& o) { EXPECT_EQ(o.speed, 1); }},
        {{"-speed", "-5"}, [](auto& o) { EXPECT_EQ(o.speed, 1); }},
        {{"-speed", "5000"}, [](auto& o) { EXPECT_EQ(o.speed, 1000); }},
        {{"-speed", " +7abc"}, [](auto& o) { EXPECT_EQ(o.speed, 7); }},
        {{"-scale", "0"}, [](auto& o) { EXPECT_EQ(o.scale, 1); }},
        {{"-scale", "1"}, [](auto& o) { EXPECT_EQ(o.scale, 1); }},
        {{"-scale", "3"}, [](auto& o) { EXPECT_EQ(o.scale, 3); }},
        {{"-borders", "blur"}, [](auto& o) { EXPECT_TRUE(o.blurBorders); }},
        {{"-borders", "xyz"}, [](auto& o) { EXPECT_TRUE(o.blurBorders); }},
        {{"-borders", "Black"}, [](auto& o) { EXPECT_TRUE(o.blurBorders); }},
        {{"-borders", "black"}, [](auto& o) { EXPECT_FALSE(o.blurBorders); }},
        {{"-integer", "0"}, [](auto& o) { EXPECT_FALSE(o.integerScale); }},
        {{"-quit", "2.5s"}, [](auto& o) { EXPECT_DOUBLE_EQ(o.quitAfter, 2.5); }},
        {{"-level", "5", "-level"}, [](auto& o) { EXPECT_EQ(o.level, "5"); }},
        {{"-level"}, [](auto& o) { EXPECT_EQ(o.level, ""); }},
        {{"-data", "-odd"}, [](auto& o) { EXPECT_EQ(o.dataDir, "-odd"); }},
        {{"-menu", "-level", "5"}, [](auto& o) { EXPECT_TRUE(o.menu); EXPECT_EQ(o.menuTarget, ""); EXPECT_EQ(o.level, "5"); }},
        {{"-menu", "area1:LEVEL3"}, [](auto& o) { EXPECT_EQ(o.menuTarget, "area1:LEVEL3"); }},
        {{"-cam", "10"}, [](auto& o) { EXPECT_FALSE(o.camSet); EXPECT_EQ(o.camX, 0); }},
        {{"-cam", "10", "-20"}, [](auto& o) { EXPECT_TRUE(o.camSet); EXPECT_EQ(o.camX, 10); EXPECT_EQ(o.camY, -20); }},
        {{"-skipintro", "-intro"}, [](auto& o) { EXPECT_EQ(o.intro, 0); }},
        {{"-port", "99999", "-name", "Bob"}, [](auto& o) { EXPECT_EQ(o.port, 99999); EXPECT_EQ(o.playerName, "Bob"); }},
        {{"-grunts", "-grunt-gallery", "-sound", "X", "-music", "Y"},
         [](auto& o) { EXPECT_TRUE(o.grunts && o.gruntGallery); EXPECT_EQ(o.soundName, "X"); EXPECT_EQ(o.musicName, "Y"); }},
        {{"-LEVEL", "5", "stray"}, [](auto& o) { EXPECT_EQ(o.level, ""); }},
        {{"--help"}, [](auto& o) { EXPECT_TRUE(o.showHelp); EXPECT_FALSE(o.showVersion); }},
        {{"-data", "x", "-help"}, [](auto& o) { EXPECT_TRUE(o.showHelp); }},
        {{"-?"}, [](auto& o) { EXPECT_TRUE(o.showHelp); }},
        {{"/?"}, [](auto& o) { EXPECT_TRUE(o.showHelp); }},
        {{"--version"}, [](auto& o) { EXPECT_TRUE(o.showVersion); EXPECT_FALSE(o.showHelp); }},
        {{"--HELP", "-h", "help"}, [](auto& o) { EXPECT_FALSE(o.showHelp || o.showVersion); }},
        // An option's value is never a request for help.
        {{"-name", "-?", "-data", "--version"},
         [](auto& o) { EXPECT_FALSE(o.showHelp || o.showVersion); EXPECT_EQ(o.playerName, "-?"); }},
    };
    // Also covered: a trailing "-level" with no value keeps the earlier one, and a value may start
    // with a dash ("-data -odd"). "-menu" followed by an option takes no target, and "-cam" needs
    // both numbers. Option names are case-sensitive and stray words are ignored. Only the exact
    // help and version spellings count.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        c.check(parse(c.args));
    }
}

TEST(LaunchOptions, TestOptionsMakeABackgroundRun) {
    struct Case {
        std::vector<std::string> args;
        bool background;
    } cases[] = {
        {{"-shot"}, true},   // even without its value
        {{"-script", "s.txt"}, true},
        {{"-quit", "1"}, true},
        {{"-background"}, true},
        {{"-level", "1", "-headless"}, true},
        {{"-shot-at", "2"}, false},
        {{"-level", "1"}, false},
    };
    for (const Case& c : cases) {
        // Parsing with "0" means only the options themselves can make the run background. "-shot"
        // counts even without a value; "-shot-at" and a plain "-level" do not.
        parse(c.args, "0");
        EXPECT_EQ(isBackgroundRun(), c.background) << ::testing::PrintToString(c.args);
    }
    // isBackgroundRun follows the variable: empty reads as not background, and "yes" reads as
    // background.
    setEnvironment("ZORBIT_BACKGROUND", "");
    EXPECT_FALSE(isBackgroundRun());
    setEnvironment("ZORBIT_BACKGROUND", "yes");
    EXPECT_TRUE(isBackgroundRun());
}

}  // namespace
}  // namespace zorbit
