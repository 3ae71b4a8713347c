// Tile writes, bricks, toggle bridges and trigger switches on area 1 tiles.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/game/game.h"
#include "engine/level/tile_rules.h"
#include "engine/play/save_record.h"
#include "testkit/game_levels.h"
#include "tests/game/game_test_support.h"

namespace zorbit {
namespace {

using testkit::gridLevel;
using testkit::objectAt;
using testkit::startPoint;

// Built once on first use and shared by every test here, with the argument 1 choosing area 1.
const TileRules& rules() {
    static const TileRules r(1);
    return r;
}
// The tests name tiles through this lookup instead of writing tile numbers.
int32_t tile(const char* name) { return rules().firstTileNamed(name); }

// An open floor with real area 1 tiles; `named` overrides single tiles.
void makeFloor(Game& game, int32_t width, int32_t height, const std::map<std::pair<int, int>, const char*>& named) {
    test::makeOpenFloor(game, width, height);
    Game::Impl& s = game.state();
    // Area 1 rules give the named tiles their real behaviour. Every tile is then set to DEF ground
    // before the overrides, whose map keys are (column, row).
    s.tileRules = std::make_shared<const TileRules>(1);
    s.tiles.assign(s.tiles.size(), tile("DEF"));
    for (const auto& [at, name] : named) s.tiles[static_cast<size_t>(s.index(at.first, at.second))] = tile(name);
}

TEST(TileChanges, WritesAndChanges) {
    Game game;
    makeFloor(game, 4, 4, {{{1, 1}, "BRIDGE"}});
    Game::Impl& s = game.state();
    // Both writes fall outside the 4 by 4 grid. Together with the change on plain ground, they
    // must leave tileChanges empty.
    game.setTile(4, 0, 5);
    game.setTile(-1, 2, 5);
    game.changeTile(0, 0);  // ground has no change row
    EXPECT_TRUE(s.tileChanges.empty());
    // BRIDGE changes to BRIDGE_LO, and the change is recorded once as column, row and new tile.
    game.changeTile(1, 1);
    ASSERT_EQ(s.tileChanges.size(), 1u);
    EXPECT_EQ(s.tileChanges[0], (TileChange{1, 1, tile("BRIDGE_LO")}));
    // A third argument sets that tile number directly instead of following the change row.
    game.changeTile(1, 1, 77);
    EXPECT_EQ(s.tileAt(1, 1), 77);
}

TEST(TileChanges, ChangedGroundActsOnGruntsAndPuddles) {
    struct Case {
        const char* from;
        const char* tool;
        const char* death;  // nullptr: survives
        size_t puddles;
    };
    // A bridge changing under a grunt sinks it unless it carries WINGZ, and a changed
    // PYRAMID_RED_LO explodes it. A changed BRIDGE_LO is the only case that keeps the puddle.
    for (const Case& c : {Case{"BRIDGE", "", "SINK", 0}, Case{"BRIDGE", "WINGZ", nullptr, 0},
                          Case{"PYRAMID_RED_LO", "", "EXPLODE", 0}, Case{"BRIDGE_LO", "", nullptr, 1}}) {
        Game game;
        makeFloor(game, 3, 3, {{{1, 1}, c.from}});
        Game::Impl& s = game.state();
        test::placeGrunt(game, 1, 0, 1, 1).tool = c.tool;
        game.placePuddle(1, 1, "RED");
        s.puddles.back().objectIndex = 3;  // a puddle of the level file, shown as its object
        // changeTile only swaps the tile. afterTileChange then applies the new ground to the grunt
        // and puddle on it.
        game.changeTile(1, 1);
        game.afterTileChange(1, 1);
        EXPECT_EQ(s.grunts[0].dead, c.death ? 1 : 0) << c.from << c.tool;
        if (c.death) {
            EXPECT_EQ(s.grunts[0].specialAnimation, c.death);
        }
        EXPECT_EQ(s.puddles.size(), c.puddles) << c.from;
        // Removing the level-file puddle must add a kind 0 scene change for object 3, so hidden
        // holds exactly when no puddle is left.
        const bool hidden = std::any_of(s.sceneChanges.begin(), s.sceneChanges.end(), [](const SceneChange& h) {
            return h.kind == 0 && h.objectIndex == 3;
        });
        EXPECT_EQ(hidden, c.puddles == 0) << c.from;
    }
}

TEST(TileChanges, BricksBreakLayerByLayer) {
    struct Case {
        const char* name;
        const char* start;
        const char* gruntTool;  // nullptr: an explosion
        const char* after;
        const char* toolAfter;
    };
    const std::vector<Case> cases = {
        {"gauntlets take the top of NNN", "BRICKZ_NNN", "GAUNTLETZ", "BRICKZ_NN", "GAUNTLETZ"},
        {"last layer leaves metal", "BRICKZ_N", "GAUNTLETZ", "METAL_TILE", "GAUNTLETZ"},
        {"gold resists gauntlets", "BRICKZ_NY", "GAUNTLETZ", "BRICKZ_NY", "GAUNTLETZ"},
        {"red costs the gauntlets", "BRICKZ_NR", "GAUNTLETZ", "BRICKZ_N", ""},
        {"an explosion breaks gold", "BRICKZ_NY", nullptr, "BRICKZ_N", ""},
    };
    for (const Case& c : cases) {
        Game game;
        makeFloor(game, 5, 5, {{{2, 2}, c.start}});
        Game::Impl& s = game.state();
        // substr(7) drops the seven characters of "BRICKZ_", so the record keeps only the layer
        // letters, such as NNN.
        s.bricks.push_back({2, 2, std::string(c.start).substr(7)});
        if (c.gruntTool) {
            Grunt& g = test::placeGrunt(game, 1, 0, 1, 2);
            g.tool = c.gruntTool;
            // Gauntlets take off an N layer, a Y layer resists them, and an R layer costs the
            // grunt its gauntlets.
            game.breakTile(2, 2, &s.grunts[0]);
            EXPECT_EQ(s.grunts[0].tool, c.toolAfter) << c.name;
        } else {
            // An explosion at (2,1), beside the brick, breaks even the Y layer that gauntlets
            // cannot.
            game.explode(2, 1, false);
        }
        EXPECT_EQ(s.tileAt(2, 2), tile(c.after)) << c.name;
    }
}

// runLevel fills this through a reference, because gtest's ASSERT macros only work in functions
// returning void.
struct LevelRun {
    Game game;
};

void runLevel(LevelRun& run, const std::vector<std::string>& rows, const std::map<std::pair<int, int>, const char*>& named,
              const std::vector<WwdObject>& objects, const std::string& commands, uint32_t until) {
    WwdLevel level = gridLevel(rows, 1);
    WwdPlane& plane = level.mainPlane();
    // Overrides land at row times plane width plus column before the level is set up.
    for (const auto& [at, name] : named) plane.tiles[static_cast<size_t>(at.second * plane.width + at.first)] = tile(name);
    plane.objects = objects;
    run.game.setUpLevel(nullptr, {}, level, 1, 3000);
    SaveRecord record;
    // After the header, level, end time and camera lines, replayCommands plays the given commands
    // and runs the game to until.
    ASSERT_TRUE(parseSaveRecord("clayforge save 1\nlevel AREA1/WORLDZ/LEVEL1.WWD\ntime " + std::to_string(until) +
                                    "\ncamera 0 0\n" + commands,
                                record));
    replayCommands(run.game, record, until);
}

// rect1.left packs the switch tile as column times 256 plus row, so the switch at (1,1) gives 257.
WwdObject trigger(int32_t column, int32_t row, int32_t switchColumn, int32_t switchRow, int32_t onTime = 0) {
    WwdObject o = objectAt("TileTrigger", column, row);
    o.rect1.left = switchColumn * 256 + switchRow;
    o.value4 = onTime;
    return o;
}

// A grunt walks from (0,1) over the switch at (1,1) to (3,1); the switch
// drives the bridge at (3,0).
TEST(TileChanges, SwitchesOfEveryKind) {
    struct Case {
        const char* switchTile;
        const char* switchAfter;
        const char* bridgeAfter;
    };
    // After the walk, only the hold switch lets its bridge rise again. The one-shot and orange
    // switches stay lowered.
    const std::vector<Case> cases = {
        {"SWITCH_BSTEP", "SWITCH_BSTEP", "BRIDGE_LO"},
        {"SWITCH_BHOLD", "SWITCH_BHOLD", "BRIDGE"},
        {"SWITCH_ONE", "SWITCH_ONE_LO", "BRIDGE_LO"},
        {"SWITCH_ORANGE", "SWITCH_ORANGE_LO", "BRIDGE_LO"},
    };
    for (const Case& c : cases) {
        LevelRun run;
        runLevel(run, {"....", "...."}, {{{1, 1}, c.switchTile}, {{3, 0}, "BRIDGE"}},
                 {startPoint(0, 1), objectAt("TileTriggerSwitch", 1, 1), trigger(3, 0, 1, 1)},
                 "2000 R 0 32 20 60 0\n2000 M 112 48 0 0 0\n", 12000);
        const Game::Impl& s = run.game.state();
        EXPECT_EQ(s.grunts[0].column, 3) << c.switchTile;
        EXPECT_EQ(s.tileAt(1, 1), tile(c.switchAfter)) << c.switchTile;
        EXPECT_EQ(s.tileAt(3, 0), tile(c.bridgeAfter)) << c.switchTile;
    }
}

TEST(TileChanges, ARollingBallPressesSwitchesOnItsWay) {
    // The ball rolls east from (0,1) over the switch at (2,1). The grunt starts a row lower, out
    // of its path, and gets no commands.
    WwdObject ball = objectAt("RollingBall", 0, 1);
    ball.animation = "GAME_ROLLINGBALL_EAST";
    ball.extra10 = 500;
    LevelRun run;
    runLevel(run, {"....", "....", "...."}, {{{2, 1}, "SWITCH_ONE"}, {{3, 0}, "BRIDGE"}},
             {startPoint(0, 2), ball, objectAt("TileTriggerSwitch", 2, 1), trigger(3, 0, 2, 1)}, "", 3000);
    const Game::Impl& s = run.game.state();
    EXPECT_TRUE(s.rollingBalls[0].finished);
    EXPECT_EQ(s.tileAt(2, 1), tile("SWITCH_ONE_LO"));
    EXPECT_EQ(s.tileAt(3, 0), tile("BRIDGE_LO"));
}

TEST(TileChanges, AKnockBackSlideEndsInTheGroundItLandsOn) {
    struct Case {
        const char* ground;
        const char* tool;
        const char* death;  // nullptr: survives
    };
    for (const Case& c : {Case{"HOLE", "", "HOLE"}, Case{"WATER", "", "SINK"}, Case{"WATER", "WINGZ", nullptr},
                          Case{"DEF", "", nullptr}}) {
        Game game;
        makeFloor(game, 4, 3, {{{2, 1}, c.ground}});
        Grunt& g = test::placeGrunt(game, 1, 0, 1, 1);
        g.tool = c.tool;
        // Pushes the grunt one tile east, and after 150 ms the ground in column 2 decides its
        // fate. WINGZ saves it from water only.
        game.knockBack(g, 1, 0);
        game.advance(150);
        EXPECT_EQ(g.column, 2) << c.ground << c.tool;
        EXPECT_EQ(g.dead, c.death ? 1 : 0) << c.ground << c.tool;
        if (c.death) {
            EXPECT_EQ(g.specialAnimation, c.death) << c.ground;
        }
    }
}

TEST(TileChanges, ASwitchOneReactsOnce) {
    LevelRun run;
    runLevel(run, {"....", "...."}, {{{1, 1}, "SWITCH_ONE"}, {{3, 0}, "BRIDGE"}},
             {startPoint(0, 1), objectAt("TileTriggerSwitch", 1, 1), trigger(3, 0, 1, 1)},
             "2000 R 0 32 20 60 0\n2000 M 112 48 0 0 0\n10000 M 16 48 0 0 0\n", 16000);
    const Game::Impl& s = run.game.state();
    EXPECT_EQ(s.grunts[0].column, 0);
    EXPECT_EQ(s.tileAt(3, 0), tile("BRIDGE_LO"));
    EXPECT_EQ(s.tileAt(1, 1), tile("SWITCH_ONE_LO"));
}

TEST(TileChanges, OrangeSwitchesReleaseEachOther) {
    WwdObject first = objectAt("TileTriggerSwitch", 1, 1);
    // Each orange switch names the other in rect1.left: the first names (2,1) and the second names
    // (1,1).
    first.rect1.left = 2 * 256 + 1;
    WwdObject second = objectAt("TileTriggerSwitch", 2, 1);
    second.rect1.left = 1 * 256 + 1;
    LevelRun run;
    runLevel(run, {"....", "....", "...."}, {{{1, 1}, "SWITCH_ORANGE"}, {{2, 1}, "SWITCH_ORANGE"}, {{1, 2}, "BRIDGE"},
                                           {{2, 2}, "BRIDGE"}},
             {startPoint(0, 1), first, second, trigger(1, 2, 1, 1), trigger(2, 2, 2, 1)},
             "2000 R 0 32 20 60 0\n2000 M 112 48 0 0 0\n", 12000);
    const Game::Impl& s = run.game.state();
    // Pressing the second switch released the first, so the first switch and its bridge are up
    // again. keepDown follows the object order.
    EXPECT_EQ(s.grunts[0].column, 3);
    EXPECT_EQ(s.tileAt(1, 1), tile("SWITCH_ORANGE"));
    EXPECT_EQ(s.tileAt(1, 2), tile("BRIDGE"));
    EXPECT_EQ(s.tileAt(2, 1), tile("SWITCH_ORANGE_LO"));
    EXPECT_EQ(s.tileAt(2, 2), tile("BRIDGE_LO"));
    EXPECT_EQ(s.triggerSwitches[0].keepDown, 0);
    EXPECT_EQ(s.triggerSwitches[1].keepDown, 1);
}

TEST(TileChanges, ToggleBridgeStartsIntoItsCycle) {
    WwdObject t = objectAt("TileTrigger", 2, 0);
    t.value2 = 0;     // delay
    t.value4 = 2000;  // on time
    t.value6 = 1000;  // period
    LevelRun run;
    runLevel(run, {"...."}, {{{2, 0}, "BRIDGE_HIP"}}, {t}, "", 0);
    Game& game = run.game;
    const Game::Impl& s = game.state();
    // Setup alone lowers the bridge at time 0. It rises at 2000, lowers at 3000 and rises at 5000,
    // so the low phase lasts the on time and the high phase lasts the period.
    EXPECT_EQ(s.tileAt(2, 0), tile("BRIDGE_LOP"));
    game.advance(1990);
    EXPECT_EQ(s.tileAt(2, 0), tile("BRIDGE_LOP"));
    game.advance(10);
    EXPECT_EQ(s.tileAt(2, 0), tile("BRIDGE_HIP"));
    game.advance(1000);
    EXPECT_EQ(s.tileAt(2, 0), tile("BRIDGE_LOP"));
    game.advance(2000);
    EXPECT_EQ(s.tileAt(2, 0), tile("BRIDGE_HIP"));
}

TEST(TileChanges, BrokenTriggerValuesNeverStallTheStepLoop) {
    struct Case {
        int32_t delay, onTime, period;
    };
    // Zero and negative values must still let the clock reach 5000 ms with fewer than 10 events,
    // so no cycle repeats without time passing.
    for (const Case& c : {Case{0, -5, -5}, Case{-100, 1, -1}, Case{0, 0, 0}, Case{-1, -1, 0}}) {
        WwdObject t = objectAt("TileTrigger", 2, 0);
        t.value2 = c.delay;
        t.value4 = c.onTime;
        t.value6 = c.period;
        LevelRun run;
        runLevel(run, {"...."}, {{{2, 0}, "BRIDGE_HIP"}}, {t}, "", 0);
        run.game.advance(5000);
        EXPECT_EQ(run.game.state().time, 5000u);
        EXPECT_LT(run.game.state().events.size(), 10u);
    }
}

}  // namespace
}  // namespace zorbit
