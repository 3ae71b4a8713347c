#pragma once
// A battle map for simulation scenarios and benchmarks: four corners with
// three creation points, a fortress and a way point each, and a broken
// wall across the middle.

#include <cstdint>

#include "engine/level/wwd.h"

namespace zorbit::testkit {

WwdLevel fourCornerBattle(int32_t size);

}  // namespace zorbit::testkit
