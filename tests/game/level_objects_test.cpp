/*
 * Tests the level objects that act on their own over game time: static hazards, spot lights,
 * teleporters and secret teleporter triggers, rolling balls, object droppers, kitchen slimes and
 * rain clouds. Each test builds a small open grid level through setUp, places grunts with
 * test::placeGrunt, moves game time forward with advance in milliseconds, and then checks the
 * object records, the timed events or the recorded scene changes. eventsOfKinds reduces the event
 * container to (time, kind) pairs, so a test can follow the phases of one object without seeing
 * the rest.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/game/area_profile.h"
#include "engine/game/game.h"
#include "tests/game/game_test_support.h"
#include "testkit/game_levels.h"

namespace zorbit {
namespace {

using testkit::gridLevel;
using testkit::objectAt;

// Builds a grid level of the given area, replaces its main-plane objects with the given ones, and
// sets it up with an empty sound set, level number 0 and the given pre-roll.
void setUp(Game& game, const std::vector<std::string>& rows, std::vector<WwdObject> objects, int area = 1,
           uint32_t preRoll = 0) {
    WwdLevel level = gridLevel(rows, area);
    level.mainPlane().objects = std::move(objects);
    game.setUpLevel(std::make_shared<const std::set<std::string>>(), {}, level, 0, preRoll);
    // If placing a grunt makes the vector grow, earlier references would dangle; room for 64 keeps
    // them valid in every test here.
    game.state().grunts.reserve(64);  // the tests keep references to the grunts they place
}

// Keeps only events whose kind lies in the inclusive range [first, last]. It pairs the first part
// of each key, which the tests compare with times in milliseconds, with the kind. The order is the
// container's iteration order, which the tests read as time order.
std::vector<std::pair<uint32_t, int>> eventsOfKinds(const Game& game, int first, int last) {
    std::vector<std::pair<uint32_t, int>> out;
    for (const auto& [key, e] : game.state().events)
        if (e.kind >= first && e.kind <= last) out.push_back({key.first, e.kind});
    return out;
}

// Three rows of five open tiles, so a hazard at (2, 1) has a free tile on each side.
const std::vector<std::string> kOpen5 = {".....", ".....", "....."};

// In each case the first event of kinds 48 to 50 is a kind 49 hit test at firstHit, the one before
// last is a hit at lastHit, and the last is the kind 50 end of that phase.
TEST(StaticHazards, SetUpAndPhasesFollowTheAreasCycle) {
    struct Case {
        int area;
        uint32_t preRoll;
        uint32_t firstHit, lastHit, phaseEnd;  // of the phase running or starting first
    };
    const Case cases[] = {
        // l = 1500, P = 3000, U = 0: active at once for 1000 ms of 1500.
        {1, 3000, 250, 650, 1000},
        // l = 4780, P = 9560, U = 3000: a = 1780.
        {5, 3000, 1400, 1700, 1780},
    };
    for (const Case& c : cases) {
        Game game;
        WwdObject hazard = objectAt("StaticHazard", 2, 1);
        setUp(game, kOpen5, {hazard}, c.area, c.preRoll);
        const auto events = eventsOfKinds(game, 48, 50);
        ASSERT_FALSE(events.empty()) << c.area;
        EXPECT_EQ(events.front(), std::make_pair(c.firstHit, 49)) << c.area;
        EXPECT_EQ(events[events.size() - 2], std::make_pair(c.lastHit, 49)) << c.area;
        EXPECT_EQ(events.back(), std::make_pair(c.phaseEnd, 50)) << c.area;
        EXPECT_FALSE(game.state().staticHazards[0].idle) << c.area;
    }
}

// The hit tests come every 100 ms. From 1400 to 4000 that makes 27 hits, plus the phase end at
// 4280, which gives the 28 events asserted.
TEST(StaticHazards, AFullActivePhaseInArea5HitsFrom1400To4000) {
    // The loop runs while d < cycle - 250 = 4030 and d < 4280; the last test is at 4000.
    Game game;
    setUp(game, kOpen5, {objectAt("StaticHazard", 2, 1)}, 5, 0);
    // value2 0 and no pre-roll: U = 0, a = min(4780, 4280) = 4280.
    const auto events = eventsOfKinds(game, 49, 50);
    ASSERT_EQ(events.size(), 28u);
    EXPECT_EQ(events.front().first, 1400u);
    EXPECT_EQ(events[26].first, 4000u);
    EXPECT_EQ(events.back(), std::make_pair(4280u, 50));
    // In area 5 a hazard kills with the FALL death.
    EXPECT_EQ(std::string(areaProfile(5).hazardDeath), "FALL");
}

// The hazard centre is 80 pixels (2 * 32 + 16) and the grunt starts from column 1's centre at 48.
// At 340 ms into the 600 ms step the test expression gives a distance of 14, and the grunt
// survives. At 350 ms it gives 13, and the grunt dies.
TEST(StaticHazards, AGruntLessThan14PixelsFromTheCentreDies) {
    struct Case {
        uint32_t elapsed;  // into a step east from (1, 1) to (2, 1) at the hit test
        int32_t distance;
        bool dies;
    };
    const Case cases[] = {{340, 14, false}, {350, 13, true}};
    for (const Case& c : cases) {
        Game game;
        setUp(game, kOpen5, {objectAt("StaticHazard", 2, 1)}, 1, 3000);
        game.advance(1700);
        Grunt& g = test::placeGrunt(game, 1, 0, 1, 1);
        g.moving = 1;
        g.nextColumn = 2;
        g.stepDuration = 600;
        // This back-dates the step so that at the hit test at 1750 exactly c.elapsed ms of it have
        // run.
        g.stepStart = 1750 - c.elapsed;
        game.advance(40);
        EXPECT_EQ(80 - (48 + Game::interpolate(32, c.elapsed, 600)), c.distance);
        game.advance(10);  // the first hit test of the second phase, at 1750
        EXPECT_EQ(static_cast<bool>(g.dead), c.dies) << c.elapsed;
    }
}

// The light stands at tile (5, 5), whose centre is pixel 176, and turns on a 64-pixel radius. At
// angle pi its x is 176 - 64 = 112, the centre of column 3. That is why the grunt at (3, 5) is
// caught within the first 100 ms.
TEST(SpotLights, AKillPausesTheLightFor13650Ms) {
    Game game;
    WwdObject light = objectAt("SpotLight", 5, 5);
    light.value5 = 2;
    light.value4 = 10000;
    setUp(game, std::vector<std::string>(11, "..........."), {light});
    const int32_t sprite = game.state().spotLights[0].spriteId;
    Grunt& g = test::placeGrunt(game, 1, 0, 3, 5);  // where the light stands at time 0
    // Clearing the setup's changes leaves only the changes made after the kill for the checks that
    // follow.
    game.state().sceneChanges.clear();
    game.advance(100);
    EXPECT_TRUE(g.dead);
    EXPECT_EQ(g.specialAnimation, "KAROKE");
    EXPECT_TRUE(game.state().spotLights[0].paused);
    game.state().sceneChanges.clear();
    // Up to 13740 the paused light must not send a single change for its sprite.
    game.advance(13640);
    for (const SceneChange& c : game.state().sceneChanges) EXPECT_NE(c.spriteId, sprite);
    game.advance(60);  // resumed at 13750, first tick at 13800: 150 ms of turning in all
    int32_t x = 0, y = 0;
    for (const SceneChange& c : game.state().sceneChanges)
        if (c.kind == 2 && c.spriteId == sprite) x = c.x, y = c.y;
    // Only the unpaused time turns the light: 13800 - 13650 = 150 ms, which is 150/20000 of a full
    // turn back from pi.
    const double angle = -(150.0 / 20000.0) * 2 * 3.14159265358979323846 + 3.14159265358979323846;
    EXPECT_EQ(x, static_cast<int32_t>(std::lround(std::cos(angle) * 64)) + 176);
    EXPECT_EQ(y, static_cast<int32_t>(std::lround(std::sin(angle) * 64)) + 176);
    EXPECT_EQ(game.state().spotLights[0].pausedTotal, 13650u);
}

// The teleporter at (1, 1) sends to (extra5, extra6) = (6, 2). It moves from state 0 to state 1
// within the first second. A grunt that walks onto it at 1600 is placed on (6, 2), and the
// occupancy grid follows. A one-shot arrival teleporter with a close delay of 3370 appears, the
// old one is removed within the next second, and once the arrival one goes, a Green teleporter
// from column 1 back to column 6 stands in state 0.
TEST(Teleporters, AGruntIsSentAndTheGreenTeleporterComesBack) {
    Game game;
    WwdObject t = objectAt("Teleporter", 1, 1);
    t.extra5 = 6;
    t.extra6 = 2;
    setUp(game, {"........", "........", "........"}, {t});
    EXPECT_EQ(game.state().teleporters[0].state, 0);
    game.advance(1000);
    EXPECT_EQ(game.state().teleporters[0].state, 1);
    Grunt& g = test::placeGrunt(game, 1, 0, 0, 1);
    game.select(1, false);
    // The target is the pixel centre of tile (1, 1).
    game.move(test::centre(1), static_cast<int32_t>(test::centre(1)));
    game.advance(600);
    EXPECT_EQ(std::make_pair(g.column, g.row), std::make_pair(6, 2));
    EXPECT_EQ(game.state().occupant(6, 2), 1);
    EXPECT_EQ(game.state().occupant(1, 1), 0);
    ASSERT_EQ(game.state().teleporters.size(), 2u);
    EXPECT_EQ(game.state().teleporters[0].state, 2);
    EXPECT_TRUE(game.state().teleporters[1].oneShot);
    EXPECT_EQ(game.state().teleporters[1].closeDelay, 3370);
    game.advance(1000);  // the old one is gone; the arrival one is open
    ASSERT_EQ(game.state().teleporters.size(), 1u);
    EXPECT_EQ(game.state().teleporters[0].column, 6);
    game.advance(5370 - 1000);
    // The green one reopens on the old tile as the arrival one disappears.
    ASSERT_EQ(game.state().teleporters.size(), 1u);
    const Teleporter& back = game.state().teleporters[0];
    EXPECT_EQ(std::make_pair(back.column, back.targetColumn), std::make_pair(1, 6));
    EXPECT_EQ(back.state, 0);
    EXPECT_EQ(back.colour, "Green");
}

// The trigger at (1, 0) makes one Red teleporter at column value1 = 3 that leads to column extra5
// = 5, with close delay extra10 = 4000. The trigger itself is removed, so it fires only once, and
// the level records that the secret spot was found.
TEST(Teleporters, ASecretTriggerOpensARedTeleporterOnce) {
    Game game;
    WwdObject trigger = objectAt("SecretTeleporterTrigger", 1, 0);
    trigger.value1 = 3;
    trigger.value2 = 0;
    trigger.extra5 = 5;
    trigger.extra6 = 2;
    trigger.extra10 = 4000;
    setUp(game, {"......", "......", "......"}, {trigger});
    test::placeGrunt(game, 1, 0, 0, 0);
    game.select(1, false);
    // This walks one tile east onto the trigger; 16 is the pixel centre of row 0.
    game.move(test::centre(1), 16);
    game.advance(600);
    EXPECT_TRUE(game.state().secretSpotFound);
    EXPECT_TRUE(game.state().secretTeleporterTriggers.empty());
    ASSERT_EQ(game.state().teleporters.size(), 1u);
    const Teleporter& t = game.state().teleporters[0];
    EXPECT_EQ(t.colour, "Red");
    EXPECT_EQ(std::make_pair(t.column, t.targetColumn), std::make_pair(3, 5));
    EXPECT_EQ(t.closeDelay, 4000);
}

// The ball steps one tile a second: it reaches (2, 1) at 1000, (3, 1) at 2000, and at 3000 the
// next tile, (4, 1), is the wall. The grunt at (2, 1) is squashed on the way. The ball stops
// logically on column 3, but its sprite is still moved to pixel 144, the wall tile's centre,
// before a final kind 0 change for that sprite.
TEST(RollingBalls, ABallExplodesBeforeAWallAndSquashesOnItsWay) {
    Game game;
    WwdObject ball = objectAt("RollingBall", 1, 1);
    ball.animation = "GAME_ROLLINGBALL_EAST";
    setUp(game, {"......", "....#.", "......"}, {ball});
    Grunt& g = test::placeGrunt(game, 1, 0, 2, 1);
    game.advance(600);
    EXPECT_TRUE(g.dead);
    EXPECT_EQ(g.specialAnimation, "SQUASH");
    game.advance(2400);  // at 3000 the ball stands on (3, 1) and would enter the wall
    const RollingBall& b = game.state().rollingBalls[0];
    EXPECT_TRUE(b.finished);
    EXPECT_EQ(b.column, 3);
    const int32_t sprite = b.spriteId;
    bool movedOntoWall = false;
    for (const SceneChange& c : game.state().sceneChanges)
        if (c.kind == 2 && c.spriteId == sprite && c.x == 4 * 32 + 16) movedOntoWall = true;
    EXPECT_TRUE(movedOntoWall);
    game.state().sceneChanges.clear();
    game.advance(1000);
    ASSERT_FALSE(game.state().sceneChanges.empty());
    EXPECT_EQ(game.state().sceneChanges.back().kind, 0);
    EXPECT_EQ(game.state().sceneChanges.back().spriteId, sprite);
}

// The dropper drops at its first tick, 50 ms, and schedules the next drop 5000 ms later. A grunt
// that stays on (3, 1) is squashed by 1050, while one ordered to column 5 escapes. Either way the
// dropped object is gone by 1850.
TEST(ObjectDroppers, TheDropSquashesOnlyAGruntStillUnderIt) {
    struct Case {
        bool walksAway;
        bool squashed;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        Game game;
        WwdObject dropper = objectAt("ObjectDropper", 3, 1);
        dropper.animation = "X_EAST";
        dropper.extra10 = 600;
        Grunt* g = nullptr;
        setUp(game, {"........", "........", "........"}, {dropper});
        g = &test::placeGrunt(game, 1, 0, 3, 1);
        game.advance(50);  // the dropper is over its own tile at time 0; the next tick drops
        ASSERT_EQ(game.state().droppedObjects.size(), 1u);
        EXPECT_EQ(game.state().objectDroppers[0].nextDrop, 5050u);
        if (c.walksAway) {
            game.select(1, false);
            game.move(test::centre(5), static_cast<int32_t>(test::centre(1)));
        }
        game.advance(1000);
        EXPECT_EQ(static_cast<bool>(g->dead), c.squashed) << c.walksAway;
        game.advance(800);
        EXPECT_TRUE(game.state().droppedObjects.empty());
    }
}

// With extra10 = 1000 the slime moves one tile a second around the rectangle between its own tile
// (2, 1) and corner (extra5, extra6). With extra13 = 0 it goes east first; with 1 it goes south
// first. A one-column rectangle leads down to row 3 and then back up.
TEST(KitchenSlimes, TheyCreepRoundTheBorderAndStayPutOnASingleTile) {
    struct Case {
        int32_t extra5, extra6, extra13;
        std::vector<TilePoint> path;  // tiles at 0, 1000, 2000, ...
    };
    const Case cases[] = {
        // On a 1 x 1 rectangle the next tile is the slime's own, as the edge rule says.
        {2, 1, 0, {{2, 1}, {2, 1}, {2, 1}}},
        {4, 3, 0, {{2, 1}, {3, 1}, {4, 1}, {4, 2}, {4, 3}, {3, 3}, {2, 3}, {2, 2}, {2, 1}}},
        {4, 3, 1, {{2, 1}, {2, 2}, {2, 3}, {3, 3}, {4, 3}, {4, 2}, {4, 1}, {3, 1}, {2, 1}}},
        {2, 3, 0, {{2, 1}, {2, 2}, {2, 3}, {2, 2}}},
    };
    for (const Case& c : cases) {
        Game game;
        WwdObject slime = objectAt("KitchenSlime", 2, 1);
        slime.extra5 = c.extra5;
        slime.extra6 = c.extra6;
        slime.extra13 = c.extra13;
        slime.extra10 = 1000;
        setUp(game, std::vector<std::string>(5, "......"), {slime}, 6);
        for (size_t i = 0; i < c.path.size(); ++i) {
            const KitchenSlime& k = game.state().kitchenSlimes[0];
            EXPECT_EQ(std::make_pair(k.column, k.row), std::make_pair(c.path[i].column, c.path[i].row))
                << c.extra5 << "," << c.extra6 << "," << c.extra13 << " step " << i;
            game.advance(1000);
        }
    }
}

// A cloud with no rectangle stays on segment 0. It kills the grunt 32 pixels away but spares the
// one at the diagonal tile, sqrt(32² + 32²) ≈ 45 pixels away, so its reach lies between those two
// distances.
TEST(RainClouds, ACloudWithOnlyItsOwnTileNeverMovesAndElectrocutesBelow) {
    Game game;
    setUp(game, std::vector<std::string>(5, "......"), {objectAt("RainCloud", 2, 2)}, 7);
    Grunt& near = test::placeGrunt(game, 1, 0, 3, 2);  // 32 pixels away
    Grunt& far = test::placeGrunt(game, 2, 0, 3, 3);   // 45 pixels away
    game.advance(10000);
    EXPECT_TRUE(near.dead);
    EXPECT_EQ(near.specialAnimation, "ELECTROCUTE");
    EXPECT_FALSE(far.dead);
    EXPECT_EQ(game.state().rainClouds[0].segment, 0);
}

}  // namespace
}  // namespace zorbit
