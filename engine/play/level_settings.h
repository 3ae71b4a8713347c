#pragma once
// The settings a level starts with, taken from the options at each start.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/game/game_state.h"

namespace zorbit {

struct LevelSettings {
    // The three computer opponents of a battle: whether each plays and how well.
    std::array<bool, 3> opponentPlays{};
    std::array<int32_t, 3> opponentDifficulty{1, 1, 1};
    std::array<int32_t, 4> teamSizes{8, 8, 8, 8};
    // A network match sets the battle up from its lobby and plays one seat.
    std::optional<BattleSetup> battle;
    uint32_t localPlayer = 0;
    std::array<std::string, 4> playerNames{"Player", "Zed", "Serra", "Jebediah"};
};

// opponents: the options' settings of the three opponents (0: does not
// play, else difficulty + 1); every team gets battleMaxZorbit grunts.
LevelSettings levelSettingsFrom(const std::array<int32_t, 3>& opponents, int32_t battleMaxZorbit);

// The four sides of a battle when no battle screen chose them: everybody
// plays with eight grunts, the computer sides as well as the settings say.
BattleSetup defaultBattleSetup(const LevelSettings& settings);

}  // namespace zorbit
