#pragma once
// What the bits of a tile's attribute words mean to the simulation. The
// tile rules say which tile names carry which bits; these are their names.

#include <cstdint>

namespace zorbit {

// Word A.
inline constexpr uint32_t kABlocked = 1u << 0;       // cannot be entered; a grunt on it dies
inline constexpr uint32_t kAWall = 1u << 1;          // as blocked, and blocks diagonals
inline constexpr uint32_t kARockOrBrick = 1u << 3;   // gauntlets and blasts break it
inline constexpr uint32_t kADeadly = 1u << 5;        // the area's deadly ground
inline constexpr uint32_t kAWingSafe = 1u << 6;      // flying wings cross it
inline constexpr uint32_t kAWater = 1u << 7;
inline constexpr uint32_t kAHole = 1u << 8;
inline constexpr uint32_t kAHoleOrFilled = 1u << 9;  // the shovel works here
inline constexpr uint32_t kADiggable = 1u << 10;     // a filled hole: computer shovels seek it
inline constexpr uint32_t kASpikes = 1u << 12;
inline constexpr uint32_t kAToggleBridge = 1u << 14;  // its timed triggers cycle from the start
inline constexpr uint32_t kACrumbling = 1u << 15;
inline constexpr uint32_t kAArrow = 1u << 17;
inline constexpr uint32_t kASwitchRaised = 1u << 22;
inline constexpr uint32_t kASwitchPressed = 1u << 23;
inline constexpr uint32_t kASwitchHold = 1u << 24;
inline constexpr uint32_t kASwitchOne = 1u << 25;
inline constexpr uint32_t kASwitchAllPressed = 1u << 26;
inline constexpr uint32_t kASwitchManyRelease = 1u << 27;
inline constexpr uint32_t kASwitchRed = 1u << 28;
inline constexpr uint32_t kASwitchTimed = 1u << 29;
inline constexpr uint32_t kASwitchOrange = 1u << 30;
inline constexpr uint32_t kASwitchCheck = 1u << 31;

// Word B.
inline constexpr uint32_t kBHiddenSwitch = 1u << 3;
inline constexpr uint32_t kBBrickBase = 1u << 4;  // brick layers can be laid here
inline constexpr uint32_t kBBrickSpot = 1u << 5;  // computer brick grunts seek it
inline constexpr uint32_t kBRedPyramid = 1u << 9;

}  // namespace zorbit
