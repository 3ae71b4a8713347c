#pragma once
// What test scripts and the autopilot may do to a running level beyond the
// player's commands: put the player's first grunt somewhere, or hand it a
// tool.

#include <cstdint>
#include <string>

namespace zorbit {

class LevelRun;

// Moves the player's first living grunt to the tile and centres the camera
// on it; false when the grunt is walking, the tile is off the map or
// another grunt stands there.
bool teleportFirstGrunt(LevelRun& run, int32_t column, int32_t row);
// False when the player has no living grunt or the name is no tool.
bool giveFirstGrunt(LevelRun& run, const std::string& tool);

}  // namespace zorbit
