/*
 * Drives the Frontend through the FrontendTest fixture and checks several things: which entries
 * each menu screen has and enables, and how keys, the pointer and Esc move between screens. It
 * also checks how text fields and settings change, the timing and drawing of the loading and title
 * screens, and the lobby's entries and actions. Each test may change the fixture's archive
 * contents first, then calls open(), jumps to a screen with openTarget, and sends frames through
 * step, keys, esc or click.
 */
#include <gtest/gtest.h>

#include "tests/frontend/frontend_fixture.h"

namespace zorbit::test {
namespace {

using Names = std::vector<std::string>;

TEST_F(FrontendTest, EntriesFollowTheProgressTheFoldersAndTheMovies) {
    Frontend& f = open();
    // With this progress, areas 1 and 2 are open but area 3 is not, and area 2 has only its first
    // stage open; setting the third value to true later opens LOADGAME.
    f.setProgress({5, 1, false});
    f.openTarget("questz");
    EXPECT_TRUE(item("AREA1")->enabled);
    EXPECT_TRUE(item("AREA2")->enabled);
    EXPECT_FALSE(item("AREA3")->enabled);
    f.openTarget("area2");
    EXPECT_EQ(names(), (Names{"STAGE1", "STAGE2", "STAGE3", "STAGE4", "BACK"}));
    EXPECT_TRUE(item("STAGE1")->enabled);
    EXPECT_FALSE(item("STAGE2")->enabled);
    // Training has only its first level file here.
    f.openTarget("training");
    EXPECT_TRUE(item("STAGE1")->enabled);
    EXPECT_FALSE(item("STAGE2")->enabled);

    f.openTarget("single");
    EXPECT_TRUE(item("BATTLEZ")->enabled);
    EXPECT_FALSE(item("LOADGAME")->enabled);
    f.setProgress({5, 1, true});
    EXPECT_TRUE(item("LOADGAME")->enabled);

    f.openTarget("moviez");
    EXPECT_FALSE(item("INTRO")->enabled);
    // After this call, INTRO opens while FINAL stays closed, and CREDITZ is enabled as well.
    f.setMovies(true, false);
    EXPECT_TRUE(item("INTRO")->enabled);
    EXPECT_FALSE(item("FINAL")->enabled);
    EXPECT_TRUE(item("CREDITZ")->enabled);
}

TEST_F(FrontendTest, WithoutMapsBattlesHostingAndJoiningAreClosed) {
    // A fresh archive holding only the single-player and multiplayer buttons has no battle or
    // network maps, so those entries are closed.
    rez_ = testkit::RezWriter();
    const std::string m = "STATEZ/MENU/IMAGEZ/";
    for (const char* n : {"QUICKSTART", "QUESTZ", "BATTLEZ", "LOADGAME", "CUSTOMLEVELZ", "BACK"})
        addButton(rez_, m + "SINGLEPLAYER/" + n);
    for (const char* n : {"HOST", "JOIN", "BACK"}) addButton(rez_, m + "MULTIPLAYER/" + n);
    Frontend& f = open();
    f.openTarget("single");
    EXPECT_FALSE(item("BATTLEZ")->enabled);
    f.openTarget("multi");
    EXPECT_FALSE(item("HOST")->enabled);
    EXPECT_FALSE(item("JOIN")->enabled);

    // The disabled frame is drawn (index 50 of the ramp).
    Surface s(640, 480);
    f.openTarget("single");
    f.render(s);
    const MenuItem* b = item("BATTLEZ");
    // The closed BATTLEZ entry shows its disabled frame, while the open QUESTZ entry shows its
    // normal frame.
    EXPECT_EQ(s.pixel(b->x + 5, b->y + 5), rampColour(50));
    EXPECT_EQ(s.pixel(item("QUESTZ")->x + 5, item("QUESTZ")->y + 5), rampColour(100));
}

TEST_F(FrontendTest, KeysMoveTheHoverAroundTheEnabledEntries) {
    Frontend& f = open();
    f.openTarget("main");
    keys({vk::down});
    EXPECT_EQ(f.items()[f.hovered()].name, "SINGLEPLAYER");
    keys({vk::up});
    // The hover wraps: up from the first entry goes to the last. Each of the three moves queues
    // one select sound.
    EXPECT_EQ(f.items()[f.hovered()].name, "QUIT");
    keys({vk::down});
    EXPECT_EQ(f.items()[f.hovered()].name, "SINGLEPLAYER");
    EXPECT_EQ(f.takePendingSounds(), (Names(3, "STATEZ/MENU/SOUNDZ/SELECT.WAV")));

    // Disabled entries are stepped over.
    f.setProgress({1, 1, false});
    f.openTarget("questz");
    // Trace: the first down hovers TRAINING and the second hovers AREA1; the third skips the
    // locked AREA2 to AREA8 and lands on BACK.
    keys({vk::down});
    keys({vk::down});
    EXPECT_EQ(f.items()[f.hovered()].name, "AREA1");
    keys({vk::down});
    EXPECT_EQ(f.items()[f.hovered()].name, "BACK");

    // Enter on BACK returns to the single-player screen.
    keys({vk::enter});
    EXPECT_EQ(f.screen(), menu::single);
}

TEST_F(FrontendTest, AScreenWithoutEnabledEntriesKeepsNoHover) {
    rez_ = testkit::RezWriter();
    addButton(rez_, "STATEZ/MENU/IMAGEZ/MULTIPLAYER/HOST");
    addButton(rez_, "STATEZ/MENU/IMAGEZ/MULTIPLAYER/JOIN");
    Frontend& f = open();
    f.openTarget("multi");  // no maps, and BACK has no picture
    // With no maps, HOST and JOIN are both disabled, and BACK is dropped because its picture is
    // missing, which is logged. Moves and Enter then leave the hover at -1 and the screen
    // unchanged.
    ASSERT_EQ(names(), (Names{"HOST", "JOIN"}));
    keys({vk::down});
    keys({vk::up});
    keys({vk::enter});
    EXPECT_EQ(f.hovered(), -1);
    EXPECT_EQ(f.screen(), menu::multi);
    EXPECT_NE(log().find("Frontend: Knopfbild fehlt: STATEZ/MENU/IMAGEZ/MULTIPLAYER/BACK"), std::string::npos);
}

TEST_F(FrontendTest, TheMouseActivatesOnlyAnEnabledEntryPressedAndReleasedOnIt) {
    Frontend& f = open();
    f.setProgress({1, 1, false});
    f.openTarget("questz");
    const MenuItem a1 = *item("AREA1"), a2 = *item("AREA2");
    // Pressed on one entry, released on another: nothing.
    step(20, a1.x + 5, a1.y + 5);
    step(20, a1.x + 5, a1.y + 5, true);
    step(20, a2.x + 5, a2.y + 5, true);
    step(20, a2.x + 5, a2.y + 5);
    EXPECT_EQ(f.screen(), menu::quests);
    // A locked area is hovered but cannot be chosen.
    click("AREA2");
    EXPECT_EQ(f.items()[f.hovered()].name, "AREA2");
    EXPECT_EQ(f.screen(), menu::quests);
    // The sound queue is cleared here so that the last sound after the click belongs to AREA1.
    f.takePendingSounds();
    click("AREA1");
    EXPECT_EQ(f.screen(), menu::stages);
    EXPECT_EQ(f.area(), 1);
    EXPECT_EQ(f.takePendingSounds().back(), "STATEZ/MENU/SOUNDZ/ACTIVATE.WAV");

    // Loading without a save and starting a battle without opponents do nothing either.
    f.openTarget("single");
    EXPECT_EQ(click("LOADGAME").code, FrontendAction::none);
    // With all three opponents at 0, START is disabled and clicking it leaves the frontend in menu
    // mode.
    f.settings().opponent1 = f.settings().opponent2 = f.settings().opponent3 = 0;
    f.openTarget("battlez");
    click("BATTLE1");
    ASSERT_EQ(f.screen(), menu::battleSetup);
    EXPECT_FALSE(item("START")->enabled);
    click("START");
    EXPECT_EQ(f.mode(), FrontendMode::menu);
}

TEST_F(FrontendTest, EscapeQuitsFromTheMainMenuLeavesTheLobbyAndGoesBackElsewhere) {
    Frontend& f = open();
    struct Case {
        const char* target;
        int32_t screen;  // after Esc, when no action
        int32_t code;
    };
    // Esc on the main menu yields quit; on the other screens it yields no action and moves up one
    // screen, as listed.
    const Case cases[] = {{"main", menu::main, FrontendAction::quit},
                          {"single", menu::main, 0},
                          {"area3", menu::quests, 0},
                          {"custom", menu::single, 0},
                          {"battlesetup", menu::battles, 0},
                          {"join", menu::multi, 0},
                          {"options", menu::main, 0}};
    for (const Case& c : cases) {
        f.openTarget(c.target);
        EXPECT_EQ(esc().code, c.code) << c.target;
        EXPECT_EQ(f.screen(), c.screen) << c.target;
    }
    f.showLobby(LobbyView{});
    // In the lobby, both Esc and BACK report leaveLobby to the caller.
    EXPECT_EQ(esc().code, FrontendAction::leaveLobby);
    EXPECT_EQ(click("BACK").code, FrontendAction::leaveLobby);
}

TEST_F(FrontendTest, TypedTextKeepsToTheRulesOfEachField) {
    Frontend& f = open();
    f.settings().playerName = "";
    f.openTarget("join");
    keys({'1', vk::oemPeriod, '2', vk::oemSemicolon, vk::space}, true);  // "1:2:" with Shift held, and a blank
    // The address field drops the typed blank; the name field below keeps its blank and dash but
    // not the colon.
    EXPECT_EQ(f.settings().joinAddress, "1:2:");
    keys({vk::backspace});
    EXPECT_EQ(f.settings().joinAddress, "1:2");
    EXPECT_EQ(keys({vk::enter}).code, FrontendAction::joinMatch);

    f.openTarget("host");
    keys({'A', vk::oemSemicolon, vk::space, 'B', vk::oemMinus}, true);
    EXPECT_EQ(f.settings().playerName, "A B-");
    // Twenty more letters on top of the four already typed are cut off at 16 characters.
    for (int i = 0; i < 20; ++i) keys({'X'});
    EXPECT_EQ(f.settings().playerName.size(), 16u);
    EXPECT_EQ(item("NAME")->label, "NAME: " + f.settings().playerName);
}

TEST_F(FrontendTest, TheBattleSetUpCyclesItsValues) {
    Frontend& f = open();
    f.openTarget("battlez");
    ASSERT_EQ(names(), (Names{"BATTLE1", "BACK"}));
    EXPECT_EQ(item("BATTLE1")->label, "Arena of Clay");
    click("BATTLE1");
    f.settings().maxZorbit = 15;
    f.settings().opponent1 = 3;
    f.settings().opponent2 = f.settings().opponent3 = 0;
    // The values wrap around: a maximum of 15 goes to 1, and opponent 3 goes to 0, shown as NONE.
    // Once opponent 2 is set to EASY, START is enabled and moves the frontend to loading.
    click("MAXZORBIT");
    EXPECT_EQ(f.settings().maxZorbit, 1);
    EXPECT_EQ(item("MAXZORBIT")->label, "MAX ZORBIT: 1");
    click("OPPONENT1");
    EXPECT_EQ(f.settings().opponent1, 0);
    EXPECT_EQ(item("OPPONENT1")->label, "OPPONENT 1: NONE");
    EXPECT_FALSE(item("START")->enabled);
    click("OPPONENT2");
    EXPECT_EQ(item("OPPONENT2")->label, "OPPONENT 2: EASY");
    EXPECT_TRUE(f.takeSettingsChanged());
    click("START");
    EXPECT_EQ(f.mode(), FrontendMode::loading);
    f.openTarget("battlesetup");
    click("BACK");
    EXPECT_EQ(f.screen(), menu::battles);
}

TEST_F(FrontendTest, OptionsChangeWithinTheirRanges) {
    Frontend& f = open();
    f.openTarget("options");
    f.settings().soundVolume = 10;
    f.settings().scrollSpeed = 1;
    // Sound 10 and scroll speed 1 are at their limits, so SOUND+ and SCROLL- change nothing, while
    // MUSIC- lowers the music volume to 9.
    click("SOUND+");
    click("SCROLL-");
    click("MUSIC-");
    EXPECT_EQ(f.settings().soundVolume, 10);
    EXPECT_EQ(f.settings().scrollSpeed, 1);
    EXPECT_EQ(f.settings().musicVolume, 9);
    click("SKIPINTRO");
    EXPECT_FALSE(f.settings().skipIntro);
    EXPECT_EQ(item("SKIPINTRO")->label, "OFF");
    // Reading the changed flag clears it, so the second call returns false.
    EXPECT_TRUE(f.takeSettingsChanged());
    EXPECT_FALSE(f.takeSettingsChanged());
    // These positions pin the options screen's layout.
    EXPECT_EQ(item("SOUND-")->x, 380);
    EXPECT_EQ(item("SOUND+")->y, 140);
    EXPECT_EQ(item("SCROLL+")->y, 290);
}

TEST_F(FrontendTest, TheCustomFolderListsEightReadableLevelsThatAreNoBattles) {
    ScratchDir custom;
    for (int i = 0; i < 10; ++i) {
        std::string name = i == 1 ? "Battlez Pit" : "Mine " + std::to_string(i);
        custom.write("c" + std::to_string(i) + (i == 4 ? ".WWD" : ".wwd"), testkit::writeWwd(testkit::gridLevel({"..."}, 3, name)));
    }
    // c2 is overwritten with three bytes and becomes unreadable (this is logged), and notes.txt
    // isn't a level. c1, whose level name is "Battlez Pit", is left out too, which leaves c0 and
    // c3 to c9. The uppercase .WWD of c4 still counts.
    custom.write("c2.wwd", {1, 2, 3});
    custom.write("notes.txt", {1});
    Frontend& f = open();
    f.setCustomFolder(custom.path());
    ASSERT_EQ(f.customLevels().size(), 8u);
    EXPECT_EQ(f.customLevels()[0].name, "c0");
    EXPECT_EQ(f.customLevels()[1].name, "c3");
    EXPECT_EQ(f.customLevels()[2].name, "c4");
    EXPECT_EQ(f.customLevels()[7].name, "c9");
    EXPECT_EQ(f.customLevels()[0].area, 3);
    EXPECT_NE(log().find("Frontend: eigenes Level nicht lesbar: " + joinPath(custom.path(), "c2.wwd")), std::string::npos);

    f.openTarget("custom");
    // Eight levels plus BACK give nine entries.
    EXPECT_EQ(names().size(), 9u);
    click("CUSTOM2");
    EXPECT_EQ(f.mode(), FrontendMode::loading);
}

TEST_F(FrontendTest, EntriesAreSpacedWithoutDividingByZeroForOneOrNone) {
    Frontend& f = open();
    f.openTarget("custom");  // no folder: only BACK
    ASSERT_EQ(names(), (Names{"BACK"}));
    // One entry sits in the middle of the free height under the title (the
    // CUSTOMLEVELZ button, 30 pixels high, at y 16).
    const MenuItem& back = *item("BACK");
    const int32_t top = 16 + 30 + 16;
    // Worked: top is 62, so the 30-pixel BACK lands at y = 62 + (464 − 62 − 30) / 2 = 248 and x =
    // 320 − 60 = 260.
    EXPECT_EQ(back.y, top + (464 - top - back.height) / 2);
    EXPECT_EQ(back.x, 320 - back.width / 2);
    Surface s(640, 480);
    // Rendering a one-entry screen has to finish without a division by zero.
    f.render(s);

    // Stacked screens start under the title (height 61 → 60) and leave 10 pixels.
    f.openTarget("main");
    EXPECT_EQ(item("SINGLEPLAYER")->y, 60 + 28);
    EXPECT_EQ(item("MULTIPLAYER")->y, 60 + 28 + 30 + 10);
}

TEST_F(FrontendTest, TheLoadingScreenWaitsAndThenStartsTheLevelOnce) {
    Frontend& f = open();
    f.openTarget("area1");
    click("STAGE2");
    ASSERT_EQ(f.mode(), FrontendMode::loading);
    // This brings the loading screen's time to 1499 ms; a press there is ignored, while a fresh
    // press at 1500 ms starts the level. Later presses and keys return no action.
    step(1499 - f.modeTime());
    EXPECT_EQ(step(0, 10, 10, true).code, FrontendAction::none);  // at 1499 ms
    step(0, 10, 10, false);
    FrontendAction a = step(1, 10, 10, true);
    EXPECT_EQ(a.code, FrontendAction::startLevel);
    EXPECT_EQ(a.text, "AREA1/WORLDZ/LEVEL2.WWD");
    EXPECT_EQ(step(20, 10, 10, false).code, FrontendAction::none);
    EXPECT_EQ(keys({'A'}).code, FrontendAction::none);

    // Without input it goes on only with the level-ready signal.
    f.showLoading("AREA1/WORLDZ/LEVEL1.WWD", 1);
    step(5000);
    EXPECT_EQ(f.mode(), FrontendMode::loading);
    f.setLevelReady(2000);
    f.showLoading("AREA1/WORLDZ/LEVEL1.WWD", 1);
    // After setLevelReady(2000), a new loading screen starts on its own at 3500 ms and not at 3499
    // ms.
    EXPECT_EQ(step(3499).code, FrontendAction::none);
    EXPECT_EQ(step(1).code, FrontendAction::startLevel);
}

TEST_F(FrontendTest, QuickStartLoadsTheRememberedLevel) {
    Frontend& f = open();
    f.setProgress({32, 6, false});
    f.openTarget("single");
    click("QUICKSTART");
    // Waiting 2000 ms passes the loading delay, so the key press starts the remembered level.
    step(2000);
    FrontendAction a = keys({'X'});
    EXPECT_EQ(a.text, "AREA2/WORLDZ/LEVEL6.WWD");
}

TEST_F(FrontendTest, TheMenuBackgroundIsTheLastTitlePictureDarkened) {
    rez_.add("STATEZ/ATTRACT/SCREENZ/TITLE1.PCX", flatPcx(640, 480, 0x64C8FF));
    rez_.add("STATEZ/ATTRACT/SCREENZ/TITLE2.PCX", std::vector<uint8_t>{1, 2, 3});
    Frontend& f = open();
    Surface s(640, 480);
    f.render(s);
    EXPECT_EQ(s.pixel(600, 470), 0x64C8FFu);
    // The broken second picture is only read when its turn comes.
    EXPECT_EQ(log().find("TITLE2"), std::string::npos);
    step(5000);
    f.render(s);
    EXPECT_EQ(s.pixel(600, 470), 0u);
    EXPECT_NE(log().find("Frontend: PCX nicht lesbar: STATEZ/ATTRACT/SCREENZ/TITLE2.PCX"), std::string::npos);
    step(5000);
    keys({'A'});
    ASSERT_EQ(f.mode(), FrontendMode::menu);
    f.render(s);
    // The darkened background matches each channel of 0x64C8FF times 0.35, rounded down: 100 → 35,
    // 200 → 70, 255 → 89.
    EXPECT_EQ(s.pixel(600, 470), 0x234659u);
}

TEST_F(FrontendTest, ATitleWithoutPicturesIsBlackAndStillAnswers) {
    Frontend& f = open();
    Surface s(640, 480);
    s.fill(0xFFFFFF);
    f.render(s);
    // With no title pictures, every pixel is black, including those painted white before.
    for (uint32_t p : s.pixels()) ASSERT_EQ(p, 0u);
    // A right click on the title screen opens the main menu and queues the activate sound.
    step(20, 5, 5, false, true);
    EXPECT_EQ(f.mode(), FrontendMode::menu);
    EXPECT_EQ(f.screen(), menu::main);
    EXPECT_EQ(f.takePendingSounds(), (Names{"STATEZ/MENU/SOUNDZ/ACTIVATE.WAV"}));
}

TEST_F(FrontendTest, EveryTargetOpensItsPageAndOthersAreRefused) {
    Frontend& f = open();
    struct Case {
        const char* name;
        int32_t id;
    };
    const Case cases[] = {{"attract", 0},      {"main", 1000},         {"single", 1010},  {"questz", 1020},
                          {"training", 1030},  {"area1", 1031},        {"area8", 1038},   {"multi", 1040},
                          {"moviez", 1050},    {"options", 1060},      {"custom", 1070},  {"battlez", 1080},
                          {"battlesetup", 1090}, {"host", 1100},       {"join", 1110},    {"help", 2000},
                          {"credits", 3000},   {"loading", 4000},      {"booty", 5000}};
    Surface s(640, 480), small(320, 200), wide(800, 600);
    for (const Case& c : cases) {
        EXPECT_TRUE(f.openTarget(c.name)) << c.name;
        EXPECT_EQ(f.screenId(), c.id) << c.name;
        step(2000);  // the loading screen darkens the whole frame from 1500 ms on
        // Each screen is also rendered into smaller and larger frames, so drawing must cope with
        // frame sizes other than 640 × 480.
        for (Surface* surface : {&s, &small, &wide}) f.render(*surface);
    }
    // Targets outside the known names are refused, as are names with different letter case.
    EXPECT_FALSE(f.openTarget("area9"));
    EXPECT_FALSE(f.openTarget("Main"));
    f.openTarget("host");
    EXPECT_EQ(f.editedField(), &f.settings().playerName);
}

TEST_F(FrontendTest, EntriesAreFoundByNameFirstThenByLabelInPicturePixels) {
    Frontend& f = open();
    f.openTarget("battlez");
    const MenuItem battle = *item("BATTLE1");
    auto byName = f.entryCentre("BATTLE1");
    ASSERT_TRUE(byName);
    EXPECT_EQ(*byName, std::make_pair(battle.x + battle.width / 2, battle.y + battle.height / 2));
    // When no name matches, the entry is found by its label.
    EXPECT_EQ(f.entryCentre("Arena of Clay"), byName);
    EXPECT_FALSE(f.entryCentre("STAGE1"));
    f.setPictureSize(800, 600);
    // In an 800 × 600 picture the 640 × 480 frame is centred, so positions shift by (800 − 640) /
    // 2 = 80 in x and by (600 − 480) / 2 = 60 in y; the pointer clicks below use the same shift.
    EXPECT_EQ(f.entryCentre("BATTLE1")->first, byName->first + 80);
    // The pointer of a larger picture is taken in the middle frame too.
    step(20, byName->first + 80, byName->second + 60);
    step(20, byName->first + 80, byName->second + 60, true);
    step(20, byName->first + 80, byName->second + 60);
    EXPECT_EQ(f.screen(), menu::battleSetup);
}

TEST_F(FrontendTest, FontsThatAreMissingAreLoggedAndTheMenusGoOn) {
    fonts_ = false;
    Frontend& f = open();
    f.openTarget("battlez");
    Surface s(640, 480);
    f.render(s);
    click("BATTLE1");
    EXPECT_EQ(f.screen(), menu::battleSetup);
    // A missing font is logged with its full path, and rendering and clicking still work.
    EXPECT_NE(log().find("Frontend: Schrift fehlt (" + joinPath(dir_.path(), "MEDIUM.FNT")), std::string::npos);
}

TEST_F(FrontendTest, TheLobbyShowsWhatTheMatchReports) {
    Frontend& f = open();
    LobbyView lobby;
    lobby.connecting = true;
    f.showLobby(lobby);
    // While connecting, the lobby offers only BACK.
    EXPECT_EQ(names(), (Names{"BACK"}));
    lobby.connecting = false;
    lobby.host = true;
    lobby.mapName = "Duel";
    lobby.seats = {"Player", "open", "closed", "open"};
    lobby.mayStart = true;
    f.showLobby(lobby);
    EXPECT_EQ(names(), (Names{"MAP", "SEAT1", "SEAT2", "SEAT3", "SEAT4", "MAXZORBIT", "START", "BACK"}));
    // The first seat is disabled and the others are labelled by their number. Clicking the third
    // seat reports number 2, so seats are counted from 0.
    EXPECT_FALSE(item("SEAT1")->enabled);
    EXPECT_EQ(item("SEAT2")->label, "2: open");
    FrontendAction a = click("SEAT3");
    EXPECT_EQ(a.code, FrontendAction::lobbySeat);
    EXPECT_EQ(a.number, 2);
    EXPECT_EQ(click("MAP").code, FrontendAction::lobbyNextMap);
    EXPECT_EQ(click("START").code, FrontendAction::startMatch);
    lobby.host = false;
    f.showLobby(lobby);
    // A guest gets no START and a disabled MAP.
    EXPECT_FALSE(item("START"));
    EXPECT_FALSE(item("MAP")->enabled);

    f.openTarget("host");
    EXPECT_EQ(item("HOSTMAP1")->label, "DUEL");
    a = click("HOSTMAP1");
    EXPECT_EQ(a.code, FrontendAction::hostMatch);
    // A host map is labelled DUEL and carries its archive path in the hostMatch action.
    EXPECT_EQ(a.text, "GAME/MULTI/DUEL.WWD");
}

}  // namespace
}  // namespace zorbit::test
