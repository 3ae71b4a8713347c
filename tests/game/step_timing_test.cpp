/*
 * Pins the timing of one grunt step. Game::stepDelay gives the moment a step of a given duration
 * ends, and Game::interpolate gives the pixel offset partway through it. Full games then check
 * that ordered steps finish at those times and that pixelPosition follows the same curve. In the
 * tables, steps west or north fill their offset before the duration runs out and finish early,
 * while steps east, south and the mixed diagonals finish exactly at the duration.
 */
#include <gtest/gtest.h>

#include "engine/game/game.h"
#include "tests/game/game_test_support.h"

namespace zorbit {
namespace {

TEST(StepTiming, DelayIsTheFirstTenMillisecondsWithBothOffsetsFull) {
    struct Case {
        int32_t dx, dy, duration, delay;
    };
    // A 600 ms step west or north ends 20 ms early at 580, and a 300 ms one ends 10 ms early at
    // 290. A zero duration still takes one 10 ms tick.
    const Case cases[] = {
        {1, 0, 600, 600},  {0, 1, 600, 600},  {-1, 0, 600, 580}, {0, -1, 600, 580},
        {-1, 1, 600, 600}, {1, -1, 600, 600}, {-1, -1, 600, 580}, {1, 0, 300, 300},
        {-1, 0, 300, 290}, {2, 0, 800, 800},  {1, 0, 0, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Game::stepDelay(c.dx, c.dy, c.duration), c.delay) << c.dx << "," << c.dy << " in " << c.duration;
}

TEST(StepTiming, InterpolationRoundsTowardsTheStartGoingEastAndAwayGoingWest) {
    struct Case {
        int32_t displacement;
        int64_t elapsed;
        int32_t duration, offset;
    };
    // East offsets round down, so 32 px over 600 ms is 1 px at 10 ms and 31 at 590. West offsets
    // run ahead: -2 at 10 ms and full at 580. Negative elapsed time gives 0, and time past the
    // duration stays at the displacement.
    const Case cases[] = {
        {32, 0, 600, 0},     {32, -5, 600, 0},    {0, 300, 600, 0},     {32, 300, 600, 16},
        {32, 10, 600, 1},    {32, 590, 600, 31},  {32, 600, 600, 32},   {32, 5000, 600, 32},
        {-32, 10, 600, -2},  {-32, 570, 600, -31}, {-32, 580, 600, -32}, {-32, 9000, 600, -32},
        {64, 400, 800, 32},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Game::interpolate(c.displacement, c.elapsed, c.duration), c.offset)
            << c.displacement << " after " << c.elapsed << " of " << c.duration;
}

TEST(StepTiming, OrderedStepsEndAfterTheirDelay) {
    struct Case {
        const char* what;
        int32_t dx, dy;
        const char* powerup;
        uint32_t endsAt;
    };
    const Case cases[] = {
        {"east", 1, 0, "", 600},       {"west", -1, 0, "", 580},  {"south-west", -1, 1, "", 600},
        {"north", 0, -1, "", 580},     {"east with superspeed", 1, 0, "SUPERSPEED", 300},
    };
    for (const Case& c : cases) {
        Game game;
        test::makeOpenFloor(game, 8, 8);
        test::placeGrunt(game, 1, 0, 4, 4).powerup = c.powerup;
        game.select(1, false);
        game.move(test::centre(4 + c.dx), static_cast<int32_t>(test::centre(4 + c.dy)));
        const Grunt& g = game.state().grunts[0];
        ASSERT_TRUE(g.moving) << c.what;
        uint32_t arrived = 0;
        // Up to 100 ticks of 10 ms record the first time the grunt stops moving. If it never
        // stops, arrived stays 0 and the check below fails. Superspeed halves the 600 ms step to
        // 300.
        for (int i = 0; i < 100 && !arrived; ++i) {
            game.advance(10);
            if (!g.moving) arrived = game.state().time;
        }
        EXPECT_EQ(arrived, c.endsAt) << c.what;
        EXPECT_EQ(g.column, 4 + c.dx) << c.what;
        EXPECT_EQ(g.row, 4 + c.dy) << c.what;
        EXPECT_FALSE(g.orderPending) << c.what;
    }
}

TEST(StepTiming, PixelPositionFollowsTheStep) {
    Game game;
    test::makeOpenFloor(game, 8, 8);
    test::placeGrunt(game, 1, 0, 4, 4);
    game.select(1, false);
    game.move(test::centre(3), static_cast<int32_t>(test::centre(4)));  // west
    const Grunt& g = game.state().grunts[0];
    struct Case {
        uint32_t time;
        int32_t x;
    };
    const Case cases[] = {{0, 144}, {10, 142}, {300, 127}, {570, 113}, {580, 112}};
    for (const Case& c : cases) {
        // Advances by the gap to the next case time, so the case times must ascend, or the
        // unsigned subtraction would wrap. x runs from 144 to 112, one 32 px tile west.
        game.advance(c.time - game.state().time);
        EXPECT_EQ(game.pixelPosition(g), std::make_pair(c.x, 144)) << "at " << c.time;
    }
}

}  // namespace
}  // namespace zorbit
