#pragma once
// A network match in lockstep: one engine hosts (MatchHost), the others join
// (MatchClient). Only commands travel; the host alone decides which
// commands belong to which turn of 100 ms, every engine simulates the same
// turns and reports a hash of its state after each, and a divergence ends
// the match for everyone. Nothing here raises: failures become an end
// reason. Everything is polled from the main thread once per frame.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/text.h"
#include "engine/game/game_command.h"
#include "engine/net/link.h"
#include "engine/net/net_message.h"

namespace zorbit::net {

// What the match drives: the running game.
class Simulation {
public:
    virtual ~Simulation() = default;
    virtual bool isValid(const GameCommand& command) = 0;
    virtual void apply(const GameCommand& command) = 0;
    virtual void tick(uint32_t milliseconds) = 0;
    virtual uint32_t stateHash() = 0;
    // The surrender of a seat that left.
    virtual GameCommand leaveCommand(uint8_t seat) = 0;
    // After the last step of a turn, with the commands it applied and the
    // hash just reported (desync diagnosis).
    virtual void turnCompleted(uint32_t turn, const std::vector<GameCommand>& commands, uint32_t hash) {
        (void)turn, (void)commands, (void)hash;
    }
};

// Protocol constants shared by both sides.
inline constexpr uint32_t kTurnMs = 100;
inline constexpr uint32_t kStepMs = 10;
inline constexpr uint32_t kMaxBudgetMs = 500;
inline constexpr uint32_t kLagLimitTurns = 20;
inline constexpr size_t kMaxQueuedCommands = 256;
inline constexpr size_t kCommandsPerPlayerAndTurn = 32;
inline constexpr size_t kMessagesPerPoll = 256;

class Match {
public:
    enum State : int32_t { connecting = 0, inLobby = 1, starting = 2, running = 3, ended = 4 };

    virtual ~Match() = default;
    Match(const Match&) = delete;
    Match& operator=(const Match&) = delete;

    virtual void submit(const GameCommand& command) = 0;
    virtual void ready(uint32_t stateHash) = 0;
    virtual void leave() = 0;
    // Whom the match waits for ("" for nobody).
    virtual std::string waitingFor() const = 0;
    virtual void poll(uint32_t milliseconds) = 0;
    virtual bool produceTurn(Simulation& simulation) = 0;
    virtual void turnDone(uint32_t turn, uint32_t stateHash) = 0;
    virtual void end(uint8_t reason) = 0;

    // The lockstep driver: simulates the queued turns in 10 ms steps, faster
    // when behind, and asks for a new turn when none is queued.
    void drive(uint32_t milliseconds, Simulation& simulation);

    virtual bool isHost() const = 0;
    int32_t state() const { return state_; }
    uint8_t endReason() const { return endReason_; }
    int32_t localSeat() const { return localSeat_; }
    const LobbyState& lobby() const { return lobby_; }
    uint32_t mapSize() const { return mapSize_; }
    uint32_t mapHash() const { return mapHash_; }
    uint32_t turnsDone() const { return turnsDone_; }
    uint32_t endTurn() const { return endTurn_; }
    size_t queuedTurns() const { return turns_.size(); }
    uint32_t stall() const { return stall_; }
    uint32_t budget() const { return budget_; }
    uint32_t phase() const { return phase_; }
    // The seats that left since the last call.
    std::vector<uint8_t> takeLeftSeats();

protected:
    Match() = default;
    // Remembers the first reason only: a match ends once.
    void finish(uint8_t reason);

    int32_t state_ = connecting;
    uint8_t endReason_ = endNone;
    int32_t localSeat_ = 0;
    LobbyState lobby_;
    uint32_t mapSize_ = 0, mapHash_ = 0;
    std::deque<std::vector<GameCommand>> turns_;
    uint32_t turnsDone_ = 0;
    uint32_t endTurn_ = 0;
    std::vector<uint8_t> leftSeats_;
    uint32_t phase_ = 0;
    uint32_t budget_ = 0;
    uint32_t stall_ = 0;
};

class MatchHost : public Match {
public:
    // The host sits on seat 0 under its cleaned name ("Player 1" when empty).
    MatchHost(std::unique_ptr<Acceptor> listener, const std::string& name);
    ~MatchHost() override;

    void submit(const GameCommand& command) override;
    void ready(uint32_t stateHash) override;
    void leave() override;
    std::string waitingFor() const override;
    void poll(uint32_t milliseconds) override;
    bool produceTurn(Simulation& simulation) override;
    void turnDone(uint32_t turn, uint32_t stateHash) override;
    void end(uint8_t reason) override;
    bool isHost() const override { return true; }

    // --- the lobby (state 1 only) -------------------------------------------
    void setMap(const std::string& path);
    void setMaxGrunts(uint8_t count);
    // Seats 1 to 3: cycles an empty seat's kind, or removes its player.
    void clickSeat(int32_t seat);
    void cycleMaxGrunts();
    bool mayStart() const;
    // Closes the open seats and sends Start with the map's size and hash.
    void start(uint32_t mapSize, uint32_t mapHash);

    size_t peerCount() const { return peers_.size(); }
    uint32_t turnsProduced() const { return turnsProduced_; }

private:
    struct Peer {
        std::unique_ptr<Link> link;
        int32_t seat = -1;
        uint32_t idle = 0;
        uint32_t lagMs = 0;  // time spent holding the match at the lag limit
        bool dropped = false;
        bool ready = false;
        uint32_t readyHash = 0;
        uint32_t owedTurn = 0;
        std::deque<std::pair<uint32_t, uint32_t>> hashes;
        std::deque<GameCommand> commands;
    };

    void acceptNewPeers();
    void receiveFrom(Peer& peer);
    void handle(Peer& peer, const NetMessage& message);
    void hello(Peer& peer, const NetMessage& message);
    void checkTimeOuts(Peer& peer, uint32_t ms);
    void drop(Peer& peer, uint8_t reason);
    void send(Peer& peer, const NetMessage& message);
    void broadcast(const NetMessage& message);
    void broadcastLobby() { broadcast(NetMessage::lobbyOf(lobby_)); }
    void tryBegin();
    void compareHashes();
    bool seated(const Peer& peer) const { return peer.seat >= 0 && !peer.dropped; }
    uint32_t lagOf(const Peer& peer) const { return turnsProduced_ - peer.owedTurn; }

    std::unique_ptr<Acceptor> listener_;
    std::vector<std::unique_ptr<Peer>> peers_;
    std::deque<GameCommand> own_;
    std::vector<uint8_t> leaveDue_;
    uint32_t turnsProduced_ = 0;
    bool ownReady_ = false;
    uint32_t ownHash_ = 0;
    std::vector<uint32_t> history_;  // own hashes from turn historyStart_ on
    uint32_t historyStart_ = 0;
    std::vector<uint8_t> buffer_;
};

class MatchClient : public Match {
public:
    // Sends Hello at once.
    MatchClient(std::unique_ptr<Link> link, const std::string& name);
    ~MatchClient() override;

    void submit(const GameCommand& command) override;
    void ready(uint32_t stateHash) override;
    void leave() override;
    std::string waitingFor() const override;
    void poll(uint32_t milliseconds) override;
    bool produceTurn(Simulation& simulation) override;
    void turnDone(uint32_t turn, uint32_t stateHash) override;
    void end(uint8_t reason) override;
    bool isHost() const override { return false; }

    // Commands sent that no turn has carried yet; the host drops a peer with
    // more than kMaxQueuedCommands waiting, so the client stops short of it.
    size_t commandsInFlight() const { return inFlight_; }
    size_t commandsRefused() const { return refused_; }

private:
    void handle(const NetMessage& message);
    void send(const NetMessage& message);
    void linkEnded(uint8_t reason);

    std::unique_ptr<Link> link_;
    uint32_t idle_ = 0;
    bool linkEnded_ = false;
    size_t inFlight_ = 0, refused_ = 0;
    std::vector<uint8_t> reported_;  // seats whose leave was told
    std::vector<uint8_t> buffer_;
};

}  // namespace zorbit::net
