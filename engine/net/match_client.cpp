/*
 * Plays the joining side of a lockstep match over one link to the host. poll reads and checks the
 * host's messages, moving the state from connecting through inLobby and starting to running, and
 * queues each numbered turn for drive to simulate. The client never makes turns itself: it sends
 * only its commands, its ready hash and one hash per finished turn. Any message that does not fit
 * the current state ends the match with endBadData, while a closed link still lets the turns
 * already queued play out.
 */
#include <algorithm>

#include "engine/net/match.h"
#include "engine/base/log.h"

namespace zorbit::net {

namespace {
constexpr uint32_t kConnectTimeOutMs = 10000;
constexpr uint32_t kStartTimeOutMs = 60000;
constexpr uint32_t kFirstTurnTimeOutMs = 90000;
constexpr uint32_t kTurnTimeOutMs = 30000;
constexpr size_t kMaxQueuedTurns = 24;
}  // namespace

MatchClient::MatchClient(std::unique_ptr<Link> link, const std::string& name) : link_(std::move(link)) {
    state_ = connecting;
    // The name is cleaned with no default; the host gives an empty one its "Player N" name.
    send(NetMessage::hello(cleanName(name, "")));
}

MatchClient::~MatchClient() {
    if (state_ != ended) leave();
}

void MatchClient::send(const NetMessage& message) {
    encode(message, buffer_);
    // The result of send is not checked; a link that closed is noticed on the next poll through
    // isOpen.
    link_->send(buffer_);
}

void MatchClient::submit(const GameCommand& command) {
    if (state_ != running || linkEnded_) return;
    // Stops short of the host's per-peer limit; a refused command is only counted, never queued.
    if (inFlight_ >= kMaxQueuedCommands) {
        ++refused_;
        return;
    }
    WireCommand w = WireCommand::from(command);
    w.player = static_cast<uint8_t>(localSeat_);
    send(NetMessage::commandsOf({w}));
    ++inFlight_;
}

void MatchClient::ready(uint32_t stateHash) {
    if (state_ != starting) return;
    send(NetMessage::readyWith(stateHash));
    state_ = running;
    // idle_ restarts so the first-turn time-out counts from the ready message, not from the start.
    idle_ = 0;
}

void MatchClient::leave() {
    if (state_ == ended) return;
    send(NetMessage::bye(endLeft));
    link_->close();
    linkEnded_ = true;
    finish(endLeft);
}

void MatchClient::end(uint8_t reason) {
    if (state_ == ended) return;
    send(NetMessage::bye(reason));
    link_->close();
    linkEnded_ = true;
    // Unlike leave, which goes through finish, this overwrites any reason already recorded.
    endReason_ = reason;
    state_ = ended;
}

std::string MatchClient::waitingFor() const { return lobby_.seats[0].name; }

// Turns come only from the host, so drive always stalls here; once the link has ended and the
// queue is drained, this is where the match becomes ended.
bool MatchClient::produceTurn(Simulation&) {
    if (linkEnded_) state_ = ended;
    return false;
}

void MatchClient::turnDone(uint32_t turn, uint32_t stateHash) {
    if (!linkEnded_) send(NetMessage::turnHash(turn, stateHash));
}

void MatchClient::linkEnded(uint8_t reason) {
    linkEnded_ = true;
    if (endReason_ == endNone) endReason_ = reason;
    link_->close();
    // Turns that arrived before the end are still played out.
    if (!(state_ == running && !turns_.empty()) || reason == endOutOfSync) state_ = ended;
}

void MatchClient::poll(uint32_t ms) {
    if (linkEnded_) return;
    idle_ += ms;
    NetMessage message;
    for (size_t n = 0; n < kMessagesPerPoll && !linkEnded_; ++n) {
        if (!link_->receive(buffer_)) break;
        if (!decode(buffer_, message)) {
            logMessage("Netz: ungültige Nachricht vom Host");
            end(endBadData);
            return;
        }
        idle_ = 0;
        handle(message);
    }
    if (linkEnded_) return;
    if (link_->isOpen()) {
        // While running, silence times out only when no turn is queued; before the first turn it
        // may last 90 s instead of 30 s.
        const bool timedOut =
            (state_ == connecting && idle_ > kConnectTimeOutMs) || (state_ == starting && idle_ > kStartTimeOutMs) ||
            (state_ == running && turns_.empty() &&
             idle_ > (turnsDone_ == 0 ? kFirstTurnTimeOutMs : kTurnTimeOutMs));
        if (timedOut) end(endTimedOut);
        return;
    }
    // The link closed without a bye; while still connecting, this means no connection was ever
    // made.
    linkEnded(state_ == connecting ? endCouldNotConnect : endConnectionLost);
}

void MatchClient::handle(const NetMessage& m) {
    switch (m.type) {
        case MessageType::welcome:
            // Seat 0 belongs to the host, so a welcome to it is invalid.
            if (state_ != connecting || m.seat == 0) break;
            localSeat_ = m.seat;
            state_ = inLobby;
            return;
        case MessageType::lobby:
            if (state_ != inLobby) break;
            lobby_ = m.lobby;
            return;
        case MessageType::start:
            // Start is taken only if the lobby it carries still has a human on this seat.
            if (state_ != inLobby || m.lobby.seats[static_cast<size_t>(localSeat_)].kind != seatHuman) break;
            lobby_ = m.lobby;
            mapSize_ = m.mapSize;
            mapHash_ = m.mapHash;
            state_ = starting;
            return;
        case MessageType::turn: {
            // Turns must come in order: with turnsDone_ 5 and two queued, only turn 7 is accepted.
            // More than kMaxQueuedTurns already queued is bad data too.
            if (state_ != running || m.turn != turnsDone_ + turns_.size() || turns_.size() > kMaxQueuedTurns) break;
            std::vector<GameCommand> turn;
            turn.reserve(m.commands.size());
            for (const WireCommand& w : m.commands) {
                turn.push_back(w.toGameCommand());
                // Each own command a turn carries frees one in-flight slot.
                if (w.player == localSeat_ && inFlight_ > 0) --inFlight_;
            }
            turns_.push_back(std::move(turn));
            return;
        }
        case MessageType::desync:
            endTurn_ = m.turn;
            linkEnded(endOutOfSync);
            return;
        case MessageType::seatLeft:
            if (m.seat == 0 || m.seat == localSeat_) break;
            // The host tells of each leave once; a repeated one changes nothing.
            if (std::find(reported_.begin(), reported_.end(), m.seat) == reported_.end()) {
                reported_.push_back(m.seat);
                leftSeats_.push_back(m.seat);
            }
            return;
        case MessageType::bye:
            // A bye without a reason counts as the host closing.
            linkEnded(m.reason == endNone ? static_cast<uint8_t>(endHostClosed) : m.reason);
            return;
        default: break;
    }
    // Every message that breaks out of the switch above ends the match here.
    logMessage("Netz: unerwartete Nachricht %d vom Host", static_cast<int>(m.type));
    end(endBadData);
}

}  // namespace zorbit::net
