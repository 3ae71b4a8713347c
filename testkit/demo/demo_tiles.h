#pragma once
// The tile numbers the demo levels use (area 1's tile name table).

namespace zorbit::testkit::demo {

constexpr int kTileGround = 1;          // DEF
constexpr int kTileGroundAlt = 9;       // ALT
constexpr int kTileRock = 77;           // ROCK
constexpr int kTileWater = 157;         // WATER
constexpr int kTileSpikes = 191;        // SPIKEZ
constexpr int kTileHole = 196;          // HOLE
constexpr int kTileArrowNorth = 205;    // pushes north
constexpr int kTileArrowSouth = 206;    // pushes south
constexpr int kTileArrowWest = 207;     // pushes west
constexpr int kTileArrowEast = 208;     // pushes east
constexpr int kTileSwitch = 221;        // SWITCH_YSTEP
constexpr int kTileSwitchPressed = 222; // SWITCH_YSTEP_LO
constexpr int kTileBridge = 257;        // BRIDGE
constexpr int kTileBridgeLowered = 258; // BRIDGE_LO
constexpr int kTileTimedBridge = 263;   // BRIDGE_HIP: rises and sinks on its trigger's timer
constexpr int kTileTimedBridgeLowered = 264;  // BRIDGE_LOP
constexpr int kTileBricks = 303;        // BRICKZ_N

}  // namespace zorbit::testkit::demo
