/*
 * Exercises the player's own files, options.ini, savegame.txt and progress.ini, through ZorbitApp
 * and PlayerFiles. Each test builds a Folder: a scratch directory with a one-level archive, whose
 * log is opened on construction and closed on destruction, so log lines can be checked while the
 * Folder lives. The app writes the files once openPlayerFiles has named their folder; without that
 * call it writes none of them. Key presses passed to update write options or saves, and levelWon
 * writes progress; a write that cannot be done is expected to be logged and to leave the existing
 * file or folder as it was.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "engine/base/files.h"
#include "engine/play/player_files.h"
#include "engine/base/setting_lines.h"
#include "engine/base/log.h"
#include "engine/shell/zorbit_app.h"
#include "testkit/game_levels.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

constexpr const char* levelPath = "AREA1/WORLDZ/LEVEL1.WWD";

// The whole options file expected after Ctrl+M when the old file held only sound_volume = 4: that
// value is kept, the keys the file lacked are written out, and music_volume becomes 0.
const char* const mutedMusic =
    "# clayforge, Optionen aus dem Menü (0 bis 10, Scrollgeschwindigkeit 1 bis 5)\r\n"
    "sound_volume = 4\r\nvoice_volume = 10\r\nmusic_volume = 0\r\nscroll_speed = 3\r\n"
    "# Battlez Setup: Gegner 1 bis 3 (0 none, 1 easy, 2 normal, 3 difficult), MaxZorbit 1 bis 15\r\n"
    "battle_opponent1 = 2\r\nbattle_opponent2 = 2\r\nbattle_opponent3 = 2\r\nbattle_max_zorbit = 8\r\n"
    "# Logo und Intro beim Start ueberspringen (1) oder wie im Original zeigen (0)\r\nskip_intro = 1\r\n";

struct Folder {
    test::ScratchDir dir;
    std::unique_ptr<GameArchives> archives;

    Folder() {
        // A 10 × 10 grid of open tiles with one start point at tile (2, 2); 80 is 2 × 32 + 16, the
        // centre of that tile.
        WwdLevel level = testkit::gridLevel(std::vector<std::string>(10, std::string(10, '.')));
        level.planes[0].objects.push_back(testkit::startPoint(2, 2));
        level.planes[0].objects[0].id = 1;
        level.startX = level.startY = 80;
        dir.write("ZORBIT.REZ", testkit::gameArchive({{levelPath, level}}));
        archives = GameArchives::open(dir.path());
        openLog(dir.file("zorbit.log"));
    }
    ~Folder() { closeLog(); }
    // A missing or unreadable file reads as "(none)", which none of the expected texts equals.
    std::string text(const std::string& name) const { return readTextFile(dir.file(name)).value_or("(none)"); }
    // Compares whole lines with any trailing carriage return dropped, so a line that merely
    // contains the text does not count.
    bool logged(const std::string& line) const {
        std::istringstream in(text("zorbit.log"));
        for (std::string l; std::getline(in, l);) {
            if (!l.empty() && l.back() == '\r') l.pop_back();
            if (l == line) return true;
        }
        return false;
    }
    // The next replacement of the file cannot even begin: its temporary
    // file's name is taken by a folder.
    void blockWrites(const std::string& name) const {
        // The suffix is the test's own process id, since the app writes from the same process.
        std::filesystem::create_directory(dir.file(name) + ".tmp" + std::to_string(getpid()));
    }
};

// One frame's input with the given key codes pressed; ctrl sets ctrlForKeys for them.
FrameInput keys(std::vector<int32_t> pressed, bool ctrl = false) {
    FrameInput in;
    in.pressed = std::move(pressed);
    in.ctrlForKeys = ctrl;
    return in;
}

TEST(PlayerFiles, OptionsAndSavesAreWrittenAndAFailedWriteKeepsTheOldFileByteForByte) {
    Folder folder;
    writeFile(folder.dir.file("options.ini"), std::string("sound_volume = 4\r\n"));
    ZorbitApp app(*folder.archives, 640, 480);
    // The existing options file is read here, which is where sound_volume = 4 comes from.
    app.openPlayerFiles(folder.dir.path());
    EXPECT_EQ(app.options().soundVolume, 4);
    EXPECT_FALSE(app.playerFiles().saveExists());
    ASSERT_TRUE(app.startLevel(levelPath));

    // Changing an option rewrites options.ini at once and in full.
    app.update(20, keys({77}, true));  // Ctrl+M
    EXPECT_EQ(folder.text("options.ini"), mutedMusic);
    app.update(20, keys({113}));  // F2
    const std::string save = joinPath(folder.dir.path(), "savegame.txt");  // as the log names it
    EXPECT_TRUE(folder.logged("Spielstand gespeichert: " + save));
    EXPECT_TRUE(app.playerFiles().saveExists());
    const std::string saved = folder.text("savegame.txt");
    // The record begins with its header, the level path and the time: two updates of 20 ms give
    // 40.
    EXPECT_EQ(saved.rfind("clayforge save 1\r\nlevel AREA1/WORLDZ/LEVEL1.WWD\r\ntime 40\r\n", 0), 0u) << saved;

    folder.blockWrites("options.ini");
    folder.blockWrites("savegame.txt");
    // The option still changes in memory even though its file cannot be replaced.
    app.update(20, keys({77}, true));  // music back on: cannot be written
    EXPECT_EQ(app.options().musicVolume, 10);
    EXPECT_EQ(folder.text("options.ini"), mutedMusic);
    EXPECT_TRUE(folder.logged("Optionen nicht schreibbar: " + joinPath(folder.dir.path(), "options.ini")));
    app.update(20, keys({116}));  // F5
    // The blocked save leaves the earlier record exactly as it was.
    EXPECT_EQ(folder.text("savegame.txt"), saved);
    EXPECT_TRUE(folder.logged("Spielstand nicht schreibbar: " + save));
}

// Folders named like the two files, each holding a file, must survive attempts to write options
// and a save.
TEST(PlayerFiles, AFolderInTheFilesPlaceStaysAsItWas) {
    Folder folder;
    for (const char* name : {"options.ini", "savegame.txt"}) {
        std::filesystem::create_directory(folder.dir.file(name));
        writeFile(folder.dir.file(name) + "/keep", std::string("x"));
    }
    ZorbitApp app(*folder.archives, 640, 480);
    app.openPlayerFiles(folder.dir.path());
    ASSERT_TRUE(app.startLevel(levelPath));
    app.update(20, keys({86}, true));  // Ctrl+V
    app.update(20, keys({113}));       // F2
    EXPECT_TRUE(folder.logged("Optionen nicht schreibbar: " + joinPath(folder.dir.path(), "options.ini")));
    EXPECT_TRUE(folder.logged("Spielstand nicht schreibbar: " + joinPath(folder.dir.path(), "savegame.txt")));
    // Each folder's content is still there after both failed writes.
    for (const char* name : {"options.ini", "savegame.txt"})
        EXPECT_EQ(folder.text(std::string(name) + "/keep"), "x") << name;
}

TEST(PlayerFiles, AWinOpensTheNextLevelUnlessTheProgressCouldNotBeRead) {
    Folder folder;
    GameOptions options;
    {
        // PlayerFiles used without the app; open reads progress.ini from the folder if one is
        // there.
        PlayerFiles files;
        files.open(folder.dir.path(), options);
        EXPECT_EQ(files.progress().unlocked, 1);  // no file yet
        // Winning level 1 opens level 2 and stores the letters as warp1 = 9; the file is written
        // at once and the change is logged.
        files.levelWon(*folder.archives, levelPath, "WP?");
        EXPECT_EQ(folder.text("progress.ini"), "unlocked = 2\r\nwarp1 = 9\r\n");
        EXPECT_TRUE(folder.logged("Spielstand: Level 1 bis 2 frei (" + joinPath(folder.dir.path(), "progress.ini") + ")"));
        // A path that is not a campaign level leaves both the progress and its file as they were.
        files.levelWon(*folder.archives, "AREA1/WORLDZ/TRAINING1.WWD", "A");  // not a campaign level
        EXPECT_EQ(folder.text("progress.ini"), "unlocked = 2\r\nwarp1 = 9\r\n");
        // A failed write keeps the old file.
        folder.blockWrites("progress.ini");
        // Winning again still tries to write the progress; the blocked write is logged and the
        // file keeps its old text.
        files.levelWon(*folder.archives, levelPath, "A");
        EXPECT_EQ(folder.text("progress.ini"), "unlocked = 2\r\nwarp1 = 9\r\n");
        EXPECT_TRUE(folder.logged("Fortschritt nicht schreibbar: " + joinPath(folder.dir.path(), "progress.ini")));
    }
    // A progress file that is there but cannot be read is never replaced:
    // the campaign in it would be reset to level 1.
    test::ScratchDir other;
    std::filesystem::create_directory(other.file("progress.ini"));
    PlayerFiles files;
    files.open(other.path(), options);
    // The win is not written over the unreadable file; the refusal goes to the log, which still
    // belongs to the first Folder.
    files.levelWon(*folder.archives, levelPath, "W");
    EXPECT_TRUE(std::filesystem::is_directory(other.file("progress.ini")));
    EXPECT_TRUE(folder.logged("Fortschritt nicht lesbar, bleibt unverändert: " + joinPath(other.path(), "progress.ini")));
}

TEST(PlayerFiles, WithoutAFolderNothingIsReadOrWritten) {
    // A background run never opens the player's files.
    Folder folder;
    ZorbitApp app(*folder.archives, 640, 480);
    ASSERT_TRUE(app.startLevel(levelPath));
    app.update(20, keys({77}, true));
    app.update(20, keys({113}));
    EXPECT_FALSE(fileExists(folder.dir.file("options.ini")));
    EXPECT_FALSE(fileExists(folder.dir.file("savegame.txt")));
    // With no progress file read, progress keeps its default of all 32 levels open.
    EXPECT_EQ(app.playerFiles().progress().unlocked, 32);  // everything open
}

}  // namespace
}  // namespace zorbit
