/*
 * Tests campaign progress: parseProgress and formatProgress turn a Progress into text and back,
 * recordWin applies a won level to it, campaignNumber finds a level's campaign number from its
 * archive path, and readProgress and writeProgress move it to and from a file. Parsing starts from
 * a reset progress with only level 1 open, while a default-constructed Progress has all 32 open.
 * readProgress reports whether the file was read, missing or unreadable, so a caller can tell
 * these cases apart.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/base/files.h"
#include "engine/data/rez_archive.h"
#include "engine/play/progress.h"
#include "testkit/rez_writer.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

// A progress with the given letters per level ({level, mask} pairs).
Progress with(int32_t unlocked, std::initializer_list<std::pair<int, int>> warps, bool completed = false) {
    Progress p;
    p.unlocked = unlocked;
    // Level numbers index warp directly, so index 32 holds the last level's letters.
    for (auto [level, mask] : warps) p.warp[static_cast<size_t>(level)] = static_cast<uint8_t>(mask);
    p.completed = completed;
    return p;
}

TEST(Progress, ReadingIsLenient) {
    struct Case {
        const char* what;
        const char* text;
        Progress want;
    } cases[] = {
        {"empty", "", with(1, {})},
        {"no unlocked key", "warp3 = 5\n", with(1, {{3, 5}})},
        {"the file's own form", "unlocked = 7\r\nwarp1 = 15\r\nwarp3 = 5\r\ncompleted = 1\r\n",
         with(7, {{1, 15}, {3, 5}}, true)},
        {"unlocked limited to 1..32", "unlocked = 40", with(32, {})},
        {"unlocked 0 becomes 1", "unlocked = 0", with(1, {})},
        {"warp 33 and 0 ignored, 32 kept", "unlocked=2\nwarp33 = 1\nwarp0 = 1\nwarp32 = 1", with(2, {{32, 1}})},
        {"the lowest four bits of the mask", "unlocked = 2\nwarp2 = 18\nwarp4 = -1", with(2, {{2, 2}, {4, 15}})},
        {"lenient numbers in keys and values", "unlocked =  12th\nwarp05 = 3 letters\nwarpx = 1",
         with(12, {{5, 3}})},
        {"a tab before '=' is dropped, blanks before the key are not",
         "unlocked\t = 9\n unlocked = 3\ncompleted\t= 0", with(9, {})},
        // No comment lines: a "#" line with "=" is just an unknown key.
        {"comment-like lines", "# unlocked = 30\nunlocked = 4\n; warp4 = 1", with(4, {})},
        {"completed when not 0", "unlocked = 32\ncompleted = -2", with(32, {}, true)},
    };
    // The mask keeps only its lowest four bits: 18 is 0b10010 and is kept as 2, and -1 becomes 15;
    // numbers are read from their leading digits, so "12th" gives 12 and "warp05" is level 5.
    for (const Case& c : cases) {
        // Every case starts from a full progress, so a case passes only if parsing first resets it
        // to level 1 open, no letters and not completed.
        Progress p = with(20, {{6, 8}}, true);  // what an earlier file said is cleared
        parseProgress(c.text, p);
        EXPECT_EQ(p, c.want) << c.what;
    }
    EXPECT_EQ(Progress().unlocked, 32) << "everything open before any file is read";
}

TEST(Progress, WrittenFormReadsBack) {
    // Only unlocked is written when nothing else is set: no warp line for a zero mask and no
    // completed line while it is false.
    EXPECT_EQ(formatProgress(with(1, {})), "unlocked = 1\r\n");
    Progress p = with(32, {{3, 5}, {32, 8}, {1, 1}}, true);
    // Warp lines come in level order, not the order in which the masks were set, and every line
    // ends in CRLF.
    EXPECT_EQ(formatProgress(p), "unlocked = 32\r\nwarp1 = 1\r\nwarp3 = 5\r\nwarp32 = 8\r\ncompleted = 1\r\n");
    Progress back;
    parseProgress(formatProgress(p), back);
    EXPECT_EQ(back, p);
}

TEST(Progress, AWinOpensTheNextLevelAndKeepsItsLetters) {
    struct Case {
        const char* what;
        Progress before;
        int32_t campaign;
        const char* letters;
        bool recorded;
        Progress after;
    } cases[] = {
        {"the newest level opens the next", with(5, {}), 5, "", true, with(6, {})},
        {"an older level changes nothing open", with(9, {}), 5, "", true, with(9, {})},
        {"a level beyond the open ones", with(2, {}), 7, "", true, with(8, {})},
        {"level 31 opens the last", with(31, {}), 31, "", true, with(32, {})},
        {"the last level completes the campaign", with(32, {}), 32, "", true, with(32, {}, true)},
        {"letters set their bits, others are ignored", with(3, {{3, 1}}), 3, "PAxw", true, with(4, {{3, 11}})},
        {"training and custom levels change nothing", with(3, {}), 0, "WARP", false, with(3, {})},
        {"numbers beyond the campaign change nothing", with(3, {}), 33, "W", false, with(3, {})},
    };
    // A campaign number from 1 to 32 is recorded: unlocked becomes the larger of itself and the
    // number plus one, at most 32, and a win of level 32 sets completed; for example, 2 open and
    // level 7 won gives 8. A 0, or a number above 32, returns false and changes nothing.
    for (const Case& c : cases) {
        Progress p = c.before;
        EXPECT_EQ(recordWin(p, c.campaign, c.letters), c.recorded) << c.what;
        EXPECT_EQ(p, c.after) << c.what;
    }
}

TEST(Progress, CampaignNumberNeedsAnArchivePathBehindLevel) {
    test::ScratchDir dir;
    testkit::RezWriter rez;
    for (const char* path : {"AREA1/WORLDZ/LEVEL1.WWD", "AREA8/WORLDZ/LEVEL32.WWD", "AREA8/WORLDZ/LEVEL33.WWD",
                             "AREA1/WORLDZ/TRAINING1.WWD", "LEVEL7.WWD", "AREA2/LEVELZ/LEVEL6.WWD",
                             "AREA2/WORLDZ/LEVELX.WWD"})
        rez.add(path, "level");
    // Every path becomes an entry of a built REZ archive, written as ZORBIT.REZ for GameArchives
    // to open.
    writeFile(dir.file("ZORBIT.REZ"), rez.build());
    auto archives = GameArchives::open(dir.path());
    struct Case {
        const char* path;
        int32_t number;
    } cases[] = {
        {"AREA1/WORLDZ/LEVEL1.WWD", 1},
        {"area8\\worldz\\level32.wwd", 32},
        {"AREA8/WORLDZ/LEVEL33.WWD", 0},
        {"AREA1/WORLDZ/TRAINING1.WWD", 0},
        {"LEVEL7.WWD", 0},  // no "/LEVEL" after the start
        {"AREA2/LEVELZ/LEVEL6.WWD", 6},  // the last one counts
        {"AREA2/WORLDZ/LEVELX.WWD", 0},
        {"AREA3/WORLDZ/LEVEL9.WWD", 0},  // not in the archives
    };
    // The path is looked up in the archives regardless of case or slash direction, and its number,
    // taken after the last "/LEVEL", counts only from 1 to 32.
    for (const Case& c : cases) EXPECT_EQ(campaignNumber(*archives, c.path), c.number) << c.path;
}

TEST(Progress, AnUnreadableFileIsReportedSoThatItIsNeverOverwritten) {
    test::ScratchDir dir;
    Progress p;
    // A missing file is reported as missing and leaves the progress reset to only level 1 open.
    EXPECT_EQ(readProgress(dir.file("progress.ini"), p), ProgressFile::missing);
    EXPECT_EQ(p, with(1, {}));

    p = with(6, {{2, 4}});
    ASSERT_TRUE(writeProgress(dir.file("progress.ini"), p));
    Progress back;
    EXPECT_EQ(readProgress(dir.file("progress.ini"), back), ProgressFile::read);
    EXPECT_EQ(back, p);

    // Something that is there but cannot be read: here a folder of that name.
    std::filesystem::create_directory(dir.file("locked.ini"));
    writeFile(dir.file("locked.ini/keep"), std::string("x"));
    back = with(9, {{1, 1}}, true);
    // A folder in the file's place reads as unreadable rather than missing, and the progress is
    // reset here too.
    EXPECT_EQ(readProgress(dir.file("locked.ini"), back), ProgressFile::unreadable);
    EXPECT_EQ(back, with(1, {}));
    // A write that fails reports it and destroys nothing.
    EXPECT_FALSE(writeProgress(dir.file("locked.ini"), p));
    EXPECT_TRUE(fileExists(dir.file("locked.ini/keep")));
    // A path whose folder does not exist fails as well.
    EXPECT_FALSE(writeProgress(dir.file("no-folder/progress.ini"), p));
}

}  // namespace
}  // namespace zorbit
