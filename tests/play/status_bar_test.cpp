/*
 * Tests the in-game status bar against a scratch archive in which every picture it loads is a flat
 * rectangle of its own palette index, so a pixel read back from a drawn surface tells which
 * picture covered it. The fixture writes that archive, opens it through GameArchives and
 * ImageCache, and drives a StatusBar by drawing into a Surface and sending BarPointer events with
 * a time in milliseconds. Results are read back through pixels, hotSpot positions and the bar's
 * take queries; the tests show a mode request, chosen oven or drop reported once and then cleared.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "engine/anim/image_cache.h"
#include "engine/base/files.h"
#include "engine/data/rez_archive.h"
#include "engine/game/game.h"
#include "engine/play/status_bar.h"
#include "engine/picture/surface.h"
#include "testkit/pid_writer.h"
#include "testkit/rez_writer.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

// Entry i has blue i, so a pixel tells which picture drew it; red and green
// spread the entries apart for the eye.
Palette barPalette() {
    Palette p;
    for (int i = 0; i < 256; ++i)
        p[i] = Rgb{static_cast<uint8_t>(i * 37), static_cast<uint8_t>(i * 91), static_cast<uint8_t>(i)};
    return p;
}

// Builds the palette anew on each call and gives the value a drawn pixel holds for that index,
// which is what the tests compare against.
uint32_t colourOf(uint8_t index) { return barPalette()[index].word(); }

// A name that already starts with "GAME/" is used whole, and any other name goes under the
// status-bar folder. The frame number always has three digits: ("MAINBAR", 1) ends in
// "MAINBAR/FRAME001.PID".
std::string barFrame(const std::string& name, int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "/FRAME%03d.PID", n);
    return (name.rfind("GAME/", 0) == 0 ? name : "GAME/IMAGEZ/STATUSBAR/" + name) + buf;
}

// Gives the path of chip picture `code` under folder `kind`, for example "NORMCHIPZ/FRAME004.PID"
// for ("NORMCHIPZ", 4).
std::string chip(const char* kind, int code) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "GAME/IMAGEZ/INGAMEICONZ/%s/FRAME%03d.PID", kind, code);
    return buf;
}

constexpr int32_t kWidth = 640, kHeight = 480;

// Every picture the bar names, each a flat rectangle of its own colour.
class StatusBarTest : public ::testing::Test {
protected:
    // The main bar takes index 10 and the other 137 pictures take indexes 20 to 156, so no two
    // pictures share a colour and no index wraps past 255.
    void SetUp() override {
        addIndexed(barFrame("MAINBAR", 1), 160, 480, 10);
        for (const char* tab : {"ZORBITTAB", "RESOURCETAB", "STATZTAB", "MULTIPLAYERTAB", "GAMETAB"})
            for (int f : {1, 3, 4}) add(barFrame(std::string("TABZ/") + tab, f), 24, 16);
        for (int f : {1, 2}) add(barFrame("TABZ/ZORBITTAB/WELLGOO", f), 30, 6);
        for (int f : {1, 26}) add(barFrame("TABZ/ZORBITTAB/GRUNTOVEN", f), 40, 30);
        for (const char* p : {"WELL", "WELLTEXT", "TITLETEXT", "OVENZTEXT"}) add(barFrame(std::string("TABZ/ZORBITTAB/") + p, 1), 6, 6);
        for (const char* p : {"UPPERBACKGROUND", "MAINBACKGROUND", "MACHINEBACKGROUND", "TOPSHREDDER", "TITLETEXT",
                              "WINDOWBACKGROUND", "BOTTOMSHREDDER", "FRAMEWORK"})
            add(barFrame(std::string("TABZ/RESOURCETAB/") + p, 1), 6, 6);
        for (int f : {1, 43}) add(barFrame("TABZ/RESOURCETAB/MACHINE", f), 6, 6);
        add(barFrame("TABZ/STATZTAB/TITLETEXT", 1), 6, 6);
        for (int f : {1, 4}) add(barFrame("TABZ/STATZTAB/ARROW", f), 12, 12);
        for (int f = 1; f <= 50; ++f) add(barFrame("TABZ/STATZTAB/SMALLICONZ", f), 8, 8);
        for (int f = 1; f <= 10; ++f) add(barFrame("TABZ/STATZTAB/SELECTEDBAR", f), 120, 16);
        add(barFrame("TABZ/STATZTAB/TABONLEFT", 1), 26, 16);
        add(barFrame("TABZ/STATZTAB/TABONRIGHT", 1), 26, 16);
        add(barFrame("TABZ/MULTIPLAYERTAB/TITLETEXT", 1), 6, 6);
        for (int h = 1; h <= 4; ++h)
            for (int f : {1, 2}) add(barFrame("TABZ/MULTIPLAYERTAB/HEAD" + std::to_string(h), f), 40, 40);
        for (int f = 1; f <= 5; ++f) add(barFrame("TABZ/GAMETAB/WARPSTONE", f), 10, 10);
        add(barFrame("TABZ/GAMETAB/TITLETEXT", 1), 6, 6);
        // SAVE is drawn with its anchor off centre, so its hit area moves with it.
        for (const char* b : {"PAUSE", "RESUME", "LOAD", "SETTINGS", "HELP", "QUIT"})
            for (int f : {1, 2}) add(barFrame(std::string("TABZ/GAMETAB/") + b, f), 80, 30);
        for (int f : {1, 2}) add(barFrame("TABZ/GAMETAB/SAVE", f), 20, 10, 10, 5);
        add(barFrame("TABZ/GAMETAB/DESTRUCT", 1), 60, 20);
        add(barFrame("GAME/IMAGEZ/STATUSBARSPRITE", 1), 64, 40);
        for (int code : {4, 11, 13, 20}) {
            add(chip("NORMCHIPZ", code), 30, 30);
            add(chip("GREYCHIPZ", code), 30, 30);
        }
        // The archive is written only after every picture has been added, then opened. The bar
        // comes last because it draws from the cache.
        dir_.write("ZORBIT.REZ", rez_.build());
        archives_ = GameArchives::open(dir_.path());
        cache_ = std::make_unique<ImageCache>(*archives_);
        bar_ = std::make_unique<StatusBar>(*cache_, kWidth, kHeight);
        game_.state().width = game_.state().height = 10;
    }

    // Hands out the next free palette index, so each picture gets a colour of its own.
    void add(const std::string& path, int32_t w, int32_t h, int32_t offsetX = 0, int32_t offsetY = 0) {
        addIndexed(path, w, h, next_++, offsetX, offsetY);
    }
    void addIndexed(const std::string& path, int32_t w, int32_t h, uint8_t index, int32_t offsetX = 0,
                    int32_t offsetY = 0) {
        testkit::PidPicture p;
        p.width = w;
        p.height = h;
        p.offsetX = offsetX;
        p.offsetY = offsetY;
        p.pixels.assign(static_cast<size_t>(w * h), index);
        p.palette = barPalette();
        rez_.add(path, testkit::writePid(p));
        // Remembers each path's index, so colour() can name the pixel that picture leaves behind.
        index_[path] = index;
    }
    uint32_t colour(const std::string& path) const { return colourOf(index_.at(path)); }

    // The returned reference lasts only until the next addGrunt, because push_back may reallocate
    // the vector.
    Grunt& addGrunt(int32_t id, uint32_t owner = 0) {
        Grunt g;
        g.id = id;
        g.owner = owner;
        game_.state().grunts.push_back(g);
        return game_.state().grunts.back();
    }
    // Looks the grunt up by id and throws logic_error when no grunt has that id.
    Grunt& grunt(int32_t id) {
        for (Grunt& g : game_.state().grunts)
            if (g.id == id) return g;
        throw std::logic_error("no grunt");
    }

    // The fill colour marks every pixel the bar leaves alone. height_ lets a test draw taller than
    // 480. Side tabs are drawn after the bar, so they lie over it.
    Surface drawn(uint64_t now = 0, int32_t levelNumber = 0) {
        Surface s(kWidth, height_);
        s.fill(0x123456);
        bar_->draw(s, game_, levelNumber, now);
        bar_->drawSideTabs(s, game_);
        return s;
    }

    // Sends an unpressed event and then a pressed one at the same point, and returns what the
    // pressed one reports. No release is sent, so the next event a test sends acts as the release.
    int32_t click(int32_t x, int32_t y, uint64_t now = 0) {
        bar_->handlePointer(BarPointer{x, y, false, false}, game_, now);
        return bar_->handlePointer(BarPointer{x, y, true, false}, game_, now);
    }
    // A hot spot that does not exist fails the test and returns -1 without clicking.
    int32_t clickAt(const std::string& hotSpot, uint64_t now = 0) {
        auto spot = bar_->hotSpot(hotSpot);
        EXPECT_TRUE(spot) << hotSpot;
        return spot ? click(spot->first, spot->second, now) : -1;
    }
    void rightClick(int32_t x, int32_t y) {
        bar_->handlePointer(BarPointer{x, y, false, false}, game_, 0);
        bar_->handlePointer(BarPointer{x, y, false, true}, game_, 0);
    }

    test::ScratchDir dir_;
    testkit::RezWriter rez_;
    std::map<std::string, uint8_t> index_;
    // Starts at 20 so that index 10, used by the main bar, is never handed out again.
    uint8_t next_ = 20;
    int32_t height_ = kHeight;
    std::unique_ptr<GameArchives> archives_;
    std::unique_ptr<ImageCache> cache_;
    std::unique_ptr<StatusBar> bar_;
    Game game_;
};

// In right mode the 160-pixel bar starts at x 480, and the column just left of it keeps the fill.
// In left mode the bar covers x 0 to 159.
TEST_F(StatusBarTest, StandsAtTheChosenEdgeAndFoldsAway) {
    EXPECT_EQ(bar_->barX(), kWidth - 160);
    Surface right = drawn();
    EXPECT_EQ(right.pixel(kWidth - 161, 100), 0x123456u);
    EXPECT_EQ(right.pixel(kWidth - 160, 0), colour(barFrame("MAINBAR", 1)));

    bar_->setMode(bar::left);
    EXPECT_EQ(bar_->barX(), 0);
    Surface left = drawn();
    EXPECT_EQ(left.pixel(159, 479), colour(barFrame("MAINBAR", 1)));
    EXPECT_EQ(left.pixel(160, 100), 0x123456u);

    bar_->setMode(bar::folded);
    EXPECT_EQ(bar_->restoreMode(), bar::left);
    bar_->setMode(bar::folded);
    EXPECT_EQ(bar_->restoreMode(), bar::left) << "folding twice keeps the side to restore";
}

// Even with a side tab open, the folded bar draws only the sprite. Centred at (571, 432), the
// 64×40 sprite covers x 539 to 602 and y 412 to 451, the bounds checked for every pixel of the
// screen.
TEST_F(StatusBarTest, FoldedDrawsOnlyTheSpriteAndNoSideTabs) {
    for (int id = 1; id <= 3; ++id) addGrunt(id);
    bar_->setTab(bar::statisticsTab);
    clickAt("ARROW:0");
    ASSERT_TRUE(bar_->sideTabOpen(0));
    bar_->setMode(bar::folded);
    Surface s = drawn();
    // The sprite (64 × 40) sits centred at (width - 69, height - 48).
    const uint32_t sprite = colour(barFrame("GAME/IMAGEZ/STATUSBARSPRITE", 1));
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            const bool inside = x >= kWidth - 101 && x < kWidth - 37 && y >= kHeight - 68 && y < kHeight - 28;
            ASSERT_EQ(s.pixel(x, y), inside ? sprite : 0x123456u) << x << "," << y;
        }
}

// The first click at 1000 is taken but requests nothing. The second, 400 ms later, counts as a
// double click and requests the side the bar was folded from. x 538 lies one pixel left of the
// sprite, so the bar does not take that click.
TEST_F(StatusBarTest, FoldedSpriteRestoresTheSideOnADoubleClick) {
    bar_->setMode(bar::left);
    bar_->setMode(bar::folded);
    auto spot = bar_->hotSpot("RESTORE");
    ASSERT_TRUE(spot);
    click(spot->first, spot->second, 1000);
    EXPECT_TRUE(bar_->tookClick());
    EXPECT_FALSE(bar_->takeRequestedMode());
    click(spot->first, spot->second, 1400);
    EXPECT_EQ(bar_->takeRequestedMode(), bar::left);
    EXPECT_FALSE(bar_->takeRequestedMode()) << "reported once";
    click(kWidth - 102, spot->second, 1500);
    EXPECT_FALSE(bar_->tookClick()) << "left of the sprite";
}

// Tabs stand on row 151. Frame 1 draws an ordinary tab, frame 3 the current one and frame 4 the
// greyed battle tab. A click on the greyed tab is still taken by the bar, but the tab does not
// change.
TEST_F(StatusBarTest, TabStripMarksTheCurrentTabAndGreysTheBattleTabOutsideBattles) {
    bar_->setTab(bar::resourcesTab);
    Surface s = drawn();
    const int32_t cx = bar_->barX() + 80;
    EXPECT_EQ(s.pixel(cx - 60, 151), colour(barFrame("TABZ/ZORBITTAB", 1)));
    EXPECT_EQ(s.pixel(cx - 28, 151), colour(barFrame("TABZ/RESOURCETAB", 3)));
    EXPECT_EQ(s.pixel(cx + 32, 151), colour(barFrame("TABZ/MULTIPLAYERTAB", 4)));

    clickAt("TAB:MULTIPLAYERTAB");
    EXPECT_EQ(bar_->tab(), bar::resourcesTab) << "no battle tab outside battles";
    EXPECT_TRUE(bar_->tookClick());
    clickAt("TAB:GAMETAB");
    EXPECT_EQ(bar_->tab(), bar::gameTab);

    game_.state().isBattle = 1;
    EXPECT_EQ(drawn().pixel(cx + 32, 151), colour(barFrame("TABZ/MULTIPLAYERTAB", 1)));
    clickAt("TAB:MULTIPLAYERTAB");
    EXPECT_EQ(bar_->tab(), bar::battleTab);
}

TEST_F(StatusBarTest, ModeButtonsRequestTheirMode) {
    struct Case {
        const char* spot;
        int32_t mode;
    };
    // Each mode button reports its mode through takeRequestedMode, which clears it, so the loop
    // needs no reset.
    for (const Case& c : {Case{"BARLEFT", bar::left}, Case{"BARRIGHT", bar::right}, Case{"BARMIN", bar::folded}}) {
        clickAt(c.spot);
        EXPECT_EQ(bar_->takeRequestedMode(), c.mode) << c.spot;
    }
    // Just outside BARLEFT's twelve pixels.
    click(bar_->barX() + 123, 179);
    EXPECT_FALSE(bar_->takeRequestedMode());
}

// A chip placed at 1000 falls from y 278 to its slot at 394 over one second. At 1500 it is
// halfway, at (278 + 394) / 2 = 336, and from 2000 on it rests.
TEST_F(StatusBarTest, ChipsFallIntoTheirSlotForOneSecond) {
    GameState& s = game_.state();
    s.inventory[0][1] = "CLUB";
    s.inventoryTime[0][1] = 1000;
    bar_->setTab(bar::resourcesTab);
    const uint32_t club = colour(chip("NORMCHIPZ", 4));
    const int32_t x = bar_->barX() + 41;
    struct Case {
        uint64_t now;
        int32_t y;
    };
    for (const Case& c : {Case{1000, 278}, Case{1500, 336}, Case{2000, 394}, Case{9000, 394}}) {
        Surface surface = drawn(c.now);
        // A 30-pixel chip centred at y covers y - 15 to y + 14.
        EXPECT_EQ(surface.pixel(x, c.y - 15), club) << c.now;
        EXPECT_NE(surface.pixel(x, c.y - 16), club) << c.now;
        EXPECT_EQ(surface.pixel(x, c.y + 14), club) << c.now;
        EXPECT_NE(surface.pixel(x, c.y + 15), club) << c.now;
    }
}

// Slots fill columns of four rows: column slot / 4 starts at barX + 41 and steps by 42, and row
// slot % 4 rises from y 428 by 34. So slot 11 is column 2, row 3, at (barX + 125, 326), and slot 4
// is column 1, row 0.
TEST_F(StatusBarTest, ChipsShowTheItemsCodeAndTheMachinesGreyChip) {
    GameState& s = game_.state();
    s.inventory[0][11] = "SHOVEL";
    s.inventory[0][4] = "WARPSTONEZ2";
    bar_->setTab(bar::resourcesTab);
    bar_->setMachineItem("ROCK");
    Surface surface = drawn(5000);
    const int32_t bx = bar_->barX();
    EXPECT_EQ(surface.pixel(bx + 2 * 42 + 41, 428 - 3 * 34), colour(chip("NORMCHIPZ", 13)));
    EXPECT_EQ(surface.pixel(bx + 42 + 41, 428), colour(chip("NORMCHIPZ", 20))) << "a piece shows the warpstone";
    EXPECT_EQ(surface.pixel(bx + 84, 228), colour(chip("GREYCHIPZ", 11)));
}

// The chip placed at 1000 rests from 2000, so a press at 1999 starts no drag. An unpressed event
// releases that press before the next click. Letting go anywhere gives one drop carrying the slot
// and the release point.
TEST_F(StatusBarTest, OnlyRestingChipsCanBeDraggedAndDroppedOnce) {
    GameState& s = game_.state();
    s.inventory[0][0] = "CLUB";
    s.inventoryTime[0][0] = 1000;
    bar_->setTab(bar::resourcesTab);
    const int32_t x = bar_->barX() + 41;
    click(x, 428, 1999);
    EXPECT_EQ(bar_->draggedSlot(), -1) << "still falling";
    bar_->handlePointer(BarPointer{x, 428, false, false}, game_, 2000);
    click(x, 428, 2000);
    EXPECT_EQ(bar_->draggedSlot(), 0);
    EXPECT_NE(drawn(2000).pixel(x, 428), colour(chip("NORMCHIPZ", 4))) << "a dragged chip leaves its slot";
    bar_->handlePointer(BarPointer{200, 100, true, false}, game_, 2010);
    EXPECT_FALSE(bar_->takeDrop()) << "still held";
    bar_->handlePointer(BarPointer{210, 120, false, false}, game_, 2020);
    std::optional<BarDrop> drop = bar_->takeDrop();
    ASSERT_TRUE(drop);
    EXPECT_EQ(drop->slot, 0);
    EXPECT_EQ(drop->x, 210);
    EXPECT_EQ(drop->y, 120);
    EXPECT_FALSE(bar_->takeDrop());
    EXPECT_EQ(bar_->draggedSlot(), -1);

    click(x, 428, 3000);
    ASSERT_EQ(bar_->draggedSlot(), 0);
    bar_->setMode(bar::folded);
    EXPECT_EQ(bar_->draggedSlot(), -1) << "folding drops the drag";
}

// The scan finds the top row of the goo line, and found = y + 3 gives its centre. Goo 6 draws like
// 4. In a battle the battle goo sets the level, while outside battles it is ignored. A level of
// zero draws no line, and the bottom frame at y 439 shows in every case.
TEST_F(StatusBarTest, WellShowsTheGooLevel) {
    struct Case {
        int32_t goo, battleGoo;
        bool battle;
        int32_t y;  // centre of the goo line, or 0 when none is drawn
    };
    const int32_t x = bar_->barX() + 120;
    const uint32_t line = colour(barFrame("TABZ/ZORBITTAB/WELLGOO", 1));
    for (const Case& c : {Case{6, 0, false, 347}, Case{4, 0, false, 347}, Case{1, 0, false, 415},
                          Case{0, 50, true, 392}, Case{0, 50, false, 0}, Case{0, 0, true, 0}}) {
        game_.state().gooCount[0] = c.goo;
        game_.state().battlePlayers[0].goo = c.battleGoo;
        game_.state().isBattle = c.battle;
        Surface s = drawn();
        int32_t found = 0;
        for (int32_t y = 1; y < kHeight; ++y)
            if (s.pixel(x, y) == line && s.pixel(x, y - 1) != line) found = y + 3;
        EXPECT_EQ(found, c.y) << c.goo << " " << c.battleGoo;
        EXPECT_EQ(s.pixel(x, 439), colour(barFrame("TABZ/ZORBITTAB/WELLGOO", 2)));
    }
}

// Oven k's centre lies at y 233 + 54k: oven 1 at 287 and oven 3 at 395. A click on an empty oven
// chooses nothing. While a grunt is placed the chosen oven shows empty, and once it is used up the
// first filled oven shows empty in its place.
TEST_F(StatusBarTest, FilledOvensAreChosenAndShownEmptyWhileTheirGruntIsPlaced) {
    GameState& s = game_.state();
    s.gooSlots[0] = {0, 1, 0, 1, 0};
    const int32_t x = bar_->barX() + 48;
    const uint32_t full = colour(barFrame("TABZ/ZORBITTAB/GRUNTOVEN", 26));
    const uint32_t empty = colour(barFrame("TABZ/ZORBITTAB/GRUNTOVEN", 1));
    Surface before = drawn();
    EXPECT_EQ(before.pixel(x, 233), empty);
    EXPECT_EQ(before.pixel(x, 287), full);
    EXPECT_EQ(before.pixel(x, 395), full);

    click(x, 233);
    EXPECT_FALSE(bar_->takeChosenOven()) << "an empty oven";
    click(x, 395);
    EXPECT_EQ(bar_->takeChosenOven(), 3);
    EXPECT_FALSE(bar_->takeChosenOven());
    bar_->setPlacingGrunt(true);
    Surface placing = drawn();
    EXPECT_EQ(placing.pixel(x, 287), full);
    EXPECT_EQ(placing.pixel(x, 395), empty);
    s.gooSlots[0][3] = 0;  // used up: the first filled oven is the one in use
    EXPECT_EQ(drawn().pixel(x, 287), empty);
}

// The roster has 15 slots filled in id order, so grunt 16 and the other player's grunt 40 are left
// out. A dead grunt keeps its slot, while one that left frees it for grunt 16. Later grunt 17
// takes dead grunt 2's slot and grunt 18 finds none.
TEST_F(StatusBarTest, RosterKeepsDeadGruntsButNotThoseThatLeft) {
    for (int id = 1; id <= 16; ++id) addGrunt(id);
    addGrunt(40, 1);  // another player's
    bar_->syncRoster(game_);
    for (int slot = 0; slot < 15; ++slot) EXPECT_EQ(bar_->rosterGrunt(slot), slot + 1);
    EXPECT_EQ(bar_->rosterGrunt(15), 0);

    grunt(2).dead = 1;
    grunt(2).removed = 1;
    grunt(3).leaving = 1;
    grunt(3).removed = 1;
    bar_->syncRoster(game_);
    EXPECT_EQ(bar_->rosterGrunt(1), 2) << "a dead grunt keeps its slot";
    EXPECT_EQ(bar_->rosterGrunt(2), 16) << "the sixteenth takes the slot of one that left";

    addGrunt(17);
    addGrunt(18);
    bar_->syncRoster(game_);
    EXPECT_EQ(bar_->rosterGrunt(1), 17) << "a newcomer replaces a dead grunt when no slot is empty";
    for (int slot = 0; slot < 15; ++slot) EXPECT_NE(bar_->rosterGrunt(slot), 18);
}

// Rows stand at y 209, 227 and so on, with columns for health, tool, toy and group at barX + 51,
// 70, 90 and 110. Grunt 2 is marked removed only after the sync, and its row stays drawn.
TEST_F(StatusBarTest, DeadGruntRowShowsTheEmptyHealthIcon) {
    addGrunt(1).tool = "WARPSTONEZ3";
    grunt(1).toy = "YOYO";
    grunt(1).health = 9;
    addGrunt(2).dead = 1;
    bar_->setTab(bar::statisticsTab);
    bar_->syncRoster(game_);
    grunt(2).removed = 1;
    Surface s = drawn();
    const int32_t bx = bar_->barX();
    EXPECT_EQ(s.pixel(bx + 51, 209), colour(barFrame("TABZ/STATZTAB/SMALLICONZ", 37)));
    EXPECT_EQ(s.pixel(bx + 70, 209), colour(barFrame("TABZ/STATZTAB/SMALLICONZ", 20)));
    EXPECT_EQ(s.pixel(bx + 90, 209), colour(barFrame("TABZ/STATZTAB/SMALLICONZ", 32)));
    EXPECT_EQ(s.pixel(bx + 51, 227), colour(barFrame("TABZ/STATZTAB/SMALLICONZ", 39)));
    EXPECT_EQ(s.pixel(bx + 70, 227), colour(barFrame("TABZ/STATZTAB/SMALLICONZ", 34))) << "no tool icon";
}

// Frames 34 and 35 are the row's background. The toy NOTATOY shows background like no toy.
// setGroups keeps a pointer to the map, so it is set back to null before the map goes out of
// scope.
TEST_F(StatusBarTest, RowIconsFollowHealthToolToyAndGroups) {
    struct Case {
        int32_t health;
        const char* tool;
        const char* toy;
        std::vector<int32_t> groups;
        int32_t healthFrame, toolFrame, toyFrame, groupFrame;  // 0: the row's background shows
    };
    const std::vector<Case> cases = {
        {20, "BOMB", "", {}, 36, 1, 34, 35},
        {16, "BOOMERANG", "BABYWALKER", {3}, 36, 2, 23, 43},
        {15, "TOOBWATER", "JUMPROPE", {1, 2}, 37, 18, 28, 50},
        {7, "WINGZ", "", {}, 38, 22, 34, 35},
        {0, "", "NOTATOY", {}, 39, 34, 34, 35},
    };
    bar_->setTab(bar::statisticsTab);
    const int32_t bx = bar_->barX();
    for (const Case& c : cases) {
        game_.state().grunts.clear();
        Grunt& g = addGrunt(1);
        g.health = c.health;
        g.tool = c.tool;
        g.toy = c.toy;
        std::map<int32_t, std::vector<int32_t>> groups;
        for (int32_t n : c.groups) groups[n] = {1};
        bar_->setGroups(&groups);
        Surface s = drawn();
        auto icon = [&](int f) { return colour(barFrame("TABZ/STATZTAB/SMALLICONZ", f)); };
        EXPECT_EQ(s.pixel(bx + 51, 209), icon(c.healthFrame)) << c.tool;
        EXPECT_EQ(s.pixel(bx + 70, 209), icon(c.toolFrame)) << c.tool;
        EXPECT_EQ(s.pixel(bx + 90, 209), icon(c.toyFrame)) << c.tool;
        EXPECT_EQ(s.pixel(bx + 110, 209), icon(c.groupFrame)) << c.tool;
        bar_->setGroups(nullptr);
    }
}

// Only grunt 2's row, at y 227, gets the selection bar, whose frame follows the time: at 1234 it
// is frame 3.
TEST_F(StatusBarTest, SelectedRowsShowTheRunningSelectionBar) {
    addGrunt(1);
    addGrunt(2);
    game_.state().selection[0] = {2};
    bar_->setTab(bar::statisticsTab);
    Surface s = drawn(1234);
    const int32_t x = bar_->barX() + 80 + 50;  // right of the icons, inside the 120-pixel bar
    EXPECT_EQ(s.pixel(x, 227), colour(barFrame("TABZ/STATZTAB/SELECTEDBAR", 3)));
    EXPECT_NE(s.pixel(x, 209), colour(barFrame("TABZ/STATZTAB/SELECTEDBAR", 3)));
}

// Row 1 holds grunt 2. Each case starts 100000 ms after the last, so no click pairs with one from
// an earlier case. Clicks 500 ms apart make a double click, 501 apart do not. `twice` starts as
// the opposite of the expected value, so the check proves that takeChosenGrunt writes it.
TEST_F(StatusBarTest, RosterRowsReportDoubleClicksWithinHalfASecond) {
    addGrunt(1);
    addGrunt(2);
    bar_->setTab(bar::statisticsTab);
    struct Case {
        std::vector<uint64_t> times;
        std::vector<bool> doubles;
    };
    const std::vector<Case> cases = {
        {{1000, 1500}, {false, true}},
        {{1000, 1501}, {false, false}},
        {{1000, 1100, 1200}, {false, true, false}},  // a double click clears the memory
        {{1000, 1100, 1200, 1300}, {false, true, false, true}},
    };
    uint64_t base = 0;
    for (const Case& c : cases) {
        base += 100000;
        for (size_t i = 0; i < c.times.size(); ++i) {
            clickAt("BAR:1", base + c.times[i]);
            bool twice = !c.doubles[i];
            EXPECT_EQ(bar_->takeChosenGrunt(&twice), 2);
            EXPECT_EQ(twice, c.doubles[i]) << c.times[i];
        }
    }
    // Another row in between breaks the pair.
    clickAt("BAR:1", 900000);
    clickAt("BAR:0", 900100);
    clickAt("BAR:1", 900200);
    bool twice = true;
    EXPECT_EQ(bar_->takeChosenGrunt(&twice), 2);
    EXPECT_FALSE(twice);
    // An empty row chooses nothing.
    clickAt("BAR:5", 900300);
    EXPECT_FALSE(bar_->takeChosenGrunt());
}

// Row 3 has no grunt, so its arrow opens nothing. The open side tab stands left of the bar at barX
// - 14 and shows health frame 38 for health 5. The open row's arrow shows frame 1, the empty row's
// frame 4. Side-tab clicks 200 ms apart count as a double click, a right click closes the tab, and
// a leaving grunt closes it at the next sync.
TEST_F(StatusBarTest, ArrowsOpenSideTabsThatChooseAndCloseByRightClick) {
    addGrunt(1).health = 5;
    bar_->setTab(bar::statisticsTab);
    clickAt("ARROW:3");
    EXPECT_FALSE(bar_->sideTabOpen(3)) << "no grunt in that row";
    clickAt("ARROW:0");
    ASSERT_TRUE(bar_->sideTabOpen(0));
    Surface s = drawn();
    const int32_t x = bar_->barX() - 14;
    EXPECT_EQ(s.pixel(x + 10, 209), colour(barFrame("TABZ/STATZTAB/TABONRIGHT", 1)));
    EXPECT_EQ(s.pixel(x - 1, 209), colour(barFrame("TABZ/STATZTAB/SMALLICONZ", 38)));
    EXPECT_EQ(s.pixel(bar_->barX() + 22, 209), colour(barFrame("TABZ/STATZTAB/ARROW", 1)));
    EXPECT_EQ(s.pixel(bar_->barX() + 22, 227), colour(barFrame("TABZ/STATZTAB/ARROW", 4)));

    clickAt("SIDETAB:0", 100);
    EXPECT_TRUE(bar_->tookClick());
    bool twice = true;
    EXPECT_EQ(bar_->takeChosenGrunt(&twice), 1);
    EXPECT_FALSE(twice);
    clickAt("SIDETAB:0", 300);
    EXPECT_EQ(bar_->takeChosenGrunt(&twice), 1);
    EXPECT_TRUE(twice);

    auto spot = bar_->hotSpot("SIDETAB:0");
    rightClick(spot->first, spot->second);
    EXPECT_FALSE(bar_->sideTabOpen(0));
    EXPECT_TRUE(bar_->tookClick());

    clickAt("ARROW:0");
    ASSERT_TRUE(bar_->sideTabOpen(0));
    grunt(1).removed = 1;
    grunt(1).leaving = 1;
    bar_->syncRoster(game_);
    EXPECT_FALSE(bar_->sideTabOpen(0)) << "closed when its grunt is gone";
}

// With the bar on the left, the side tab moves to its right, centred at x 174, and its arrow keeps
// frame 4 since the bar itself is not on the tab's side.
TEST_F(StatusBarTest, SideTabsStandOnTheOtherSideWhenTheBarIsLeft) {
    addGrunt(1);
    bar_->setMode(bar::left);
    bar_->setTab(bar::statisticsTab);
    clickAt("ARROW:0");
    ASSERT_TRUE(bar_->sideTabOpen(0));
    Surface s = drawn();
    EXPECT_EQ(s.pixel(184, 209), colour(barFrame("TABZ/STATZTAB/TABONLEFT", 1)));
    EXPECT_EQ(s.pixel(175, 209), colour(barFrame("TABZ/STATZTAB/SMALLICONZ", 36)));
    EXPECT_EQ(s.pixel(22, 209), colour(barFrame("TABZ/STATZTAB/ARROW", 4)));
    EXPECT_EQ(bar_->hotSpot("SIDETAB:0"), std::make_pair(174, 209));
    clickAt("SIDETAB:0");
    EXPECT_EQ(bar_->takeChosenGrunt(), 1);
}

// Player k's head uses HEADk+1, with frame 2 for the chosen player, 0 at first. A click on an
// inactive head changes nothing. Battle rows run from y 340 to the thirteenth at 568, which needs
// the 600-pixel height, and no fourteenth row exists.
TEST_F(StatusBarTest, BattleTabShowsActivePlayersAndTheChosenPlayersGrunts) {
    GameState& s = game_.state();
    s.isBattle = 1;
    s.battlePlayers[0].active = 1;
    s.battlePlayers[3].active = 1;
    for (int id = 1; id <= 15; ++id) addGrunt(id, 3).health = 12;
    addGrunt(50, 0);
    // Thirteen rows reach below a 480-pixel picture.
    height_ = 600;
    bar_->resize(kWidth, height_);
    bar_->setTab(bar::battleTab);
    const int32_t bx = bar_->barX();
    Surface before = drawn();
    EXPECT_EQ(before.pixel(bx + 48, 205), colour(barFrame("TABZ/MULTIPLAYERTAB/HEAD1", 2)));
    EXPECT_EQ(before.pixel(bx + 112, 205), colour(barFrame("MAINBAR", 1))) << "player 1 is not active";
    EXPECT_EQ(before.pixel(bx + 60, 340), colour(barFrame("TABZ/STATZTAB/SMALLICONZ", 36)));

    clickAt("HEAD:1");
    EXPECT_EQ(bar_->chosenBattlePlayer(), 0) << "inactive";
    clickAt("HEAD:3");
    EXPECT_EQ(bar_->chosenBattlePlayer(), 3);
    Surface after = drawn();
    EXPECT_EQ(after.pixel(bx + 112, 267), colour(barFrame("TABZ/MULTIPLAYERTAB/HEAD4", 2)));
    EXPECT_EQ(after.pixel(bx + 48, 205), colour(barFrame("TABZ/MULTIPLAYERTAB/HEAD1", 1)));
    EXPECT_EQ(after.pixel(bx + 60, 568), colour(barFrame("TABZ/STATZTAB/SMALLICONZ", 37))) << "13th row";
    EXPECT_NE(after.pixel(bx + 60, 587), colour(barFrame("TABZ/STATZTAB/SMALLICONZ", 37)));

    clickAt("BAR:12");
    EXPECT_EQ(bar_->takeChosenGrunt(), 13);
    EXPECT_FALSE(bar_->hotSpot("BAR:13"));
}

// The settings button's hot spot is named OPTIONZ. In battles DESTRUCT returns none, yet the click
// is still taken. While paused, the pause button draws RESUME, with frame 2 while the pointer is
// over it.
TEST_F(StatusBarTest, GameButtonsReturnTheirCodes) {
    bar_->setTab(bar::gameTab);
    struct Case {
        const char* spot;
        int32_t code;
    };
    for (const Case& c : {Case{"PAUSE", bar::pause}, Case{"SAVE", bar::save}, Case{"LOAD", bar::load},
                          Case{"OPTIONZ", bar::settings}, Case{"HELP", bar::help}, Case{"QUIT", bar::quit},
                          Case{"DESTRUCT", bar::destruct}})
        EXPECT_EQ(clickAt(c.spot), c.code) << c.spot;
    game_.state().isBattle = 1;
    EXPECT_EQ(clickAt("DESTRUCT"), bar::none) << "no self-destruct in battles";
    EXPECT_TRUE(bar_->tookClick());

    bar_->setPaused(true);
    const int32_t cx = bar_->barX() + 80;
    EXPECT_EQ(drawn().pixel(cx, 225), colour(barFrame("TABZ/GAMETAB/RESUME", 1)));
    EXPECT_EQ(clickAt("PAUSE"), bar::pause);
    EXPECT_EQ(drawn().pixel(cx, 225), colour(barFrame("TABZ/GAMETAB/RESUME", 2))) << "under the pointer";
}

TEST_F(StatusBarTest, HitAreasFollowThePicturesOffsets) {
    bar_->setTab(bar::gameTab);
    const int32_t cx = bar_->barX() + 80;
    // SAVE: 20 × 10 with offset (10, 5) anchored at (cx, 265): covers cx..cx+19, 265..274.
    EXPECT_EQ(bar_->hotSpot("SAVE"), std::make_pair(cx + 10, 270));
    struct Case {
        int32_t x, y, code;
    };
    for (const Case& c : {Case{cx, 265, bar::save}, Case{cx + 19, 274, bar::save}, Case{cx - 1, 270, bar::none},
                          Case{cx + 20, 270, bar::none}, Case{cx + 5, 275, bar::none}})
        EXPECT_EQ(click(c.x, c.y), c.code) << c.x - cx << "," << c.y;
    EXPECT_EQ(drawn().pixel(cx + 5, 268), colour(barFrame("TABZ/GAMETAB/SAVE", 1)));
}

TEST_F(StatusBarTest, WarpstonePiecesOfTheLevel) {
    bar_->setTab(bar::gameTab);
    const int32_t cx = bar_->barX() + 80;
    struct Case {
        int32_t level, pieces;
    };
    // Pieces are checked at fixed offsets from (cx, 240), piece k drawn with frame k + 2. Levels
    // 0, 1 and 9 show no piece, level 3 shows two and level 8 three.
    for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{3, 2}, Case{8, 3}, Case{9, 0}}) {
        Surface s = drawn(0, c.level);
        const int32_t dx[] = {-27, 26, -25, 26}, dy[] = {-199, -201, -154, -156};
        for (int k = 0; k < 3; ++k) {
            const bool shown = s.pixel(cx + dx[k], dy[k] + 240) == colour(barFrame("TABZ/GAMETAB/WARPSTONE", k + 2));
            EXPECT_EQ(shown, k < c.pieces) << c.level << " piece " << k;
        }
    }
}

TEST_F(StatusBarTest, HotSpotsOutsideTheRowsAreNotFound) {
    const int32_t bx = bar_->barX();
    using Spot = std::optional<std::pair<int32_t, int32_t>>;
    struct Case {
        const char* name;
        Spot spot;
    };
    // Arrow rows are 18 apart from 209, so row 14 is at 209 + 14 × 18 = 461 and row 15 does not
    // exist. Indexes that are negative, empty or not wholly digits give nothing, and a tab needs
    // its full name.
    const std::vector<Case> cases = {
        {"BARLEFT", std::make_pair(bx + 130, 179)},   {"BARRIGHT", std::make_pair(bx + 144, 179)},
        {"BARMIN", std::make_pair(bx + 137, 193)},    {"RESTORE", std::make_pair(kWidth - 69, kHeight - 48)},
        {"ARROW:14", std::make_pair(bx + 22, 461)},   {"ARROW:15", std::nullopt},
        {"ARROW:-1", std::nullopt},                   {"ARROW:", std::nullopt},
        {"ARROW:1x", std::nullopt},                   {"SIDETAB:2", std::make_pair(bx - 14, 245)},
        {"BAR:12", std::make_pair(bx + 80, 568)},     {"BAR:13", std::nullopt},
        {"HEAD:3", std::make_pair(bx + 112, 267)},    {"HEAD:4", std::nullopt},
        {"TAB:ZORBITTAB", std::make_pair(bx + 20, 151)}, {"TAB:ZORBIT", std::nullopt},
        {"DESTRUCT", std::make_pair(bx + 80, 460)},   {"NOSUCH", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(bar_->hotSpot(c.name), c.spot) << c.name;
    bar_->setTab(bar::statisticsTab);
    // On the statistics tab the bar rows follow the arrow rows, ending at row 14.
    EXPECT_EQ(bar_->hotSpot("BAR:14"), std::make_pair(bx + 80, 461));
    EXPECT_FALSE(bar_->hotSpot("BAR:15"));
}

TEST(MapColour, NamesTheirColoursAndFallBackToOrange) {
    struct Case {
        const char* name;
        bool selected;
        uint32_t colour;
    };
    // Names match case-sensitively, so "green" falls back like the empty name: orange C06000 when
    // unselected, FF8000 when selected.
    for (const Case& c : {Case{"ORANGE", false, 0xC06000}, Case{"GREEN", true, 0x00FF00}, Case{"PURPLE", false, 0x600060},
                          Case{"WHITE", true, 0xFFFFFF}, Case{"DKYELLOW", false, 0x606000}, Case{"", true, 0xFF8000},
                          Case{"green", false, 0xC06000}})
        EXPECT_EQ(mapColour(c.name, c.selected), c.colour) << c.name;
}

// The bar's three busiest tabs side by side, frozen as a golden file at
// half size (every second pixel of every second row).
TEST_F(StatusBarTest, MatchesTheGoldenPicture) {
    GameState& s = game_.state();
    // Odd ids carry SHOVEL and even ids CLUB, and grunt 2's lower health gives the rows two
    // different health icons.
    for (int id = 1; id <= 4; ++id) addGrunt(id).tool = id % 2 ? "SHOVEL" : "CLUB";
    grunt(2).health = 10;
    s.selection[0] = {1};
    s.gooCount[0] = 2;
    s.gooSlots[0] = {1, 1, 0, 0, 0};
    s.inventory[0][0] = "CLUB";
    s.inventory[0][5] = "ROCK";
    s.inventoryTime[0][5] = 1500;
    Surface whole(3 * 160, 480);
    for (int32_t tab = 0; tab < 3; ++tab) {
        // Each of tabs 0 to 2 gets a fresh 160×480 bar, so the bar fills its whole strip. At 2000
        // ms the ROCK placed at 1500 is caught halfway through its fall.
        StatusBar bar(*cache_, 160, 480);
        bar.setTab(tab);
        bar.setMachineItem("SHOVEL");
        Surface one(160, 480);
        bar.draw(one, game_, 3, 2000);
        for (int32_t y = 0; y < 480; ++y)
            for (int32_t x = 0; x < 160; ++x) whole.setPixel(tab * 160 + x, y, one.pixel(x, y));
    }
    Surface half(whole.width() / 2, whole.height() / 2);
    for (int32_t y = 0; y < half.height(); ++y)
        for (int32_t x = 0; x < half.width(); ++x) half.setPixel(x, y, whole.pixel(2 * x, 2 * y));
    const std::string golden = test::goldenPath("status-bar.bmp");
    // With rewriting on, the picture is saved as the new golden file and the test skips instead of
    // comparing.
    if (test::rewriteGolden) {
        half.saveBmp(golden);
        GTEST_SKIP() << "rewrote " << golden;
    }
    ASSERT_TRUE(fileExists(golden)) << golden << " missing: run with --rewrite-golden";
    // The comparison is byte for byte on the BMP, so any changed pixel fails the test.
    EXPECT_TRUE(readFile(golden) == half.bmpBytes()) << "differs from " << golden;
}

}  // namespace
}  // namespace zorbit
