#pragma once
// Levels for simulation tests, scenarios and benchmarks: a main plane drawn
// as text rows, objects placed by tile, and a game folder holding them.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/level/wwd.h"

namespace zorbit::testkit {

// Rows of characters, one per tile: '.' ground (DEF), '#' wall (METAL),
// '~' water, 'o' hole, 'x' deadly ground (DEATH), '^' spikes,
// '>' '<' 'v' 'A' arrows pushing east, west, south, north (204, 203, 202, 201).
WwdLevel gridLevel(const std::vector<std::string>& rows, int area = 1, const std::string& name = "Scenario");

// An object on a tile (pixel position at the tile's centre).
WwdObject objectAt(const std::string& logic, int32_t column, int32_t row);
// A grunt start point: owner, kind number (0 none), tool code.
WwdObject startPoint(int32_t column, int32_t row, int32_t owner = 0, int32_t kind = 0, int32_t toolCode = 0);

// A giant rock centred on (column, row): its nine GROCK tiles written into
// the main plane where they lie on the map, and the rock's object with its
// replacement tiles (row by row from the top left) and the code of the item
// it holds (0: none).
WwdObject giantRock(WwdLevel& level, int32_t column, int32_t row, const std::array<int32_t, 9>& replacement,
                    int32_t itemCode = 0);

// A game folder's "ZORBIT.REZ" with the levels at their archive paths and
// an empty ".WAV" entry for every sound name.
std::vector<uint8_t> gameArchive(const std::map<std::string, WwdLevel>& levels,
                                 const std::vector<std::string>& sounds = {});

}  // namespace zorbit::testkit
