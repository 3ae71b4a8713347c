/*
 * Checks how the launcher reads its own options and files. parseLauncherArgs fills the dialog's
 * first state, trimming values and ignoring options it does not know or that lack values.
 * Background mode starts from -background or -quit. absoluteWindowsPath resolves drive, rooted,
 * drive-relative and UNC paths against a start folder. The INI writer replaces the launcher file
 * with one CRLF section.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/launcher/launcher_args.h"
#include "engine/launcher/launcher_ini.h"
#include "engine/launcher/windows_paths.h"
#include "engine/base/setting_lines.h"
#include "engine/base/environment.h"
#include "engine/base/run_flags.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

LauncherArgs parse(std::vector<std::string> args) {
    args.insert(args.begin(), "clayforge-launcher.exe");
    // Puts the program name first and uses C:\Users\ann as the folder the launcher was started
    // from.
    return parseLauncherArgs(args, "C:\\Users\\ann");
}

TEST(LauncherArgs, OptionsFillTheDialogsFirstState) {
    setEnvironment("ZORBIT_BACKGROUND", "");
    // The data value loses its blanks and quotes, "4abc" reads as 4, and -unknown is skipped.
    // quitAfter -1 means no quit time.
    LauncherArgs a = parse({"-data", " \"D:\\Zorbit\" ", "-play", "-speed", "4abc", "-level", "\"LEVEL3\"", "-solve",
                            "-unknown"});
    EXPECT_EQ(a.gameDir, "D:\\Zorbit");
    EXPECT_TRUE(a.play);
    EXPECT_EQ(a.speed, 4);
    EXPECT_EQ(a.level, "LEVEL3");
    EXPECT_TRUE(a.solve);
    EXPECT_EQ(a.quitAfter, -1);
    EXPECT_FALSE(isBackgroundRun());

    // A relative folder is taken from where the launcher was started.
    EXPECT_EQ(parse({"-data", "games\\..\\Zorbit"}).gameDir, "C:\\Users\\ann\\Zorbit");
    // An option whose value is missing is ignored, and so is its effect.
    EXPECT_EQ(parse({"-speed", "x", "-level"}).speed, 0);
    EXPECT_EQ(parse({"-level"}).level, "");
    // A -quit without a value does not start background mode.
    parse({"-quit"});
    EXPECT_FALSE(isBackgroundRun());
}

TEST(LauncherArgs, BackgroundAndQuitPutTheRunIntoBackgroundMode) {
    for (const char* option : {"-background", "-quit"}) {
        setEnvironment("ZORBIT_BACKGROUND", "0");
        // With "2,5", -quit reads 2, and -background leaves quitAfter at -1.
        LauncherArgs a = parse({option, "2,5"});
        EXPECT_TRUE(isBackgroundRun()) << option;
        EXPECT_EQ(a.quitAfter, std::string(option) == "-quit" ? 2.0 : -1.0);  // a decimal comma ends the number
    }
    // Clears the variable so later tests start from the same state as the first test sets.
    setEnvironment("ZORBIT_BACKGROUND", "");
}

TEST(LauncherArgs, TrimmingRemovesBlanksAndQuotesButKeepsTabs) {
    // Blanks and double quotes come off both ends repeatedly, but tabs stay.
    EXPECT_EQ(trimSetting("  \"a b\" \""), "a b");
    EXPECT_EQ(trimSetting("\ta\t"), "\ta\t");
    EXPECT_EQ(trimSetting("\" \""), "");
    EXPECT_EQ(trimSetting(""), "");
    EXPECT_EQ(speedText(1), "1x");
    // Speeds below 1 are shown as 1x.
    EXPECT_EQ(speedText(-3), "1x");
    EXPECT_EQ(speedText(16), "16x");
}

TEST(WindowsPaths, RelativePathsBecomeAbsolute) {
    // Extra .. stops at the root of a drive or share, and slashes become backslashes. A
    // drive-relative path uses the start folder only when its drive letter matches C in either
    // case.
    struct Case {
        const char* path;
        const char* expected;
    } cases[] = {
        {"Zorbit", "C:\\Users\\ann\\Zorbit"},
        {".\\Zorbit\\", "C:\\Users\\ann\\Zorbit\\"},
        {"..\\..\\..\\x", "C:\\x"},
        {"a/b/../c", "C:\\Users\\ann\\a\\c"},
        {".", "C:\\Users\\ann"},
        {"D:\\Games\\", "D:\\Games\\"},
        {"d:/games/./z", "d:\\games\\z"},
        {"\\Games", "C:\\Games"},
        {"c:Games", "C:\\Users\\ann\\Games"},
        {"E:Games", "E:\\Games"},
        {"\\\\server\\share\\z\\..\\y", "\\\\server\\share\\y"},
        {"\\\\server\\share\\..\\..", "\\\\server\\share\\"},
    };
    for (const Case& c : cases) EXPECT_EQ(absoluteWindowsPath(c.path, "C:\\Users\\ann"), c.expected) << c.path;
    // A rooted path against a UNC folder keeps the server and share.
    EXPECT_EQ(absoluteWindowsPath("\\x", "\\\\srv\\sh\\dir"), "\\\\srv\\sh\\x");
}

TEST(LauncherIni, OneSectionInTheProfileFormatReplacedWhole) {
    test::ScratchDir dir;
    std::string path = dir.file("launcher.ini");
    // The longer old text shows that the write replaces the file whole instead of overwriting its
    // start.
    ASSERT_TRUE(replaceTextFile(path, "old text that is much longer than the new one\r\n"));
    LauncherFields f{"D:\\Zorbit", "800x600", "2x", "Ann", "28800"};
    ASSERT_TRUE(writeLauncherIni(path, f));
    EXPECT_EQ(readTextFile(path), "[launcher]\r\ngame=D:\\Zorbit\r\nres=800x600\r\nscale=2x\r\nname=Ann\r\nport=28800\r\n");
    f.name = "two\r\nlines";
    // Line breaks are removed from values, so a field cannot add a line.
    EXPECT_NE(formatLauncherIni(f).find("name=twolines\r\n"), std::string::npos);
    // A file that cannot be replaced reports it.
    EXPECT_FALSE(writeLauncherIni(dir.file("missing/launcher.ini"), f));
}

}  // namespace
}  // namespace zorbit
