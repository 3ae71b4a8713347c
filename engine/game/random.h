#pragma once
// The simulation's only source of chance: a 32-bit linear congruential
// generator whose whole state is one word of the game state, so snapshots,
// replays and every peer of a match draw the same numbers.

#include <cstdint>

namespace zorbit {

struct GameRandom {
    static constexpr uint32_t kFreshState = 6553;
    static constexpr uint32_t kMultiplier = 1664525;
    static constexpr uint32_t kIncrement = 1013904223;

    // Advances the state and gives (state >> 8) mod n; n = 0 gives 0 but
    // still advances, so the number of draws never depends on n.
    static uint32_t next(uint32_t& state, uint32_t n) {
        state = state * kMultiplier + kIncrement;
        return n == 0 ? 0 : (state >> 8) % n;
    }
};

}  // namespace zorbit
