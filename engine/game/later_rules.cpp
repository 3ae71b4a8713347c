// Seams of the decision and the step loop whose behaviour belongs to tools
// and combat, pickups, tile changes, level objects, computer opponents and
// scoring. Each is called exactly where the decision, the arrival checks or
// the command needs it; until its rules are in, it leaves the state as it is
// (or does the smallest thing that keeps orders meaningful, as noted).

#include "engine/game/game.h"
#include "engine/game/item_tables.h"

namespace zorbit {

// Arrival checks -------------------------------------------------------------------
bool Game::hazardsOnArrival(Grunt&) { return false; }
bool Game::pickupOnArrival(Grunt&) { return false; }
void Game::pressSwitchesOnTile(Grunt&) {}
void Game::releaseSwitchesOnTile(int32_t, int32_t) {}
bool Game::secretLevelOnArrival(Grunt&) { return false; }
bool Game::teleportOnArrival(Grunt&) { return false; }
bool Game::exitOnArrival(Grunt&) { return false; }

// Combat and tools -------------------------------------------------------------------
void Game::dieOrdinary(Grunt&) {}
bool Game::carryOutToolUse(Grunt& g) {
    g.itemUsePending = 0;
    return false;
}
void Game::castPendingWand(Grunt& g) { g.wandPending = 0; }
bool Game::canUseToolFrom(const Grunt&, int32_t, int32_t) const { return false; }
void Game::squash(Grunt&) {}
void Game::slideLanded(Grunt&) {}
void Game::updateProjectiles() {}

// Until attacks exist, an attack order walks up to its target.
bool Game::followAttackTarget(Grunt& g) {
    if (g.orderPending) return followMoveOrder(g);
    g.attackTarget = 0;
    return false;
}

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
void Game::giveUpLevel(uint32_t) {}
void Game::leaveBattleFor(uint32_t) {}
bool Game::deployGrunt(const GameCommand&, bool) { return false; }
void Game::waveWandFor(uint32_t) {}

// Level objects ---------------------------------------------------------------------------
void Game::startLevelObjects(uint32_t) {}
void Game::handleLaterEvent(const TimedEvent&) {}

}  // namespace zorbit
