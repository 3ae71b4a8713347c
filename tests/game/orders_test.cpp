/*
 * Tests move orders on open floors built by test::makeOpenFloor. A grunt is placed, selected and
 * sent with move to a tile's pixel centre, and the tests then check its order state, its retries,
 * the event list and the occupancy grid as time advances.
 */
#include <gtest/gtest.h>

#include "engine/game/game.h"
#include "tests/game/game_test_support.h"

namespace zorbit {
namespace {

TEST(Orders, AnOrderToTheGruntsOwnTileCompletesAtOnce) {
    Game game;
    test::makeOpenFloor(game, 4, 4);
    test::placeGrunt(game, 1, 0, 2, 2);
    game.select(1, false);
    game.move(test::centre(2), static_cast<int32_t>(test::centre(2)));
    const Grunt& g = game.state().grunts[0];
    EXPECT_FALSE(g.moving);
    EXPECT_FALSE(g.orderPending);
    EXPECT_EQ(game.state().events.size(), 0u);
}

// The order starts with one retry and adds one every 300 ms: 2 at 300 and 4 at 900. The fifth
// would fall at 1200, and there the order is dropped and the retries reset to 0, with the grunt
// still on column 0.
TEST(Orders, ABlockedGruntRetriesEvery300MsAndDropsTheOrderAtTheFifthRetry) {
    struct Case {
        const char* what;
        uint32_t blockerOwner;
        bool blockerHasOrder;
    };
    const Case cases[] = {
        {"a standing grunt of the same owner", 0, false},
        {"a grunt of another owner that waits for its own order", 1, true},
    };
    for (const Case& c : cases) {
        Game game;
        test::makeOpenFloor(game, 3, 1);
        test::placeGrunt(game, 1, 0, 0, 0);
        Grunt& blocker = test::placeGrunt(game, 2, c.blockerOwner, 1, 0);
        blocker.orderPending = c.blockerHasOrder;
        blocker.orderColumn = 1;
        game.select(1, false);
        game.move(test::centre(2), 16);
        const Grunt& g = game.state().grunts[0];
        struct Probe {
            uint32_t time;
            bool pending;
            int32_t retries;
        };
        const Probe probes[] = {{0, true, 1}, {290, true, 1}, {300, true, 2}, {900, true, 4},
                                {1190, true, 4}, {1200, false, 0}, {3000, false, 0}};
        for (const Probe& p : probes) {
            // This steps to the probe's absolute time; the first probe advances by 0.
            game.advance(p.time - game.state().time);
            EXPECT_EQ(static_cast<bool>(g.orderPending), p.pending) << c.what << " at " << p.time;
            EXPECT_EQ(g.retries, p.retries) << c.what << " at " << p.time;
        }
        EXPECT_EQ(g.column, 0) << c.what;
        EXPECT_FALSE(g.moving) << c.what;
    }
}

// In a one-row corridor there is no way round another owner's standing grunt, unlike the case
// above, where such a grunt still had an order pending.
TEST(Orders, AStandingGruntOfAnotherOwnerBlocksThePath) {
    Game game;
    test::makeOpenFloor(game, 3, 1);
    test::placeGrunt(game, 1, 0, 0, 0);
    test::placeGrunt(game, 2, 1, 1, 0);
    game.select(1, false);
    game.move(test::centre(2), 16);
    // No way round: the order is refused outright.
    EXPECT_FALSE(game.state().grunts[0].orderPending);
    EXPECT_EQ(game.state().events.size(), 0u);
}

// Another owner's grunt on (2, 1) is passed through rows 0 or 2. The occupancy grid then holds id
// 1 on the target tile and clears the start tile.
TEST(Orders, AGruntWalksAroundAnotherOwnersGruntToItsTarget) {
    Game game;
    test::makeOpenFloor(game, 5, 3);
    test::placeGrunt(game, 1, 0, 0, 1);
    test::placeGrunt(game, 2, 1, 2, 1);
    game.select(1, false);
    game.move(test::centre(4), static_cast<int32_t>(test::centre(1)));
    game.advance(5000);
    const Grunt& g = game.state().grunts[0];
    EXPECT_EQ(std::make_pair(g.column, g.row), std::make_pair(4, 1));
    EXPECT_EQ(game.state().occupancy[static_cast<size_t>(game.state().index(4, 1))], 1);
    EXPECT_EQ(game.state().occupancy[static_cast<size_t>(game.state().index(0, 1))], 0);
}

}  // namespace
}  // namespace zorbit
