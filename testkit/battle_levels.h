#pragma once
// Levels for simulation scenarios, benchmarks and fuzzing. The battle map
// has four corners with three creation points, a fortress and a way point
// each, and a broken wall across the middle.

#include <cstdint>

#include "engine/level/wwd.h"

namespace zorbit::testkit {

WwdLevel fourCornerBattle(int32_t size);

// A 16 x 10 level in area 5 that holds every kind of level object, pickups
// and one computer grunt of each kind besides two of the player's grunts.
WwdLevel everyObjectKind();

}  // namespace zorbit::testkit
