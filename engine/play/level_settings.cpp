/*
 * Maps the options' opponent values onto level settings and derives the default battle, whose
 * seats 1 to 3 take opponents 0 to 2.
 */
#include "engine/play/level_settings.h"

namespace zorbit {

LevelSettings levelSettingsFrom(const std::array<int32_t, 3>& opponents, int32_t battleMaxZorbit) {
    LevelSettings s;
    for (size_t i = 0; i < 3; ++i) {
        s.opponentPlays[i] = opponents[i] > 0;
        // Option 3 gives difficulty 2; an opponent that does not play keeps 1.
        s.opponentDifficulty[i] = opponents[i] > 0 ? opponents[i] - 1 : 1;
    }
    s.teamSizes.fill(battleMaxZorbit);
    return s;
}

BattleSetup defaultBattleSetup(const LevelSettings& settings) {
    BattleSetup setup;
    for (size_t p = 0; p < setup.players.size(); ++p) {
        setup.players[p].active = 1;
        setup.players[p].difficulty = p == 0 ? -1 : settings.opponentDifficulty[p - 1];
        setup.players[p].maxGrunts = 8;
    }
    return setup;
}

}  // namespace zorbit
