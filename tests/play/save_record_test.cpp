/*
 * Checks the text form of a save record three ways: parsing a hand-written record with loose
 * spacing and mixed line endings, refusing broken records, and writing a record to a real file and
 * reading it back. parseSaveRecord fills a SaveRecord's level path, time, camera and list of
 * GameCommand. writeSaveRecord and readSaveRecord wrap the same text in file access.
 */
#include <gtest/gtest.h>

#include "engine/base/files.h"
#include "engine/play/save_record.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

TEST(SaveRecord, ReadsWhatTheFileSays) {
    // The header has a word after its version, a blank line sits among the commands, and the last
    // two lines end in a bare LF, so the parser has to accept all three. The camera's y is "x",
    // which does not scan.
    const std::string text =
        "clayforge save 1 extra\r\n"
        "level AREA2/WORLDZ/LEVEL5.WWD\r\n"
        "time 4321\r\n"
        "camera -12 x\r\n"
        "\r\n"
        "10 M 48 -80 0 0 0\r\n"
        "10  S  -1 0 0 0 1\n"
        "300 R 0 0 4294967295 7 1\n";
    SaveRecord r;
    ASSERT_TRUE(parseSaveRecord(text, r));
    EXPECT_EQ(r.levelPath, "AREA2/WORLDZ/LEVEL5.WWD");
    EXPECT_EQ(r.time, 4321u);
    EXPECT_EQ(r.cameraX, -12);
    EXPECT_EQ(r.cameraY, 0) << "a value that does not scan keeps the previous one";
    ASSERT_EQ(r.commands.size(), 3u);
    EXPECT_EQ(r.commands[0].letter, 'M');
    EXPECT_EQ(r.commands[0].a, 48u);
    EXPECT_EQ(r.commands[0].b, -80);
    // The S line's "-1" lands in the unsigned field a as 0xFFFFFFFF, so a negative number wraps.
    // The R line's 4294967295 reaches c unchanged.
    EXPECT_EQ(r.commands[1].a, 0xFFFFFFFFu);
    EXPECT_EQ(r.commands[1].flag, 1);
    EXPECT_EQ(r.commands[2].c, 0xFFFFFFFFu);
    // No line names a player, so every command keeps player 0.
    for (const GameCommand& c : r.commands) EXPECT_EQ(c.player, 0);
}

TEST(SaveRecord, RefusesBrokenRecords) {
    struct Case {
        const char* what;
        const char* text;
    };
    // A command line needs exactly five numbers after its letter, a word where the time stands
    // fails the whole record instead of skipping the line, and times may repeat but not fall.
    const Case cases[] = {
        {"version 2", "clayforge save 2\nlevel A\n"},
        {"no header", "level A\n"},
        {"empty", ""},
        {"no level", "clayforge save 1\ntime 5\n"},
        {"four numbers after the letter", "clayforge save 1\nlevel A\n10 M 1 2 3 4\n"},
        {"a word for a time", "clayforge save 1\nlevel A\nsoon M 1 2 3 4 5\n"},
        {"no letter", "clayforge save 1\nlevel A\n10\n"},
        {"times going backwards", "clayforge save 1\nlevel A\n20 C 0 0 0 0 0\n10 C 0 0 0 0 0\n"},
    };
    // Each record starts with a level path already set, so the second check proves that a refused
    // parse leaves the record as it was and does not half fill it.
    for (const Case& c : cases) {
        SaveRecord r;
        r.levelPath = "untouched";
        EXPECT_FALSE(parseSaveRecord(c.text, r)) << c.what;
        EXPECT_EQ(r.levelPath, "untouched") << c.what;
    }
}

TEST(SaveRecord, WritesAndReadsBackThroughAFile) {
    SaveRecord r;
    r.levelPath = "AREA1/WORLDZ/TRAINING2.WWD";
    r.time = 99999;
    r.cameraX = 3;
    r.cameraY = -4;
    GameCommand c;
    c.time = 50;
    c.letter = 'R';
    // -7 cast to unsigned puts a value with its top bit set through the round trip.
    c.a = static_cast<uint32_t>(-7);
    c.b = 8;
    c.c = 9;
    c.d = 10;
    c.flag = 1;
    r.commands = {c, c};
    test::ScratchDir dir;
    ASSERT_TRUE(writeSaveRecord(dir.file("savegame.txt"), r));
    SaveRecord back;
    ASSERT_TRUE(readSaveRecord(dir.file("savegame.txt"), back));
    EXPECT_EQ(back.levelPath, r.levelPath);
    EXPECT_EQ(back.time, r.time);
    EXPECT_EQ(back.cameraX, 3);
    EXPECT_EQ(back.cameraY, -4);
    EXPECT_EQ(back.commands, r.commands);
    // The formatted text ends its header with LF (17 characters), while the file on disk holds
    // CRLF (18 bytes), so the writer changes line endings as it writes.
    EXPECT_EQ(formatSaveRecord(r).substr(0, 17), "clayforge save 1\n");
    EXPECT_FALSE(readSaveRecord(dir.file("missing.txt"), back));
    std::vector<uint8_t> bytes = readFile(dir.file("savegame.txt"));
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 18), "clayforge save 1\r\n");

    // Writing into a folder that does not exist fails; the folder is not created.
    EXPECT_FALSE(writeSaveRecord(dir.file("no-folder/savegame.txt"), r));
}

}  // namespace
}  // namespace zorbit
