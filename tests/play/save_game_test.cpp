/*
 * Tests save records: checkRecord and readCheckedRecord refuse records whose level lies outside
 * the archive and the Custom folder, and records with too long a time, too many commands or too
 * large a file. A refused load in ZorbitApp leaves the running level in place, and restoreRecord
 * replays a record's commands into a fresh LevelRun up to the record's time. The Folder fixture
 * writes a 20 × 20 open level with two start points, keeps the log open for the test's lifetime
 * and builds LevelRuns of that level with the silent LevelSounds.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "engine/base/files.h"
#include "engine/play/level_run.h"
#include "engine/play/save_game.h"
#include "engine/base/log.h"
#include "engine/shell/zorbit_app.h"
#include "testkit/game_levels.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

constexpr const char* levelPath = "AREA1/WORLDZ/LEVEL1.WWD";

// An open grid of the given size with one start point per listed tile and ids from 1 in list
// order; the level's start position is the centre of the first listed tile, c × 32 + 16 and r × 32
// + 16.
WwdLevel openLevel(int width, int height, const std::vector<std::pair<int, int>>& starts) {
    WwdLevel level = testkit::gridLevel(std::vector<std::string>(static_cast<size_t>(height),
                                                                 std::string(static_cast<size_t>(width), '.')));
    for (auto [c, r] : starts) level.planes[0].objects.push_back(testkit::startPoint(c, r));
    for (size_t i = 0; i < level.planes[0].objects.size(); ++i)
        level.planes[0].objects[i].id = static_cast<int32_t>(i + 1);
    level.startX = starts[0].first * 32 + 16, level.startY = starts[0].second * 32 + 16;
    return level;
}

struct Folder {
    test::ScratchDir dir;
    std::unique_ptr<GameArchives> archives;
    LevelSounds silent;

    Folder() {
        // The two start points give the grunts at indices 0 and 1 that the tests select.
        dir.write("ZORBIT.REZ", testkit::gameArchive({{levelPath, openLevel(20, 20, {{2, 2}, {3, 2}})}}));
        archives = GameArchives::open(dir.path());
        openLog(dir.file("zorbit.log"));
    }
    ~Folder() { closeLog(); }
    std::unique_ptr<LevelRun> start() {
        // Each call gives a new run of the same level from its start, so two runs can be compared.
        return std::make_unique<LevelRun>(*archives, levelPath, 640, 480, silent, LevelSettings{}, LevelResources{});
    }
    bool logged(const std::string& line) const {
        std::vector<uint8_t> bytes = readFile(dir.file("zorbit.log"));
        std::istringstream in(std::string(bytes.begin(), bytes.end()));
        for (std::string l; std::getline(in, l);) {
            if (!l.empty() && l.back() == '\r') l.pop_back();
            if (l == line) return true;
        }
        return false;
    }
};

// A record of a level and a time, holding `commands` copies of one 'Z' command, each at
// commandTime.
SaveRecord recordOf(const std::string& level, uint32_t time, size_t commands = 0, uint32_t commandTime = 0) {
    SaveRecord r;
    r.levelPath = level;
    r.time = time;
    GameCommand c;
    c.letter = 'Z';
    c.time = commandTime;
    r.commands.assign(commands, c);
    return r;
}

TEST(SaveRecordCheck, RecordsThatNoRunCouldHaveMadeAreRefused) {
    Folder folder;
    // A Custom folder beside the archive with a level file and a text file in it, and one level
    // file outside it.
    std::filesystem::create_directories(folder.dir.file("Custom"));
    const std::string custom = joinPath(folder.dir.path(), "Custom");
    writeFile(joinPath(custom, "mine.wwd"), std::string("level"));
    writeFile(joinPath(custom, "notes.txt"), std::string("text"));
    writeFile(folder.dir.file("outside.wwd"), std::string("level"));
    struct Case {
        const char* name;
        SaveRecord record;
        RecordCheck expected;
    } cases[] = {
        {"a campaign level", recordOf(levelPath, 5000, 3, 100), RecordCheck::ok},
        {"an archive path in other case", recordOf("area1/worldz/level1.wwd", 5000), RecordCheck::ok},
        {"a custom level", recordOf(joinPath(custom, "mine.wwd"), 100), RecordCheck::ok},
        {"a day of level time", recordOf(levelPath, maxRecordTimeMs), RecordCheck::ok},
        {"more than a day", recordOf(levelPath, maxRecordTimeMs + 1), RecordCheck::timeTooLong},
        {"a command beyond a day", recordOf(levelPath, 100, 1, maxRecordTimeMs + 10), RecordCheck::timeTooLong},
        {"too many commands", recordOf(levelPath, 100, maxRecordCommands + 1), RecordCheck::tooManyCommands},
        {"a level the archive lacks", recordOf("AREA1/WORLDZ/LEVEL9.WWD", 100), RecordCheck::foreignLevel},
        {"another file of the custom folder", recordOf(joinPath(custom, "notes.txt"), 100), RecordCheck::foreignLevel},
        {"a level file outside the custom folder", recordOf(folder.dir.file("outside.wwd"), 100),
         RecordCheck::foreignLevel},
        {"a way out of the custom folder", recordOf(joinPath(custom, "../outside.wwd"), 100),
         RecordCheck::foreignLevel},
        {"a custom level that is not there", recordOf(joinPath(custom, "gone.wwd"), 100), RecordCheck::foreignLevel},
    };
    // Accepted are a path found in the archive, in any case, and a .wwd file that exists inside
    // Custom; the time limit is inclusive and applies to each command's time as well as to the
    // record's.
    for (const Case& c : cases) EXPECT_EQ(checkRecord(c.record, *folder.archives), c.expected) << c.name;
}

TEST(SaveRecordCheck, AnOversizedFileIsRefusedBeforeItIsRead) {
    Folder folder;
    const std::string path = folder.dir.file("huge.txt");
    // A valid record first, which is read back in full.
    writeFile(path, formatSaveRecord(recordOf(levelPath, 100)));
    SaveRecord record;
    EXPECT_EQ(readCheckedRecord(path, *folder.archives, record), RecordCheck::ok);
    EXPECT_EQ(record.levelPath, levelPath);
    std::filesystem::resize_file(path, maxRecordBytes + 1);  // sparse: costs no disk
    SaveRecord untouched;
    // Growing the file to one byte past maxRecordBytes makes the read refuse it by size, and the
    // record passed in stays as it was.
    EXPECT_EQ(readCheckedRecord(path, *folder.archives, untouched), RecordCheck::tooLarge);
    EXPECT_TRUE(untouched.levelPath.empty());
    // A missing file counts as unreadable, not as too large.
    EXPECT_EQ(readCheckedRecord(folder.dir.file("missing.txt"), *folder.archives, untouched), RecordCheck::unreadable);
}

TEST(SaveGame, ARefusedSaveLeavesTheRunningLevelAsItIs) {
    Folder folder;
    ZorbitApp app(*folder.archives, 640, 480);
    const std::string save = folder.dir.file("savegame.txt");
    // setSavePath names the file that F3 loads, without opening the other player files.
    app.setSavePath(save);
    ASSERT_TRUE(app.startLevel(levelPath));
    // A path out of the folders and a time beyond the limit; both are written in the record
    // format, so the refusal comes from the check and not from parsing.
    for (const SaveRecord& bad : {recordOf("../../etc/passwd", 100), recordOf(levelPath, maxRecordTimeMs + 1)}) {
        ASSERT_TRUE(writeSaveRecord(save, bad));
        const LevelRun* before = app.level();
        app.update(20, FrameInput{});
        FrameInput f3;
        f3.pressed = {114};
        app.update(20, f3);
        // The same LevelRun object is still running, so the refused load replaced nothing.
        EXPECT_EQ(app.level(), before) << bad.levelPath;
        EXPECT_TRUE(folder.logged("Spielstand nicht lesbar: " + save));
    }
}

TEST(SaveGame, TheRecordKeepsTheSimulationTimeAndLoadsToTheSameState) {
    // A step of 25 ms leaves 5 ms of the simulation's next step pending; the
    // record keeps them, so the loaded level is in exactly the same state.
    Folder folder;
    auto run = folder.start();
    Game& game = run->game();
    // Selects the second grunt and sends it to the centre of tile (10, 10); these become the
    // record's two commands.
    game.select(static_cast<uint32_t>(game.state().grunts[1].id), false);
    game.move(10 * 32 + 16, 10 * 32 + 16);
    for (int i = 0; i < 41; ++i) run->step(25, FrameInput{});
    const SaveRecord record = run->saveRecord();
    // 41 steps of 25 ms give 1025 ms of level time.
    EXPECT_EQ(record.time, 41u * 25u);
    EXPECT_EQ(record.commands.size(), 2u);

    auto loaded = folder.start();
    // Both commands are replayed, and the restored game matches the original by checksum and by
    // level time.
    EXPECT_EQ(restoreRecord(*loaded, record), 2u);
    EXPECT_EQ(loaded->game().checksum(), game.checksum());
    EXPECT_EQ(loaded->levelTime(), run->levelTime());
    // And both go on alike.
    for (int i = 0; i < 20; ++i) run->step(25, FrameInput{}), loaded->step(25, FrameInput{});
    EXPECT_EQ(loaded->game().checksum(), game.checksum());
}

TEST(SaveGame, CommandsAfterTheReplayedTimeWaitForTheLiveLevel) {
    Folder folder;
    auto run = folder.start();
    // A record of 500 ms with a select at 200 and an 'X' command at 900, later than the record's
    // time.
    SaveRecord record = recordOf(levelPath, 500);
    GameCommand select;
    select.letter = 'S';
    select.a = static_cast<uint32_t>(run->game().state().grunts[0].id);
    select.time = 200;
    GameCommand late = select;
    late.letter = 'X';
    late.time = 900;
    record.commands = {select, late};
    // Only the select is replayed, and the game stops at the record's 500 ms.
    EXPECT_EQ(restoreRecord(*run, record), 1u);
    EXPECT_EQ(run->game().state().time, 500u);
    EXPECT_EQ(run->game().state().commandLog.size(), 1u);
    // The later one waits for the live level to reach its time.
    for (int i = 0; i < 19; ++i) run->step(20, FrameInput{});
    // 19 steps of 20 ms bring the level from 500 to 880 ms, short of 900, so the log still holds
    // one command.
    EXPECT_EQ(run->game().state().commandLog.size(), 1u);
    // The twentieth step reaches 900 ms, and the waiting command is logged with its own time.
    run->step(20, FrameInput{});
    ASSERT_EQ(run->game().state().commandLog.size(), 2u);
    EXPECT_EQ(run->game().state().commandLog[1].time, 900u);
    EXPECT_EQ(run->game().state().commandLog[1].letter, 'X');
}

}  // namespace
}  // namespace zorbit
