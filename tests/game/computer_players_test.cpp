/*
 * Checks how computer-controlled grunts choose what to do: which enemy they attack, how far they
 * see, when they search goo puddles, how often they decide again, and how guards and chasers let
 * enemies go. It also covers how random items are drawn and the timers and goo of computer and
 * human battle players. Most tests build a Game on an open floor, put grunts straight into the
 * state and force one decision with nudge. They then read the grunt's fields. They can hold Grunt
 * references across later placements because makeOpenFloor reserves room for 64 grunts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/game/game.h"
#include "engine/game/item_tables.h"
#include "engine/game/random.h"
#include "tests/game/game_test_support.h"
#include "testkit/game_levels.h"

namespace zorbit {
namespace {

// Makes a grunt decide now: an order to its own tile completes at once and
// hands the decision on.
void nudge(Game& game, int32_t id) {
    // Local player is set to the grunt's owner first, so the select and move act for that side
    // rather than for player 0.
    const Grunt* g = game.state().grunt(id);
    game.setLocalPlayer(g->owner);
    game.select(static_cast<uint32_t>(id), false);
    // centre turns a tile into its pixel centre: tile 5 gives 5 * 32 + 16 = 176.
    game.move(test::centre(g->column), static_cast<int32_t>(test::centre(g->row)));
}

// Computer grunts always belong to player 1 here, and every test's enemies belong to player 0. The
// returned reference points into the grunts vector.
Grunt& computerGrunt(Game& game, int32_t id, int32_t column, int32_t row, const char* kind, int32_t sight = 3) {
    Grunt& g = test::placeGrunt(game, id, 1, column, row);
    g.aiKind = kind;
    g.sight = sight;
    return g;
}

// Grunt 4 is one tile south of (5,5), while grunts 3 and 2 are both two tiles away, east and west.
TEST(ComputerPlayers, EnemiesAtTheSameDistanceAreTriedInGruntOrder) {
    Game game;
    test::makeOpenFloor(game, 11, 11);
    test::placeGrunt(game, 3, 0, 7, 5);
    test::placeGrunt(game, 2, 0, 3, 5);
    test::placeGrunt(game, 4, 0, 5, 6);  // nearer: it comes first whatever the grunt order
    computerGrunt(game, 9, 5, 5, "DumbChaser");
    nudge(game, 9);
    EXPECT_EQ(game.state().grunt(9)->attackTarget, 4);

    Game tie;
    test::makeOpenFloor(tie, 11, 11);
    // Grunt 3 is pushed before grunt 2, so expecting 3 shows the tie goes by position in the
    // grunts vector, not by the lower id.
    test::placeGrunt(tie, 3, 0, 7, 5);
    test::placeGrunt(tie, 2, 0, 3, 5);
    computerGrunt(tie, 9, 5, 5, "DumbChaser");
    nudge(tie, 9);
    EXPECT_EQ(tie.state().grunt(9)->attackTarget, 3);
}

TEST(ComputerPlayers, KindFiltersDecideWhichEnemyIsEngaged) {
    struct Case {
        const char* kind;
        const char* ownTool;
        const char* nearTool;  // the enemy at distance 1
        const char* nearToy;
        int32_t expected;  // 1 near, 2 far, 0 none
    };
    // By hit damage a club (8) outranks gauntlets (5): the club holder takes
    // the gauntlets grunt on; a bare-handed chaser (1) leaves it alone.
    const Case cases[] = {
        {"SmartChaser", "CLUB", "GAUNTLETZ", "", 1},
        {"SmartChaser", "", "GAUNTLETZ", "", 2},
        {"DumbChaser", "", "GAUNTLETZ", "", 1},
        {"Toyer", "", "", "", 0},
        {"Toyer", "", "", "YOYO", 1},
        {"Toyer", "", "", "SCROLL", 0},
        {"ToolThief", "", "", "", 0},
        {"ToolThief", "", "SWORD", "", 1},
        {"ToolThief", "CLUB", "", "", 1},
    };
    // Each case uses a 11x3 floor: the near enemy is at column 4 and the far one at column 7, each
    // distance from the chaser at column 5 (1 and 2). Expected 2 means the filter skipped the near
    // grunt but kept looking.
    for (const Case& c : cases) {
        Game game;
        test::makeOpenFloor(game, 11, 3);
        Grunt& near = test::placeGrunt(game, 1, 0, 4, 1);
        near.tool = c.nearTool;
        near.toy = c.nearToy;
        test::placeGrunt(game, 2, 0, 7, 1);
        Grunt& me = computerGrunt(game, 9, 5, 1, c.kind);
        me.tool = c.ownTool;
        nudge(game, 9);
        EXPECT_EQ(game.state().grunt(9)->attackTarget, c.expected) << c.kind << " " << c.ownTool << c.nearTool
                                                                   << c.nearToy;
    }
}

// Player 2's grunt stands right next to player 1's chaser. Because no battle is running, the
// chaser takes no target and stays idle.
TEST(ComputerPlayers, ComputerSidesAreNoEnemiesOfEachOtherOutsideBattles) {
    Game game;
    test::makeOpenFloor(game, 9, 3);
    test::placeGrunt(game, 1, 2, 5, 1);
    computerGrunt(game, 9, 4, 1, "DumbChaser");
    nudge(game, 9);
    EXPECT_EQ(game.state().grunt(9)->attackTarget, 0);
    EXPECT_EQ(game.state().grunt(9)->activity, kActivityIdle);
}

// With sight 3, a bare-handed grunt reaches 3 + 2 = 5 tiles, so the cases at distance 5 and 6 pin
// that edge. The ROCK case shows a reach of at least 7, and GUNHAT reaches exactly 9.
TEST(ComputerPlayers, SightIsTheSightValuePlusTwoAndTheRangedToolsReach) {
    struct Case {
        const char* tool;
        int32_t sight, distance;
        bool engages;
    };
    const Case cases[] = {{"", 3, 5, true}, {"", 3, 6, false}, {"ROCK", 3, 7, true}, {"GUNHAT", 3, 9, true},
                          {"GUNHAT", 3, 10, false}};
    for (const Case& c : cases) {
        Game game;
        test::makeOpenFloor(game, 14, 1);
        test::placeGrunt(game, 1, 0, c.distance, 0);
        Grunt& me = computerGrunt(game, 9, 0, 0, "DumbChaser", c.sight);
        me.tool = c.tool;
        nudge(game, 9);
        EXPECT_EQ(game.state().grunt(9)->attackTarget != 0, c.engages) << c.tool << " " << c.distance;
    }
}

// Only stamina 20 gives an order to the puddle at (7,1), set to use the puddle on arrival. Stamina
// 19 leaves no pending order.
TEST(ComputerPlayers, AGooberSearchesPuddlesOnlyWithFullStamina) {
    for (int32_t stamina : {19, 20}) {
        Game game;
        test::makeOpenFloor(game, 9, 3);
        Puddle p;
        p.id = 1;
        p.column = 7;
        p.row = 1;
        game.state().puddles.push_back(p);
        Grunt& me = computerGrunt(game, 9, 4, 1, "Goober");
        me.stamina = stamina;
        nudge(game, 9);
        EXPECT_EQ(static_cast<bool>(me.orderPending), stamina == 20) << stamina;
        if (stamina == 20) {
            EXPECT_EQ(std::make_pair(me.orderColumn, me.orderRow), std::make_pair(7, 1));
            EXPECT_TRUE(me.useOnArrival);
        }
    }
}

// The enemy appears only after the first decision, so picking it up proves a second decision. That
// decision is not due at 490 ms but is due at 500.
TEST(ComputerPlayers, AnIdleComputerGruntDecidesAgainEvery500Ms) {
    Game game;
    test::makeOpenFloor(game, 5, 5);
    Grunt& me = computerGrunt(game, 9, 2, 2, "DumbChaser");
    nudge(game, 9);
    EXPECT_EQ(me.activity, kActivityIdle);
    // The enemy at (4,4) is two tiles diagonally from (2,2), well inside the sight of 3 + 2.
    Grunt& enemy = test::placeGrunt(game, 1, 0, 4, 4);
    (void)enemy;
    game.advance(490);
    EXPECT_EQ(me.attackTarget, 0);
    game.advance(10);
    EXPECT_EQ(me.attackTarget, 1);
}

// The guard starts at (3,2), the ring tile north of its home (3,3). It first walks to (4,2) and,
// once there, to (4,3). So it steps round the ring north, north-east, east.
TEST(ComputerPlayers, AnObjectGuardPatrolsTheRingRoundItsHome) {
    Game game;
    test::makeOpenFloor(game, 7, 7);
    Grunt& me = computerGrunt(game, 9, 3, 2, "ObjectGuard");
    me.homeColumn = 3;
    me.homeRow = 3;
    nudge(game, 9);
    EXPECT_EQ(std::make_pair(me.orderColumn, me.orderRow), std::make_pair(4, 2));  // north, then north-east
    game.advance(600);
    EXPECT_EQ(std::make_pair(me.orderColumn, me.orderRow), std::make_pair(4, 3));
}

// Walks player 0's grunt away to the west end of the row.
void walkAway(Game& game, int32_t id) {
    // centre(0) = 16 and centre(1) = 48 send the grunt to tile (0,1), the west end of the middle
    // row.
    game.setLocalPlayer(0);
    game.select(static_cast<uint32_t>(id), false);
    game.move(test::centre(0), static_cast<int32_t>(test::centre(1)));
}

// Both guards start at column 10 and engage the enemy at column 8. The enemy is then walked to
// column 0, well outside the guarded area.
TEST(ComputerPlayers, GuardsLetAnEnemyGoOnceItLeavesTheirAreaAndReturnToTheirPost) {
    struct Case {
        const char* kind;
        int32_t homeColumn;
    };
    // Sight 2: the guarded area reaches 4 tiles from home.
    for (const Case& c : {Case{"Defender", 10}, Case{"ObjectGuard", 11}}) {
        Game game;
        test::makeOpenFloor(game, 14, 3);
        Grunt& enemy = test::placeGrunt(game, 1, 0, 8, 1);
        Grunt& me = computerGrunt(game, 9, 10, 1, c.kind, 2);
        me.homeColumn = c.homeColumn;
        me.homeRow = 1;
        nudge(game, 9);
        ASSERT_EQ(me.attackTarget, 1) << c.kind;
        walkAway(game, 1);
        // Over 20 seconds of 10 ms steps, westmost records how far west the guard ever went. The
        // check below allows no more than 5 columns west of home.
        int32_t westmost = me.column;
        for (int i = 0; i < 2000; ++i) {
            game.advance(10);
            westmost = std::min(westmost, me.column);
        }
        EXPECT_EQ(enemy.column, 0) << c.kind;
        EXPECT_EQ(enemy.health, 20) << c.kind;
        EXPECT_EQ(me.attackTarget, 0) << c.kind;
        EXPECT_GE(westmost, c.homeColumn - 5) << c.kind;
        // A Defender ends exactly on its post and stands still. An ObjectGuard keeps patrolling
        // within one tile of home (11,1).
        if (std::string(c.kind) == "Defender") {
            EXPECT_EQ(std::make_pair(me.column, me.row), std::make_pair(10, 1));
            EXPECT_FALSE(me.moving);
        } else {
            EXPECT_LE(std::max(std::abs(me.column - 11), std::abs(me.row - 1)), 1) << "patrols round its home";
        }
    }
}

// Each case checks the final column. The chasers take one step west to column 5 before the enemy
// leaves their 3-tile view, while the PostGuard never leaves column 6.
TEST(ComputerPlayers, ChasersLetAnEnemyOutOfSightGoAndPostGuardsDoNotFollow) {
    struct Case {
        const char* kind;
        int32_t enemyColumn;
        int32_t finalColumn;
    };
    // Sight 1 sees 3 tiles; the enemy runs at double speed.
    const Case cases[] = {
        {"DumbChaser", 3, 5}, {"SmartChaser", 3, 5}, {"HitAndRun", 3, 5}, {"PostGuard", 5, 6}};
    for (const Case& c : cases) {
        Game game;
        test::makeOpenFloor(game, 10, 3);
        // SUPERSPEED lets the enemy run at double speed, so the chasers cannot keep it in sight.
        Grunt& enemy = test::placeGrunt(game, 1, 0, c.enemyColumn, 1);
        enemy.powerup = "SUPERSPEED";
        Grunt& me = computerGrunt(game, 9, 6, 1, c.kind, 1);
        me.noticedEnemy = 1;  // a post guard only takes on who hit it
        nudge(game, 9);
        ASSERT_EQ(me.attackTarget, 1) << c.kind;
        walkAway(game, 1);
        game.advance(10000);
        EXPECT_EQ(enemy.column, 0) << c.kind;
        EXPECT_EQ(enemy.health, 20) << c.kind;
        EXPECT_EQ(me.attackTarget, 0) << c.kind;
        EXPECT_EQ(std::make_pair(me.column, me.row), std::make_pair(c.finalColumn, 1)) << c.kind;
    }
}

// The enemy at (4,5) is directly west of the grunt at (5,5), so the retreat must go east.
TEST(ComputerPlayers, ARetreatStepsToTheNeighbourFarthestFromTheEnemy) {
    Game game;
    test::makeOpenFloor(game, 11, 11);
    test::placeGrunt(game, 1, 0, 4, 5);
    Grunt& me = computerGrunt(game, 9, 5, 5, "HitAndRun");
    me.retreatFrom = 1;
    // Setting retreatFrom with no stamina forces the retreat branch instead of a counter-attack.
    me.stamina = 0;  // not ready to strike back
    nudge(game, 9);
    EXPECT_TRUE(me.moving);
    // (6, 4) and (6, 6) are equally far; north-east comes first in the neighbour order.
    EXPECT_EQ(std::make_pair(me.nextColumn, me.nextRow), std::make_pair(6, 4));
}

// Each case sets the first draw (0 to 99) and expects a number of draws and an item kind.
// Weighted: 90 to 99 gives a brick after one draw, 60 to 89 a toy, and below 60 a tool.
// Unweighted: 65 to 89 is a toy and 60 to 64 a tool.
TEST(ComputerPlayers, RandomItemsDrawOnceMoreExceptForBricks) {
    struct Case {
        bool weighted;
        uint32_t first;  // wanted first draw range [lo, hi)
        uint32_t lo, hi;
        int draws;
        int kind;
    };
    const Case cases[] = {
        {true, 0, 90, 100, 1, kItemTool},   {false, 0, 90, 100, 1, kItemTool},
        {true, 0, 60, 90, 2, kItemToy},     {false, 0, 65, 90, 2, kItemToy},
        {true, 0, 0, 60, 2, kItemTool},     {false, 0, 60, 65, 2, kItemTool},
    };
    for (const Case& c : cases) {
        uint32_t seed = 1;
        // The search works on a copy of each seed, so it only looks. It stops at the first seed
        // from 1 upward whose first next(_, 100) falls in [lo, hi).
        for (;; ++seed) {
            uint32_t probe = seed;
            const uint32_t d = GameRandom::next(probe, 100);
            if (d >= c.lo && d < c.hi) break;
        }
        Game game;
        test::makeOpenFloor(game, 2, 2);
        game.state().rngState = seed;
        const std::string item = game.randomItem(c.weighted);
        uint32_t expected = seed;
        // Replaying draws with bound 1 only advances a copy of the state. The comparison therefore
        // takes the state change as the same whatever the bound.
        for (int i = 0; i < c.draws; ++i) GameRandom::next(expected, 1);
        EXPECT_EQ(game.state().rngState, expected) << c.lo;
        EXPECT_EQ(itemKind(item), c.kind) << c.lo << " " << item;
        // In the 90 to 99 band, both weighted and unweighted draws give BRICK with a single draw.
        if (c.lo == 90) {
            EXPECT_EQ(item, "BRICK");
        }
    }
}

// Each case names a value of the second draw (0 to 2134) and the tool it must give. BOMB covers 0
// to 124 and BOOMERANG 125 to 184, so BRICK starts at 185. At the end, WELDER stops at 2074 and
// WINGZ takes 2075 to 2134, for a total of 2135.
TEST(ComputerPlayers, WeightedToolsFollowTheRunningSumOfWeights) {
    struct Case {
        uint32_t h;
        const char* tool;
    };
    const Case cases[] = {{0, "BOMB"}, {124, "BOMB"}, {125, "BOOMERANG"}, {184, "BOOMERANG"}, {185, "BRICK"},
                          {2074, "WELDER"}, {2075, "WINGZ"}, {2134, "WINGZ"}};
    for (const Case& c : cases) {
        uint32_t seed = 1;
        for (;; ++seed) {
            uint32_t probe = seed;
            // The seed must first draw a tool (below 60) and then land exactly on h in the second
            // draw.
            if (GameRandom::next(probe, 100) < 60 && GameRandom::next(probe, 2135) == c.h) break;
        }
        Game game;
        test::makeOpenFloor(game, 2, 2);
        game.state().rngState = seed;
        EXPECT_EQ(game.randomItem(true), c.tool) << c.h;
    }
}

// A battle level: a creation point per player in the corners.
void startBattle(Game& game, std::array<int32_t, 4> difficulty, int32_t maxGrunts) {
    std::vector<WwdObject> objects;
    const TilePoint corners[4] = {{1, 1}, {14, 1}, {1, 14}, {14, 14}};
    for (int32_t p = 0; p < 4; ++p) {
        WwdObject point = testkit::objectAt("GruntCreationPoint", corners[p].column, corners[p].row);
        // value5 ties each creation point to player p, from 0 at (1,1) to 3 at (14,14).
        point.value5 = p;
        objects.push_back(point);
    }
    // A 16x16 grid of plain tiles, so the corner points sit one tile in from each edge.
    WwdLevel level = testkit::gridLevel(std::vector<std::string>(16, "................"), 1, "Battlez test");
    level.mainPlane().objects = objects;
    game.setUpLevel(std::make_shared<const std::set<std::string>>(), {}, level, 0, 0);
    BattleSetup setup;
    for (size_t p = 0; p < 4; ++p) setup.players[p] = {1, difficulty[p], maxGrunts};
    game.startBattle(setup);
}

// Only player 1 is a computer here, at difficulty 2, and the others are humans.
TEST(ComputerPlayers, ADifficultTwoPlayerSpawnsEvery4950MsAndHandsOutEvery577Ms) {
    Game game;
    startBattle(game, {-1, 2, -1, -1}, 15);
    const BattlePlayer& b = game.state().battlePlayers[1];
    EXPECT_EQ(b.counters[kCountGruntsMade], 1);
    EXPECT_EQ(b.spawnTimer, 4950u);
    // The decision due at 577 runs on the tick at 600. The timer is re-armed from 600, so the next
    // decision is due at 1177, not 1154.
    EXPECT_EQ(b.decisionTimer, 577u);
    game.advance(600);
    EXPECT_EQ(b.decisionTimer, 600u + 577u);
    game.advance(4400);  // the spawn comes with the tick at 5000
    // Spawning works the same way: it is due at 4950, handled at 5000, and next due at 9950.
    EXPECT_EQ(b.spawnTimer, 5000u + 4950u);
    // The first grunt still stands on the creation point: nobody new yet.
    const int32_t made = b.counters[kCountGruntsMade];
    EXPECT_GE(made, 1);
    EXPECT_EQ(b.goo, 0);
}

TEST(ComputerPlayers, AHumanPlayerWithNoFreeGooSlotKeepsGooAt100) {
    Game game;
    startBattle(game, {-1, 0, 0, 0}, 1);
    Game::Impl& s = game.state();
    s.battlePlayers[0].goo = 100;
    // The goo timer is pushed far past the 400 ms this test runs.
    s.battlePlayers[0].gooTimer = 1000000;
    // Slot 2 is the only free slot, but it is still cooking until 900000, so player 0 has nowhere
    // to put goo.
    s.gooSlots[0] = {1, 1, 0, 1, 1};
    s.battlePlayers[0].cookingUntil[2] = 900000;
    game.advance(300);
    EXPECT_EQ(s.battlePlayers[0].goo, 100);
    s.battlePlayers[0].cookingUntil[2] = 0;
    // Freeing slot 2 and ending its cooking lets the 100 goo move into it. The slot then cooks for
    // 5000 ms from the current time.
    s.gooSlots[0][2] = 0;
    game.advance(100);
    EXPECT_EQ(s.battlePlayers[0].goo, 0);
    EXPECT_EQ(s.battlePlayers[0].cookingUntil[2], s.time + 5000 - 0);
}

}  // namespace
}  // namespace zorbit
