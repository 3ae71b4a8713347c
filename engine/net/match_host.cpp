/*
 * Runs the hosting side of a lockstep match. It accepts connections, seats each one on hello,
 * begins once every seated peer reports the same ready hash as the host, and then produces
 * numbered turns from its own and the peers' queued commands. poll serves each peer per frame
 * (receive, then time-outs) and erases dropped peers only after that loop, so drop may be called
 * anywhere, even mid-iteration. Peers confirm each turn with a hash that compareHashes checks
 * against the host's own history_, ending the match for all on the first mismatch. A seat lost
 * after the start is surrendered by a leave command in the next produced turn.
 */
#include <algorithm>
#include <limits>

#include "engine/net/match.h"
#include "engine/base/log.h"

namespace zorbit::net {

namespace {
constexpr size_t kAcceptsPerPoll = 16;
constexpr size_t kMaxUnseatedPeers = 7;
constexpr uint32_t kUnseatedTimeOutMs = 5000;
constexpr uint32_t kNotReadyTimeOutMs = 60000;
constexpr uint32_t kLaggingTimeOutMs = 20000;
// A peer that keeps answering just enough to hold the match at the lag
// limit is dropped after this long there, however often it speaks; it
// counts as caught up again only well below the limit.
constexpr uint32_t kLagLimitHoldMs = 20000;
// With kLagLimitTurns 20 this is 10: a peer over 20 turns behind must get back to 10 or fewer
// before its time at the limit resets.
constexpr uint32_t kCaughtUpTurns = kLagLimitTurns / 2;
}  // namespace

MatchHost::MatchHost(std::unique_ptr<Acceptor> listener, const std::string& name) : listener_(std::move(listener)) {
    state_ = inLobby;
    localSeat_ = 0;
    // The host is in the lobby from construction, so peers can be seated at once.
    lobby_.seats[0] = Seat{seatHuman, cleanName(name, "Player 1")};
}

MatchHost::~MatchHost() {
    if (state_ != ended) end(endHostClosed);
}

// --- the lobby ------------------------------------------------------------------------------

void MatchHost::setMap(const std::string& path) {
    if (state_ == inLobby && path.size() <= kMaxMapText) {
        lobby_.map = path;
        broadcastLobby();
    }
}

void MatchHost::setMaxGrunts(uint8_t count) {
    if (state_ != inLobby || count < 1 || count > kMaxGruntsLimit) return;
    lobby_.maxGrunts = count;
    broadcastLobby();
}

// Wraps back to 1: at kMaxGruntsLimit the remainder is 0, giving 1; any lower value just grows by
// one.
void MatchHost::cycleMaxGrunts() { setMaxGrunts(static_cast<uint8_t>(lobby_.maxGrunts % kMaxGruntsLimit + 1)); }

void MatchHost::clickSeat(int32_t seat) {
    if (state_ != inLobby || seat < 1 || seat >= static_cast<int32_t>(kSeats)) return;
    for (auto& peer : peers_)
        if (seated(*peer) && peer->seat == seat) {
            // Dropping a seated peer in the lobby reopens its seat and tells the others.
            drop(*peer, endRemoved);
            return;
        }
    Seat& s = lobby_.seats[static_cast<size_t>(seat)];
    // A human seat without a peer cannot happen; it is never cycled.
    if (s.kind == seatHuman) return;
    static const uint8_t next[] = {seatOpen, seatComputerEasy, seatHuman, seatComputerNormal, seatComputerDifficult,
                                   seatClosed};
    // The current kind indexes next, so every kind that reaches here must be below the table's six
    // entries.
    s.kind = next[s.kind];
    s.name.clear();
    broadcastLobby();
}

bool MatchHost::mayStart() const {
    if (state_ != inLobby || lobby_.map.empty()) return false;
    for (size_t s = 1; s < kSeats; ++s) {
        const uint8_t kind = lobby_.seats[s].kind;
        // One seat beyond the host's must be human or of a kind at or above seatComputerEasy.
        if (kind == seatHuman || kind >= seatComputerEasy) return true;
    }
    return false;
}

void MatchHost::start(uint32_t mapSize, uint32_t mapHash) {
    if (state_ != inLobby) return;
    for (Seat& s : lobby_.seats)
        if (s.kind == seatOpen) s.kind = seatClosed;
    mapSize_ = mapSize;
    mapHash_ = mapHash;
    state_ = starting;
    // broadcast reaches only seated peers; connections still without a seat are turned away just
    // below.
    broadcast(NetMessage::startOf(lobby_, mapSize, mapHash));
    for (auto& peer : peers_) {
        if (peer->dropped) continue;
        if (peer->seat < 0) drop(*peer, endAlreadyStarted);
        // Waiting in the lobby is no idleness: the ready time-out starts now.
        else peer->idle = 0;
    }
}

// --- the match operations -----------------------------------------------------------------

void MatchHost::submit(const GameCommand& command) {
    if ((state_ != starting && state_ != running) || own_.size() >= kMaxQueuedCommands) return;
    GameCommand c = command;
    // The host's commands always belong to seat 0, whatever they carry.
    c.player = 0;
    // A full queue drops further commands silently.
    own_.push_back(c);
}

void MatchHost::ready(uint32_t stateHash) {
    if (state_ != starting) return;
    ownReady_ = true;
    ownHash_ = stateHash;
    tryBegin();
}

void MatchHost::leave() {
    if (state_ == ended) return;
    // Peers are told the host closed, while the local end reason becomes endLeft; finish alone
    // would keep endHostClosed.
    end(endHostClosed);
    endReason_ = endLeft;
}

void MatchHost::end(uint8_t reason) {
    if (state_ == ended) return;
    finish(reason);
    for (auto& peer : peers_) {
        if (peer->dropped) continue;
        send(*peer, NetMessage::bye(reason));
        peer->dropped = true;
        // Peers are closed directly, not through drop, so no seat is added to leftSeats_ or
        // leaveDue_.
        peer->link->close();
    }
    // Without a listener no further connections are accepted.
    listener_.reset();
}

std::string MatchHost::waitingFor() const {
    for (const auto& peer : peers_) {
        if (!seated(*peer)) continue;
        if ((state_ == starting && !peer->ready) || lagOf(*peer) > kLagLimitTurns)
            return lobby_.seats[static_cast<size_t>(peer->seat)].name;
    }
    return "";
}

// --- polling ----------------------------------------------------------------------------------

void MatchHost::poll(uint32_t ms) {
    if (state_ == ended) return;
    acceptNewPeers();
    for (size_t i = 0; i < peers_.size() && state_ != ended; ++i) {
        Peer& peer = *peers_[i];
        if (peer.dropped) continue;
        peer.idle += ms;
        receiveFrom(peer);
        if (!peer.dropped && state_ != ended) checkTimeOuts(peer, ms);
    }
    if (state_ == ended) return;
    // Peers dropped by tryBegin or compareHashes below stay in peers_ until the next poll.
    peers_.erase(std::remove_if(peers_.begin(), peers_.end(), [](const auto& p) { return p->dropped; }),
                 peers_.end());
    if (state_ == starting) tryBegin();
    if (state_ == running) compareHashes();
}

void MatchHost::acceptNewPeers() {
    if (!listener_) return;
    for (size_t n = 0; n < kAcceptsPerPoll; ++n) {
        std::unique_ptr<Link> link = listener_->accept();
        if (!link) return;
        const size_t waiting =
            static_cast<size_t>(std::count_if(peers_.begin(), peers_.end(), [](const auto& p) {
                return p->seat < 0 && !p->dropped;
            }));
        // The count is taken before adding, so at most kMaxUnseatedPeers + 1 unseated connections
        // are held; others are closed right away.
        if (waiting >= kMaxUnseatedPeers + 1) {
            link->close();
            continue;
        }
        auto peer = std::make_unique<Peer>();
        peer->link = std::move(link);
        peers_.push_back(std::move(peer));
    }
}

void MatchHost::receiveFrom(Peer& peer) {
    NetMessage message;
    for (size_t n = 0; n < kMessagesPerPoll && !peer.dropped && state_ != ended; ++n) {
        // buffer_ is shared with send, so the message must be decoded before anything is sent.
        if (!peer.link->receive(buffer_)) return;
        if (!decode(buffer_, message)) {
            drop(peer, endBadData);
            return;
        }
        handle(peer, message);
    }
}

void MatchHost::handle(Peer& peer, const NetMessage& m) {
    if (m.type == MessageType::bye) {
        // Only endMapDiffers is kept from a peer's reason; any other bye counts as leaving.
        drop(peer, m.reason == endMapDiffers ? endMapDiffers : endLeft);
        return;
    }
    if (peer.seat < 0) {
        // An unseated connection may only say hello; anything else drops it.
        if (m.type == MessageType::hello) hello(peer, m);
        else drop(peer, endBadData);
        return;
    }
    switch (m.type) {
        case MessageType::commands:
            if (state_ != starting && state_ != running) break;
            for (const WireCommand& w : m.commands) {
                GameCommand c = w.toGameCommand();
                c.player = static_cast<uint8_t>(peer.seat);
                peer.commands.push_back(c);
            }
            // The per-peer limit is checked after appending, so a message that crosses it drops
            // the peer.
            if (peer.commands.size() > kMaxQueuedCommands) {
                logMessage("Netz: Platz %d schickt zu viele Befehle", peer.seat + 1);
                drop(peer, endBadData);
            }
            return;
        case MessageType::ready:
            // A second ready from the same peer is bad data.
            if (state_ != starting || peer.ready) break;
            peer.ready = true;
            peer.readyHash = m.hash;
            peer.idle = 0;
            return;
        case MessageType::turnHash:
            // Hashes must come one by one in turn order, and only for turns already sent: owedTurn
            // 4 with turnsProduced_ 6 accepts only turn 4.
            if (state_ != running || m.turn != peer.owedTurn || m.turn >= turnsProduced_) break;
            peer.idle = 0;
            ++peer.owedTurn;
            peer.hashes.emplace_back(m.turn, m.hash);
            return;
        default: break;
    }
    drop(peer, endBadData);
}

void MatchHost::hello(Peer& peer, const NetMessage& m) {
    if (m.version != kProtocolVersion) {
        drop(peer, endOtherVersion);
        return;
    }
    if (state_ != inLobby) {
        drop(peer, endAlreadyStarted);
        return;
    }
    // Peers take the first open seat from 1 up; closed, computer and human seats are skipped.
    for (size_t s = 1; s < kSeats; ++s) {
        Seat& seat = lobby_.seats[s];
        if (seat.kind != seatOpen) continue;
        peer.seat = static_cast<int32_t>(s);
        peer.idle = 0;
        seat.kind = seatHuman;
        // An empty cleaned name becomes "Player N" with N the one-based seat number.
        seat.name = cleanName(m.name, "Player " + std::to_string(s + 1));
        logMessage("Netz: %s sitzt auf Platz %d", seat.name.c_str(), peer.seat + 1);
        send(peer, NetMessage::welcome(static_cast<uint8_t>(s)));
        // The welcome goes out before the lobby, so the peer knows its seat when the lobby
        // arrives.
        broadcastLobby();
        return;
    }
    drop(peer, endGameFull);
}

void MatchHost::checkTimeOuts(Peer& peer, uint32_t ms) {
    if (!peer.link->isOpen()) {
        drop(peer, endConnectionLost);
        return;
    }
    bool timedOut = false;
    if (peer.seat < 0) {
        timedOut = peer.idle > kUnseatedTimeOutMs;
    } else if (state_ == starting) {
        timedOut = !peer.ready && peer.idle > kNotReadyTimeOutMs;
    } else if (state_ == running) {
        const uint32_t lag = lagOf(peer);
        // Between kCaughtUpTurns and the limit, lagMs neither grows nor resets: with lag 21 it
        // grows, with 15 it stays, with 10 it becomes 0.
        if (lag > kLagLimitTurns) peer.lagMs += ms;
        else if (lag <= kCaughtUpTurns) peer.lagMs = 0;
        // A lagging peer is dropped either when it has been silent over 20 s or when its time at
        // the limit passes 20 s.
        timedOut = (lag > kLagLimitTurns && peer.idle > kLaggingTimeOutMs) || peer.lagMs > kLagLimitHoldMs;
    }
    if (timedOut) drop(peer, endTimedOut);
}

void MatchHost::drop(Peer& peer, uint8_t reason) {
    if (peer.dropped) return;
    peer.dropped = true;
    // The bye is sent before closing, so the peer learns the reason.
    send(peer, NetMessage::bye(reason));
    peer.link->close();
    if (peer.seat < 0) {
        logMessage("Netz: Verbindung ohne Platz getrennt (Grund %d)", reason);
        return;
    }
    const uint8_t seat = static_cast<uint8_t>(peer.seat);
    logMessage("Netz: Platz %d getrennt (Grund %d)", seat + 1, reason);
    // Every seated drop is reported through takeLeftSeats, in each state.
    leftSeats_.push_back(seat);
    if (state_ == inLobby) {
        lobby_.seats[seat] = Seat{seatOpen, ""};
        broadcastLobby();
    } else if (state_ == starting || state_ == running) {
        // After the start the seat is surrendered in the next produced turn; the broadcast skips
        // this peer, which is already dropped.
        leaveDue_.push_back(seat);
        broadcast(NetMessage::seatLeftOf(seat));
    }
}

void MatchHost::send(Peer& peer, const NetMessage& message) {
    encode(message, buffer_);
    peer.link->send(buffer_);
}

void MatchHost::broadcast(const NetMessage& message) {
    // Encoded once and sent to every seated peer from the same buffer.
    encode(message, buffer_);
    for (auto& peer : peers_)
        if (seated(*peer)) peer->link->send(buffer_);
}

// --- the game -------------------------------------------------------------------------------------

void MatchHost::tryBegin() {
    if (state_ != starting || !ownReady_) return;
    for (const auto& peer : peers_)
        if (seated(*peer) && !peer->ready) return;
    for (auto& peer : peers_)
        if (seated(*peer) && peer->readyHash != ownHash_) {
            logMessage("Netz: Platz %d beginnt mit einem anderen Zustand", peer->seat + 1);
            drop(*peer, endOtherVersion);
        }
    // Idle restarts for all, so the time spent waiting for ready does not count against the first
    // turn.
    for (auto& peer : peers_) peer->idle = 0;
    state_ = running;
}

bool MatchHost::produceTurn(Simulation& sim) {
    if (state_ != running) return false;
    for (const auto& peer : peers_)
        if (seated(*peer) && lagOf(*peer) > kLagLimitTurns) return false;

    std::vector<GameCommand> turn;
    // Leave commands come first and ahead of the kMaxTurnCommands check; then the host's commands,
    // then each peer's in peers_ order.
    for (uint8_t seat : leaveDue_) turn.push_back(sim.leaveCommand(seat));
    leaveDue_.clear();
    // A turn holds at most kMaxTurnCommands; what does not fit waits for the next.
    for (size_t n = 0; n < kCommandsPerPlayerAndTurn && !own_.empty() && turn.size() < kMaxTurnCommands; ++n) {
        const GameCommand c = own_.front();
        own_.pop_front();
        // An invalid own command is skipped silently but still counts toward the 32 per turn.
        if (sim.isValid(c)) turn.push_back(c);
    }
    for (auto& peer : peers_) {
        if (!seated(*peer)) continue;
        for (size_t n = 0;
             n < kCommandsPerPlayerAndTurn && !peer->commands.empty() && turn.size() < kMaxTurnCommands; ++n) {
            const GameCommand c = peer->commands.front();
            peer->commands.pop_front();
            if (!sim.isValid(c)) {
                logMessage("Netz: Platz %d schickt einen ungültigen Befehl", peer->seat + 1);
                drop(*peer, endBadData);
                // The peer's remaining commands are not used; its seat goes into leaveDue_ and
                // surrenders in the next turn, since leaveDue_ was already emptied above.
                break;
            }
            turn.push_back(c);
        }
    }
    std::vector<WireCommand> wire;
    wire.reserve(turn.size());
    for (const GameCommand& c : turn) wire.push_back(WireCommand::from(c));
    // The turn is numbered and sent before the host queues it for its own simulation.
    broadcast(NetMessage::turnOf(turnsProduced_, std::move(wire)));
    ++turnsProduced_;
    turns_.push_back(std::move(turn));
    return true;
}

void MatchHost::turnDone(uint32_t turn, uint32_t stateHash) {
    // history_ is numbered from the first turn recorded since it was last emptied.
    if (history_.empty()) historyStart_ = turn;
    history_.push_back(stateHash);
    compareHashes();
}

void MatchHost::compareHashes() {
    if (state_ != running) return;
    // History is kept from the earliest turn still needed: this turn or later, or the first
    // unchecked hash of any seated peer.
    uint32_t keepFrom = turnsDone_;
    for (auto& peer : peers_) {
        if (!seated(*peer)) continue;
        while (!peer->hashes.empty()) {
            const auto [turn, hash] = peer->hashes.front();
            if (turn >= historyStart_ + history_.size()) break;  // not simulated here yet
            // A hash for a turn already trimmed from history also counts as a divergence.
            if (turn < historyStart_ || history_[turn - historyStart_] != hash) {
                endTurn_ = turn;
                logMessage("Netz: Zustand von Platz %d weicht in Zug %u ab", peer->seat + 1, turn);
                broadcast(NetMessage::desyncAt(turn));
                end(endOutOfSync);
                return;
            }
            peer->hashes.pop_front();
        }
        // A peer with nothing pending needs history only from its owedTurn on.
        keepFrom = std::min(keepFrom, peer->hashes.empty() ? peer->owedTurn : peer->hashes.front().first);
    }
    if (keepFrom > historyStart_) {
        // With historyStart_ 10, five entries and keepFrom 12, two entries go and historyStart_
        // becomes 12.
        const size_t drop = std::min<size_t>(keepFrom - historyStart_, history_.size());
        history_.erase(history_.begin(), history_.begin() + static_cast<std::ptrdiff_t>(drop));
        historyStart_ += static_cast<uint32_t>(drop);
    }
}

}  // namespace zorbit::net
