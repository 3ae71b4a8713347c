/*
 * Drives a ZorbitApp through its menu flows on a one-level game folder: the loading screen into a
 * level and out to the result screen, options and progress read from settings files and written
 * back, quitting from the main menu, and closing help shown over a level. Each test builds its own
 * AppFolder and constructs the app on the folder's archives. Declaring the folder first means it
 * is destroyed after the app. The tests then feed 20 ms update steps with built pointer or key
 * input and check modes and screen ids.
 */
#include <gtest/gtest.h>

#include "engine/base/files.h"
#include "engine/data/rez_archive.h"
#include "engine/base/log.h"
#include "engine/shell/zorbit_app.h"
#include "testkit/game_levels.h"
#include "tests/shell/app_test_support.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

// Path of the only level packed into the archive; the result screen later reports the same path.
constexpr const char* levelPath = "AREA1/WORLDZ/LEVEL1.WWD";

// A game folder with one level of two grunts and the log in a scratch file.
struct AppFolder {
    test::ScratchDir dir;
    std::unique_ptr<GameArchives> archives;

    // Builds a 16x12 grid of empty cells with start points at (2,2) and (3,2) and packs it as the
    // only level of ZORBIT.REZ. It then opens the archives from the scratch folder and starts the
    // log there.
    AppFolder() {
        std::vector<std::string> rows(12, std::string(16, '.'));
        WwdLevel level = testkit::gridLevel(rows);
        level.planes[0].objects = {testkit::startPoint(2, 2), testkit::startPoint(3, 2)};
        // Ids start at 1, so the two objects get 1 and 2 in list order.
        for (size_t i = 0; i < level.planes[0].objects.size(); ++i) level.planes[0].objects[i].id = int32_t(i + 1);
        level.startX = level.startY = 80;
        dir.write("ZORBIT.REZ", testkit::gameArchive({{levelPath, level}}));
        archives = GameArchives::open(dir.path());
        openLog(dir.file("zorbit.log"));
    }
    // Closing the log here ties each test's log to its own scratch folder.
    ~AppFolder() { closeLog(); }
};

using test::at;
using test::clickEntry;

TEST(AppMenus, ALevelFromTheLoadingScreenEndsOnTheResultAndReturnsToItsStages) {
    AppFolder folder;
    ZorbitApp app(*folder.archives, 640, 480);
    EXPECT_EQ(app.frontend().mode(), FrontendMode::title);
    ASSERT_TRUE(app.openMenuTarget("loading", ""));
    EXPECT_EQ(app.screenId(), 4000);
    app.frontend().setLevelReady(2000);
    // Allows up to 200 steps of 20 ms (4 s of game time) for the loading screen to hand over, and
    // stops as soon as the level runs.
    for (int i = 0; i < 200 && !app.levelRunning(); ++i) app.update(20, FrameInput{});
    ASSERT_TRUE(app.levelRunning());
    EXPECT_EQ(app.screenId(), -1);  // the level cuts in without a dissolve

    app.update(20, FrameInput{});
    // giveUp ends the level as lost. Up to 1500 steps (30 s) are allowed for it to wind down to
    // the result screen.
    ASSERT_TRUE(app.level()->game().giveUp());
    for (int i = 0; i < 1500 && app.levelRunning(); ++i) app.update(20, FrameInput{});
    ASSERT_FALSE(app.levelRunning());
    ASSERT_EQ(app.frontend().mode(), FrontendMode::result);
    EXPECT_FALSE(Frontend::perfect(app.frontend().result()));  // lost, though nothing was there to find
    EXPECT_EQ(app.frontend().result().levelPath, levelPath);

    // The result screen is held for 25 steps (500 ms) before one pressed frame at (10,10) leaves
    // it for the area's stages.
    for (int i = 0; i < 25; ++i) app.update(20, FrameInput{});
    app.update(20, at(10, 10, true));
    EXPECT_EQ(app.frontend().mode(), FrontendMode::menu);
    EXPECT_EQ(app.screenId(), 1031);  // the stages of area 1
}

TEST(AppMenus, OptionsAndProgressComeFromTheirFilesAndOptionsAreWrittenBack) {
    AppFolder folder;
    test::ScratchDir settings;
    // The file asks for scroll speed 9, but the app reports 5 after loading it. Sound volume 4 and
    // unlocked 5 come through unchanged.
    writeFile(settings.file("options.ini"), std::string("sound_volume = 4\nscroll_speed = 9\n"));
    writeFile(settings.file("progress.ini"), std::string("unlocked = 5\n"));
    ZorbitApp app(*folder.archives, 640, 480);
    app.useSettingsFiles(settings.file("options.ini"), settings.file("progress.ini"), settings.file("savegame.txt"));
    EXPECT_EQ(app.options().scrollSpeed, 5);
    EXPECT_EQ(app.frontend().settings().soundVolume, 4);
    EXPECT_EQ(app.frontend().progress().unlocked, 5);
    EXPECT_EQ(app.progress().unlocked, 5);

    ASSERT_TRUE(app.openMenuTarget("options", "SOUND+"));
    // Fixed-step runs rest the pointer on the -menu ITEM entry.
    ScriptStep step;
    step.kind = ScriptKind::button;
    step.text = "SOUND+";
    EXPECT_EQ(app.menuItemPointer(), app.locate(step));
    // One click raises the sound volume from 4 to 5. The new value is already in options.ini when
    // the click returns, with no further update call.
    clickEntry(app, "SOUND+");
    EXPECT_EQ(app.options().soundVolume, 5);
    std::vector<uint8_t> written = readFile(settings.file("options.ini"));
    EXPECT_NE(std::string(written.begin(), written.end()).find("sound_volume = 5"), std::string::npos);
}

TEST(AppMenus, QuitFromTheMainMenuEndsTheRunAndHelpOverALevelGivesItBack) {
    AppFolder folder;
    ZorbitApp app(*folder.archives, 640, 480);
    app.openMenuTarget("main", "");
    FrameInput esc;
    esc.esc = true;
    // An empty step comes before the escape frame. On the main menu, escape sets quitRequested.
    app.update(20, FrameInput{});
    app.update(20, esc);
    EXPECT_TRUE(app.quitRequested());

    // A second app on the same archives starts the level directly, without menus. Help then covers
    // the level with screen id 2000, and one click gives the level back (id -1).
    ZorbitApp second(*folder.archives, 640, 480);
    ASSERT_TRUE(second.startLevel(levelPath));
    second.frontend().showHelp(true);
    EXPECT_TRUE(second.frontendOverLevel());
    EXPECT_EQ(second.screenId(), 2000);
    second.update(20, FrameInput{});
    second.update(20, at(10, 10, true));
    EXPECT_FALSE(second.frontendOverLevel());
    EXPECT_EQ(second.screenId(), -1);
}

}  // namespace
}  // namespace zorbit
