/*
 * Checks the options file. formatOptions writes twelve CRLF lines, parseOptions reads text into a
 * GameOptions, clampOptions limits each field to its range, and readOptions and writeOptions
 * handle whole files. A field with no line in the text keeps the value it had, and the cases show
 * this by starting from defaults.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/files.h"
#include "engine/play/game_options.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

// Each of the three groups opens with a comment line: the four menu values, the four battle
// values, then skip_intro written as 0 or 1.
TEST(GameOptions, FileHasTwelveLinesInTheirOrder) {
    GameOptions o;
    o.soundVolume = 0;
    o.voiceVolume = 7;
    o.musicVolume = 3;
    o.scrollSpeed = 5;
    o.opponent1 = 0;
    o.opponent2 = 1;
    o.opponent3 = 3;
    o.maxZorbit = 15;
    o.skipIntro = false;
    EXPECT_EQ(formatOptions(o),
              "# clayforge, Optionen aus dem Menü (0 bis 10, Scrollgeschwindigkeit 1 bis 5)\r\n"
              "sound_volume = 0\r\n"
              "voice_volume = 7\r\n"
              "music_volume = 3\r\n"
              "scroll_speed = 5\r\n"
              "# Battlez Setup: Gegner 1 bis 3 (0 none, 1 easy, 2 normal, 3 difficult), MaxZorbit 1 bis 15\r\n"
              "battle_opponent1 = 0\r\n"
              "battle_opponent2 = 1\r\n"
              "battle_opponent3 = 3\r\n"
              "battle_max_zorbit = 15\r\n"
              "# Logo und Intro beim Start ueberspringen (1) oder wie im Original zeigen (0)\r\n"
              "skip_intro = 0\r\n");
}

TEST(GameOptions, DefaultsAndValuesOutOfRangeAreWrittenLimited) {
    GameOptions defaults;
    GameOptions wild;
    wild.soundVolume = -3;
    wild.musicVolume = 11;
    wild.scrollSpeed = 0;
    wild.opponent2 = 4;
    wild.maxZorbit = 16;
    for (const GameOptions& o : {defaults, wild}) {
        GameOptions back;
        // back starts with skipIntro flipped, so the comparison holds only if the written
        // skip_intro line is read back. Every other field is overwritten, since the text carries
        // every key.
        back.skipIntro = !o.skipIntro;
        parseOptions(formatOptions(o), back);
        GameOptions limited = o;
        clampOptions(limited);
        EXPECT_EQ(back, limited);
    }
    clampOptions(wild);
    EXPECT_EQ(wild.soundVolume, 0);
    EXPECT_EQ(wild.musicVolume, 10);
    EXPECT_EQ(wild.scrollSpeed, 1);
    EXPECT_EQ(wild.opponent2, 3);
    EXPECT_EQ(wild.maxZorbit, 15);
    // The braces list the fields in the file's order: three volumes, scroll speed, three
    // opponents, team size, skip_intro.
    EXPECT_EQ(defaults, (GameOptions{10, 10, 10, 3, 2, 2, 2, 8, true}));
}

TEST(GameOptions, ReadingIsLenient) {
    struct Case {
        const char* what;
        const char* text;
        GameOptions want;
    } cases[] = {
        {"scroll speed and team size clamped", "scroll_speed = 9\nbattle_max_zorbit = 0\n",
         {10, 10, 10, 5, 2, 2, 2, 1, true}},
        {"a negative team size becomes 1", "battle_max_zorbit=-20", {10, 10, 10, 3, 2, 2, 2, 1, true}},
        {"blanks before the key: ignored", "  sound_volume = 2\n", {10, 10, 10, 3, 2, 2, 2, 8, true}},
        {"a tab before the '=': read", "sound_volume\t= 2\r\n", {2, 10, 10, 3, 2, 2, 2, 8, true}},
        {"keys compared exactly", "Sound_Volume = 2\nsound_volume2 = 1\nsound = 0", {10, 10, 10, 3, 2, 2, 2, 8, true}},
        {"comments and other lines", "# sound_volume = 1\n; voice_volume = 1\nmusic_volume\n\nbattle_opponent3 = 0",
         {10, 10, 10, 3, 2, 2, 0, 8, true}},
        {"lenient numbers", "voice_volume =  +4 loud\nmusic_volume = x\nscroll_speed = 2.9\nbattle_opponent1 = 99999999999",
         {10, 4, 0, 2, 3, 2, 2, 8, true}},
        {"skip_intro on for anything but 0", "skip_intro = 0\nskip_intro = -1", {10, 10, 10, 3, 2, 2, 2, 8, true}},
        {"skip_intro off", "skip_intro = 0 ", {10, 10, 10, 3, 2, 2, 2, 8, false}},
        {"skip_intro without digits is 0", "skip_intro = yes", {10, 10, 10, 3, 2, 2, 2, 8, false}},
        {"the last line of a key wins", "battle_opponent2 = 1\r\nbattle_opponent2 = 0\r\n", {10, 10, 10, 3, 2, 0, 2, 8, true}},
    };
    // Each case parses into fresh defaults. From the cases, " +4 loud" reads 4, "x" reads 0 and
    // "2.9" reads 2, and the overflowing opponent ends at its top, 3. Leading blanks hide the key,
    // so that line is not read at all.
    for (const Case& c : cases) {
        GameOptions o;
        parseOptions(c.text, o);
        EXPECT_EQ(o, c.want) << c.what;
    }
}

TEST(GameOptions, FilesAreReplacedWholeAndAMissingOneChangesNothing) {
    test::ScratchDir dir;
    GameOptions o;
    o.voiceVolume = 4;
    // A missing file reports false and leaves o untouched.
    EXPECT_FALSE(readOptions(dir.file("options.ini"), o));
    EXPECT_EQ(o.voiceVolume, 4);

    writeFile(dir.file("options.ini"), std::string("voice_volume = 1\nsomething = else\n"));
    ASSERT_TRUE(readOptions(dir.file("options.ini"), o));
    EXPECT_EQ(o.voiceVolume, 1);
    o.scrollSpeed = 12;
    // scrollSpeed 12 is written limited: the file equals formatOptions(o) and reads back as 5.
    ASSERT_TRUE(writeOptions(dir.file("options.ini"), o));
    std::vector<uint8_t> bytes = readFile(dir.file("options.ini"));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), formatOptions(o));
    GameOptions back;
    ASSERT_TRUE(readOptions(dir.file("options.ini"), back));
    EXPECT_EQ(back.voiceVolume, 1);
    EXPECT_EQ(back.scrollSpeed, 5);

    // Writing into a missing folder fails and leaves no file behind.
    EXPECT_FALSE(writeOptions(dir.file("no-folder/options.ini"), o));
    EXPECT_FALSE(fileExists(dir.file("no-folder/options.ini")));
}

}  // namespace
}  // namespace zorbit
