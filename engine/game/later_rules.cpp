// Seams of the decision and the step loop whose behaviour belongs to tools
// and combat, pickups, tile changes, level objects, computer opponents and
// scoring. Each is called exactly where the decision, the arrival checks or
// the command needs it; until its rules are in, it leaves the state as it is
// (or does the smallest thing that keeps orders meaningful, as noted).

#include "engine/game/game.h"
#include "engine/game/item_tables.h"

namespace zorbit {

// Arrival checks -------------------------------------------------------------------
bool Game::pickupOnArrival(Grunt&) { return false; }
bool Game::teleportOnArrival(Grunt&) { return false; }

// Combat and tools -------------------------------------------------------------------
void Game::castPendingWand(Grunt& g) { g.wandPending = 0; }
void Game::squash(Grunt&) {}
void Game::slideLanded(Grunt&) {}

// Computer opponents -----------------------------------------------------------------
bool Game::retreatStep(Grunt&) { return false; }
bool Game::breakThrough(Grunt& g) {
    g.orderPending = 0;
    return false;
}
bool Game::engageNoticedEnemy(Grunt&) { return false; }
bool Game::computerBehaviour(Grunt&) { return false; }

// Toys and items -----------------------------------------------------------------------
bool Game::playToyOnOwnTile(Grunt&) { return false; }
void Game::stopPlayingToy(Grunt&) {}

// The item changes hands; pick-up poses, powerup timers and counters come
// with the pickup rules.
void Game::takeItemFromInventory(Grunt& g, const std::string& item) {
    switch (itemKind(item)) {
        case kItemTool:
            g.tool = item;
            g.stepTime = itemInfo(item).stepTime;
            break;
        case kItemToy:
            g.toy = item;
            break;
        case kItemPowerup:
            g.powerup = item;
            ++g.powerupSerial;
            break;
        default:
            break;
    }
}

// Scoring and battles ------------------------------------------------------------------
bool Game::deployGrunt(const GameCommand&, bool) { return false; }
void Game::waveWandFor(uint32_t) {}

// Level objects ---------------------------------------------------------------------------
void Game::startLevelObjects(uint32_t) {}

}  // namespace zorbit
