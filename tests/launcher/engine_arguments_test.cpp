/*
 * Checks how launcher settings become engine command-line switches. settingArgument checks one
 * value against the grammar of its row in settingTable and returns the text to append, or nothing
 * when refused. refusedSetting and refusedFolder turn the first refusal into a message.
 * engineArgumentText and engineCommandLine assemble whole command lines, which runtimeArgv splits
 * and parseCommandLine reads back. makePathsAbsolute resolves file settings against the engine's
 * folder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/launcher/engine_arguments.h"
#include "engine/base/environment.h"
#include "engine/shell/launch_options.h"
#include "testkit/runtime_argv.h"

namespace zorbit {
namespace {

using testkit::runtimeArgv;

// Throws for an unknown key, so a mistyped key fails the test instead of reading some other row.
const SettingRow& row(const std::string& key) {
    for (const SettingRow& r : settingTable())
        if (r.key == key) return r;
    throw std::runtime_error("no row " + key);
}

TEST(EngineArguments, EachKindAcceptsOnlyItsGrammarAndWritesOneCanonicalForm) {
    // An accepted argument starts with a space, and an empty one means accepted but adds nothing,
    // as speed 1 and flags do. Values are rewritten to one form, for example "+0004" to " 4",
    // "1,5" to " 1.5" and "0320x0240" to " 320x240".
    struct Case {
        const char* key;
        const char* value;
        const char* argument;  // nullptr: refused
    } cases[] = {
        // factors: one trailing x, a whole number 1 to 1000; 1 passes nothing
        {"speed", "1x", ""}, {"speed", "1", ""}, {"speed", "4x", " 4"}, {"speed", "+0004", " 4"},
        {"speed", "1000x", " 1000"}, {"scale", "3x", " 3"},
        {"speed", "0", nullptr}, {"speed", "1001", nullptr}, {"speed", "2y", nullptr}, {"speed", "4xx", nullptr},
        {"speed", "4X", nullptr}, {"speed", "x", nullptr}, {"speed", "-3", nullptr}, {"speed", "4 x", nullptr},
        {"speed", "\t4", nullptr}, {"speed", "99999999999999999999", nullptr}, {"speed", "1e2", nullptr},
        // seconds: a decimal above 0 and below one million, comma or point
        {"quit", "1,5", " 1.5"}, {"quit", "3", " 3"}, {"quit", "007.50", " 7.5"}, {"quit", ".25", " 0.25"},
        {"quit", "2.", " 2"}, {"quit", "999999.999", " 999999.999"}, {"shot-at", "0,001", " 0.001"},
        {"quit", "0", nullptr}, {"quit", "0.000", nullptr}, {"quit", "abc", nullptr}, {"quit", "1000000", nullptr},
        {"quit", "1e3", nullptr}, {"quit", "-1", nullptr}, {"quit", "1.2.3", nullptr}, {"quit", ".", nullptr},
        {"quit", "inf", nullptr}, {"quit", "0x10", nullptr}, {"quit", "1.0000001", nullptr},
        // picture sizes: lowercase x, width 320 to 8192, height 240 to 8192
        {"res", "800x600", " 800x600"}, {"res", "8192x8192", " 8192x8192"}, {"res", "0320x0240", " 320x240"},
        {"res", "800X600", nullptr}, {"res", "319x600", nullptr}, {"res", "800x239", nullptr},
        {"res", "800", nullptr}, {"res", "800x600x2", nullptr}, {"res", "800 x600", nullptr},
        // camera pairs: two whole numbers split at blanks, tabs and commas
        {"cam", "10, 20", " 10 20"}, {"cam", "-5\t+7", " -5 7"}, {"cam", "10,,,20", " 10 20"},
        {"cam", "10", nullptr}, {"cam", "1 2 3", nullptr}, {"cam", "1 2x", nullptr}, {"cam", "3000000000 1", nullptr},
        // ports
        {"port", "28800", " 28800"}, {"port", "065535", " 65535"},
        {"port", "0", nullptr}, {"port", "65536", nullptr}, {"port", "80a", nullptr},
        // texts are quoted; a menu page is never a switch
        {"level", "5", " \"5\""}, {"level", "a b", " \"a b\""}, {"menu", "main", " \"main\""},
        {"menu", "-level", nullptr}, {"level", "-odd", " \"-odd\""},
        // flags
        {"host", "1", ""},
        // a double quote or a line break is refused for every key
        {"level", "a\"b", nullptr}, {"name", "x\"", nullptr}, {"speed", "4\"", nullptr},
        {"host", "\"", nullptr}, {"join", "a\nb", nullptr}, {"name", "tab\tname", " \"tab\tname\""},
    };
    for (const Case& c : cases) {
        std::optional<std::string> got = settingArgument(row(c.key), c.value);
        if (c.argument) {
            ASSERT_TRUE(got) << c.key << " " << c.value;
            EXPECT_EQ(*got, c.argument) << c.key << " " << c.value;
        } else {
            // value_or shows what a wrongly accepted value produced.
            EXPECT_FALSE(got) << c.key << " " << c.value << " gave " << got.value_or("");
        }
    }
}

TEST(EngineArguments, TheFirstRefusedValueInTableOrderIsReported) {
    EXPECT_FALSE(refusedSetting({{"speed", "4x"}, {"level", "3"}}));
    // Both values are refused, but port is reported, so port comes before speed in settingTable.
    EXPECT_EQ(refusedSetting({{"speed", "0"}, {"port", "x"}}), "The value for -port is not valid: x");
    EXPECT_EQ(refusedSetting({{"speed", "2y"}}), "The value for -speed is not valid: 2y");
    // A double quote in the data folder is refused, while a trailing backslash is accepted.
    EXPECT_EQ(refusedFolder("C:\\a\"b"), "The value for -data is not valid: C:\\a\"b");
    EXPECT_FALSE(refusedFolder("C:\\Games\\"));
}

TEST(EngineArguments, QuotedValuesReachTheEngineUnchanged) {
    // Trailing backslashes, tabs, blanks and the empty string must each come back as exactly one
    // argument after -level.
    const char* values[] = {"plain", "two words", "C:\\Games\\", "C:\\Games\\\\", "a\\b", "\\\\server\\share\\x y\\",
                            "tab\there", "trailing \\", ""};
    for (const char* v : values) {
        std::vector<std::string> args = runtimeArgv("-level" + quotedArgument(v));
        ASSERT_EQ(args.size(), 2u) << v;
        EXPECT_EQ(args[1], v);
    }
}

TEST(EngineArguments, TheEngineReadsBackEverySettingTheLauncherMeant) {
    EngineArguments a;
    a.folder = "C:\\Program Files\\Zorbit\\";
    // Values hold backslashes, blanks, leading zeros and a decimal comma, so each must survive
    // quoting and reparsing.
    a.values = {{"name", "Ann \\ Lee"},  {"port", "02000"},      {"host", "1"},         {"join", "example.org"},
                {"res", "1024x768"},     {"scale", "2x"},        {"speed", "8x"},       {"level", "AREA1\\LEVEL3\\"},
                {"solve", "1"},          {"menu", "options"},    {"cam", "10, 20"},     {"quit", "1,5"},
                {"shot", "C:\\s p\\a.bmp"}, {"shot-at", "2"},    {"script", "C:\\x.txt"}, {"record", "C:\\r.txt"},
                {"music", "TITLE"},      {"sound", "BOING"},     {"headless", "1"},     {"grunts", "1"}};
    a.display = DisplaySettings{"fullscreen", "borderless", false, false};
    a.options = GameOptions{};
    std::vector<std::string> args = runtimeArgv(engineArgumentText(a));
    args.insert(args.begin(), "clayforge");
    std::vector<char*> argv;
    // argv points into the strings of args, so args must live unchanged until parseCommandLine
    // returns.
    for (std::string& s : args) argv.push_back(s.data());
    // The variable is set for the whole process, and later tests see it too.
    setEnvironment("ZORBIT_BACKGROUND", "1");
    LaunchOptions o = parseCommandLine(static_cast<int>(argv.size()), argv.data());
    // A folder ending in a backslash gets a dot appended, so that backslash never sits right
    // before the closing quote.
    EXPECT_EQ(o.dataDir, "C:\\Program Files\\Zorbit\\.");
    EXPECT_EQ(o.playerName, "Ann \\ Lee");
    EXPECT_EQ(o.port, 2000);
    EXPECT_TRUE(o.host);
    EXPECT_EQ(o.joinAddress, "example.org");
    EXPECT_EQ(o.width, 1024);
    EXPECT_EQ(o.height, 768);
    EXPECT_EQ(o.scale, 2);
    EXPECT_EQ(o.speed, 8);
    EXPECT_EQ(o.level, "AREA1\\LEVEL3\\");
    EXPECT_TRUE(o.solve);
    EXPECT_EQ(o.menuTarget, "options");
    EXPECT_TRUE(o.camSet);
    EXPECT_EQ(o.camX, 10);
    EXPECT_EQ(o.camY, 20);
    EXPECT_DOUBLE_EQ(o.quitAfter, 1.5);
    EXPECT_EQ(o.shotPath, "C:\\s p\\a.bmp");
    EXPECT_DOUBLE_EQ(o.shotAt, 2.0);
    EXPECT_EQ(o.scriptPath, "C:\\x.txt");
    EXPECT_EQ(o.recordPath, "C:\\r.txt");
    EXPECT_EQ(o.musicName, "TITLE");
    EXPECT_EQ(o.soundName, "BOING");
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.grunts);
    EXPECT_EQ(o.mode, "fullscreen");
    EXPECT_FALSE(o.integerScale);
    EXPECT_FALSE(o.blurBorders);
    EXPECT_EQ(o.intro, 1);
}

TEST(EngineArguments, SwitchesFollowTheTableAndTheDialogsChoices) {
    EngineArguments a;
    a.folder = "C:\\Games\\";
    // With no values and no display or options, only the data folder is passed.
    EXPECT_EQ(engineArgumentText(a), "-data \"C:\\Games\\.\"");

    // Display and intro switches only when asked for; picture size and
    // window factor travel anyway; speed 1 and -solve without a level do not.
    a.values = {{"speed", "1x"}, {"solve", "1"}, {"res", "800x600"}, {"scale", "2x"}, {"host", "1"}};
    // The output follows table order, not input order. Speed 1x and -solve without a level add
    // nothing.
    EXPECT_EQ(engineArgumentText(a), "-data \"C:\\Games\\.\" -host -res 800x600 -scale 2");
    a.display = DisplaySettings{};
    a.options = GameOptions{};
    a.options->skipIntro = false;
    a.values = {{"replay", "C:\\r.txt"}, {"solve", "1"}};
    // Once display and options are set, their switches appear. skipIntro false adds -intro, and
    // -solve passes together with -replay.
    EXPECT_EQ(engineArgumentText(a),
              "-data \"C:\\Games\\.\" -mode window -integer 1 -borders blur -intro -solve -replay \"C:\\r.txt\"");

    // A background launch without a quit time ends the engine after 2 s.
    EngineArguments b;
    b.folder = "D:\\Z";
    // Only the background form adds -quit 2, and only when no quit value was given. A folder
    // without a trailing backslash gets no dot.
    EXPECT_EQ(engineCommandLine("C:\\cf\\clayforge.exe", b, true), "\"C:\\cf\\clayforge.exe\" -data \"D:\\Z\" -quit 2");
    EXPECT_EQ(engineCommandLine("C:\\cf\\clayforge.exe", b, false), "\"C:\\cf\\clayforge.exe\" -data \"D:\\Z\"");
    b.values = {{"quit", "5"}};
    EXPECT_EQ(engineCommandLine("C:\\cf\\clayforge.exe", b, true), "\"C:\\cf\\clayforge.exe\" -data \"D:\\Z\" -quit 5");
}

TEST(EngineArguments, FilePathsAreMadeAbsoluteAgainstTheEnginesFolder) {
    SettingValues v = {{"shot", "shots\\a.bmp"}, {"script", "C:\\s.txt"}, {"record", "..\\r.txt"},
                       {"replay", "\\top.txt"}, {"level", "LEVEL3"}, {"music", "TITLE"}};
    // Relative paths join the folder, .. climbs one level, a rooted path takes the folder's drive,
    // and absolute paths are kept. The level and music values are names, not paths.
    makePathsAbsolute(v, "D:\\clayforge\\bin");
    EXPECT_EQ(v["shot"], "D:\\clayforge\\bin\\shots\\a.bmp");
    EXPECT_EQ(v["script"], "C:\\s.txt");
    EXPECT_EQ(v["record"], "D:\\clayforge\\r.txt");
    EXPECT_EQ(v["replay"], "D:\\top.txt");
    EXPECT_EQ(v["level"], "LEVEL3");  // a level name inside the archives
    EXPECT_EQ(v["music"], "TITLE");
}

}  // namespace
}  // namespace zorbit
