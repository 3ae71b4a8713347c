/*
 * Loads the demo's playable levels from the shared archives and checks them through Game. It
 * checks that every object and tile has its pictures, that the showcase level sets up the counted
 * grunts, pickups and triggers, and that select and move orders play levels to a win. The fixture
 * helpers chain together: load decodes a WWD from the archives, setUp hands it to
 * Game::setUpLevel, order selects one grunt and sends it to a tile's centre, and the run goes on
 * in one-second steps until decided. Battle tests call startBattle after setUp, and one of them
 * compares the checksums of two games given the same setup.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <set>

#include "engine/anim/image_cache.h"
#include "engine/data/rez_archive.h"
#include "engine/game/game.h"
#include "engine/level/wwd.h"
#include "testkit/demo/demo_folder.h"
#include "testkit/demo/demo_play.h"
#include "tests/demo/demo_archives.h"

namespace zorbit {
namespace {

// Pixel at the middle of a 32-pixel tile: tile 3 gives 3 * 32 + 16 = 112.
uint32_t centre(int32_t tile) { return static_cast<uint32_t>(tile * 32 + 16); }

class DemoPlayLevelsTest : public test::DemoArchivesTest {
protected:
    static WwdLevel load(const std::string& path) {
        // The ByteView is only used for the call below, and is passed to loadWwd as pointer and
        // size.
        ByteView bytes = archives->read(path);
        return loadWwd(bytes.data(), bytes.size());
    }
    // Sets the level up as a level run does, its number read from the path.
    static void setUp(Game& game, const std::string& path, int32_t number) {
        game.setUpLevel(*archives, load(path), number, 3000);
    }
    // Selects only this grunt (second argument false), then moves it to the tile's centre. ASSERT
    // inside a helper returns only from the helper, so the calling test keeps running after a
    // failed order.
    static void order(Game& game, int32_t gruntId, int32_t column, int32_t row) {
        ASSERT_TRUE(game.select(static_cast<uint32_t>(gruntId), false)) << gruntId;
        ASSERT_TRUE(game.move(centre(column), static_cast<int32_t>(centre(row)))) << gruntId;
    }
    // True as soon as any notice in the current state has the kind; it does not count them.
    static bool noticed(const Game& game, uint8_t kind) {
        for (const GameNotice& n : game.state().notices)
            if (n.kind == kind) return true;
        return false;
    }
    // First notice of the kind, or nullptr. The pointer is into the state's notices vector, so it
    // is only good until that vector changes.
    static const GameNotice* notice(const Game& game, uint8_t kind) {
        for (const GameNotice& n : game.state().notices)
            if (n.kind == kind) return &n;
        return nullptr;
    }
    // Advances in one-second steps until the level is decided or the time is up.
    static void playUntil(Game& game, uint32_t limit) {
        while (game.state().outcome == 0 && game.state().time < limit) game.advance(1000);
    }
};

TEST_F(DemoPlayLevelsTest, EveryPlayLevelIsInTheArchiveWithItsPictures) {
    // Exactly four play levels; adding one means updating this count.
    ASSERT_EQ(testkit::demo::demoPlayLevels().size(), 4u);
    for (const testkit::demo::PlayLevel& p : testkit::demo::demoPlayLevels()) {
        SCOPED_TRACE(p.path);
        WwdLevel level = load(p.path);
        // A level counts as a battle exactly when its name contains "Battlez", and that must agree
        // with the list's flag.
        EXPECT_EQ(level.name.find("Battlez") != std::string::npos, p.battle);
        for (const WwdObject& o : level.mainPlane().objects) {
            if (o.imageSet.empty()) continue;
            const std::string set = level.resolveImageSet(o.imageSet);
            char first[32];
            // Builds "/FRAME001.PID", the first frame of the resolved image set.
            std::snprintf(first, sizeof first, "/FRAME%03d.PID", 1);
            EXPECT_NE(archives->find(set + first), nullptr) << o.logic << " " << set;
        }
        // The set keeps each distinct tile number once, so each tile file is looked up only once.
        for (int32_t tile : std::set<int32_t>(level.mainPlane().tiles.begin(), level.mainPlane().tiles.end())) {
            char name[48];
            // Tile 7 gives "AREA1/TILEZ/ACTION/007.PID"; %03d pads to three digits.
            std::snprintf(name, sizeof name, "AREA1/TILEZ/ACTION/%03d.PID", tile);
            EXPECT_NE(archives->find(name), nullptr) << name;
        }
    }
    // The levels of before keep their place.
    EXPECT_EQ(testkit::demo::demoLevelPaths().size(), 5u);
}

TEST_F(DemoPlayLevelsTest, ShowcaseSetsUpEverythingItShows) {
    Game game;
    setUp(game, "AREA1/WORLDZ/LEVEL5.WWD", 5);
    const GameState& s = game.state();
    int32_t mine = 0, carriers = 0, enemies = 0;
    for (const Grunt& g : s.grunts) {
        if (g.owner == 0) ++mine;
        if (g.owner == 0 && g.tool == "WARPSTONE") ++carriers;
        if (g.owner == 1 && g.aiKind == "PostGuard" && g.tool == "CLUB") ++enemies;
    }
    // Counts every grunt owned by side 0, the carrier included.
    EXPECT_EQ(mine, 17) << "more than the roster's fifteen slots";
    EXPECT_EQ(carriers, 1);
    EXPECT_EQ(enemies, 1);
    std::string letters;
    int32_t coins = 0, helpBoxes = 0, pieces = 0;
    for (const Pickup& p : s.pickups) {
        // The comparison's bool adds 0 or 1.
        coins += p.item == "COIN";
        pieces += p.item == "WARPSTONEZ1";
        // Only seven-letter names starting with "SECRET" count, and their last letter is appended
        // in pickup order, so the level must hold the letters in the order W, A, R, P.
        if (p.item.size() == 7 && p.item.rfind("SECRET", 0) == 0) letters += p.item[6];
        if (p.helpBox) {
            ++helpBoxes;
            EXPECT_EQ(p.textNumber, testkit::demo::kDemoHelpText);
        }
    }
    EXPECT_EQ(coins, 5);
    EXPECT_EQ(letters, "WARP");
    EXPECT_EQ(helpBoxes, 1);
    // The help box's text number must also be one of the texts in the demo executable.
    EXPECT_EQ(testkit::demo::demoExeTexts().count(static_cast<uint32_t>(testkit::demo::kDemoHelpText)), 1u)
        << "the demo executable has the help book's text";
    EXPECT_EQ(pieces, 1);
    EXPECT_EQ(s.checkpoints.size(), 1u);
    EXPECT_EQ(s.triggerSwitches.size(), 1u);
    EXPECT_EQ(s.secretLevelTriggers.size(), 1u);
    EXPECT_EQ(s.exits.size(), 1u);
}

// Grunts sent to the help book, a coin, a letter, the checkpoint and the
// secret spot find each of them; then the carrier wins at the exit.
TEST_F(DemoPlayLevelsTest, ShowcaseIsPlayedToWonByCommands) {
    Game game;
    setUp(game, "AREA1/WORLDZ/LEVEL5.WWD", 5);
    // Seven seconds pass before any order, so the grunts are in the level to be selected.
    game.advance(7000);  // the grunts have entered
    order(game, 8, 11, 2);    // the help book
    order(game, 4, 9, 1);     // a coin
    order(game, 14, 3, 8);    // the letter R
    order(game, 16, 13, 6);   // the checkpoint switch
    order(game, 12, 30, 12);  // the secret spot, across the bridge
    // The limit is compared with the state's absolute time, so this runs to 60 s of game time.
    playUntil(game, 60000);
    const GameState& s = game.state();
    // ASSERT here because the later checks need an undecided level.
    ASSERT_EQ(s.outcome, 0) << "nobody went to the exit yet";
    const GameNotice* help = notice(game, kNoticeHelpBox);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->id, testkit::demo::kDemoHelpText);
    EXPECT_GE(s.coins, 1);
    EXPECT_NE(s.secretLetters.find('R'), std::string::npos);
    EXPECT_TRUE(noticed(game, kNoticeCheckpoint));
    // Pressing the checkpoint switch changes the map tile at column 13, row 6.
    EXPECT_EQ(s.tileAt(13, 6), testkit::demo::kTileCheckpointSwitchPressed);
    const GameNotice* secret = notice(game, kNoticeSecretLevel);
    ASSERT_NE(secret, nullptr);
    EXPECT_EQ(secret->text, "AREA1/WORLDZ/LEVEL101.WWD");
    // The secret notice's text is a full archive path, so it can be looked up directly.
    EXPECT_NE(archives->find(secret->text), nullptr) << "the secret level is in the archive";

    order(game, 17, 26, 7);  // the carrier next to the exit
    // Time continues from where the first run stopped; this limit adds up to 60 s more.
    playUntil(game, 120000);
    EXPECT_EQ(s.outcome, 1);
    EXPECT_TRUE(noticed(game, kNoticeWon));
}

TEST_F(DemoPlayLevelsTest, SecretLevelIsWonAtItsExit) {
    Game game;
    setUp(game, "AREA1/WORLDZ/LEVEL101.WWD", 101);
    // The secret level starts with exactly three grunts; index 1 in the list holds the warpstone.
    ASSERT_EQ(game.state().grunts.size(), 3u);
    EXPECT_EQ(game.state().grunts[1].tool, "WARPSTONE");
    game.advance(7000);
    order(game, 2, 15, 3);
    playUntil(game, 60000);
    EXPECT_EQ(game.state().outcome, 1);
}

// Two-side battle setup. Side 0 gets the same entry as side 0 in the four-side test; only side 1's
// middle field comes from the argument.
BattleSetup twoSides(int32_t secondDifficulty) {
    BattleSetup setup;
    setup.players[0] = {1, -1, 3};
    setup.players[1] = {1, secondDifficulty, 3};
    return setup;
}

TEST_F(DemoPlayLevelsTest, BattleMapGivesEachQuarterItsFortressAndCreationPoints) {
    Game game;
    setUp(game, "GAME/BATTLEZ/DEMOBATTLE.WWD", 0);
    const GameState& s = game.state();
    ASSERT_TRUE(s.isBattle);
    ASSERT_EQ(s.exits.size(), 4u);
    ASSERT_EQ(s.creationPoints.size(), 12u);
    ASSERT_EQ(s.fortressFlags.size(), 4u);
    ASSERT_EQ(s.wayPoints.size(), 4u);
    std::array<int32_t, 4> points{};
    // at() throws for a player outside 0..3, so a stray value fails the test instead of writing
    // past the array.
    for (const CreationPoint& c : s.creationPoints) ++points.at(static_cast<size_t>(c.player));
    EXPECT_EQ(points, (std::array<int32_t, 4>{3, 3, 3, 3}));
    std::set<int32_t> fortressOwners;
    for (const Exit& e : s.exits) fortressOwners.insert(e.player);
    EXPECT_EQ(fortressOwners, (std::set<int32_t>{0, 1, 2, 3}));
    // At setup every fortress flag is held by its own player.
    for (const FortressFlag& f : s.fortressFlags) EXPECT_EQ(f.player, f.holder);
    // The map under GAME/MULTI is the same level as the one under GAME/BATTLEZ, judged by name.
    EXPECT_EQ(load("GAME/MULTI/DEMOBATTLE.WWD").name, load("GAME/BATTLEZ/DEMOBATTLE.WWD").name);

    // Four sides, three of them computers: every side gets its grunts and
    // the battle runs the same way twice.
    BattleSetup all;
    all.players[0] = {1, -1, 3};
    // Sides 1 to 3 get the middle values 0, 1 and 2.
    for (size_t p = 1; p < 4; ++p) all.players[p] = {1, static_cast<int32_t>(p - 1), 3};
    Game again;
    setUp(again, "GAME/BATTLEZ/DEMOBATTLE.WWD", 0);
    game.startBattle(all);
    again.startBattle(all);
    std::array<int32_t, 4> grunts{};
    // s still refers to game's state, so these are the grunts that startBattle gave out; owner & 3
    // keeps the index in 0..3.
    for (const Grunt& g : s.grunts) ++grunts.at(g.owner & 3);
    EXPECT_EQ(grunts, (std::array<int32_t, 4>{3, 3, 3, 3}));
    game.advance(20000);
    again.advance(20000);
    // Same setup and same steps must give the same checksum, or the battle run depends on
    // something outside its inputs.
    EXPECT_EQ(game.checksum(), again.checksum());
}

TEST_F(DemoPlayLevelsTest, BattleIsWonByTakingTheOtherFortress) {
    Game game;
    setUp(game, "GAME/BATTLEZ/DEMOBATTLE.WWD", 0);
    game.startBattle(twoSides(-1));
    // Two and a half seconds let the dropped grunts land before the order.
    game.advance(2500);  // dropped in and ready
    int32_t first = 0;
    for (const Grunt& g : game.state().grunts)
        if (g.owner == 0 && first == 0) first = g.id;
    ASSERT_NE(first, 0);
    // Column 19, row 2 is pixel (624, 80).
    order(game, first, 19, 2);  // beside the fortress of the top right quarter
    playUntil(game, 60000);
    // Side 0 both wins the battle and ends the level with outcome 1.
    EXPECT_EQ(game.state().winner, 0);
    EXPECT_EQ(game.state().outcome, 1);
}

}  // namespace
}  // namespace zorbit
