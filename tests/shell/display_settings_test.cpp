/*
 * Checks reading and writing of the display settings file: lenient parsing of comments, spacing,
 * CRLF endings and unknown values, defaults for a missing file, and a written file that reads back
 * the same.
 */
#include <gtest/gtest.h>

#include "engine/base/files.h"
#include "engine/shell/display_settings.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

TEST(DisplaySettings, ReadsLenientlyAndIgnoresMisspelledValues) {
    test::ScratchDir dir;
    std::string p = dir.file("zorbit.ini");
    // Lines starting with # or ; are skipped, spaces and tabs around key and value are trimmed,
    // and CR endings are dropped. "exclusive" is read as fullscreenKind "fullscreen", and "yes"
    // counts as true for integer_scale.
    writeFile(p, std::string("# comment\r\n; other\r\nwindow=fullscreen\r\n \tborders \t=\t black \r\n"
                             "fullscreen = exclusive\nnonsense line\ninteger_scale = yes\n"));
    DisplaySettings s;
    readDisplaySettings(p, s);
    EXPECT_EQ(s.mode, "fullscreen");
    EXPECT_EQ(s.fullscreenKind, "fullscreen");
    EXPECT_FALSE(s.blurBorders);
    EXPECT_TRUE(s.integerScale);

    // Values are case-sensitive: "Windowed" changes nothing and "windowed" sets "window". The last
    // valid line wins over the earlier "borderless".
    writeFile(p, std::string("window = Windowed\nwindow = borderless\nwindow = windowed\n"));
    DisplaySettings t;
    t.mode = "borderless";
    readDisplaySettings(p, t);
    EXPECT_EQ(t.mode, "window");  // the later line overrides; "Windowed" changed nothing

    DisplaySettings missing;
    // A missing file leaves the defaults: window mode and borderless fullscreen.
    readDisplaySettings(dir.file("none.ini"), missing);
    EXPECT_EQ(missing.mode, "window");
    EXPECT_EQ(missing.fullscreenKind, "borderless");
}

TEST(DisplaySettings, WrittenFileReadsBackTheSameAndHasTheFixedLines) {
    test::ScratchDir dir;
    std::string p = dir.file("zorbit.ini");
    // Kind "fullscreen" is written as "exclusive" and false blurBorders as "black". Writing into a
    // folder that does not exist returns false.
    DisplaySettings s{"borderless", "fullscreen", false, false};
    ASSERT_TRUE(writeDisplaySettings(p, s));
    auto bytes = readFile(p);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              "# clayforge, Anzeige (Alt+Enter und der Launcher speichern hier)\r\n"
              "window = borderless\r\nfullscreen = exclusive\r\ninteger_scale = 0\r\nborders = black\r\n");
    DisplaySettings back;
    readDisplaySettings(p, back);
    EXPECT_EQ(back.mode, s.mode);
    EXPECT_EQ(back.fullscreenKind, s.fullscreenKind);
    EXPECT_EQ(back.integerScale, s.integerScale);
    EXPECT_EQ(back.blurBorders, s.blurBorders);
    EXPECT_FALSE(writeDisplaySettings(dir.file("no/dir/zorbit.ini"), s));
}

}  // namespace
}  // namespace zorbit
