#pragma once
// The running Game as the match drives it, with what a desync dump needs:
// every turn's commands and the state at the end of the recent turns.

#include <array>
#include <cstdint>
#include <string>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "engine/game/game.h"
#include "engine/net/match.h"

namespace zorbit::net {

// The battle a lobby sets up: a seat plays when it holds a player (human,
// difficulty -1) or a computer (difficulty 0 to 2); every side gets the
// lobby's maximum of grunts.
BattleSetup battleSetupOf(const LobbyState& lobby);
// Players take their lobby names; the other sides keep theirs.
std::array<std::string, kSeats> playerNamesOf(const LobbyState& lobby, std::array<std::string, kSeats> names);

struct TurnRecord {
    std::vector<GameCommand> commands;
    uint32_t hash = 0;
};

class NetSim : public Simulation {
public:
    // keptStates: how many of the latest turns keep their end state.
    explicit NetSim(Game& game, size_t keptStates = 64) : game_(game), kept_(keptStates) {}

    bool isValid(const GameCommand& command) override { return game_.validate(command); }
    void apply(const GameCommand& command) override { game_.apply(command); }
    void tick(uint32_t milliseconds) override { game_.advance(milliseconds); }
    uint32_t stateHash() override { return game_.checksum(); }
    GameCommand leaveCommand(uint8_t seat) override;
    void turnCompleted(uint32_t turn, const std::vector<GameCommand>& commands, uint32_t hash) override;

    const std::vector<TurnRecord>& turns() const { return turns_; }
    // The state at the end of that turn, when it is still kept.
    std::shared_ptr<const Game::Impl> stateAfter(uint32_t turn) const;

private:
    Game& game_;
    size_t kept_;
    std::vector<TurnRecord> turns_;
    std::deque<std::pair<uint32_t, std::shared_ptr<const Game::Impl>>> states_;
};

}  // namespace zorbit::net
