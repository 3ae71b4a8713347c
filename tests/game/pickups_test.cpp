/*
 * Tests what a grunt gets from walking onto a pickup: tools, toys, powerups, health, coins, secret
 * letters, megaphones, toy boxes, help boxes, curses and spies. Each test builds a fresh Game
 * through the shared floor and grunt helpers, lays pickups straight into the state, walks the
 * grunt one step east with walkEast, and then reads the grunt's fields, the counters and the
 * notices from game.state(). The time checks are counted from the 600 ms step. References from
 * layPickup stay valid only while the pickups vector does not reallocate.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/game/game.h"
#include "tests/game/game_test_support.h"

namespace zorbit {
namespace {

// Grunt 1 of player 0 stands at (0, 0); the pickup lies at (1, 0). The
// step east ends, and the item is taken, at 600 ms.
Pickup& layPickup(Game& game, const std::string& item, int32_t column = 1) {
    // The id is the count of pickups before this one plus one, so ids run 1, 2, 3 in the order the
    // pickups are laid.
    Pickup p;
    p.id = static_cast<int32_t>(game.state().pickups.size()) + 1;
    p.column = column;
    p.item = item;
    // The reference returned below points into the vector, so a later push_back can leave it
    // dangling unless capacity was reserved first.
    game.state().pickups.push_back(p);
    return game.state().pickups.back();
}

Grunt& setUp(Game& game, int32_t width = 4) {
    // A 4 by 3 floor by default, leaving room east of the grunt for the one-step walk.
    test::makeOpenFloor(game, width, 3);
    return test::placeGrunt(game, 1, 0, 0, 0);
}

void walkEast(Game& game, int32_t column = 1) {
    game.select(1, false);
    game.move(test::centre(column), 16);
    // 600 ms is exactly one step at the normal step time, so the grunt has just arrived on the
    // pickup's tile when this returns.
    game.advance(600);
}

// One row per item lists the grunt's tool, toy, powerup, step time, health and wing time after the
// pickup, and the found counters, coins and letters in the game state. SPRING and DEATHTOUCH slow
// the step to 800 ms. The health rows go 10 to 15, 15 to 20 and 3 to 20.
TEST(Pickups, EachKindChangesTheGruntAndTheCounters) {
    struct Case {
        const char* item;
        int32_t health;
        std::string tool, toy, powerup;
        int32_t stepTime, healthAfter, wingTime;
        int32_t tools, toys, powerups, coins;
        std::string letters;
    };
    const Case cases[] = {
        {"SHOVEL", 20, "SHOVEL", "", "", 600, 20, 0, 1, 0, 0, 0, ""},
        {"SPRING", 20, "SPRING", "", "", 800, 20, 0, 1, 0, 0, 0, ""},
        {"WINGZ", 20, "WINGZ", "", "", 600, 20, 20, 1, 0, 0, 0, ""},
        {"BEACHBALL", 20, "", "BEACHBALL", "", 600, 20, 0, 0, 1, 0, 0, ""},
        {"DEATHTOUCH", 20, "", "", "DEATHTOUCH", 800, 20, 0, 0, 0, 1, 0, ""},
        {"HEALTH1", 10, "", "", "", 600, 15, 0, 0, 0, 0, 0, ""},
        {"HEALTH2", 15, "", "", "", 600, 20, 0, 0, 0, 0, 0, ""},
        {"HEALTH3", 3, "", "", "", 600, 20, 0, 0, 0, 0, 0, ""},
        {"COIN", 20, "", "", "", 600, 20, 0, 0, 0, 0, 1, ""},
        {"SECRETW", 20, "", "", "", 600, 20, 0, 0, 0, 0, 0, "W"},
        {"STOPWATCH", 20, "", "", "", 600, 20, 0, 0, 0, 0, 0, ""},
    };
    // Each case gets a new Game, so the counters start at zero and the pickup is the only one on
    // the map.
    for (const Case& c : cases) {
        Game game;
        Grunt& g = setUp(game);
        g.health = c.health;
        layPickup(game, c.item);
        walkEast(game);
        const Game::Impl& s = game.state();
        EXPECT_EQ(g.tool, c.tool) << c.item;
        EXPECT_EQ(g.toy, c.toy) << c.item;
        EXPECT_EQ(g.powerup, c.powerup) << c.item;
        EXPECT_EQ(g.stepTime, c.stepTime) << c.item;
        EXPECT_EQ(g.health, c.healthAfter) << c.item;
        EXPECT_EQ(g.wingTime, c.wingTime) << c.item;
        EXPECT_EQ(s.toolsFound, c.tools) << c.item;
        EXPECT_EQ(s.toysFound, c.toys) << c.item;
        EXPECT_EQ(s.powerupsFound, c.powerups) << c.item;
        EXPECT_EQ(s.coins, c.coins) << c.item;
        EXPECT_EQ(s.secretLetters, c.letters) << c.item;
        // Every item is taken, and the grunt stays in the picking-up pose until kPickupPoseTime
        // has passed.
        EXPECT_FALSE(s.pickups[0].present) << c.item;
        EXPECT_EQ(g.activity, kActivityPickingUp) << c.item;
        game.advance(Game::kPickupPoseTime);
        EXPECT_EQ(g.activity, kActivityIdle) << c.item;
    }
}

// The notice's animation is the pickup folder plus the item's name with any trailing Z and number
// dropped, e.g. MEGAPHONEZ becomes MEGAPHONE and WARPSTONEZ3 becomes WARPSTONE. For a secret
// letter it is just the letter.
TEST(Pickups, TheNoticeNamesThePickupAnimation) {
    struct Case {
        const char* item;
        const char* animation;
    };
    const Case cases[] = {{"MEGAPHONEZ", "MEGAPHONE"}, {"WARPSTONEZ3", "WARPSTONE"}, {"SECRETA", "A"},
                          {"SHOVEL", "SHOVEL"}};
    for (const Case& c : cases) {
        Game game;
        setUp(game);
        layPickup(game, c.item);
        walkEast(game);
        bool seen = false;
        for (const GameNotice& n : game.state().notices) {
            if (n.kind != kNoticePickup) continue;
            seen = true;
            EXPECT_EQ(n.animation, std::string("ZORBIT/ANIZ/PICKUPS/") + c.animation) << c.item;
            EXPECT_EQ(n.name, c.item);
            // The expected points fit column*32+16 and row*32+16, the centre of tile (1,0).
            EXPECT_EQ(std::make_pair(n.x, n.y), std::make_pair(48, 16));
        }
        EXPECT_TRUE(seen) << c.item;
    }
}

TEST(Pickups, ThePickupVoiceNamesTheItemsWord) {
    struct Case {
        const char* item;
        const char* voice;  // empty: no voice
    };
    const Case cases[] = {{"HEALTH2", "VOICES/PICKUPZ/ZAP2LITREPICKUP"},
                          {"SHOVEL", "VOICES/PICKUPZ/SHOVELZPICKUP"},
                          {"CLUB", "VOICES/PICKUPZ/CLUBPICKUP"},
                          {"COIN", "VOICES/PICKUPZ/COINPICKUP"},
                          {"SECRETR", ""}};
    for (const Case& c : cases) {
        Game game;
        std::set<std::string> sounds;
        // Only the A and B takes of the voice exist on this map. SECRETR gets no sounds, so no
        // pickup voice may be heard.
        if (*c.voice) sounds = {std::string(c.voice) + "A", std::string(c.voice) + "B"};
        test::makeOpenFloor(game, 4, 3, sounds);
        test::placeGrunt(game, 1, 0, 0, 0);
        layPickup(game, c.item);
        walkEast(game);
        int voices = 0;
        for (const GameNotice& n : game.state().notices)
            if (n.kind == kNoticeVoice && n.name.rfind("VOICES/PICKUPZ/", 0) == 0) ++voices;
        EXPECT_EQ(voices, *c.voice ? 1 : 0) << c.item;
    }
}

TEST(Pickups, PowerupsRunOutAfterTheirDuration) {
    struct Case {
        const char* item;
        int32_t duration;
        uint32_t endsAfter;  // after the pickup
    };
    // A duration of 0 makes the powerup last 20000 ms; any other duration is how long it lasts.
    const Case cases[] = {{"GHOST", 0, 20000}, {"SUPERSPEED", 5000, 5000}, {"DEATHTOUCH", 0, 20000},
                          {"CONVERSION", 3000, 3000}};
    for (const Case& c : cases) {
        Game game;
        Grunt& g = setUp(game);
        layPickup(game, c.item).duration = c.duration;
        walkEast(game);
        // 10 ms before the end the powerup is still held; the next 10 ms remove it and bring the
        // step time back to 600 ms.
        game.advance(c.endsAfter - 10);
        EXPECT_EQ(g.powerup, c.item) << c.item;
        game.advance(10);
        EXPECT_EQ(g.powerup, "") << c.item;
        EXPECT_EQ(g.stepTime, 600) << c.item;
    }
}

TEST(Pickups, ConversionTakesOneHealthEvery500MsUntilNone) {
    Game game;
    Grunt& g = setUp(game);
    layPickup(game, "CONVERSION");
    walkEast(game);
    // From the default health of 20, one point every 500 ms leaves 1 at 9990 ms and 0 at 10000 ms.
    // Health then stays at 0.
    game.advance(9990);
    EXPECT_EQ(g.health, 1);
    EXPECT_EQ(g.powerup, "CONVERSION");  // without a duration it never runs out
    game.advance(10);
    EXPECT_EQ(g.health, 0);
    game.advance(5000);
    EXPECT_EQ(g.health, 0);
}

TEST(Pickups, WingsWearOffAfterTwentyHalfSeconds) {
    Game game;
    Grunt& g = setUp(game);
    layPickup(game, "WINGZ");
    walkEast(game);
    // wingTime counts down from 20 once every 500 ms, so it is 1 at 9990 ms and reaches 0,
    // dropping the wings, at 10000 ms.
    game.advance(9990);
    EXPECT_EQ(g.tool, "WINGZ");
    EXPECT_EQ(g.wingTime, 1);
    game.advance(10);
    EXPECT_EQ(g.tool, "");
    EXPECT_EQ(g.wingTime, 0);
    EXPECT_EQ(g.stepTime, 600);
}

TEST(Pickups, AWarpstoneCarrierLeavesToolsLyingButTakesOtherItems) {
    struct Case {
        const char* item;
        bool taken;
    };
    // Tools, another warpstone among them, stay on the floor. A powerup and a coin are still
    // taken, and the carried warpstone is kept in every case.
    const Case cases[] = {{"SHOVEL", false}, {"WARPSTONEZ2", false}, {"GHOST", true}, {"COIN", true}};
    for (const Case& c : cases) {
        Game game;
        Grunt& g = setUp(game);
        g.tool = "WARPSTONEZ1";
        layPickup(game, c.item);
        walkEast(game);
        EXPECT_EQ(!game.state().pickups[0].present, c.taken) << c.item;
        EXPECT_EQ(g.tool, "WARPSTONEZ1") << c.item;
    }
}

TEST(Pickups, CoveredPickupsStayUntilUncovered) {
    Game game;
    Grunt& g = setUp(game);
    // A covered pickup is neither taken nor applied, even with the grunt standing on its tile.
    layPickup(game, "GHOST").covered = 1;
    walkEast(game);
    EXPECT_TRUE(game.state().pickups[0].present);
    EXPECT_EQ(g.powerup, "");
}

TEST(Pickups, AToyBoxTrapsOnlyGruntsOfAnotherSide) {
    struct Case {
        int32_t boxTeam;
        bool trapped;
    };
    // The walking grunt is on side 0. A box of side 0 hands over its yo-yo, while a box of side 1
    // makes the grunt play with it.
    const Case cases[] = {{0, false}, {1, true}};
    for (const Case& c : cases) {
        Game game;
        Grunt& g = setUp(game);
        Pickup& box = layPickup(game, "TOYBOX");
        box.toyInBox = "YOYO";
        box.boxTeam = c.boxTeam;
        walkEast(game);
        EXPECT_EQ(g.toy, c.trapped ? "" : "YOYO") << c.boxTeam;
        EXPECT_EQ(g.activity, c.trapped ? kActivityToy : kActivityPickingUp) << c.boxTeam;
        EXPECT_EQ(g.specialAnimation, c.trapped ? "YOYO" : "") << c.boxTeam;
        // Trapped, the grunt plays the yo-yo for 5000 ms and puts it away in 2080 ms.
        game.advance(c.trapped ? 7080 : Game::kPickupPoseTime);
        EXPECT_EQ(g.activity, kActivityIdle) << c.boxTeam;
    }
}

TEST(Pickups, MegaphonesDeliverHiddenItemsIntoTheirGroup) {
    struct Case {
        const char* item;
        std::vector<int> filled;  // slots taken before
        int expectedSlot;         // -1: lost
    };
    // The slots fall into groups: a sword fits only slots 0 to 3, a beach ball fits from 4 on, and
    // a ghost fits from 8 on, so filling 0 to 7 does not block it. A full group loses the item.
    const Case cases[] = {
        {"SWORD", {}, 0},
        {"SWORD", {0, 1}, 2},
        {"SWORD", {0, 1, 2, 3}, -1},
        {"BEACHBALL", {4}, 5},
        {"GHOST", {0, 1, 2, 3, 4, 5, 6, 7}, 8},
    };
    for (const Case& c : cases) {
        Game game;
        setUp(game);
        Game::Impl& s = game.state();
        for (int slot : c.filled) s.inventory[0][static_cast<size_t>(slot)] = "X";
        s.hiddenItems[7] = c.item;
        s.hiddenItems[9] = "ROCK";
        layPickup(game, "MEGAPHONEZ");
        walkEast(game);
        // Delivery comes 1000 ms after the pickup. Only the item under key 7 leaves hiddenItems;
        // ROCK under key 9 stays.
        game.advance(990);
        EXPECT_EQ(s.hiddenItems.size(), 2u) << c.item;
        game.advance(10);
        EXPECT_EQ(s.hiddenItems.size(), 1u) << c.item;
        EXPECT_EQ(s.hiddenItems.begin()->second, "ROCK");
        int found = -1;
        for (int slot = 0; slot < 12; ++slot)
            if (s.inventory[0][static_cast<size_t>(slot)] == c.item) found = slot;
        EXPECT_EQ(found, c.expectedSlot) << c.item;
        if (found >= 0) {
            // The slot's time is the game time at delivery.
            EXPECT_EQ(s.inventoryTime[0][static_cast<size_t>(found)], static_cast<int32_t>(s.time));
        }
    }
}

TEST(Pickups, AnInventoryGiftIsTakenWithoutCountingAsFound) {
    Game game;
    Grunt& g = setUp(game);
    game.state().inventory[0][8] = "INVULNERABILITY";
    game.state().inventory[0][0] = "GOOBER";
    // Slot 8 goes to grunt 1 at once and the slot is emptied. The second gift has to wait until
    // the pickup pose has ended.
    game.give(8, 1);
    EXPECT_EQ(g.powerup, "INVULNERABILITY");
    EXPECT_EQ(game.state().inventory[0][8], "");
    game.advance(Game::kPickupPoseTime);
    game.give(0, 1);
    EXPECT_EQ(g.tool, "GOOBER");
    EXPECT_EQ(game.state().powerupsFound, 0);
    EXPECT_EQ(game.state().toolsFound, 0);
    game.discard(0);
    // 20000 ms after the first gift the powerup ends, the same 20000 ms as for a picked-up powerup
    // without a duration.
    game.advance(20000 - Game::kPickupPoseTime);
    EXPECT_EQ(g.powerup, "");
}

TEST(Pickups, ABattleCurseStrikesTheOtherActiveHumanPlayers) {
    Game game;
    setUp(game);
    Game::Impl& s = game.state();
    s.isBattle = s.battleRunning = 1;
    // Difficulty -1 marks a human player. Player 0 takes the pickup, player 2 is not human and
    // player 3 is out, so only player 1 is cursed.
    const int32_t difficulty[4] = {-1, -1, 1, -1};
    const uint8_t out[4] = {0, 0, 0, 1};
    for (size_t p = 0; p < 4; ++p) {
        s.battlePlayers[p].active = 1;
        s.battlePlayers[p].difficulty = difficulty[p];
        s.battlePlayers[p].out = out[p];
    }
    layPickup(game, "MINICAM");
    walkEast(game);
    EXPECT_EQ(s.battlePlayers[0].counters[kCountCurses], 1);
    // The curse ends 30000 ms after the pickup time of 600 ms, in curse slot 1 only. Slot 0 stays
    // 0 for everyone.
    const uint32_t expected[4] = {0, 600 + 30000, 0, 0};
    for (size_t p = 0; p < 4; ++p) {
        EXPECT_EQ(s.battlePlayers[p].curseUntil[1], expected[p]) << p;
        EXPECT_EQ(s.battlePlayers[p].curseUntil[0], 0u) << p;
    }
}

TEST(Pickups, HumanGruntsReadHelpBoxesAndLeaveThem) {
    Game game;
    Grunt& g = setUp(game);
    Pickup& box = layPickup(game, "HELPBOX");
    box.helpBox = 1;
    box.textNumber = 12;
    walkEast(game);
    EXPECT_TRUE(game.state().pickups[0].present);
    // The grunt still steps onto the tile, but the box stays, and one help-box notice carries the
    // box's text number as its id.
    EXPECT_EQ(g.column, 1);
    int read = 0;
    for (const GameNotice& n : game.state().notices)
        if (n.kind == kNoticeHelpBox && n.id == 12) ++read;
    EXPECT_EQ(read, 1);
}

TEST(Pickups, ASpyClaimsTheToyBoxesAroundItAndGoesOnAfterItsReveal) {
    Game game;
    test::makeOpenFloor(game, 9, 5);
    Grunt& spy = test::placeGrunt(game, 1, 0, 2, 2);
    spy.tool = "SPY";
    // Without the reserve, the second and third layPickup calls could reallocate and leave near
    // and far dangling.
    game.state().pickups.reserve(4);  // the references below stay valid
    Pickup& near = layPickup(game, "TOYBOX", 4);
    near.row = 3;
    near.toyInBox = "YOYO";
    near.boxTeam = 1;
    Pickup& far = layPickup(game, "TOYBOX", 5);
    far.row = 2;
    far.toyInBox = "YOYO";
    far.boxTeam = 1;
    Pickup& hidden = layPickup(game, "COIN", 0);
    hidden.covered = 1;
    game.select(1, false);
    game.useTool(test::centre(3), static_cast<int32_t>(test::centre(2)));
    ASSERT_EQ(spy.activity, kActivityUsingTool);
    // Notices and scene changes from the walk are cleared, so only those of the spy's reveal are
    // checked below.
    game.state().notices.clear();
    game.state().sceneChanges.clear();
    game.advance(1910);
    EXPECT_EQ(near.boxTeam, 1);
    game.advance(10);
    // The claim lands between 1910 ms and 1920 ms. The near box at (4,3) is two columns from the
    // spy at (2,2), while the far box at (5,2) is three, so only the near one changes side.
    EXPECT_EQ(near.boxTeam, 0) << "within two tiles";
    EXPECT_EQ(far.boxTeam, 1) << "three tiles away";
    EXPECT_EQ(spy.activity, kActivityIdle);
    std::vector<std::pair<int32_t, int32_t>> effects;
    for (const GameNotice& n : game.state().notices)
        if (n.kind == kNoticeEffect && n.animation == "GAME/ANIZ/HIDDENITEM") effects.push_back({n.x, n.y});
    // (16,16) is the centre of tile (0,0), where the covered coin lies, and (144,112) is the
    // centre of the near box's tile at (4,3).
    const std::vector<std::pair<int32_t, int32_t>> expected = {{16, 16}, {144, 112}};
    EXPECT_EQ(effects, expected) << "the covered coin, then the box";
    ASSERT_EQ(game.state().sceneChanges.size(), 1u);
    const SceneChange& icon = game.state().sceneChanges.front();
    EXPECT_EQ(icon.kind, 1);
    EXPECT_EQ(icon.picture, "GAME/IMAGEZ/STATUSBAR/TABZ/STATZTAB/SMALLICONZ/FRAME032") << "the yoyo's number";
    // The icon sits 24 pixels above the box's centre of (144,112) and belongs to player 0.
    EXPECT_EQ(std::make_pair(icon.x, icon.y), std::make_pair(144, 88));
    EXPECT_EQ(icon.player, 0);
}

}  // namespace
}  // namespace zorbit
