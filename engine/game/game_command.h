#pragma once
// One player command: the unit that save games, recordings and network turns
// carry, and the only way player actions reach the simulation.

#include <cstdint>

namespace zorbit {

struct GameCommand {
    uint32_t time = 0;  // simulation time at which it was issued
    uint8_t letter = 0;
    uint32_t a = 0;
    int32_t b = 0;
    uint32_t c = 0;
    uint32_t d = 0;
    uint8_t flag = 0;    // selections: add instead of replace
    uint8_t player = 0;  // 0 to 3

    bool operator==(const GameCommand&) const = default;
};

}  // namespace zorbit
