#pragma once
// Per-area constants of the hazards and the deadly ground.

#include <cstdint>

namespace zorbit {

struct AreaProfile {
    int32_t area;
    const char* deadlyGroundDeath;
    const char* hazardDeath;  // empty: "SINK"
    int32_t hazardCycle;      // milliseconds; 0 reads as 1000
    int32_t hitStart;         // milliseconds; 0 reads as 250
    const char* hazardSound;  // empty: none
};

// Areas 1 to 8; any other number reads as area 1.
const AreaProfile& areaProfile(int32_t area);

}  // namespace zorbit
