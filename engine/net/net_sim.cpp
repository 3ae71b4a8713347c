/*
 * Builds a battle's setup and player names from the lobby, and forwards the match's simulation
 * calls to the Game. For each completed turn it records the commands and hash, plus snapshots of
 * the latest turns' end states.
 */
#include "engine/net/net_sim.h"

namespace zorbit::net {

BattleSetup battleSetupOf(const LobbyState& lobby) {
    BattleSetup setup;
    for (size_t s = 0; s < kSeats; ++s) {
        const uint8_t kind = lobby.seats[s].kind;
        BattleSetup::Side& side = setup.players[s];
        // Kinds from seatHuman (2) upward play; closed and open seats do not. Computer kinds 3..5
        // give difficulty 0..2, and a human gets -1.
        side.active = kind >= seatHuman ? 1 : 0;
        side.difficulty = kind >= seatComputerEasy ? kind - seatComputerEasy : -1;
        side.maxGrunts = lobby.maxGrunts;
    }
    return setup;
}

std::array<std::string, kSeats> playerNamesOf(const LobbyState& lobby, std::array<std::string, kSeats> names) {
    for (size_t s = 0; s < kSeats; ++s)
        if (lobby.seats[s].kind == seatHuman) names[s] = lobby.seats[s].name;
    return names;
}

GameCommand NetSim::leaveCommand(uint8_t seat) {
    GameCommand c;
    c.player = seat;
    c.letter = 'Q';
    return c;
}

void NetSim::turnCompleted(uint32_t turn, const std::vector<GameCommand>& commands, uint32_t hash) {
    // Turns arrive in order from 0; the record's index is the turn number.
    if (turn != turns_.size()) return;
    turns_.push_back(TurnRecord{commands, hash});
    // With kept_ at 0 no snapshots are taken. Otherwise the oldest are dropped, so at most kept_
    // remain.
    if (kept_ == 0) return;
    states_.emplace_back(turn, game_.snapshot());
    while (states_.size() > kept_) states_.pop_front();
}

// Linear search over the kept snapshots; a trimmed or never-recorded turn gives nullptr.
std::shared_ptr<const Game::Impl> NetSim::stateAfter(uint32_t turn) const {
    for (const auto& [t, state] : states_)
        if (t == turn) return state;
    return nullptr;
}

}  // namespace zorbit::net
