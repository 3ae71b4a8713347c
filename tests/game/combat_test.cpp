// Stamina, hits and their modifiers, deaths, projectiles and bombs on an open
// floor where every tile is plain ground.

#include <gtest/gtest.h>

#include "engine/game/game.h"
#include "tests/game/game_test_support.h"

namespace zorbit {
namespace {

using test::makeOpenFloor;
using test::placeGrunt;

TEST(Combat, HitModifiers) {
    struct Case {
        const char* name;
        std::string victimTool, victimPowerup, attackerPowerup;
        uint8_t frozen;
        int32_t damage;
        int32_t victimHealth, attackerHealth;
        const char* death;  // special animation of a dead victim, or nullptr
    };
    const std::vector<Case> cases = {
        {"plain hit", "", "", "", 0, 5, 15, 20, nullptr},
        {"shield halves 5 to 2", "SHIELD", "", "", 0, 5, 18, 20, nullptr},
        {"reactive armour: 10 deals 2, costs 8", "", "REACTIVEARMOR", "", 0, 10, 18, 12, nullptr},
        {"reactive armour spares an invulnerable attacker", "", "REACTIVEARMOR", "INVULNERABILITY", 0, 10, 18, 20,
         nullptr},
        {"invulnerable victim", "", "INVULNERABILITY", "", 0, 10, 20, 20, nullptr},
        {"frozen grunt shatters whatever its health", "", "", "", 1, 1, 20, 20, "SHATTER"},
        {"lethal hit", "", "", "", 0, 25, 0, 20, ""},
    };
    // Attacker 1 of owner 0 stands at (1, 1) and victim 2 of owner 1 at (2, 1), both at health 20.
    // Shield halves 5 to 2, rounding down. Reactive armour lets 2 of 10 through and charges the
    // attacker the other 8. Frozen dies at any damage, and 25 leaves health 0.
    for (const Case& c : cases) {
        Game game;
        makeOpenFloor(game, 5, 5);
        placeGrunt(game, 1, 0, 1, 1);
        placeGrunt(game, 2, 1, 2, 1);
        Game::Impl& s = game.state();
        Grunt& attacker = s.grunts[0];
        Grunt& victim = s.grunts[1];
        victim.tool = c.victimTool;
        victim.powerup = c.victimPowerup;
        victim.frozen = c.frozen;
        attacker.powerup = c.attackerPowerup;
        game.hit(victim, attacker, c.damage);
        EXPECT_EQ(victim.health, c.victimHealth) << c.name;
        EXPECT_EQ(attacker.health, c.attackerHealth) << c.name;
        // A null death means the victim must still be alive.
        EXPECT_EQ(victim.dead, c.death ? 1 : 0) << c.name;
        if (c.death) {
            EXPECT_EQ(victim.specialAnimation, c.death) << c.name;
        }
    }
}

TEST(Combat, AttackWaitsForFullStamina) {
    struct Case {
        int32_t stamina;
        int32_t enemyHealth;
    };
    // CLUB: 8 damage, the hit 370 ms after the start.
    for (const Case& c : {Case{19, 20}, Case{20, 12}}) {
        Game game;
        makeOpenFloor(game, 5, 5);
        Grunt& a = placeGrunt(game, 1, 0, 1, 1);
        a.tool = "CLUB";
        a.stamina = c.stamina;
        a.attackTarget = 2;
        placeGrunt(game, 2, 1, 2, 1);
        Game::Impl& s = game.state();
        // decide lets the grunt act on its attackTarget.
        game.decide(s.grunts[0]);
        game.advance(1000);
        EXPECT_EQ(s.grunts[1].health, c.enemyHealth) << c.stamina;
        if (c.stamina == 20) {
            EXPECT_LT(s.grunts[0].stamina, 20);
        } else {
            EXPECT_EQ(s.grunts[0].activity, kActivityReady);
        }
    }
}

TEST(Combat, StaminaRefillsAfterAnAttack) {
    Game game;
    makeOpenFloor(game, 5, 5);
    Grunt& a = placeGrunt(game, 1, 0, 1, 1);
    // The 180 comes from 3500 / 20 = 175, rounded up to the next 10 ms step.
    a.tool = "CLUB";  // recovery 3500: one point 175 ms after the last, in 10 ms steps 180
    a.attackTarget = 2;
    // The target is invulnerable, so the attack lands without ending the test early.
    placeGrunt(game, 2, 1, 2, 1).powerup = "INVULNERABILITY";
    Game::Impl& s = game.state();
    game.decide(s.grunts[0]);
    game.advance(370);
    EXPECT_EQ(s.grunts[0].stamina, 0);
    // 20 × 180 - 10 = 3590 ms brings back 19 points, and the last point arrives 10 ms later.
    game.advance(180 * 20 - 10);
    EXPECT_EQ(s.grunts[0].stamina, 19);
    game.advance(10);
    EXPECT_EQ(s.grunts[0].stamina, 20);
}

TEST(Combat, BombCarrierExplodesWithItsNeighbours) {
    Game game;
    makeOpenFloor(game, 7, 3);
    placeGrunt(game, 1, 0, 1, 1).powerup = "INVULNERABILITY";  // attacker, next to the bomb
    placeGrunt(game, 2, 1, 2, 1).tool = "BOMB";
    placeGrunt(game, 3, 1, 3, 2);
    placeGrunt(game, 4, 1, 4, 1);  // two tiles away
    Game::Impl& s = game.state();
    // A 1-point hit on the BOMB carrier sets it off. The diagonal neighbour at (3, 2) dies, the
    // invulnerable attacker survives, and (4, 1), two tiles away, is untouched.
    game.hit(s.grunts[1], s.grunts[0], 1);
    EXPECT_FALSE(s.grunts[0].dead);
    EXPECT_TRUE(s.grunts[1].dead);
    EXPECT_EQ(s.grunts[1].specialAnimation, "EXPLODE");
    EXPECT_TRUE(s.grunts[2].dead);
    EXPECT_FALSE(s.grunts[3].dead);
}

// A lit bomb carrier runs one tile every 200 ms once the fuse has burnt
// (800 ms) and goes off where it cannot step any further.
TEST(Combat, LitBombCarriersRunAtTheirTarget) {
    struct Case {
        const char* name;
        const char* aiKind;
        int32_t victimColumn, victimRow;  // where the victim stands when the fuse has burnt
        int32_t blastColumn, blastRow;
        uint32_t blastBy;
    };
    const std::vector<Case> cases = {
        {"a player's bomber walks to the chosen tile", "", 6, 0, 4, 0, 800 + 4 * 200 + 10},
        {"a computer bomber next to its victim goes off at once", "Bomber", 1, 0, 0, 0, 800 + 10},
        {"a computer bomber heads straight at a victim that moved", "Bomber", 3, 3, 2, 2, 800 + 2 * 200 + 10},
    };
    // Bomber 1 of owner 1 starts at (0, 0) next to victim 2 at (1, 0). The player's bomber walks 4
    // tiles to (4, 0). The adjacent computer bomber blows at (0, 0). Against the victim moved to
    // (3, 3), it goes 2 diagonal steps to (2, 2).
    for (const Case& c : cases) {
        Game game;
        makeOpenFloor(game, 8, 5);
        Game::Impl& s = game.state();
        Grunt& bomber = placeGrunt(game, 1, 1, 0, 0);
        bomber.tool = "BOMB";
        bomber.aiKind = c.aiKind;
        placeGrunt(game, 2, 0, 1, 0);
        if (*c.aiKind) {
            bomber.attackTarget = 2;
            ASSERT_TRUE(game.attack(bomber, s.grunts[1])) << c.name;
        } else {
            ASSERT_TRUE(game.useTool(bomber, 4, 0)) << c.name;
        }
        // Moves the victim by hand, clearing the old tile and marking the new one with id 2 so
        // that occupancy agrees with the grunt.
        s.occupancy[static_cast<size_t>(s.index(1, 0))] = 0;
        s.grunts[1].column = s.grunts[1].nextColumn = c.victimColumn;
        s.grunts[1].row = s.grunts[1].nextRow = c.victimRow;
        s.occupancy[static_cast<size_t>(s.index(c.victimColumn, c.victimRow))] = 2;
        game.advance(790);
        EXPECT_FALSE(s.grunts[0].dead) << c.name;
        game.advance(c.blastBy - 790);
        EXPECT_TRUE(s.grunts[0].dead) << c.name;
        EXPECT_EQ(s.grunts[0].specialAnimation, "EXPLODE") << c.name;
        EXPECT_EQ(std::make_pair(s.grunts[0].column, s.grunts[0].row), std::make_pair(c.blastColumn, c.blastRow))
            << c.name;
        // Only the computer bombers chase the victim, so only they kill it.
        EXPECT_EQ(s.grunts[1].dead, *c.aiKind ? 1 : 0) << c.name;
    }
}

TEST(Combat, BoomerangFlightTimeFollowsTheDistance) {
    struct Case {
        int32_t dx, dy, flight;
    };
    // Flight takes 400 ms a tile: (3, 4) and (5, 0) are 5 tiles, giving 2000 ms, and √2 × 400 =
    // 565.7 truncates to 565.
    for (const Case& c : {Case{3, 4, 2000}, Case{1, 1, 565}, Case{5, 0, 2000}}) {
        Game game;
        makeOpenFloor(game, 8, 8);
        placeGrunt(game, 1, 0, 0, 0).tool = "BOOMERANG";
        placeGrunt(game, 2, 1, c.dx, c.dy);
        Game::Impl& s = game.state();
        ASSERT_TRUE(game.throwAt(s.grunts[0], c.dx, c.dy, 2));
        game.advance(400);  // the release
        ASSERT_EQ(s.projectiles.size(), 1u);
        EXPECT_EQ(s.projectiles[0].flightTime, c.flight);
        // The thrower's tool may either stay BOOMERANG or be emptied.
        EXPECT_TRUE(s.grunts[0].tool.empty() || s.grunts[0].tool == "BOOMERANG");
        game.advance(static_cast<uint32_t>(c.flight) + 10);
        EXPECT_TRUE(s.projectiles.empty()) << c.dx << "," << c.dy << " at " << s.time;
        // One boomerang hit costs 6 health.
        EXPECT_EQ(s.grunts[1].health, 20 - 6) << c.dx << "," << c.dy;
    }
}

TEST(Combat, ThrowNeedsRange) {
    Game game;
    makeOpenFloor(game, 10, 2);
    placeGrunt(game, 1, 0, 0, 0).tool = "ROCK";  // range 4
    Game::Impl& s = game.state();
    EXPECT_TRUE(game.inRange(s.grunts[0], 4, 0));
    EXPECT_FALSE(game.inRange(s.grunts[0], 5, 0));
    // The thrower's own tile is out of range too.
    EXPECT_FALSE(game.inRange(s.grunts[0], 0, 0));
    // A throw out of range is refused.
    EXPECT_FALSE(game.throwAt(s.grunts[0], 5, 0, 0));
}

TEST(Combat, TimeBombExplodesAfter5000) {
    Game game;
    makeOpenFloor(game, 5, 5);
    placeGrunt(game, 1, 0, 3, 2);
    Game::Impl& s = game.state();
    // The bomb sits beside the grunt at (3, 2). It kills it at exactly 5000 ms and is then
    // removed.
    game.placeTimeBomb(2, 2, false);
    game.advance(4990);
    EXPECT_FALSE(s.grunts[0].dead);
    game.advance(10);
    EXPECT_TRUE(s.grunts[0].dead);
    EXPECT_TRUE(s.timeBombs.empty());
}

TEST(Combat, OrdinaryDeathLeavesAPuddleExceptWelders) {
    struct Case {
        const char* tool;
        uint32_t removedAfter;
        size_t puddles;
    };
    // Removal takes 3500 ms by default, 2250 ms with WELDER and 3200 ms with BRICK. WELDER and
    // GRAVITYBOOTZ leave no puddle.
    for (const Case& c : {Case{"", 3500, 1}, Case{"WELDER", 2250, 0}, Case{"GRAVITYBOOTZ", 3500, 0},
                          Case{"BRICK", 3200, 1}}) {
        Game game;
        makeOpenFloor(game, 3, 3);
        placeGrunt(game, 2, 0, 0, 0);
        Grunt& g = placeGrunt(game, 1, 0, 1, 1);
        g.tool = c.tool;
        g.colour = "RED";
        g.health = 0;
        Game::Impl& s = game.state();
        // Puts the dying grunt first in the list, ahead of grunt 2.
        std::swap(s.grunts[0], s.grunts[1]);
        // A grunt at health 0 dies on its next decide.
        game.decide(s.grunts[0]);
        EXPECT_TRUE(s.grunts[0].dead) << c.tool;
        game.advance(c.removedAfter - 10);
        EXPECT_FALSE(s.grunts[0].removed) << c.tool;
        game.advance(10);
        EXPECT_TRUE(s.grunts[0].removed) << c.tool;
        ASSERT_EQ(s.puddles.size(), c.puddles) << c.tool;
        if (c.puddles) {
            EXPECT_EQ(s.puddles[0].colour, "RED");
        }
    }
}

TEST(Combat, WouldActModes) {
    Game game;
    makeOpenFloor(game, 8, 3);
    placeGrunt(game, 1, 0, 1, 1);
    placeGrunt(game, 2, 1, 2, 1);
    placeGrunt(game, 3, 0, 1, 2);
    Grunt& g = game.state().grunts[0];
    g.tool = "ROCK";
    // Mode 0 targets a grunt on the tile and mode 1 targets the tile itself. Grunt 3 shares owner
    // 0, so it is a friend.
    EXPECT_TRUE(game.wouldAct(g, 2, 1, 0));   // an enemy
    EXPECT_FALSE(game.wouldAct(g, 1, 2, 0));  // a friend
    EXPECT_FALSE(game.wouldAct(g, 1, 1, 0));  // its own tile
    EXPECT_TRUE(game.wouldAct(g, 5, 1, 1));   // a throw at an empty tile in range
    EXPECT_FALSE(game.wouldAct(g, 6, 1, 1));  // out of range
    g.tool = "WARPSTONE";
    EXPECT_FALSE(game.wouldAct(g, 2, 1, 0));
    g.tool = "BOMB";
    EXPECT_TRUE(game.wouldAct(g, 3, 0, 1));
    g.tool = "TIMEBOMB";
    // TIMEBOMB in mode 0 does nothing on the empty tile (3, 0).
    EXPECT_FALSE(game.wouldAct(g, 3, 0, 0));
    // Once outcome is set, no grunt acts.
    game.state().outcome = 1;
    g.tool = "ROCK";
    EXPECT_FALSE(game.wouldAct(g, 2, 1, 0));
}

}  // namespace
}  // namespace zorbit
