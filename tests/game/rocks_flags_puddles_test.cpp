// Giant rocks, checkpoint flags and puddles left during play, played from
// commands as a loaded save game is, with every tile change, scene change
// and notice they produce stamped with the step that produced it.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "engine/game/game.h"
#include "engine/game/item_tables.h"
#include "engine/level/tile_rules.h"
#include "engine/play/save_record.h"
#include "testkit/game_levels.h"
#include "tests/game/game_test_support.h"

namespace zorbit {
namespace {

using testkit::giantRock;
using testkit::gridLevel;
using testkit::objectAt;
using testkit::startPoint;

constexpr char kRockSound[] = "AREA1/SOUNDZ/ROCKBREAK";
constexpr char kFlagSound[] = "GAME/SOUNDZ/FLAGRISE";
constexpr char kPuddleSound[] = "ZORBIT/SOUNDZ/NORMALGRUNT/GRUNTPUDDLE";

int32_t centre(int32_t tile) { return tile * 32 + 16; }

struct StampedScene {
    uint32_t time;
    SceneChange change;
};
struct StampedTile {
    uint32_t time;
    TileChange change;
};

// A level played step by step; the outputs of each step are collected with
// the game time at its end, as the level run empties them.
class Played {
public:
    explicit Played(const WwdLevel& level) {
        auto sounds = std::make_shared<const std::set<std::string>>(std::set<std::string>{
            kRockSound, kFlagSound, kPuddleSound, "ZORBIT/SOUNDZ/DEATHZ/DEATHZMELT1A"});
        game.setUpLevel(sounds, {}, level, 1, 3000);
        collect();
    }

    // Applies the commands ("time letter a b c d flag" lines) at their times
    // and plays on to `until`.
    void play(const std::string& commands, uint32_t until) {
        SaveRecord record;
        ASSERT_TRUE(parseSaveRecord("clayforge save 1\nlevel AREA1/WORLDZ/LEVEL1.WWD\ntime " +
                                        std::to_string(until) + "\ncamera 0 0\n" + commands,
                                    record));
        for (const GameCommand& c : record.commands) {
            stepTo(c.time);
            ASSERT_TRUE(game.validate(c));
            game.apply(c);
            collect();
        }
        stepTo(until);
    }

    void stepTo(uint32_t until) {
        while (game.state().time < until) {
            game.advance(10);
            collect();
        }
    }

    std::vector<GameNotice> sounds(const std::string& name) const {
        std::vector<GameNotice> out;
        for (const GameNotice& n : notices)
            if (n.kind == kNoticeSound && n.name == name) out.push_back(n);
        return out;
    }
    std::vector<GameNotice> noticesOf(int32_t kind, const std::string& picture = {}) const {
        std::vector<GameNotice> out;
        for (const GameNotice& n : notices)
            if (n.kind == kind && (picture.empty() || n.picture == picture)) out.push_back(n);
        return out;
    }

    Game game;
    std::vector<StampedTile> tiles;
    std::vector<StampedScene> scenes;
    std::vector<GameNotice> notices;

private:
    void collect() {
        Game::Impl& s = game.state();
        for (const TileChange& t : s.tileChanges) tiles.push_back({s.time, t});
        for (const SceneChange& c : s.sceneChanges) scenes.push_back({s.time, c});
        notices.insert(notices.end(), s.notices.begin(), s.notices.end());
        s.tileChanges.clear();
        s.sceneChanges.clear();
        s.notices.clear();
    }
};

const std::vector<std::string> kField = {
    "................", "................", "................", "................",
    "................", "................", "................", "................",
};

// --- giant rocks ---------------------------------------------------------------------

// A rock broken once, whatever reaches it: one sound at its tile, the item it
// held lying on its tile, its block rewritten row by row (0 as 1) with an
// effect on every tile, a covered pickup in the block uncovered.
void expectBrokenRock(const Played& p, int32_t column, int32_t row, const std::string& item, const char* how) {
    const Game::Impl& s = p.game.state();
    ASSERT_EQ(s.giantRocks.size(), 1u) << how;
    EXPECT_TRUE(s.giantRocks[0].broken) << how;

    const auto sounds = p.sounds(kRockSound);
    ASSERT_EQ(sounds.size(), 1u) << how;
    EXPECT_EQ(std::make_pair(sounds[0].x, sounds[0].y), std::make_pair(centre(column), centre(row))) << how;

    std::vector<TileChange> written;
    for (const StampedTile& t : p.tiles)
        if (t.time == sounds[0].time) written.push_back(t.change);
    const std::array<int32_t, 9> expected{1, 3, 1, 3, 1, 3, 1, 3, 1};
    ASSERT_EQ(written.size(), 9u) << how;
    for (int32_t i = 0; i < 9; ++i)
        EXPECT_EQ(written[static_cast<size_t>(i)],
                  (TileChange{column - 1 + i % 3, row - 1 + i / 3, expected[static_cast<size_t>(i)]}))
            << how << " tile " << i;

    const auto effects = p.noticesOf(kNoticeEffect, "AREA1/IMAGEZ/ROCKBREAK");
    ASSERT_EQ(effects.size(), 9u) << how;
    for (int32_t i = 0; i < 9; ++i) {
        const GameNotice& e = effects[static_cast<size_t>(i)];
        EXPECT_EQ(e.animation, "AREA1/ANIZ/ROCKBREAK") << how;
        EXPECT_EQ(std::make_pair(e.x, e.y), std::make_pair(centre(column - 1 + i % 3), centre(row - 1 + i / 3))) << how;
        EXPECT_EQ(e.time, sounds[0].time) << how;
    }

    const auto left = std::find_if(s.pickups.begin(), s.pickups.end(), [&](const Pickup& k) { return k.item == item; });
    ASSERT_NE(left, s.pickups.end()) << how;
    EXPECT_EQ(std::make_pair(left->column, left->row), std::make_pair(column, row)) << how;
    EXPECT_EQ(left->sourceObject, -1) << how;
    EXPECT_FALSE(left->covered) << how;
    for (const Pickup& k : s.pickups)
        if (k.item == "GHOST") {
            EXPECT_FALSE(k.covered) << how << ": the covered pickup in the block";
        }
}

// The rock at (6, 3), replacements alternating 0 and 3 (3 is ground too).
WwdLevel rockLevel(std::vector<WwdObject> objects, int32_t held) {
    WwdLevel level = gridLevel(kField);
    objects.push_back(giantRock(level, 6, 3, {0, 3, 0, 3, 0, 3, 0, 3, 0}, held));
    WwdObject covered = objectAt("CoveredPowerup", 7, 4);
    covered.value3 = itemCode("GHOST");
    objects.push_back(covered);
    level.mainPlane().objects = objects;
    return level;
}

TEST(GiantRocks, AGauntletUseBreaksTheRockAndItsWarpstoneCanBeTaken) {
    Played p(rockLevel({startPoint(2, 3, 0, 0, itemCode("GAUNTLETZ"))}, itemCode("WARPSTONE")));
    // The grunt walks to (4, 3) and strikes the rock's left edge at (5, 3).
    p.play("6400 S 1 0 0 0 0\n6400 U 176 112 0 0 0\n", 11000);
    ASSERT_NO_FATAL_FAILURE(expectBrokenRock(p, 6, 3, "WARPSTONEZ1", "gauntlets"));
    const auto uses = p.noticesOf(kNoticeToolUse);
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(p.sounds(kRockSound)[0].time, uses[0].time + 1200) << "the blow lands 1200 ms into the use";

    // A level's secret needs the piece: the grunt walks onto the rock's tile and takes it.
    p.play("11000 M 208 112 0 0 0\n", 16000);
    const Grunt& g = p.game.state().grunts[0];
    EXPECT_EQ(std::make_pair(g.column, g.row), std::make_pair(6, 3));
    EXPECT_EQ(g.tool, "WARPSTONEZ1");
    EXPECT_EQ(p.noticesOf(kNoticePickup).size(), 1u);
}

TEST(GiantRocks, AnExplosionBreaksTheRockOnceAndLeavesItsItem) {
    // The time bomb lies at (4, 3); its blast reaches three tiles of the rock.
    Played p(rockLevel({startPoint(2, 3, 0, 0, itemCode("TIMEBOMB"))}, itemCode("GAUNTLETZ")));
    p.play("6400 S 1 0 0 0 0\n6400 U 144 112 0 0 0\n9000 M 16 240 0 0 0\n", 16000);
    ASSERT_FALSE(p.noticesOf(kNoticeEffect, "GAME/IMAGEZ/EXPLOSION").empty());
    ASSERT_NO_FATAL_FAILURE(expectBrokenRock(p, 6, 3, "GAUNTLETZ", "explosion"));
    EXPECT_EQ(p.sounds(kRockSound)[0].time, p.noticesOf(kNoticeEffect, "GAME/IMAGEZ/EXPLOSION")[0].time);
    EXPECT_FALSE(p.game.state().grunts[0].dead) << "the bomber walked away in time";
}

TEST(GiantRocks, ARockAtTheMapsCornerWritesOnlyItsTilesOnTheMap) {
    WwdLevel level = gridLevel(kField);
    level.mainPlane().objects = {startPoint(4, 4, 0, 0, itemCode("GAUNTLETZ")),
                                 giantRock(level, 0, 0, {9, 9, 9, 9, 0, 3, 9, 3, 0})};
    Played p(level);
    p.play("6400 S 1 0 0 0 0\n6400 U 48 48 0 0 0\n", 12000);  // its bottom right tile, (1, 1)
    ASSERT_TRUE(p.game.state().giantRocks[0].broken);
    ASSERT_EQ(p.sounds(kRockSound).size(), 1u);
    EXPECT_EQ(std::make_pair(p.sounds(kRockSound)[0].x, p.sounds(kRockSound)[0].y), std::make_pair(16, 16));
    std::vector<TileChange> written;
    for (const StampedTile& t : p.tiles) written.push_back(t.change);
    EXPECT_EQ(written, (std::vector<TileChange>{{0, 0, 1}, {1, 0, 3}, {0, 1, 3}, {1, 1, 1}}));
    const auto effects = p.noticesOf(kNoticeEffect, "AREA1/IMAGEZ/ROCKBREAK");
    ASSERT_EQ(effects.size(), 4u);
    EXPECT_EQ(std::make_pair(effects[3].x, effects[3].y), std::make_pair(48, 48));
    EXPECT_EQ(p.game.state().pickups.size(), 0u) << "a rock without an item leaves none";
}

// --- checkpoints -----------------------------------------------------------------------

TEST(Checkpoints, AFlagRaisedTwiceGoesUpOnceAndReportsBothTimes) {
    WwdLevel level = gridLevel(kField);
    level.mainPlane().tiles[1 * 16 + 4] = TileRules(1).firstTileNamed("SWITCH_CHECK");
    WwdObject flag = objectAt("CheckpointTrigger", 9, 1);
    flag.rect1.left = 4 * 256 + 1;  // the switch at (4, 1) raises it
    level.mainPlane().objects = {startPoint(0, 1), flag, objectAt("TileTriggerSwitch", 4, 1)};
    Played p(level);
    // On the switch, off it (a check switch comes up again) and back on.
    p.play("6400 S 1 0 0 0 0\n6400 M 144 48 0 0 0\n10000 M 208 48 0 0 0\n12000 M 144 48 0 0 0\n", 16000);

    std::vector<StampedScene> flags;
    for (const StampedScene& c : p.scenes)
        if (c.change.objectIndex == 1) flags.push_back(c);
    ASSERT_EQ(flags.size(), 1u) << "the picture changes with the first raise only";
    EXPECT_EQ(flags[0].change.kind, 3);
    EXPECT_EQ(flags[0].change.picture, "GAME/IMAGEZ/CHECKPOINTFLAG");
    EXPECT_EQ(flags[0].change.animation, "GAME/ANIZ/CHECKPOINTFLAGSET.ANI");
    EXPECT_EQ(flags[0].change.player, -1);

    const auto sounds = p.sounds(kFlagSound);
    const auto reports = p.noticesOf(kNoticeCheckpoint);
    ASSERT_EQ(sounds.size(), 2u);
    ASSERT_EQ(reports.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(std::make_pair(sounds[i].x, sounds[i].y), std::make_pair(centre(9), centre(1)));
        EXPECT_EQ(std::make_pair(reports[i].x, reports[i].y), std::make_pair(centre(9), centre(1)));
        EXPECT_EQ(sounds[i].time, reports[i].time);
    }
    EXPECT_EQ(flags[0].time, reports[0].time);
    EXPECT_GE(reports[1].time, 12000u);
    EXPECT_TRUE(p.game.state().checkpoints[0].raised);
}

// --- puddles ----------------------------------------------------------------------------

// The sprite of a puddle left during play: the level file's puddle sprite,
// named by the puddle's id, on its tile's centre.
void expectPuddleShown(const StampedScene& shown, const Puddle& puddle, uint32_t time, const std::string& colour) {
    EXPECT_EQ(shown.time, time);
    EXPECT_EQ(shown.change.kind, 1);
    EXPECT_EQ(shown.change.objectIndex, -1);
    EXPECT_EQ(shown.change.spriteId, puddle.id);
    EXPECT_EQ(std::make_pair(shown.change.x, shown.change.y), std::make_pair(centre(puddle.column), centre(puddle.row)));
    EXPECT_EQ(shown.change.picture, "ZORBIT/IMAGEZ/GRUNTPUDDLE");
    EXPECT_EQ(shown.change.animation, "ZORBIT/ANIZ/GRUNTPUDDLE/GRUNTPUDDLE2.ANI");
    EXPECT_EQ(shown.change.option, colour);
    EXPECT_EQ(shown.change.layer, 0);
}

std::vector<StampedScene> puddleSprites(const Played& p) {
    std::vector<StampedScene> out;
    for (const StampedScene& c : p.scenes)
        if (c.change.picture == "ZORBIT/IMAGEZ/GRUNTPUDDLE") out.push_back(c);
    return out;
}

TEST(Puddles, AnOrdinaryDeathLeavesItsPuddleWhenTheGruntIsRemoved) {
    // Conversion takes a point of health every 500 ms: dead after 10 s.
    WwdObject conversion = objectAt("InGameIcon", 3, 0);
    conversion.imageSet = "GAME_CONVERSION";
    WwdLevel level = gridLevel(kField);
    level.mainPlane().objects = {startPoint(0, 0), conversion};
    Played p(level);
    p.play("6400 S 1 0 0 0 0\n6400 M 112 16 0 0 0\n", 26000);

    const auto deaths = p.noticesOf(kNoticeDeath);
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0].text, "DEATH");
    const Game::Impl& s = p.game.state();
    ASSERT_EQ(s.puddles.size(), 1u);
    const uint32_t removed = deaths[0].time + 3500;  // the ordinary death's length
    const auto shown = puddleSprites(p);
    ASSERT_EQ(shown.size(), 1u);
    expectPuddleShown(shown[0], s.puddles[0], removed, "ORANGE");
    EXPECT_EQ(std::make_pair(s.puddles[0].column, s.puddles[0].row), std::make_pair(3, 0));
    const auto sounds = p.sounds(kPuddleSound);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].time, removed);
    EXPECT_EQ(std::make_pair(sounds[0].x, sounds[0].y), std::make_pair(centre(3), centre(0)));
}

TEST(Puddles, AMeltedGruntsPuddleAppearsAtOnceAndGoesWhenAGooberEatsIt) {
    // A slime on a single tile stays there; the first grunt walks into it.
    WwdObject slime = objectAt("KitchenSlime", 5, 0);
    slime.extra5 = 5;
    slime.extra6 = 0;
    WwdLevel level = gridLevel(kField);
    level.mainPlane().objects = {startPoint(0, 0), startPoint(0, 6, 0, 0, itemCode("GOOBER")), slime};
    Played p(level);
    p.play("6400 S 1 0 0 0 0\n6400 M 304 16 0 0 0\n", 12000);

    const auto deaths = p.noticesOf(kNoticeDeath);
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0].text, "MELT");
    const Game::Impl& s = p.game.state();
    ASSERT_EQ(s.puddles.size(), 1u);
    const Puddle puddle = s.puddles[0];
    const auto shown = puddleSprites(p);
    ASSERT_EQ(shown.size(), 1u);
    expectPuddleShown(shown[0], puddle, deaths[0].time, "ORANGE");
    const auto sounds = p.sounds(kPuddleSound);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].time, deaths[0].time);
    EXPECT_EQ(std::make_pair(sounds[0].x, sounds[0].y), std::make_pair(centre(puddle.column), centre(puddle.row)));
    EXPECT_TRUE(s.grunts[0].removed) << "removed since, and without a second puddle";

    // The goober walks up from below and eats it: 800 ms to start, 3300 ms to finish.
    p.play("12000 S 2 0 0 0 0\n12000 U " + std::to_string(centre(puddle.column)) + " " +
               std::to_string(centre(puddle.row)) + " 0 0 0\n",
           24000);
    EXPECT_TRUE(p.game.state().puddles.empty());
    std::vector<StampedScene> gone;
    for (const StampedScene& c : p.scenes)
        if (c.change.kind == 0 && c.change.spriteId == puddle.id) gone.push_back(c);
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_EQ(gone[0].change.objectIndex, -1);
    const auto uses = p.noticesOf(kNoticeToolUse);
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0].name, "GOOBER");
    EXPECT_EQ(gone[0].time, uses[0].time + 800 + 3300);
}

// Every way a puddle left during play goes takes its sprite with it; a
// puddle of the level file hides its object instead.
TEST(Puddles, EveryRemovalTakesTheSpriteAlong) {
    struct Case {
        const char* how;
        int32_t objectIndex;
    };
    for (const Case c : {Case{"water", -1}, Case{"revive spell", -1}, Case{"water", 4}}) {
        Game game;
        test::makeOpenFloor(game, 5, 3);
        Game::Impl& s = game.state();
        s.tileRules = std::make_shared<const TileRules>(1);
        game.placePuddle(3, 1, "RED");
        s.puddles.back().objectIndex = c.objectIndex;
        const int32_t id = s.puddles.back().id;
        s.sceneChanges.clear();
        if (std::string(c.how) == "water") {
            s.tiles[static_cast<size_t>(s.index(3, 1))] = TileRules(1).firstTileNamed("WATER");
            game.afterTileChange(3, 1);
        } else {
            Grunt& caster = test::placeGrunt(game, 1, 0, 0, 1);
            caster.toy = "SCROLL";
            caster.uses = 3;  // the revive spell, cast when the scroll has been read
            game.select(1, false);
            game.useToy(test::centre(0), static_cast<int32_t>(test::centre(1)));
            game.advance(4200);
        }
        ASSERT_TRUE(s.puddles.empty()) << c.how;
        const auto hide = std::find_if(s.sceneChanges.begin(), s.sceneChanges.end(),
                                       [](const SceneChange& h) { return h.kind == 0; });
        ASSERT_NE(hide, s.sceneChanges.end()) << c.how;
        EXPECT_EQ(hide->objectIndex, c.objectIndex) << c.how;
        if (c.objectIndex < 0) {
            EXPECT_EQ(hide->spriteId, id) << c.how;
        }
    }
}

}  // namespace
}  // namespace zorbit
