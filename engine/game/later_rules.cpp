// Seams of the decision and the step loop whose behaviour belongs to rules
// not built yet. Each is called exactly where the decision, the arrival
// checks or the command needs it; until its rules are in, it leaves the
// state as it is.

#include "engine/game/game.h"

namespace zorbit {

// The hazards where a knock-back slide lands.
void Game::slideLanded(Grunt&) {}

// A rolling ball entering a tile presses its switches.
void Game::pressSwitchesUnderBall(int32_t, int32_t) {}

// Deploying a grunt with 'D' in a battle.
bool Game::deployGrunt(const GameCommand&, bool) { return false; }

}  // namespace zorbit
