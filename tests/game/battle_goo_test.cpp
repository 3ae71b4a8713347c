// Goober grunts eating puddles, goo cooking into ready ovens, and grunts
// deployed from a ready oven onto a creation point.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/game/game.h"
#include "tests/game/game_test_support.h"

namespace zorbit {
namespace {

using test::makeOpenFloor;
using test::placeGrunt;

// Scans every notice queued since setup for a sound with this name. Earlier requests still count.
bool soundRequested(const Game& game, const std::string& name) {
    const auto& notices = game.state().notices;
    return std::any_of(notices.begin(), notices.end(),
                       [&](const GameNotice& n) { return n.kind == kNoticeSound && n.name == name; });
}

// Sets up a 5 by 3 floor with the cooking sounds, a running battle, preset goo count and oven
// slots for player 1, and GOOBER grunt 1 at (1, 1) beside a RED puddle at (2, 1).
struct Eating {
    Game game;
    Eating(int32_t gooBefore, std::array<uint8_t, 5> slots) {
        makeOpenFloor(game, 5, 3, {"GAME/SOUNDZ/GOOCOOKING1", "GAME/SOUNDZ/COOKINGCOMPLETE"});
        Game::Impl& s = game.state();
        s.isBattle = s.battleRunning = 1;
        s.gooCount[1] = gooBefore;
        s.gooSlots[1] = slots;
        // placeGrunt takes an id, an owner, a column and a row.
        placeGrunt(game, 1, 1, 1, 1).tool = "GOOBER";
        game.placePuddle(2, 1, "RED");
    }
    Game::Impl& s() { return game.state(); }
};

// The use starts 800 ms after the order; the meal takes 3300 ms more.
TEST(BattleGoo, AGooberEatsAPuddle) {
    Eating e(0, {});
    // The tool is aimed at the puddle's tile, column 2 and row 1.
    ASSERT_TRUE(e.game.useTool(e.s().grunts[0], 2, 1));
    e.game.advance(800);
    ASSERT_EQ(e.s().puddles.size(), 1u);
    EXPECT_TRUE(e.s().puddles[0].beingEaten);
    EXPECT_FALSE(e.game.canUseToolOn(e.s().grunts[0], 2, 1));  // one goober at a time
    e.game.advance(3300);
    EXPECT_TRUE(e.s().puddles.empty());
    EXPECT_EQ(e.s().gooCount[1], 1);
    // The meal spends all stamina and clears eatingPuddle. A single goo is too little to start
    // cooking.
    EXPECT_EQ(e.s().grunts[0].stamina, 0);
    EXPECT_EQ(e.s().grunts[0].eatingPuddle, 0);
    EXPECT_FALSE(e.s().gooCooking[1]);
}

TEST(BattleGoo, AnInterruptedMealLeavesThePuddle) {
    Eating e(0, {});
    ASSERT_TRUE(e.game.useTool(e.s().grunts[0], 2, 1));
    e.game.advance(1000);
    // Changing actionSerial mid-meal is enough to drop the meal's completion.
    ++e.s().grunts[0].actionSerial;  // struck while eating
    e.game.advance(3300);
    ASSERT_EQ(e.s().puddles.size(), 1u);
    EXPECT_FALSE(e.s().puddles[0].beingEaten);
    EXPECT_EQ(e.s().gooCount[1], 0);
}

// Each meal adds one goo. Four goo cook for 5000 ms into the first slot that is not ready and use
// up four. Two cases follow: 7 + 1 = 8 cooks two ovens in turn, and 4 + 1 with every slot ready
// stays at 4. In the third case the last free slot fills and the goo left over is capped at four.
TEST(BattleGoo, FourGooCookIntoAReadyOven) {
    struct Case {
        const char* name;
        int32_t gooBefore;
        std::array<uint8_t, 5> slots;
        int32_t gooAfterMeal;
        bool cooks;
        std::array<uint8_t, 5> slotsAfterCooking;
        int32_t gooAfterCooking;
    };
    const std::vector<Case> cases = {
        {"three and one make an oven", 3, {}, 4, true, {1, 0, 0, 0, 0}, 0},
        {"eight cook two ovens one after the other", 7, {}, 8, true, {1, 0, 0, 0, 0}, 4},
        {"the last oven fills and the rest is capped", 8, {1, 1, 1, 0, 1}, 9, true, {1, 1, 1, 1, 1}, 4},
        {"all ovens ready: goo stays at four", 4, {1, 1, 1, 1, 1}, 4, false, {1, 1, 1, 1, 1}, 4},
    };
    for (const Case& c : cases) {
        Eating e(c.gooBefore, c.slots);
        ASSERT_TRUE(e.game.useTool(e.s().grunts[0], 2, 1)) << c.name;
        e.game.advance(800 + 3300);
        EXPECT_EQ(e.s().gooCount[1], c.gooAfterMeal) << c.name;
        EXPECT_EQ(e.s().gooCooking[1], c.cooks ? 1 : 0) << c.name;
        // The cooking sound is requested only when cooking actually starts.
        EXPECT_EQ(soundRequested(e.game, "GAME/SOUNDZ/GOOCOOKING1"), c.cooks) << c.name;
        e.game.advance(5000);
        EXPECT_EQ(e.s().gooSlots[1], c.slotsAfterCooking) << c.name;
        EXPECT_EQ(e.s().gooCount[1], c.gooAfterCooking) << c.name;
        EXPECT_EQ(soundRequested(e.game, "GAME/SOUNDZ/COOKINGCOMPLETE"), c.cooks) << c.name;
        // A second oven is checked only when four goo remain and some slot is still free.
        if (c.gooAfterCooking >= 4 && c.slotsAfterCooking != std::array<uint8_t, 5>{1, 1, 1, 1, 1}) {
            e.game.advance(5000);  // the second oven
            EXPECT_EQ(e.s().gooSlots[1], (std::array<uint8_t, 5>{1, 1, 0, 0, 0})) << c.name;
            EXPECT_EQ(e.s().gooCount[1], 0) << c.name;
        }
    }
}

// Player 1 has creation points at (1, 0) and (3, 0).
struct Deploying {
    Game game;
    // Player 1 is an active battle player with difficulty -1. The third creation point, at (0, 2),
    // belongs to player 0.
    explicit Deploying(std::array<uint8_t, 5> slots) {
        makeOpenFloor(game, 5, 3);
        Game::Impl& s = game.state();
        s.isBattle = s.battleRunning = 1;
        s.battlePlayers[1].active = 1;
        s.battlePlayers[1].difficulty = -1;
        s.creationPoints = {{1, 0, 1, -1}, {3, 0, 1, -1}, {0, 2, 0, -1}};
        s.gooSlots[1] = slots;
    }
    // Builds a 'D' command for player 1: a is the column, b the row, and c the slot plus one,
    // where 0 means any slot.
    GameCommand deploy(int32_t column, int32_t row, uint32_t slotPlusOne) {
        GameCommand c;
        c.letter = 'D';
        c.player = 1;
        c.a = static_cast<uint32_t>(column);
        c.b = row;
        c.c = slotPlusOne;
        return c;
    }
};

TEST(BattleGoo, DeployingTakesAReadySlotAndDropsAGrunt) {
    struct Case {
        const char* name;
        std::array<uint8_t, 5> slots;
        int32_t column, row;
        uint32_t slotPlusOne;
        bool deploys;
        std::array<uint8_t, 5> slotsAfter;
    };
    // slotPlusOne 3 takes slot index 2. Zero takes the first ready slot, index 2. A chosen index 1
    // that is not ready falls back to index 4.
    const std::vector<Case> cases = {
        {"the chosen ready slot", {1, 0, 1, 0, 0}, 1, 0, 3, true, {1, 0, 0, 0, 0}},
        {"any slot: the first ready one", {0, 0, 1, 1, 0}, 3, 0, 0, true, {0, 0, 0, 1, 0}},
        {"a chosen slot that is not ready falls back", {0, 0, 0, 0, 1}, 1, 0, 2, true, {0, 0, 0, 0, 0}},
        {"no ready slot", {}, 1, 0, 0, false, {}},
        {"not a creation point", {1, 0, 0, 0, 0}, 2, 0, 1, false, {1, 0, 0, 0, 0}},
        {"another player's creation point", {1, 0, 0, 0, 0}, 0, 2, 1, false, {1, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Deploying d(c.slots);
        Game::Impl& s = d.game.state();
        const GameCommand command = d.deploy(c.column, c.row, c.slotPlusOne);
        // validate passes every case, including those that deploy nothing. apply alone decides
        // whether a grunt appears.
        ASSERT_TRUE(d.game.validate(command)) << c.name;
        d.game.apply(command);
        EXPECT_EQ(s.gooSlots[1], c.slotsAfter) << c.name;
        ASSERT_EQ(s.grunts.size(), c.deploys ? 1u : 0u) << c.name;
        if (!c.deploys) continue;
        const Grunt& g = s.grunts[0];
        EXPECT_EQ(g.owner, 1u);
        EXPECT_EQ(std::make_pair(g.column, g.row), std::make_pair(c.column, c.row));
        EXPECT_EQ(s.occupant(c.column, c.row), g.id);
        EXPECT_EQ(g.activity, kActivityEntering);
        EXPECT_EQ(g.animationVariant, "DROP");
        // dropTime lies 7000 ms ahead, yet the entering activity ends within the 1840 ms advanced
        // below.
        EXPECT_EQ(g.dropTime, s.time + 7000);
        EXPECT_TRUE(g.aiKind.empty());
        d.game.advance(1840);
        EXPECT_NE(s.grunts[0].activity, kActivityEntering) << c.name;
    }
}

TEST(BattleGoo, ADeployedGruntSquashesWhoeverStandsThere) {
    Deploying d({1, 0, 0, 0, 0});
    Game::Impl& s = d.game.state();
    // Grunt 7 of player 2 stands on creation point (1, 0).
    placeGrunt(d.game, 7, 2, 1, 0);
    d.game.apply(d.deploy(1, 0, 0));
    ASSERT_EQ(s.grunts.size(), 2u);
    EXPECT_TRUE(s.grunts[0].dead);
    EXPECT_EQ(s.grunts[0].specialAnimation, "SQUASH");
    // The new grunt gets id 8 after the existing 7 and takes over the tile.
    EXPECT_EQ(s.grunts[1].id, 8);
    EXPECT_EQ(s.occupant(1, 0), 8);
}

TEST(BattleGoo, IssuingADeployAsksForACreationPointAndAReadySlot) {
    Deploying d({0, 1, 0, 0, 0});
    std::vector<GameCommand> sent;
    d.game.setCommandSink([&](const GameCommand& c) { sent.push_back(c); });
    // Deploying as the local player only sends a command through the sink. It returns false when
    // the tile is not a creation point or when no slot is ready.
    d.game.setLocalPlayer(1);
    EXPECT_TRUE(d.game.deploy(3, 0, 0));
    EXPECT_FALSE(d.game.deploy(2, 0, 0));
    d.game.state().gooSlots[1] = {};
    EXPECT_FALSE(d.game.deploy(3, 0, 0));
    EXPECT_TRUE(d.game.state().grunts.empty());  // only asked, nothing applied
}

TEST(BattleGoo, NoDeployAfterTheBattle) {
    Deploying d({1, 0, 0, 0, 0});
    d.game.state().battleOver = 1;
    d.game.apply(d.deploy(1, 0, 0));
    EXPECT_TRUE(d.game.state().grunts.empty());
    // A rejected deploy keeps the ready slot.
    EXPECT_EQ(d.game.state().gooSlots[1][0], 1);
}

}  // namespace
}  // namespace zorbit
