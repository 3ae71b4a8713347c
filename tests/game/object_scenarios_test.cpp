// Regression scenarios for level objects, items and computer grunts, run
// like a loaded save game, with frozen final checksums; the same program
// runs natively and under Wine, so equal values prove both builds agree.

#include <gtest/gtest.h>

#include <cstdio>

#include "engine/game/game.h"
#include "engine/game/item_tables.h"
#include "engine/play/save_record.h"
#include "testkit/battle_levels.h"
#include "testkit/game_levels.h"

namespace zorbit {
namespace {

using testkit::gridLevel;
using testkit::objectAt;
using testkit::startPoint;

// Copies o, applies the setter and returns the copy, so a captureless lambda can set the fields of
// an object inside a braced scenario list.
WwdObject with(WwdObject o, void (*set)(WwdObject&)) {
    set(o);
    return o;
}

// An InGameIcon whose image set is "GAME_" followed by item, so the item rules of level setup
// apply to that name.
WwdObject icon(const char* item, int32_t column, int32_t row) {
    WwdObject o = objectAt("InGameIcon", column, row);
    o.imageSet = std::string("GAME_") + item;
    return o;
}

// One regression run: a grid level of the given area and rows with these objects, save-record
// commands replayed until the given time, and the checksum the game must reach.
struct Scenario {
    const char* name;
    int area;
    std::vector<std::string> rows;
    std::vector<WwdObject> objects;
    const char* commands;
    uint32_t until;
    uint32_t checksum;
    void (*shape)(WwdLevel&) = nullptr;  // objects that also write tiles
};

const std::vector<std::string> kField = {
    "................", "................", "................", "................",
    "................", "................", "................", "................",
};

// Player 0's grunts start at (0, 0) and (0, 7); commands come after they have entered.
std::vector<Scenario> scenarios() {
    // Every scenario shares these two start points. The command times of 6400 fall just after the
    // 6370 ms entrance.
    const WwdObject a = startPoint(0, 0), b = startPoint(0, 7);
    return {
        {"pickups of every kind", 1, kField,
         {a, b, icon("IMAGEZ_TOOLZ_SHOVELZ", 3, 0), icon("HEALTH2", 5, 0), icon("GHOST", 7, 0), icon("COIN", 9, 0),
          icon("IMAGEZ_TOYZ_YOYOZ", 3, 7), icon("SECRETW", 5, 7), icon("WINGZ", 7, 7), icon("CONVERSION", 9, 7)},
         "6400 S 1 0 0 0 0\n6400 M 320 16 0 0 0\n6400 S 2 0 0 0 0\n6400 M 320 240 0 0 0\n"
         "20000 T 336 240 0 0 0\n",
         40000, 3183545680u},
        {"teleporters", 1, kField,
         {a, b, with(objectAt("Teleporter", 4, 0), [](WwdObject& o) { o.extra5 = 12; o.extra6 = 5; }),
          with(objectAt("SecretTeleporterTrigger", 4, 7), [](WwdObject& o) {
              // value1 and value2 place the red teleporter, and extra5/extra6 are its destination.
              o.value1 = 6; o.value2 = 7; o.extra5 = 14; o.extra6 = 2; o.extra10 = 6000; })},
         "6400 S 1 0 0 0 0\n6400 M 304 16 0 0 0\n6400 S 2 0 0 0 0\n6400 M 304 240 0 0 0\n", 30000, 4253167380u},
        {"static hazards in area 5", 5, kField,
         {a, b, objectAt("StaticHazard", 4, 0), with(objectAt("StaticHazard", 4, 7), [](WwdObject& o) {
              o.value2 = 4000; o.value4 = 2000; })},
         "6400 S 1 0 0 0 0\n6400 M 304 16 0 0 0\n6400 S 2 0 0 0 0\n6400 M 304 240 0 0 0\n", 30000, 4053693209u},
        {"spot light", 5, kField,
         {a, b, with(objectAt("SpotLight", 6, 3), [](WwdObject& o) { o.value5 = 3; o.value4 = 3000; })},
         "6400 S 1 0 0 0 0\n6400 M 496 16 0 0 0\n6400 S 2 0 0 0 0\n6400 M 496 240 0 0 0\n", 40000, 3012765502u},
        {"rolling balls", 2,
         {"................", "................", "................", "...........#....",
          "................", "................", "................", "................"},
         {a, b, with(objectAt("RollingBall", 2, 3), [](WwdObject& o) { o.animation = "X_EAST"; o.extra10 = 500; }),
          with(objectAt("RollingBall", 8, 0), [](WwdObject& o) { o.animation = "X_SOUTH"; })},
         "6400 S 1 0 0 0 0\n6400 M 304 112 0 0 0\n", 30000, 3800597435u},
        {"object dropper", 4, kField,
         {a, b, with(objectAt("ObjectDropper", 0, 0), [](WwdObject& o) { o.animation = "X_EAST"; o.extra10 = 400; })},
         "6400 S 1 0 0 0 0\n6400 M 496 16 0 0 0\n", 40000, 2476243224u},
        {"kitchen slime and rain cloud", 6, kField,
         {a, b, with(objectAt("KitchenSlime", 5, 2), [](WwdObject& o) { o.extra5 = 9; o.extra6 = 5; o.extra10 = 400; }),
          with(objectAt("RainCloud", 12, 1), [](WwdObject& o) {
              o.rect1 = {12, 6, 2, 6}; o.extra10 = 300; o.extra14 = 500; })},
         "6400 S 1 0 0 0 0\n6400 M 368 112 0 0 0\n6400 S 2 0 0 0 0\n6400 M 400 176 0 0 0\n", 40000, 2789728697u},
        {"ufo", 8, kField,
         {a, b, with(objectAt("UFO", 6, 3), [](WwdObject& o) {
              o.rect1 = {10, 3, 10, 6}; o.value4 = 1500; o.extra13 = 1; })},
         "6400 S 1 0 0 0 0\n6400 M 368 112 0 0 0\n6400 S 2 0 0 0 0\n6400 M 336 208 0 0 0\n", 30000, 1422355585u},
        {"giant rock holding a warpstone", 1, kField, {a, b, startPoint(2, 3, 0, 0, itemCode("GAUNTLETZ"))},
         "6400 S 3 0 0 0 0\n6400 U 176 112 0 0 0\n11000 M 208 112 0 0 0\n11000 S 2 0 0 0 0\n"
         "11000 M 240 144 0 0 0\n",
         20000, 29786664u,
         [](WwdLevel& level) {
             // Rock and item are added after the grid exists, because giantRock takes the level.
             level.mainPlane().objects.push_back(
                 testkit::giantRock(level, 6, 3, {0, 3, 0, 3, 0, 3, 0, 3, 0}, itemCode("WARPSTONE")));
         }},
    };
}

// One computer grunt of each kind, with a puddle, a diggable-free field and
// two of player 0's grunts walking by.
std::vector<Scenario> computerScenarios() {
    // Frozen checksums, indexed by computer kind minus one.
    static const uint32_t kFrozen[16] = {
        380808776u, 3302810904u, 3231086824u, 3973932512u,
        4257839214u, 147298579u, 2176335750u, 380087078u,
        214662624u, 1699722435u, 90723208u, 2330345262u,
        577199911u, 651809006u, 3785999665u, 4041003037u,
    };
    std::vector<Scenario> out;
    // Scenario keeps only a char pointer, so the names must outlive this function. All 16 are
    // pushed before any c_str() is taken, so no later push_back can move them.
    static std::vector<std::string> names;
    names.clear();
    for (int32_t kind = 1; kind <= 16; ++kind) names.push_back(aiKindName(kind));
    for (int32_t kind = 1; kind <= 16; ++kind) {
        // A computer grunt of player 1 and the given kind on (10, 4); kind 4 starts with a club.
        WwdObject computer = startPoint(10, 4, 1, kind, kind == 4 ? itemCode("CLUB") : 0);
        computer.extra13 = 4;
        WwdObject puddle = objectAt("GruntPuddle", 12, 6);
        out.push_back({names[static_cast<size_t>(kind - 1)].c_str(), 1, kField,
                       {startPoint(0, 0), startPoint(0, 7), computer, puddle},
                       "6400 R 0 0 40 250 0\n6400 M 400 112 0 0 0\n15000 M 16 16 0 0 0\n", 30000,
                       kFrozen[kind - 1]});
    }
    return out;
}

// Builds a save-record text from a header, a level path for the area, the end time, a camera line
// and the scenario commands, then parses it. The level itself comes from gridLevel, not from that
// path. After the game is set up as level 1 with a pre-roll of 3000, the commands are replayed up
// to the record's time and the checksum is returned.
uint32_t run(const Scenario& sc) {
    SaveRecord record;
    const std::string text = std::string("clayforge save 1\nlevel AREA") + std::to_string(sc.area) +
                             "/WORLDZ/LEVEL1.WWD\ntime " + std::to_string(sc.until) + "\ncamera 0 0\n" + sc.commands;
    EXPECT_TRUE(parseSaveRecord(text, record)) << sc.name;
    WwdLevel level = gridLevel(sc.rows, sc.area);
    level.mainPlane().objects = sc.objects;
    if (sc.shape) sc.shape(level);
    Game game;
    game.setUpLevel(std::make_shared<const std::set<std::string>>(), {}, level, 1, 3000);
    replayCommands(game, record, record.time);
    return game.checksum();
}

// The same values in the native and the Windows build; a change of the
// rules that moves one is re-frozen on purpose, after both builds agree.
TEST(ObjectScenarios, FinalChecksumsAreFrozen) {
    auto all = scenarios();
    for (const Scenario& sc : computerScenarios()) all.push_back(sc);
    for (const Scenario& sc : all) {
        const uint32_t got = run(sc);
        EXPECT_EQ(got, sc.checksum) << sc.name;
        // A second run from scratch must give the same value, so each scenario is deterministic.
        EXPECT_EQ(got, run(sc)) << sc.name;
        std::printf("scenario %s: %u\n", sc.name, got);
    }
}

// Four computer players, 15 grunts each, on a 40 x 40 map: ten minutes of game time.
Game fourComputerBattle(int32_t size, int32_t maxGrunts) {
    // Builds the four-corner battle map of the given size and starts a battle of four players,
    // each capped at maxGrunts. The game is returned by value.
    Game game;
    game.setUpLevel(std::make_shared<const std::set<std::string>>(), {}, testkit::fourCornerBattle(size), 0, 0);
    BattleSetup setup;
    for (size_t p = 0; p < 4; ++p) setup.players[p] = {1, static_cast<int32_t>(p % 3), maxGrunts};
    game.startBattle(setup);
    return game;
}

TEST(ObjectScenarios, FourComputerPlayersBattleForTenMinutes) {
    Game game = fourComputerBattle(40, 15);
    // 600 steps of 1000 ms make exactly 600000 ms of game time.
    for (int i = 0; i < 600; ++i) game.advance(1000);
    EXPECT_EQ(game.state().time, 600000u);
    int32_t made = 0;
    // Adds up the grunts made over all battle players' counters.
    for (const BattlePlayer& b : game.state().battlePlayers) made += b.counters[kCountGruntsMade];
    EXPECT_GT(made, 4);
    EXPECT_EQ(game.checksum(), 2559906070u);
    std::printf("four computer players: %u\n", game.checksum());
}

}  // namespace
}  // namespace zorbit
