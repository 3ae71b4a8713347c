/*
 * Tests the level run and the app around it by building small grid levels into a scratch game
 * archive, starting a LevelRun or ZorbitApp on them, and feeding frames of input in 20 ms steps.
 * Each test then checks the camera, the controls, the command log or the log file. testLevel and
 * wideRows make the levels, Folder writes the archive, opens the log and starts runs, and pointer,
 * keys and clickAt build the input. lettersOf turns the game's command log into one letter per
 * command, so a sequence of orders can be compared as a string.
 */
#include <gtest/gtest.h>


#include "engine/base/files.h"
#include "engine/level/tile_rules.h"
#include "engine/play/level_numbers.h"
#include "engine/play/level_run.h"
#include "engine/play/overview_map.h"
#include "engine/base/log.h"
#include "engine/shell/zorbit_app.h"
#include "testkit/game_levels.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

// Default level path; the LevelNumbers test shows this name is campaign level 1 of area 1.
constexpr const char* levelPath = "AREA1/WORLDZ/LEVEL1.WWD";

// A level of the given rows with grunt start points, an exit and the
// level's start on the first start point.
WwdLevel testLevel(const std::vector<std::string>& rows, const std::vector<std::pair<int, int>>& starts,
                   std::optional<std::pair<int, int>> exit = std::nullopt) {
    // gridLevel builds the tiles from the rows; every object added below goes onto plane 0.
    WwdLevel level = testkit::gridLevel(rows);
    std::vector<WwdObject>& objects = level.planes[0].objects;
    for (auto [c, r] : starts) objects.push_back(testkit::startPoint(c, r));
    if (exit) objects.push_back(testkit::objectAt("ExitTrigger", exit->first, exit->second));
    // Ids are given after all objects exist, counting from 1 in push order: start points first,
    // then the exit, so two starts and an exit get ids 1, 2 and 3.
    for (size_t i = 0; i < objects.size(); ++i) objects[i].id = static_cast<int32_t>(i + 1);
    // The start is the centre of the first start tile in pixels, with tiles 32 wide: tile (20, 15)
    // gives (656, 496), which the camera test expects. The comma operator keeps both assignments
    // under the if.
    if (!starts.empty()) level.startX = starts[0].first * 32 + 16, level.startY = starts[0].second * 32 + 16;
    return level;
}

// Every row is width dots, which the tests use as open ground; 40 × 30 tiles make a level of 1280
// × 960 pixels.
std::vector<std::string> wideRows(int width, int height) {
    std::vector<std::string> rows(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '.'));
    return rows;
}

// A game folder with the levels, the log in a scratch file, and a level run.
struct Folder {
    // Declared first so it is destroyed last, after the archives that read from it.
    test::ScratchDir dir;
    std::unique_ptr<GameArchives> archives;
    // Passed by reference to every run started here, so each run must end before the Folder does;
    // runs are test locals declared after it.
    LevelSounds silent;

    explicit Folder(const std::map<std::string, WwdLevel>& levels) {
        // The archive must exist on disk before open is called on the folder.
        dir.write("ZORBIT.REZ", testkit::gameArchive(levels));
        archives = GameArchives::open(dir.path());
        // Opened after the archives, so every set-up message of a run started later lands in this
        // file.
        openLog(dir.file("zorbit.log"));
    }
    // Closes the log so the next test's Folder can open its own scratch file.
    ~Folder() { closeLog(); }

    // With the default 640 × 480 window the play area is 480 wide, as the camera tests show,
    // leaving 160 pixels for the bar.
    std::unique_ptr<LevelRun> start(const std::string& path = levelPath, int32_t w = 640, int32_t h = 480) {
        return std::make_unique<LevelRun>(*archives, path, w, h, silent, LevelSettings{}, LevelResources{});
    }
    // Rereads the file on every call, so it also sees lines written after earlier calls.
    std::vector<std::string> log() const { return test::linesOf(dir.file("zorbit.log")); }
    // Matches whole lines only; a test that needs a prefix uses rfind on log() instead.
    bool logged(const std::string& line) const {
        std::vector<std::string> lines = log();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

// Window pixel position and held buttons; every other field keeps its default.
FrameInput pointer(int32_t x, int32_t y, bool left = false, bool right = false) {
    FrameInput in;
    in.pointerX = x;
    in.pointerY = y;
    in.leftDown = left;
    in.rightDown = right;
    return in;
}

// Key codes pressed in this frame, with no pointer or modifier set.
FrameInput keys(std::vector<int32_t> pressed) {
    FrameInput in;
    in.pressed = std::move(pressed);
    return in;
}

// Press and release over two steps of 20 ms.
void clickAt(LevelRun& run, int32_t x, int32_t y, bool right = false) {
    // Each frame calls handleInput and then step. Press and release happen at the same position,
    // so the gesture is a click rather than a drag, and right chooses which single button is down.
    run.handleInput(pointer(x, y, !right, right), 20);
    run.step(20, pointer(x, y, !right, right));
    run.handleInput(pointer(x, y), 20);
    run.step(20, pointer(x, y));
}

// One character per command in log order; for example, a select followed by a move gives "SM".
std::string lettersOf(const Game& game) {
    std::string letters;
    for (const GameCommand& c : game.state().commandLog) letters += static_cast<char>(c.letter);
    return letters;
}

TEST(LevelCamera, ArrowsScrollByTheSpeedAndTheCameraStaysOverTheLevel) {
    Folder folder({{levelPath, testLevel(wideRows(40, 30), {{20, 15}})}});
    auto run = folder.start();
    // Start centred on (656, 496) in a play area of 480 × 480.
    EXPECT_EQ(run->cameraX(), 656 - 240);
    EXPECT_EQ(run->cameraY(), 496 - 240);
    struct Case {
        const char* name;
        bool left, right, up, down;
        double dx, dy;
    } cases[] = {
        {"left", true, false, false, false, -8, 0},
        {"right", false, true, false, false, 8, 0},
        {"left and right together", true, true, false, false, 0, 0},
        {"down", false, false, false, true, 0, 8},
    };
    // Each case measures the change from the current camera. At 20 ms a step, 8 pixels a step is
    // 400 pixels a second, and left and right together cancel out.
    for (const Case& c : cases) {
        const double x = run->cameraX(), y = run->cameraY();
        FrameInput in;
        in.left = c.left, in.right = c.right, in.up = c.up, in.down = c.down;
        run->step(20, in);
        EXPECT_EQ(run->cameraX() - x, c.dx) << c.name;
        EXPECT_EQ(run->cameraY() - y, c.dy) << c.name;
    }
    // 200 steps of 8 pixels move 1600 pixels, more than the level's far corner needs, so what this
    // checks is the clamp.
    for (int i = 0; i < 200; ++i) {
        FrameInput in;
        in.right = in.down = true;
        run->step(20, in);
    }
    // The largest camera position is the level size minus the play area: 1280 − 480 = 800 and 960
    // − 480 = 480.
    EXPECT_EQ(run->cameraX(), 40 * 32 - 480);
    EXPECT_EQ(run->cameraY(), 30 * 32 - 480);
}

// A 10 × 8 level is 320 × 256 pixels. Centring it gives a negative camera: (320 − 480) / 2 = −80
// and (256 − 480) / 2 = −112.
TEST(LevelCamera, ALevelNarrowerThanThePlayAreaStaysCentred) {
    Folder folder({{levelPath, testLevel(wideRows(10, 8), {{2, 2}})}});
    auto run = folder.start();
    for (int i = 0; i < 5; ++i) {
        // The pointer near the window corner, left and up held, and foreground set: none of these
        // may move the centred camera.
        FrameInput in = pointer(2, 2);
        in.left = in.up = in.foreground = true;
        run->step(20, in);
        EXPECT_EQ(run->cameraX(), (320 - 480) / 2);
        EXPECT_EQ(run->cameraY(), (256 - 480) / 2);
    }
}

TEST(LevelControls, HotKeysOnEmptyListsDoNothing) {
    // No exits, no bookmarks, nothing selected, no groups.
    Folder folder({{levelPath, testLevel(wideRows(40, 30), {{20, 15}})}});
    auto run = folder.start();
    const double x = run->cameraX(), y = run->cameraY();
    // Each key is pressed on a step of its own, and the camera must not move on any of them while
    // its lists are empty.
    for (int32_t key : {9, 8, 32, 67, 72, 49, 110}) {
        run->step(20, keys({key}));
        EXPECT_EQ(run->cameraX(), x) << key;
        EXPECT_EQ(run->cameraY(), y) << key;
    }
    // The shifted forms of the same keys must also change nothing and issue no command.
    FrameInput shifted = keys({9, 32});
    shifted.shift = true;
    run->step(20, shifted);
    EXPECT_EQ(run->cameraX(), x);
    EXPECT_EQ(lettersOf(run->game()), "");
}

// Exit at tile (50, 30), whose centre is (1616, 976); the camera puts it in the middle of the
// 480-pixel play area.
TEST(LevelControls, BookmarksAndExitsAreVisitedInTurn) {
    Folder folder({{levelPath, testLevel(wideRows(60, 40), {{5, 5}}, std::make_pair(50, 30))}});
    auto run = folder.start();
    ASSERT_EQ(run->exitTiles().size(), 1u);
    run->step(20, keys({72}));  // H: the first exit
    EXPECT_EQ(run->cameraX(), 50 * 32 + 16 - 240);
    EXPECT_EQ(run->cameraY(), 30 * 32 + 16 - 240);
    FrameInput mark = keys({32});
    mark.ctrlForKeys = true;
    run->step(20, mark);  // Ctrl+Space: bookmark here
    ASSERT_EQ(run->controls().bookmarks().size(), 1u);
    // Moves the camera away, so the return to the bookmark can be seen.
    run->setCamera(0, 0);
    run->step(20, keys({32}));  // back to the bookmark
    EXPECT_EQ(run->cameraX(), 50 * 32 + 16 - 240);
    run->step(20, keys({8}));  // Backspace deletes it
    EXPECT_TRUE(run->controls().bookmarks().empty());
    // −1 means no bookmark is current once the list is empty.
    EXPECT_EQ(run->controls().currentBookmark(), -1);
    // No expectation follows: a Backspace on an empty list only has to finish without failing.
    run->step(20, keys({8}));  // and again: nothing left, nothing happens
}

TEST(LevelControls, ClicksAndGesturesBecomeCommands) {
    // A 14 × 15 level is 448 × 480 pixels, narrower than the play area, so the tests convert level
    // pixels to window pixels with pictureX and pictureY.
    Folder folder({{levelPath, testLevel(wideRows(14, 15), {{2, 2}, {4, 2}})}});
    auto run = folder.start();
    run->step(20, pointer(-1, -1));  // arms the gestures; the narrow level is centred
    const auto& grunts = run->game().state().grunts;
    ASSERT_EQ(grunts.size(), 2u);
    // The grunt's position in level pixels, clicked through its window position.
    auto [gx, gy] = run->game().pixelPosition(grunts[0]);
    clickAt(*run, run->pictureX(gx), run->pictureY(gy));
    EXPECT_EQ(lettersOf(run->game()), "S");
    ASSERT_EQ(run->game().state().selection[0], std::vector<int32_t>{grunts[0].id});
    // A click 10 pixels inside tile (8, 9) orders a move to that tile's centre: 8 × 32 + 16 = 272
    // and 9 × 32 + 16 = 304.
    clickAt(*run, run->pictureX(8 * 32 + 10), run->pictureY(9 * 32 + 10));  // an empty tile: move there
    EXPECT_EQ(lettersOf(run->game()), "SM");
    // Copied, so the later checks do not depend on the log staying unchanged.
    const GameCommand move = run->game().state().commandLog.back();
    EXPECT_EQ(move.a, 8u * 32 + 16);
    EXPECT_EQ(move.b, 9 * 32 + 16);
    // Right click on the other grunt: it is selected and the action menu opens.
    auto [ox, oy] = run->game().pixelPosition(grunts[1]);
    clickAt(*run, run->pictureX(ox), run->pictureY(oy), true);
    EXPECT_EQ(lettersOf(run->game()), "SMS");
    EXPECT_EQ(run->controls().menuGrunt(), grunts[1].id);
    // Anything pending: a right click cancels it and orders nothing.
    clickAt(*run, 300, 300, true);
    EXPECT_EQ(run->controls().menuGrunt(), 0);
    EXPECT_EQ(lettersOf(run->game()), "SMS");
    // A drag is a box.
    run->handleInput(pointer(20, 20, true), 20);
    run->step(20, pointer(20, 20, true));
    run->step(20, pointer(200, 120, true));
    run->step(20, pointer(200, 120));
    EXPECT_EQ(lettersOf(run->game()), "SMSR");
    EXPECT_EQ(run->game().state().selection[0].size(), 2u);
}

TEST(LevelControls, ZStopsAndTabsAndSidesFollowTheirKeys) {
    Folder folder({{levelPath, testLevel(wideRows(40, 30), {{20, 15}})}});
    auto run = folder.start();
    // A single press issues exactly one "Z" command.
    run->step(20, keys({90}));
    EXPECT_EQ(lettersOf(run->game()), "Z");
    struct Case {
        int32_t key;
        int32_t tab;
    } tabs[] = {{83, bar::resourcesTab}, {68, bar::statisticsTab}, {71, bar::gameTab}, {70, bar::gameTab},
                {65, bar::gruntsTab}};  // F only in battles
    // Keys are pressed in turn and the tab is read after each step. 70 expects the game tab to
    // stay, because outside a battle that key does nothing.
    for (const Case& c : tabs) {
        run->step(20, keys({c.key}));
        EXPECT_EQ(run->bar().tab(), c.tab) << c.key;
    }
    // The play area's centre in level pixels, recorded before the bar changes side.
    const double centre = run->cameraX() + run->playWidth() / 2;
    run->step(20, keys({219}));
    EXPECT_EQ(run->bar().mode(), bar::left);
    // In left mode the play area starts after the 160-pixel bar.
    EXPECT_EQ(run->playLeft(), 160);
    run->step(20, keys({189}));
    EXPECT_EQ(run->bar().mode(), bar::folded);
    EXPECT_EQ(run->playWidth(), 640);
    // Folding widens the play area from 480 to 640, so the camera moves 80 pixels left to keep the
    // same centre.
    EXPECT_EQ(run->cameraX() + run->playWidth() / 2, centre);  // the play area's centre stays
    run->step(20, keys({187}));
    EXPECT_EQ(run->bar().mode(), bar::left);
    run->step(20, keys({221}));
    EXPECT_EQ(run->bar().mode(), bar::right);
}

TEST(LevelControls, KeyActionsAreLeftForTheApplication) {
    Folder folder({{levelPath, testLevel(wideRows(20, 20), {{2, 2}})}});
    auto run = folder.start();
    // Three keys without Ctrl, then three with it, queue the six actions in this order.
    run->step(20, keys({112, 113, 119}));
    FrameInput ctrl = keys({77, 83, 86});
    ctrl.ctrlForKeys = true;
    run->step(20, ctrl);
    EXPECT_EQ(run->takeKeyActions(), (std::vector<std::string>{"help", "save", "load", "music", "sfx", "voice"}));
    // takeKeyActions drains the queue, so a second call returns nothing.
    EXPECT_TRUE(run->takeKeyActions().empty());
}

TEST(OverviewMap, WithoutTheExecutablesColoursTheMeanTileColourIsUsedAndLoggedOnce) {
    Folder folder({{levelPath, testLevel(wideRows(20, 20), {{2, 2}})}});
    auto run = folder.start();
    Surface surface(640, 480);
    // Rendering twice checks that the fallback message is written only on the first render.
    run->render(surface);
    run->render(surface);
    std::vector<std::string> lines = folder.log();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "Übersichtskarte: keine Farben aus Zorbit.exe 1.01, mittlere Kachelfarbe"),
              1);
}

TEST(LevelRun, SetUpLogsTheLevelAndCollectsTheExitsOwnFirst) {
    Folder folder({{levelPath, testLevel(wideRows(20, 20), {{2, 2}, {3, 2}}, std::make_pair(15, 15))}});
    auto run = folder.start();
    // The set-up line counts 2 grunts for the two start points.
    EXPECT_TRUE(folder.logged("Level AREA1/WORLDZ/LEVEL1.WWD: \"Scenario\", Gebiet 1, 2 Grunts, 0 Münzen, "
                              "0 Geheimbuchstaben, 0 Objekte animiert"));
    ASSERT_EQ(run->exitTiles().size(), 1u);
    // The exit tile is in tile coordinates, not pixels.
    EXPECT_EQ(run->exitTiles()[0], (TilePoint{15, 15}));
    EXPECT_EQ(run->levelNumber(), 1);
}

TEST(LevelRun, FortressMessagesNameOnlyTheFourSides) {
    Folder folder({{levelPath, testLevel(wideRows(20, 20), {{2, 2}})}});
    auto run = folder.start();
    // Two side numbers out of range, one negative, and one text with a single number; the test
    // passes if step and render finish.
    for (const char* text : {"7 0", "0 9", "-1 2", "1"}) {
        GameNotice n;
        n.kind = kNoticeFortress;
        n.text = text;
        run->game().state().notices.push_back(n);
    }
    run->step(20, FrameInput{});  // must not index past the names
    Surface surface(640, 480);
    run->render(surface);
}

TEST(LevelRun, AnEffectWithoutArtIsLoggedOncePerLevelAndName) {
    // A bridge on a timer asks for its effect at every turn; the folder has
    // no art for either effect.
    Folder folder({{levelPath, testLevel(wideRows(20, 20), {{2, 2}})}});
    // Builds an effect notice at (80, 80) for the given animation and picture.
    auto effect = [](const char* animation, const char* picture) {
        GameNotice n;
        n.kind = kNoticeEffect;
        n.animation = animation;
        n.picture = picture;
        n.x = n.y = 80;
        return n;
    };
    const std::string up = "Effekt nicht ladbar: AREA1/ANIZ/TOGGLEBRIDGEUP (AREA1/IMAGEZ/TOGGLEWATERBRIDGE)";
    const std::string down = "Effekt nicht ladbar: AREA1/ANIZ/TOGGLEBRIDGEDOWN (AREA1/IMAGEZ/TOGGLEWATERBRIDGE)";
    const std::string otherPicture = "Effekt nicht ladbar: AREA1/ANIZ/TOGGLEBRIDGEUP (AREA1/IMAGEZ/DEATHBRIDGE)";
    auto count = [&](const std::string& line) {
        std::vector<std::string> lines = folder.log();
        return std::count(lines.begin(), lines.end(), line);
    };
    // Two runs on one folder share one log file, so each count grows by one per run. Within a run,
    // the up effect is asked for six times and still logged once, and a different picture counts
    // as a separate name.
    for (int round = 0; round < 2; ++round) {
        auto run = folder.start();
        for (int turn = 0; turn < 3; ++turn) {
            auto& notices = run->game().state().notices;
            notices.push_back(effect("AREA1/ANIZ/TOGGLEBRIDGEUP", "AREA1/IMAGEZ/TOGGLEWATERBRIDGE"));
            notices.push_back(effect("AREA1/ANIZ/TOGGLEBRIDGEUP", "AREA1/IMAGEZ/TOGGLEWATERBRIDGE"));
            notices.push_back(effect("AREA1/ANIZ/TOGGLEBRIDGEDOWN", "AREA1/IMAGEZ/TOGGLEWATERBRIDGE"));
            notices.push_back(effect("AREA1/ANIZ/TOGGLEBRIDGEUP", "AREA1/IMAGEZ/DEATHBRIDGE"));
            run->step(20, FrameInput{});
        }
        // Each level run names each missing effect once.
        EXPECT_EQ(count(up), round + 1);
        EXPECT_EQ(count(down), round + 1);
        EXPECT_EQ(count(otherPicture), round + 1);
    }
}

TEST(LevelRun, EscClearsTheSelectionFirstAndThenAsksWhetherToQuit) {
    Folder folder({{levelPath, testLevel(wideRows(20, 20), {{2, 2}})}});
    ZorbitApp app(*folder.archives, 640, 480);
    ASSERT_TRUE(app.startLevel(levelPath));
    FrameInput none;
    // The first update holds no keys, so the first Esc press is seen as new.
    app.update(20, none);  // arms the input
    app.level()->game().select(static_cast<uint32_t>(app.level()->game().state().grunts[0].id), false);
    FrameInput esc;
    esc.esc = true;
    // With grunts selected, the first Esc only clears the selection.
    app.update(20, esc);
    EXPECT_TRUE(app.level()->game().state().selection[0].empty());
    EXPECT_FALSE(app.level()->quitQuestionOpen());
    // Esc must be released between presses, because a held key does not count again.
    app.update(20, none);
    app.update(20, esc);
    EXPECT_TRUE(app.level()->quitQuestionOpen());
    EXPECT_TRUE(folder.logged("Esc: Rückfrage zum Verlassen"));
    app.update(20, none);
    // Esc while the question is open closes it.
    app.update(20, esc);
    EXPECT_FALSE(app.level()->quitQuestionOpen());
    // Closing disarmed the input: Esc must be let go before it counts again.
    app.update(20, esc);
    EXPECT_FALSE(app.level()->quitQuestionOpen());
    app.update(20, none);
    app.update(20, esc);
    EXPECT_TRUE(app.level()->quitQuestionOpen());
    // YES leaves the level.
    const QuitButtons b = app.level()->quitButtons();
    // Holding the left button down on YES leaves the level within this same update.
    app.update(20, pointer(b.yesX, b.yesY, true));
    EXPECT_FALSE(app.levelRunning());
    EXPECT_TRUE(folder.logged("Level AREA1/WORLDZ/LEVEL1.WWD verlassen"));
}

TEST(LevelRun, PHeldAtTheStartDoesNotPauseAndF9WithoutACheckpointDoesNothing) {
    Folder folder({{levelPath, testLevel(wideRows(20, 20), {{2, 2}})}});
    ZorbitApp app(*folder.archives, 640, 480);
    ASSERT_TRUE(app.startLevel(levelPath));
    FrameInput held;
    held.keyP = held.keyF9 = true;
    // P and F9 held from the first frame do nothing until they have been released once.
    app.update(20, held);
    EXPECT_FALSE(app.paused());
    app.update(20, FrameInput{});
    app.update(20, held);
    EXPECT_TRUE(app.paused());
    EXPECT_TRUE(folder.logged("Pause"));
    EXPECT_FALSE(folder.logged("zurück zum Kontrollpunkt (Levelzeit 0 ms)"));
    // Level time must not advance while the app is paused.
    const uint64_t time = app.level()->levelTime();
    app.update(20, FrameInput{});
    EXPECT_EQ(app.level()->levelTime(), time);  // paused
    FrameInput p;
    p.keyP = true;
    // A fresh press of P alone, after a frame with no keys, resumes the game.
    app.update(20, p);
    EXPECT_FALSE(app.paused());
    EXPECT_TRUE(folder.logged("weiter"));
}

// A check switch that comes up again raises its checkpoint on every press,
// and the level run takes the checkpoint anew each time.
TEST(LevelRun, EveryRaiseOfACheckpointTakesItAgain) {
    WwdLevel level = testLevel(wideRows(12, 6), {{0, 1}});
    // Row 1, column 4 is index 1 × 12 + 4 = 16 in the row-major tile list; it takes the area 1
    // tile named "SWITCH_CHECK".
    level.planes[0].tiles[1 * 12 + 4] = TileRules(1).firstTileNamed("SWITCH_CHECK");
    WwdObject flag = testkit::objectAt("CheckpointTrigger", 9, 1);
    flag.rect1.left = 4 * 256 + 1;
    level.planes[0].objects.push_back(flag);
    level.planes[0].objects.push_back(testkit::objectAt("TileTriggerSwitch", 4, 1));
    Folder folder({{levelPath, level}});
    ZorbitApp app(*folder.archives, 640, 480);
    ASSERT_TRUE(app.startLevel(levelPath));
    Game& game = app.level()->game();
    // Selects the first grunt, orders it to the centre of the given column in row 1, and updates
    // until game time reaches until.
    auto walkTo = [&](int32_t column, uint32_t until) {
        game.select(static_cast<uint32_t>(game.state().grunts[0].id), false);
        game.move(column * 32 + 16, 1 * 32 + 16);
        while (game.state().time < until) app.update(20, FrameInput{});
    };
    while (game.state().time < 6400) app.update(20, FrameInput{});
    walkTo(4, 10000);  // onto the switch
    walkTo(6, 12000);  // off it: the check switch comes up
    walkTo(4, 16000);  // and on again
    // rfind with position 0 is a prefix test; the two presses on the switch must give two saves.
    size_t saved = 0;
    for (const std::string& line : folder.log())
        if (line.rfind("Kontrollpunkt gesichert (Levelzeit ", 0) == 0) ++saved;
    EXPECT_EQ(saved, 2u);
    EXPECT_TRUE(game.state().checkpoints[0].raised);
}

TEST(LevelRun, ALostLevelEndsTwoSecondsAfterTheLoss) {
    Folder folder({{levelPath, testLevel(wideRows(20, 20), {{2, 2}})}});
    ZorbitApp app(*folder.archives, 640, 480);
    ASSERT_TRUE(app.startLevel(levelPath));
    app.update(20, FrameInput{});
    ASSERT_TRUE(app.level()->game().giveUp());
    int steps = 0;
    // Updates until the outcome becomes non-zero, with a 1000-step guard so a missing loss cannot
    // hang the test.
    while (app.levelRunning() && app.level()->outcome() == 0 && steps < 1000) {
        app.update(20, FrameInput{});
        ++steps;
    }
    ASSERT_TRUE(app.levelRunning());
    ASSERT_EQ(app.level()->outcome(), 2);
    // The step that saw the loss counted 20 ms: 99 more make 2000.
    for (int i = 0; i < 98; ++i) app.update(20, FrameInput{});
    EXPECT_TRUE(app.levelRunning());
    app.update(20, FrameInput{});
    EXPECT_FALSE(app.levelRunning());
    EXPECT_FALSE(app.lastResult().won);
    std::vector<std::string> lines = folder.log();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("Level AREA1/WORLDZ/LEVEL1.WWD beendet (verloren): ", 0), 0u) << lines.back();
}

TEST(LevelRun, ALevelThatDoesNotLoadLeavesTheRunningOne) {
    Folder folder({{levelPath, testLevel(wideRows(20, 20), {{2, 2}})}});
    ZorbitApp app(*folder.archives, 640, 480);
    ASSERT_TRUE(app.startLevel(levelPath));
    const LevelRun* before = app.level();
    // LEVEL101 is not in the archive, so the start fails and the running level stays as it was.
    EXPECT_FALSE(app.startLevel("AREA1/WORLDZ/LEVEL101.WWD"));
    EXPECT_EQ(app.level(), before);
    // Accepts either the exact missing-file message or any last line with the same prefix.
    EXPECT_TRUE(folder.logged("Level AREA1/WORLDZ/LEVEL101.WWD nicht ladbar: REZ: Datei fehlt: AREA1/WORLDZ/LEVEL101.WWD") ||
                folder.log().back().rfind("Level AREA1/WORLDZ/LEVEL101.WWD nicht ladbar: ", 0) == 0);
}

TEST(LevelRun, SaveAndLoadKeysReplayTheCommandsOnAFreshLevel) {
    Folder folder({{levelPath, testLevel(wideRows(20, 20), {{2, 2}, {3, 2}})}});
    ZorbitApp app(*folder.archives, 640, 480);
    // The save path must be set before F2 or F3 is pressed.
    app.setSavePath(folder.dir.file("savegame.txt"));
    ASSERT_TRUE(app.startLevel(levelPath));
    app.update(20, FrameInput{});
    app.level()->game().select(static_cast<uint32_t>(app.level()->game().state().grunts[1].id), false);
    app.level()->game().move(10 * 32 + 16, 10 * 32 + 16);
    // 50 steps let the move run, so time and checksum have changed before the save.
    for (int i = 0; i < 50; ++i) app.update(20, FrameInput{});
    app.update(20, keys({113}));  // F2
    EXPECT_TRUE(folder.logged("Spielstand gespeichert: " + folder.dir.file("savegame.txt")));
    const uint32_t checksum = app.level()->game().checksum();
    const uint32_t time = app.level()->game().state().time;
    // A frame with no keys, so F3 arrives as a new press; the load replays the select and the move
    // to the same time and checksum.
    app.update(20, FrameInput{});
    app.update(20, keys({114}));  // F3
    EXPECT_TRUE(folder.logged("Spielstand geladen: 2 Befehle, Levelzeit " + std::to_string(time) + " ms"));
    EXPECT_EQ(app.level()->game().state().time, time);
    EXPECT_EQ(app.level()->game().checksum(), checksum);
    // A save that cannot be read leaves the level running as it is.
    writeFile(folder.dir.file("savegame.txt"), std::string("not a save\n"));
    const LevelRun* before = app.level();
    app.update(20, FrameInput{});
    app.update(20, keys({119}));  // F8
    EXPECT_EQ(app.level(), before);
}

TEST(LevelRun, MuteKeysRememberTheVolume) {
    Folder folder({{levelPath, testLevel(wideRows(20, 20), {{2, 2}})}});
    ZorbitApp app(*folder.archives, 640, 480);
    ASSERT_TRUE(app.startLevel(levelPath));
    app.options().soundVolume = 7;
    app.options().voiceVolume = 0;
    FrameInput ctrl = keys({77, 83, 86});
    ctrl.ctrlForKeys = true;
    // The first press mutes all three volumes, remembering 7 for sound; voice was already 0, so
    // the next press restores it to 10.
    app.update(20, ctrl);
    EXPECT_EQ(app.options().musicVolume, 0);
    EXPECT_EQ(app.options().soundVolume, 0);
    EXPECT_EQ(app.options().voiceVolume, 10);  // nothing remembered: 10
    // The second press restores music and sound from the remembered values, while voice is muted
    // again.
    app.update(20, ctrl);
    EXPECT_EQ(app.options().musicVolume, 10);
    EXPECT_EQ(app.options().soundVolume, 7);
    EXPECT_EQ(app.options().voiceVolume, 0);
}

TEST(LevelRun, AWonCampaignLevelOpensTheNextAndItsAreasLettersReachTheResult) {
    // A single row of six tiles, with the grunt starting at column 0 and the exit at column 5.
    WwdLevel level = testLevel({"......"}, {{0, 0}}, std::make_pair(5, 0));
    level.planes[0].objects[0].value3 = 20;  // the warpstone in hand
    Folder folder({{"AREA1/WORLDZ/LEVEL2.WWD", level}});
    ZorbitApp app(*folder.archives, 640, 480);
    app.setProgressPath(folder.dir.file("progress.ini"));
    app.progress().unlocked = 2;
    // The warp entry for level 1 holds two bits whose letters the result must report as "WP".
    app.progress().warp[1] = 1 | 8;  // W and P found in level 1 of the same area
    ASSERT_TRUE(app.startLevel("AREA1/WORLDZ/LEVEL2.WWD"));
    app.update(20, FrameInput{});
    Game& game = app.level()->game();
    game.select(static_cast<uint32_t>(game.state().grunts[0].id), false);
    // Row 0's centre is y = 16; the exit trigger lies one column beyond the target.
    game.move(4 * 32 + 16, 16);
    // At most 3000 steps, 60 s of game time, guard against a level that never ends.
    for (int i = 0; i < 3000 && app.levelRunning(); ++i) app.update(20, FrameInput{});
    ASSERT_FALSE(app.levelRunning());
    EXPECT_TRUE(app.lastResult().won);
    EXPECT_EQ(app.lastResult().level, 2);
    EXPECT_EQ(app.lastResult().area, 1);
    EXPECT_EQ(app.lastResult().stage, 2);
    EXPECT_EQ(app.lastResult().warpLetters, "WP");
    // Winning level 2 unlocks level 3, and the change is written and logged.
    EXPECT_EQ(app.progress().unlocked, 3);
    EXPECT_TRUE(folder.logged("Spielstand: Level 1 bis 3 frei (" + folder.dir.file("progress.ini") + ")"));
}

TEST(LevelNumbers, AreasAndStagesOfTheCampaign) {
    struct Case {
        const char* path;
        int32_t number, area, stage;
    } cases[] = {
        {"AREA1/WORLDZ/LEVEL1.WWD", 1, 1, 1},   {"AREA2/WORLDZ/LEVEL6.WWD", 6, 2, 2},
        {"AREA8/WORLDZ/LEVEL32.WWD", 32, 8, 4}, {"AREA1/WORLDZ/LEVEL101.WWD", 101, 0, 0},
        {"AREA1/WORLDZ/TRAINING1.WWD", 0, 0, 0}, {"CUSTOM/MINE.WWD", 0, 0, 0},
    };
    // The cases fit four levels per area: level 6 gives area (6 − 1) / 4 + 1 = 2 and stage (6 − 1)
    // % 4 + 1 = 2. Numbers past 32 and names other than LEVEL give area and stage 0.
    for (const Case& c : cases) {
        EXPECT_EQ(levelNumberOf(c.path), c.number) << c.path;
        EXPECT_EQ(campaignArea(c.number), c.area) << c.path;
        EXPECT_EQ(campaignStage(c.number), c.stage) << c.path;
    }
}

TEST(LevelSettings, OptionsBecomeOpponentsAndScrollSpeeds) {
    // Option 0 turns the opponent off with difficulty 1; options 1 and 3 turn it on with
    // difficulties 0 and 2, one less than the option. Every team gets the given size, 12.
    const LevelSettings s = levelSettingsFrom({0, 1, 3}, 12);
    EXPECT_EQ(s.opponentPlays, (std::array<bool, 3>{false, true, true}));
    EXPECT_EQ(s.opponentDifficulty, (std::array<int32_t, 3>{1, 0, 2}));
    EXPECT_EQ(s.teamSizes, (std::array<int32_t, 4>{12, 12, 12, 12}));
    struct Case {
        int32_t option;
        double speed;
    } speeds[] = {{-3, 200}, {0, 200}, {1, 200}, {2, 300}, {3, 400}, {4, 550}, {5, 700}, {9, 700}};
    // Options below 1 are held at 200 pixels a second and options above 5 at 700.
    for (const Case& c : speeds) EXPECT_EQ(scrollPixelsPerSecond(c.option), c.speed) << c.option;
}

TEST(LevelSounds, AnimationEventTokensNameSounds) {
    // GAME_, LEVEL_ and ZORBIT_ prefixes map to sound folders; LEVEL_ uses the given area number,
    // and the remaining underscores become path separators.
    EXPECT_EQ(aniSoundPaths("GAME_SWITCH_UP LEVEL_ROCK OTHER", 3),
              (std::vector<std::string>{"GAME/SOUNDZ/SWITCH/UP", "AREA3/SOUNDZ/ROCK"}));
    // Tabs and leading or trailing spaces separate tokens, and the lowercase game_x yields no
    // path.
    EXPECT_EQ(aniSoundPaths("  ZORBIT_GRUNT_STEP\tgame_x ", 1), (std::vector<std::string>{"ZORBIT/SOUNDZ/GRUNT/STEP"}));
    EXPECT_TRUE(aniSoundPaths("", 1).empty());
    EXPECT_TRUE(aniSoundPaths("NOTHING HERE", 1).empty());
}

}  // namespace
}  // namespace zorbit

namespace zorbit {
namespace {

// In a match the player's orders come back a turn later: the controls judge
// the selection only 600 ms after the last order, so following a grunt does
// not end while its selection is on the way.
TEST(LevelControls, InAMatchFollowingWaitsForTheOrdersToComeBack) {
    // Runs the same steps once without and once with a match driver.
    for (bool match : {false, true}) {
        SCOPED_TRACE(match ? "match" : "alone");
        Folder folder({{levelPath, testLevel(wideRows(40, 30), {{20, 15}, {22, 15}})}});
        auto run = folder.start();
        // The match driver advances the game by the milliseconds it is given.
        if (match) run->setMatchDriver([&](uint32_t ms) { run->game().advance(ms); });
        run->game().select(1, false);
        FrameInput follow = keys({67});
        // Ctrl with key 67 follows the selected grunt, as the assertion checks.
        follow.ctrl = true;
        run->step(20, follow);
        ASSERT_EQ(run->controls().followedGrunt(), 1);
        // Marks the time of the last order, from which the match waits before judging the
        // selection.
        run->commandSent();
        run->game().state().selection[0].clear();
        run->step(20, FrameInput{});
        // Alone, an empty selection ends following on the next step; in a match the step comes too
        // soon after the order.
        EXPECT_EQ(run->controls().followedGrunt(), match ? 1 : 0);
        for (int i = 0; i < 30; ++i) run->step(20, FrameInput{});
        // 31 steps of 20 ms, 620 ms in all, pass the 600 ms wait, so following has ended in both
        // modes.
        EXPECT_EQ(run->controls().followedGrunt(), 0);
    }
}

}  // namespace
}  // namespace zorbit
