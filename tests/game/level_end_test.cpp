// Winning at the exit, losing by death, by the warpstone and by giving up,
// and the end of battles, on test-kit levels driven by save records.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/game/game.h"
#include "engine/play/save_record.h"
#include "testkit/game_levels.h"
#include "tests/game/game_test_support.h"

namespace zorbit {
namespace {

using testkit::gridLevel;
using testkit::objectAt;
using testkit::startPoint;

// Items handed to startPoint: only the warpstone carrier can win at the exit, and the shovel
// carrier cannot.
constexpr int32_t kWarpstone = 20, kShovel = 13;

// Notices are copied out after the replay so tests can search them while the game is still
// inspected.
struct LevelRun {
    Game game;
    std::vector<GameNotice> notices;
};

// The save record text is built in memory: a header whose time is until, followed by the given
// command lines. It is replayed up to until.
void runLevel(LevelRun& run, const std::vector<std::string>& rows, const std::vector<WwdObject>& objects,
              const std::string& commands, uint32_t until) {
    WwdLevel level = gridLevel(rows, 1);
    level.mainPlane().objects = objects;
    run.game.setUpLevel(nullptr, {}, level, 1, 3000);
    SaveRecord record;
    // ASSERT_TRUE inside a void helper only returns from runLevel. The calling test carries on
    // with a game that was never replayed.
    ASSERT_TRUE(parseSaveRecord("clayforge save 1\nlevel AREA1/WORLDZ/LEVEL1.WWD\ntime " + std::to_string(until) +
                                    "\ncamera 0 0\n" + commands,
                                record));
    replayCommands(run.game, record, until);
    run.notices = run.game.state().notices;
}

// Only the letter is set. The remaining fields keep their default values.
GameCommand command(uint8_t letter) {
    GameCommand c;
    c.letter = letter;
    return c;
}

// Returns the earliest matching notice in list order, or -1 when there is none.
int32_t firstNoticeTime(const LevelRun& run, int32_t kind) {
    for (const GameNotice& n : run.notices)
        if (n.kind == kind) return static_cast<int32_t>(n.time);
    return -1;
}

// Grunts enter at 0 and are ready at 1840; orders go out at 2000.
TEST(LevelEnd, OutcomesOfNormalLevels) {
    // outcome is 0 while play goes on, 1 for a win and 2 for a loss, as the cases below use them.
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<WwdObject> objects;
        const char* commands;
        uint32_t until;
        uint8_t outcome;
        int32_t outcomeNotice;  // kind 10 or 11, or -1
        uint8_t exitReached, givenUp, warpstoneLost;
    };
    const std::vector<Case> cases = {
        {"warpstone carrier next to the exit wins",
         {"......"},
         {startPoint(0, 0, 0, 0, kWarpstone), objectAt("ExitTrigger", 5, 0)},
         "2000 R 0 0 40 40 0\n2000 M 144 16 0 0 0\n", 20000, 1, kNoticeWon, 1, 0, 0},
        {"no warpstone: the exit does nothing",
         {"......"},
         {startPoint(0, 0, 0, 0, kShovel), objectAt("ExitTrigger", 5, 0)},
         "2000 R 0 0 40 40 0\n2000 M 144 16 0 0 0\n", 20000, 0, -1, 0, 0, 0},
        {"the last grunt falls into a hole",
         {"...o.."},
         {startPoint(0, 0)},
         "2000 R 0 0 40 40 0\n2000 M 112 16 0 0 0\n", 20000, 2, kNoticeLost, 0, 0, 0},
        {"the warpstone falls while another grunt lives",
         {"...o..", "......"},
         {startPoint(0, 0, 0, 0, kWarpstone), startPoint(0, 1)},
         "2000 R 0 0 20 20 0\n2000 M 112 16 0 0 0\n", 20000, 2, kNoticeLost, 0, 0, 1},
        {"giving up",
         {"......"},
         {startPoint(0, 0), startPoint(1, 0), objectAt("ExitTrigger", 5, 0)},
         "2500 K 0 0 0 0 0\n", 20000, 2, kNoticeLost, 0, 1, 0},
    };
    // In the cases, a move to x = 144 reaches tile 4, beside the exit at 5, and 112 reaches the
    // hole at tile 3.
    for (const Case& c : cases) {
        LevelRun run;
        runLevel(run, c.rows, c.objects, c.commands, c.until);
        const Game::Impl& s = run.game.state();
        EXPECT_EQ(s.outcome, c.outcome) << c.name;
        EXPECT_EQ(s.exitReached, c.exitReached) << c.name;
        EXPECT_EQ(s.givenUp, c.givenUp) << c.name;
        EXPECT_EQ(s.warpstoneLost, c.warpstoneLost) << c.name;
        // When an outcome is expected, its notice must appear and the opposite notice must not.
        // Otherwise neither may appear.
        if (c.outcomeNotice >= 0) {
            EXPECT_NE(firstNoticeTime(run, c.outcomeNotice), -1) << c.name;
            const int32_t other = c.outcomeNotice == kNoticeWon ? kNoticeLost : kNoticeWon;
            EXPECT_EQ(firstNoticeTime(run, other), -1) << c.name;
        } else {
            EXPECT_EQ(firstNoticeTime(run, kNoticeWon), -1) << c.name;
            EXPECT_EQ(firstNoticeTime(run, kNoticeLost), -1) << c.name;
        }
    }
}

TEST(LevelEnd, ExitTimingAndSurvivors) {
    LevelRun run;
    // The move to 80 takes the carrier to tile 2, next to the exit at column 3.
    runLevel(run, {"......", "......"},
             {startPoint(0, 0, 0, 0, kWarpstone), startPoint(0, 1), startPoint(2, 1, 1),
              objectAt("ExitTrigger", 3, 0)},
             "2000 R 0 0 20 20 0\n2000 M 80 16 0 0 0\n", 20000);
    const int32_t reached = firstNoticeTime(run, kNoticeExit);
    ASSERT_GT(reached, 0);
    // The win is announced 4960 ms after the exit notice, not at the moment the exit is reached.
    EXPECT_EQ(firstNoticeTime(run, kNoticeWon), reached + 4960);
    const Game::Impl& s = run.game.state();
    EXPECT_EQ(s.survivors, 2);  // the other player's grunt does not count
    // Only player 0's grunts are removed at the win, and every selection is cleared.
    for (const Grunt& g : s.grunts) EXPECT_EQ(g.removed, g.owner == 0 ? 1 : 0) << g.id;
    for (const auto& sel : s.selection) EXPECT_TRUE(sel.empty());
}

TEST(LevelEnd, LostWhenTheDeathEndsNotWhenTheGruntFalls) {
    LevelRun run;
    runLevel(run, {"..o.."}, {startPoint(0, 0)}, "2000 R 0 0 40 40 0\n2000 M 80 16 0 0 0\n", 20000);
    int32_t death = -1;
    for (const GameNotice& n : run.notices)
        if (n.kind == kNoticeDeath && n.text == "HOLE") death = static_cast<int32_t>(n.time);
    ASSERT_GT(death, 0);
    // The loss is timed from the HOLE death notice plus 1300 ms, not from the step onto the hole.
    EXPECT_EQ(firstNoticeTime(run, kNoticeLost), death + 1300);
}

TEST(LevelEnd, GivingUpLosesAfterTheKingsDeath) {
    LevelRun run;
    runLevel(run, {"....."}, {startPoint(0, 0), objectAt("ExitTrigger", 4, 0)}, "2500 K 0 0 0 0 0\n", 9000);
    // Giving up at 2500 ends in a loss 4460 ms later, at 6960, after the single grunt has died.
    EXPECT_EQ(firstNoticeTime(run, kNoticeLost), 2500 + 4460);
    const Game::Impl& s = run.game.state();
    EXPECT_TRUE(s.grunts.front().dead);
    // A second 'K' changes nothing.
    Game again = run.game;
    again.apply(command('K'));
    EXPECT_EQ(again.state().outcome, 2);
}

// Battles: the state is built by hand, so that grunts die where the test wants.
struct BattleCase {
    const char* name;
    std::array<int32_t, 4> difficulty;  // -2 inactive, -1 human, else computer
    std::vector<uint32_t> killOwners;   // every grunt of these players dies
    uint8_t outcome;
    int32_t winner;
};

TEST(LevelEnd, BattlesEndByElimination) {
    const std::vector<BattleCase> cases = {
        {"human eliminates the computer", {-1, 0, -2, -2}, {1}, 1, 0},
        {"human out while two computers fight on", {-1, 0, 1, -2}, {0}, 2, -1},
        {"one computer left after the human", {-1, 0, -2, -2}, {0}, 2, 1},
        {"two humans and a computer: one human out, battle goes on", {-1, -1, 0, -2}, {1}, 0, -1},
    };
    for (const BattleCase& c : cases) {
        Game game;
        test::makeOpenFloor(game, 8, 2);
        Game::Impl& s = game.state();
        // The battle is marked as already running, so the test skips any start-up.
        s.isBattle = s.battleRunning = 1;
        for (uint32_t p = 0; p < 4; ++p) {
            s.battlePlayers[p].active = c.difficulty[p] != -2;
            // Inactive players are stored with difficulty -1, and only active ones get a grunt: id
            // p + 1 at column 2p.
            s.battlePlayers[p].difficulty = c.difficulty[p] == -2 ? -1 : c.difficulty[p];
            if (s.battlePlayers[p].active) test::placeGrunt(game, static_cast<int32_t>(p + 1), p, 2 * p, 0);
        }
        for (uint32_t owner : c.killOwners)
            for (size_t i = 0; i < s.grunts.size(); ++i)
                if (s.grunts[i].owner == owner) game.kill(s.grunts[i], "EXPLODE");
        // The elimination is checked 3490 ms after the kills.
        game.advance(480 + 3000 + 10);
        EXPECT_EQ(s.outcome, c.outcome) << c.name;
        if (c.outcome != 0) {
            EXPECT_EQ(s.winner, c.winner) << c.name;
        }
        // battleOver is set exactly when an outcome has been reached. In the two-humans case both
        // stay 0.
        EXPECT_EQ(s.battleOver, c.outcome != 0 ? 1 : 0) << c.name;
    }
}

TEST(LevelEnd, LeavingABattleKillsTheLeaversGrunts) {
    Game game;
    test::makeOpenFloor(game, 6, 1);
    Game::Impl& s = game.state();
    s.isBattle = s.battleRunning = 1;
    s.battlePlayers[0] = {1, 0, -1};
    s.battlePlayers[1] = {1, 0, 2};
    test::placeGrunt(game, 1, 0, 0, 0);
    test::placeGrunt(game, 2, 1, 5, 0);
    // 'Q' at once kills player 0's grunt, marks that player out and names player 1 the winner.
    game.apply(command('Q'));
    EXPECT_TRUE(s.grunts[0].dead);
    EXPECT_TRUE(s.battlePlayers[0].out);
    EXPECT_EQ(s.winner, 1);
    game.advance(3010);
    // The loss outcome itself only arrives after the 3010 ms wait.
    EXPECT_EQ(s.outcome, 2);
}

}  // namespace
}  // namespace zorbit
