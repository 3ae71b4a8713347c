/*
 * Tests the frontend's result, credits, help and pointer screens. resultTimeText and
 * Frontend::perfect are checked directly. The FrontendTest cases register resources in rez_, then
 * call open(), drive the frontend with showResult, openTarget or showHelp, and advance it with
 * step and keys. They check the queued sounds, rendered pixels, modes and menu screens. A resource
 * has to be added before open() for the opened frontend to see it.
 */
#include <gtest/gtest.h>

#include "testkit/ani_writer.h"
#include "tests/frontend/frontend_fixture.h"

namespace zorbit::test {
namespace {

// Builds a valid, won record in which every coin, secret and letter was found, so perfect() holds
// for it. Each test then spoils one field at a time.
ResultRecord levelRecord() {
    ResultRecord r;
    r.valid = r.won = true;
    r.levelPath = "AREA2/WORLDZ/LEVEL7.WWD";
    r.coins = r.coinsTotal = 20;
    r.secrets = r.secretsTotal = 2;
    r.lettersFound = "R";
    r.lettersTotal = 1;
    r.stage = 3;
    return r;
}

// 3723000 ms is 3723 s, which prints as 1:02:03. 59999 ms shows 59 seconds because the seconds are
// truncated, not rounded. Any negative time prints as zero.
TEST(ResultTime, HoursMinutesAndSecondsWithNegativeAsNone) {
    struct Case {
        int64_t ms;
        const char* text;
    };
    for (const Case& c : {Case{3723000, "1:02:03"}, Case{-5, "0:00:00"}, Case{59999, "0:00:59"}, Case{257000, "0:04:17"}})
        EXPECT_EQ(resultTimeText(c.ms), c.text) << c.ms;
}

TEST(ResultPerfect, EverythingFoundInAWonLevel) {
    ResultRecord r = levelRecord();
    EXPECT_TRUE(Frontend::perfect(r));
    r.coins = 19;
    EXPECT_FALSE(Frontend::perfect(r));
    // Resets the record so that the missing letter is its only flaw.
    r = levelRecord();
    r.lettersFound.clear();
    EXPECT_FALSE(Frontend::perfect(r));
    // A lost level with nothing in it to find is not perfect.
    ResultRecord lost;
    lost.won = false;
    // lettersTotal is left untouched here, so a lost record that expects nothing is still not
    // perfect.
    EXPECT_FALSE(Frontend::perfect(lost));
}

TEST_F(FrontendTest, TheResultPlaysItsFanfareAndWaitsHalfASecond) {
    // The PERFECT picture is a flat image at ramp 200, so pixel (65, 115) shows whether it was
    // drawn.
    rez_.add("STATEZ/BOOTY/IMAGEZ/PERFECT/PERFECT.PID", flatPid(40, 20, 200));
    Frontend& f = open();
    f.showResult(levelRecord());
    EXPECT_EQ(f.takePendingSounds(), (std::vector<std::string>{"STATEZ/BOOTY/SOUNDZ/PERFECT.WAV"}));
    // The title is built from the 2 in AREA2 and from stage 3.
    EXPECT_EQ(f.result().title, "Area 2, Stage 3");  // no executable: our own title
    EXPECT_EQ(f.area(), 2);
    Surface s(640, 480);
    f.render(s);
    EXPECT_EQ(s.pixel(65, 115), rampColour(200));

    ResultRecord missing = levelRecord();
    // One coin short makes the record imperfect, which switches the sound to FANFARE and leaves
    // the perfect picture off the screen.
    missing.coins = 19;
    f.showResult(missing);
    EXPECT_EQ(f.takePendingSounds(), (std::vector<std::string>{"STATEZ/BOOTY/SOUNDZ/FANFARE.WAV"}));
    f.render(s);
    EXPECT_NE(s.pixel(65, 115), rampColour(200));

    // The press at 480 ms and the release at 499 ms both fall inside the half-second wait and are
    // ignored. The press at 500 ms leaves for the stages menu of area 2.
    step(480, 5, 5, true);
    step(19, 5, 5, false);
    EXPECT_EQ(f.mode(), FrontendMode::result);  // a click at 480 ms
    step(1, 5, 5, true);
    EXPECT_EQ(f.mode(), FrontendMode::menu);
    EXPECT_EQ(f.screen(), menu::stages);
    EXPECT_EQ(f.area(), 2);
}

TEST_F(FrontendTest, LeavingTheResultGoesToTheMenuOfTheFinishedGame) {
    ScratchDir custom;
    custom.write("mine.wwd", testkit::writeWwd(testkit::gridLevel({"..."}, 4, "Mine")));
    Frontend& f = open();
    f.setCustomFolder(custom.path());
    struct Case {
        bool network, battle, custom;
        int32_t screen;
    };
    // Each case picks where the level came from: network gives multi, battle gives battles, a
    // level from the custom folder gives custom, and anything else gives stages. The first case
    // sets both network and battle and still ends on multi.
    for (const Case& c : {Case{true, true, false, menu::multi}, Case{false, true, false, menu::battles},
                          Case{false, false, true, menu::custom}, Case{false, false, false, menu::stages}}) {
        ResultRecord r = levelRecord();
        r.networkMatch = c.network;
        r.isBattle = c.battle;
        // showLoading records the level being played. The custom case loads the first level listed
        // from the scratch folder.
        f.showLoading(c.custom ? f.customLevels()[0].path : "AREA1/WORLDZ/LEVEL1.WWD", 0);
        f.showResult(r);
        // Waiting 500 ms passes the half-second wait, so the key press is accepted.
        step(500);
        keys({'A'});
        EXPECT_EQ(f.screen(), c.screen);
    }
}

TEST_F(FrontendTest, TheWarpLettersShowWhatTheAreaHoldsAndWhatWasMissed) {
    for (const char* l : {"W", "A", "R", "P"}) {
        // Each warp letter has two frames, ramp 10 and then ramp 90. MISSED is a 6 by 6 picture at
        // ramp 240.
        rez_.add(std::string("STATEZ/BOOTY/IMAGEZ/DIMSECRET") + l + "/FRAME001.PID", flatPid(20, 20, 10));
        rez_.add(std::string("STATEZ/BOOTY/IMAGEZ/DIMSECRET") + l + "/FRAME002.PID", flatPid(20, 20, 90));
    }
    rez_.add("STATEZ/BOOTY/IMAGEZ/MISSED/FRAME001.PID", flatPid(6, 6, 240));
    Frontend& f = open();
    ResultRecord r = levelRecord();
    // With "WA", W and A animate through their frames. R and P stay on their first, dim frame, and
    // only R gets the MISSED overlay.
    r.warpLetters = "WA";
    f.showResult(r);
    Surface s(640, 480);
    f.render(s);
    // Letter i is centred on (242 + 52 i, 385); MISSED covers only its middle.
    auto at = [&](int i) { return s.pixel(242 + 52 * i + 5, 385 + 5); };
    auto centre = [&](int i) { return s.pixel(242 + 52 * i, 385); };
    EXPECT_EQ(at(0), rampColour(10));  // W animates: its first picture at time 0
    EXPECT_EQ(centre(1), rampColour(10));
    EXPECT_EQ(centre(2), rampColour(240));  // R: dim, missed
    EXPECT_EQ(centre(3), rampColour(10));   // P: dim, still to come
    // After 100 ms the animated W is on its second frame. R, outside its overlay, still shows
    // frame one.
    step(100);
    f.render(s);
    EXPECT_EQ(at(0), rampColour(90));
    EXPECT_EQ(at(2), rampColour(10));
}

TEST_F(FrontendTest, ABattleResultHasAColumnPerActivePlayer) {
    Frontend& f = open();
    ResultRecord r;
    r.isBattle = true;
    r.levelPath = "GAME/BATTLEZ/ARENA.WWD";
    // Only players 1 and 3 are active. Player 3 wins and is the local player.
    r.players[1].active = r.players[3].active = true;
    r.players[3].winner = true;
    r.localPlayer = 3;
    f.showResult(r);
    Surface s(640, 480);
    f.render(s);
    // Returns the leftmost x on row 112 that has the given colour, or -1 if there is none.
    auto firstOfColour = [&](uint32_t colour) {
        for (int32_t x = 0; x < 640; ++x)
            if (s.pixel(x, 112) == colour) return x;
        return -1;
    };
    // The two active columns start 207 pixels apart, and no pixel of the third colour is drawn.
    EXPECT_EQ(firstOfColour(0x28D228), 215);
    EXPECT_EQ(firstOfColour(0xF03232), 215 + 207);
    EXPECT_EQ(firstOfColour(0xFF9600), -1);

    // A local player outside the four sides is nobody's winner.
    r.localPlayer = 9;
    f.showResult(r);
    f.render(s);
    r.localPlayer = -1;
    f.showResult(r);
    f.render(s);
    // With both out-of-range local players, the last queued sound is the ordinary fanfare.
    EXPECT_EQ(f.takePendingSounds().back(), "STATEZ/BOOTY/SOUNDZ/FANFARE.WAV");
}

TEST_F(FrontendTest, CreditsScrollAndEndByThemselvesWithoutBeingDrawn) {
    // The text mixes CRLF and LF endings, a name indented by a tab and a name indented by a space,
    // and an empty line.
    rez_.add("STATEZ/CREDITZ/CREDITZ.TXT", "clayforge\r\n\tA Person\r\n\r\n Another\nTeam\n");
    Frontend& f = open();
    // Headings: MEDIUM 16 × 3 / 4 = 12 each; names SMALL 12 each; the empty line 16 / 3 = 5.
    EXPECT_EQ(f.creditsHeight(), 12 + 12 + 5 + 12 + 12 + 5);
    f.openTarget("credits");
    Surface s(640, 480);
    f.render(s);
    // 51 pixels past the text's height plus the frame: 40 px a second.
    const uint32_t endMs = static_cast<uint32_t>(f.creditsHeight() + 481) * 1000 / 40;
    // render is never called again, yet the credits still end exactly at endMs and return to the
    // movies menu.
    step(endMs - 100);
    EXPECT_EQ(f.mode(), FrontendMode::credits);
    step(100);
    EXPECT_EQ(f.mode(), FrontendMode::menu);
    EXPECT_EQ(f.screen(), menu::movies);
}

TEST_F(FrontendTest, CreditsLinesAreHeadingsUnlessIndented) {
    rez_.add("STATEZ/CREDITZ/CREDITZ.TXT", "Team\n\tName\n");
    Frontend& f = open();
    f.openTarget("credits");
    // At 11975 ms the scroll is 11975 × 40 / 1000 = 479 pixels. The yellow heading and the white
    // indented name both fall in the top 40 rows.
    step(12000 - 25);  // the pen at 480 - 479 = 1: the heading in the top rows
    Surface s(640, 480);
    f.render(s);
    bool yellow = false, white = false;
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 640; ++x) {
            yellow = yellow || s.pixel(x, y) == 0xFFD800;
            white = white || s.pixel(x, y) == 0xFFFFFF;
        }
    EXPECT_TRUE(yellow);
    EXPECT_TRUE(white);
}

TEST_F(FrontendTest, EmptyCreditsWaitForInput) {
    Frontend& f = open();
    f.openTarget("credits");
    // Without a credits file, ten minutes pass and the screen stays. Only input leaves it.
    step(600000);
    EXPECT_EQ(f.mode(), FrontendMode::credits);
    keys({'A'});
    EXPECT_EQ(f.screen(), menu::movies);
}

TEST_F(FrontendTest, HelpOverALevelHandsTheFirstInputBack) {
    Frontend& f = open();
    f.showHelp(true);
    EXPECT_TRUE(f.overLevel());
    // Over a level, the first press only gives control back: overLevel clears while the mode stays
    // help.
    step(20, 5, 5, true);
    EXPECT_FALSE(f.overLevel());
    EXPECT_EQ(f.mode(), FrontendMode::help);
    f.openTarget("help");
    // Help opened from the menu needs a release followed by a press to return to the main menu.
    step(20, 5, 5, false);
    step(20, 5, 5, true);
    EXPECT_EQ(f.mode(), FrontendMode::menu);
    EXPECT_EQ(f.screen(), menu::main);

    f.showOptions(true);
    // Escape also clears overLevel for options shown over a level.
    esc();
    EXPECT_FALSE(f.overLevel());
}

TEST_F(FrontendTest, ThePointerFigureFollowsItsAnimation) {
    Frontend& g = open();
    // Without the animation: a picture every 100 ms, fifteen in a round.
    EXPECT_EQ(g.pointerPicture(), 1);
    // Without the animation the fallback advances a picture every 100 ms: 1490 ms is picture 15,
    // and 1500 ms wraps back to 1.
    step(1490);
    EXPECT_EQ(g.pointerPicture(), 15);
    step(10);
    EXPECT_EQ(g.pointerPicture(), 1);
    EXPECT_NE(log().find("Frontend: CURSOR.ANI nicht lesbar"), std::string::npos);

    rez_.add("STATEZ/MENU/ANIZ/CURSOR.ANI",
             testkit::writeAni("CURSOR", {{0, 1, 50, ""}, {0, 5, 100, ""}, {0, 20, 50, ""}}));
    // Reopening makes the new frontend read the CURSOR.ANI added above.
    Frontend& f = open();
    struct Case {
        uint32_t advance;
        int32_t picture;
    };
    // q 1 → 1, q 5 → 5, q 20 → (19 mod 15) + 1 = 5; the round is 200 ms.
    for (const Case& c : {Case{0, 1}, Case{49, 1}, Case{1, 5}, Case{100, 5}, Case{49, 5}, Case{1, 1}}) {
        step(c.advance);
        EXPECT_EQ(f.pointerPicture(), c.picture) << f.modeTime();
    }
}

}  // namespace
}  // namespace zorbit::test
