/*
 * Pins the generator's first draws from its fresh state and checks that a new Game starts from
 * that state. Any change to the draw arithmetic or the seed breaks these values.
 */
#include <gtest/gtest.h>

#include "engine/game/game.h"
#include "engine/game/random.h"

namespace zorbit {
namespace {

TEST(GameRandom, FirstDrawsFromTheFreshStateArePinned) {
    struct Case {
        uint32_t n, result, state;
    };
    const Case cases[] = {
        {100, 70, 3331601956u},  // (6553 * 1664525 + 1013904223) >> 8, mod 100
        {1, 0, 2836138803u},
        {1000, 510, 3061634806u},
        {0, 0, 1014096349u},  // n = 0 gives 0 and still advances
        {2135, 276, 3167386008u},
    };
    // Each case draws from the state the previous case left, so the order of the cases matters.
    uint32_t state = GameRandom::kFreshState;
    for (const Case& c : cases) {
        EXPECT_EQ(GameRandom::next(state, c.n), c.result) << "n=" << c.n;
        EXPECT_EQ(state, c.state) << "n=" << c.n;
    }
}

TEST(GameRandom, AFreshGameDrawsTheSameSequence) {
    Game game;
    EXPECT_EQ(game.state().rngState, 6553u);
    EXPECT_EQ(game.next(100), 70u);
    EXPECT_EQ(game.state().rngState, 3331601956u);
}

}  // namespace
}  // namespace zorbit
