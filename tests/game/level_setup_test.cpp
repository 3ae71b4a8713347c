/*
 * Checks what Game::setUpLevel builds from a level's object list: grunts from start points, with
 * their ids, tools, colours and entrance; pickups and the item each one holds; records for voice
 * triggers, tile triggers, rolling balls, bricks and exits; and the errors for a main plane with
 * the wrong tile size or a level without an area number. Each test builds a grid level, appends
 * objects to its main plane, sets it up and inspects game.state() directly.
 */
#include <gtest/gtest.h>

#include "engine/game/game.h"
#include "testkit/game_levels.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

using testkit::gridLevel;
using testkit::objectAt;
using testkit::startPoint;

// Wraps a set of sound names in the shared const set that setUpLevel takes. By default the set is
// empty, so every sound counts as missing.
std::shared_ptr<const std::set<std::string>> sounds(std::set<std::string> names = {}) {
    return std::make_shared<const std::set<std::string>>(std::move(names));
}

// Ids are handed out per start point in list order: the duplicate on (1, 1) uses up id 2 without a
// grunt, so the following ones get 3 and 4. A kind sets both aiKind and the matching tool, and an
// item code on the start point sets the tool. The rng state after setup with a pre-roll of 3000 is
// a frozen value.
TEST(LevelSetup, StartPointsMakeGruntsWithIdsThatMayHaveGaps) {
    WwdLevel level = gridLevel({"....", "....", "...."});
    auto& objects = level.mainPlane().objects;
    objects.push_back(startPoint(1, 1, 0));
    objects.push_back(startPoint(1, 1, 0));  // same tile: not created, id used up
    objects.push_back(startPoint(3, 2, 2, 11, 0));  // a Shovel grunt of player 2
    objects.push_back(startPoint(2, 0, 1, 0, 16));  // player 1 without a kind: team colour, a sword
    WwdObject off = startPoint(0, 0, 0);
    off.x = -1;  // tile -1: skipped
    objects.push_back(off);
    Game game;
    game.setUpLevel(sounds(), {}, level, 0, 3000);
    const auto& g = game.state().grunts;
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[0].id, 1);
    EXPECT_EQ(g[1].id, 3);
    EXPECT_EQ(g[2].id, 4);
    EXPECT_EQ(g[0].activity, kActivityEntering);
    EXPECT_EQ(g[0].animationVariant, "ONE");
    EXPECT_EQ(g[1].aiKind, "Shovel");
    EXPECT_EQ(g[1].tool, "SHOVEL");
    EXPECT_EQ(g[1].colour, "TURQ");  // a kind keeps the grunt colour of its number
    EXPECT_EQ(g[2].colour, "GREEN");
    EXPECT_EQ(g[2].tool, "SWORD");
    EXPECT_EQ(game.state().occupant(1, 1), 1);
    EXPECT_EQ(game.state().occupant(3, 2), 3);
    // The entering grunt is ready after 6370 ms; it asked for an entrance voice.
    EXPECT_EQ(game.state().missingSounds, 1);
    EXPECT_EQ(game.state().rngState, 3331601956u);
    // Ten ms before the 6370 mark the grunt is still entering; the next 10 ms make it idle.
    game.advance(6360);
    EXPECT_EQ(game.state().grunts[0].activity, kActivityEntering);
    game.advance(10);
    EXPECT_EQ(game.state().grunts[0].activity, kActivityIdle);
}

// Each case has one pickup in a fresh game, so its id is always 1. Icons get their item from the
// image-set name, and the level number picks the warpstone variant. Covered power-ups get their
// item from the code in value3, where code 40 yields an empty item.
TEST(LevelSetup, PickupsTakeTheirItems) {
    struct Case {
        const char* what;
        WwdObject object;
        int32_t levelNumber;
        std::string item;
        bool covered;
    };
    auto icon = [](const std::string& imageSet) {
        WwdObject o = objectAt("InGameIcon", 1, 1);
        o.imageSet = imageSet;
        return o;
    };
    auto covered = [](int32_t code) {
        WwdObject o = objectAt("CoveredPowerup", 1, 1);
        o.value3 = code;
        return o;
    };
    const Case cases[] = {
        {"warpstone in level 6", icon("GAME_WARPSTONE"), 6, "WARPSTONEZ2", false},
        {"warpstone in level 33", icon("GAME_WARPSTONE"), 33, "WARPSTONE", false},
        {"a tool icon loses its Z", icon("LEVEL_TOOLZ_SHOVELZ"), 1, "SHOVEL", false},
        {"gauntletz stay whole", icon("GAME/INGAMEICONZ_TOOLZ_GAUNTLETZ"), 1, "GAUNTLETZ", false},
        {"a toy icon loses its last letter", icon("GAME_ICONZ_TOYZ_YOYOZ"), 1, "YOYO", false},
        {"two parts give the second", icon("GAME_COIN"), 1, "COIN", false},
        {"item code 89 is a coin", covered(89), 1, "COIN", true},
        {"item code 40 is nothing", covered(40), 1, "", true},
        {"help text", objectAt("InGameText", 1, 1), 1, "HELPBOX", false},
    };
    for (const Case& c : cases) {
        WwdLevel level = gridLevel({"...", "..."});
        level.mainPlane().objects.push_back(c.object);
        Game game;
        game.setUpLevel(sounds(), {}, level, c.levelNumber, 3000);
        ASSERT_EQ(game.state().pickups.size(), 1u) << c.what;
        EXPECT_EQ(game.state().pickups[0].item, c.item) << c.what;
        EXPECT_EQ(game.state().pickups[0].covered, c.covered) << c.what;
        EXPECT_EQ(game.state().pickups[0].id, 1) << c.what;
    }
}

// Only one of the two voice triggers becomes a record. Each rect1 word of a tile trigger packs
// column * 256 + row, so 4 * 256 + 2 is (4, 2), the only tile kept. triggerIndex maps that tile's
// index to the (trigger, tile) pair (0, 0). The ball's direction comes from the last part of its
// animation name, and its step time defaults to 1000 ms.
TEST(LevelSetup, ObjectRecordsAreCreatedByLogic) {
    WwdLevel level = gridLevel({".....", ".....", "....."});
    auto& objects = level.mainPlane().objects;
    WwdObject voice = objectAt("VoiceTrigger", 2, 1);
    voice.value5 = 812;
    voice.value6 = 0x102;
    objects.push_back(voice);
    WwdObject silent = objectAt("VoiceTrigger", 2, 2);
    silent.value5 = 810;
    objects.push_back(silent);
    WwdObject trigger = objectAt("TileTrigger", 4, 0);
    trigger.rect1 = {4 * 256 + 2, 0, 99 * 256 + 1, -5};  // the off-map words are skipped
    trigger.value4 = 2000;
    objects.push_back(trigger);
    WwdObject ball = objectAt("RollingBall", 0, 2);
    ball.animation = "AREA1_BALL_NORTH";
    objects.push_back(ball);
    objects.push_back(objectAt("Brickz", 3, 1));
    objects.push_back(objectAt("ExitTrigger", 4, 2));
    Game game;
    game.setUpLevel(sounds(), {}, level, 0, 3000);
    const Game::Impl& s = game.state();
    ASSERT_EQ(s.voiceTriggers.size(), 1u);
    EXPECT_EQ(s.voiceTriggers[0].voice, "VOICES/AREATRIGGER/SCAREDC");
    ASSERT_EQ(s.tileTriggers.size(), 1u);
    EXPECT_EQ(s.tileTriggers[0].period, 2000);
    ASSERT_EQ(s.tileTriggers[0].tiles.size(), 1u);
    EXPECT_EQ(s.tileTriggers[0].tiles[0], (TilePoint{4, 2}));
    EXPECT_EQ(s.triggerIndex.at(s.index(4, 2)), (std::vector<std::pair<int32_t, int32_t>>{{0, 0}}));
    ASSERT_EQ(s.rollingBalls.size(), 1u);
    EXPECT_EQ(s.rollingBalls[0].direction, "NORTH");
    EXPECT_EQ(s.rollingBalls[0].dy, -1);
    EXPECT_EQ(s.rollingBalls[0].stepTime, 1000);
    ASSERT_EQ(s.bricks.size(), 1u);
    ASSERT_EQ(s.exits.size(), 1u);
    // Without a battle started, the level is not a battle.
    EXPECT_FALSE(s.isBattle);
}

// setUpLevel fails when the main plane's tiles are 64 pixels wide, and also when neither imageDir
// nor the first image-set directory yields an area number. The test checks the error message text
// in both cases.
TEST(LevelSetup, RejectsAMainPlaneWithoutThirtyTwoPixelTiles) {
    WwdLevel level = gridLevel({"..", ".."});
    level.mainPlane().tileWidth = 64;
    Game game;
    EXPECT_EQ(test::messageOf([&] { game.setUpLevel(sounds(), {}, level, 0, 3000); }),
              "Spiellogik: Hauptebene hat keine 32er Kacheln");
    WwdLevel noArea = gridLevel({".."});
    noArea.imageDir = "NOWHERE";
    noArea.imageSetDirs[0] = "";
    EXPECT_NE(test::messageOf([&] { game.setUpLevel(sounds(), {}, noArea, 0, 3000); }).find("Gebietsnummer"),
              std::string::npos);
}

}  // namespace
}  // namespace zorbit
