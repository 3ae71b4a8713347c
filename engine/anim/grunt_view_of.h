#pragma once
// The record the level view draws a grunt from, taken from the simulation
// once per shown frame.

#include <vector>

#include "engine/anim/grunt_graphics.h"
#include "engine/game/game.h"

namespace zorbit {

GruntView gruntViewOf(const Game& game, const Grunt& grunt);
// Every grunt that is not removed, in state order.
std::vector<GruntView> gruntViewsOf(const Game& game);

}  // namespace zorbit
