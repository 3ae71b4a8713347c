#pragma once
// Keeps a level view in step with the simulation: its tile writes and
// sprite changes, applied in order after every advance of the game.

#include <cstdint>
#include <vector>

#include "engine/game/game_output.h"
#include "engine/render/level_view.h"

namespace zorbit {

// Scene changes meant for another player than the local one are skipped.
void applySimulationOutputs(LevelView& view, const std::vector<TileChange>& tiles,
                            const std::vector<SceneChange>& scenes, int32_t localPlayer, uint32_t levelTime);

}  // namespace zorbit
