/*
 * Tests the lockstep match layer in three ways. Full engines play over in-memory links through
 * MatchRig. A raw peer speaks encoded messages to a real host. A lone MatchClient is fed by hand
 * and drives a CountingSim. Host and clients trade Hello, Welcome, Start, Ready, Commands, Turn,
 * TurnHash and Bye. The tests check who gets which end reason when sequence, hashes, timing or
 * message counts go wrong, and that honest play keeps every engine's per-turn hashes equal.
 */
#include "engine/net/match.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "tests/test_support.h"
#include "tests/net/match_rig.h"

namespace zorbit::net::test {
namespace {

using Bytes = std::vector<uint8_t>;

// What a raw peer received, decoded; an undecodable message fails the test.
std::vector<NetMessage> received(testkit::MemoryLink& link) {
    // Drains every message queued on the link. A message that fails to decode is still appended
    // after the failed expectation, so the test runs on.
    std::vector<NetMessage> out;
    Bytes bytes;
    while (link.receive(bytes)) {
        NetMessage m;
        EXPECT_TRUE(decode(bytes, m));
        out.push_back(m);
    }
    return out;
}

// The reason of the last Bye among the messages, -1 without one.
int byeReason(const std::vector<NetMessage>& messages) {
    // Later Byes overwrite earlier ones, so the last one wins.
    int reason = -1;
    for (const NetMessage& m : messages)
        if (m.type == MessageType::bye) reason = m.reason;
    return reason;
}

void say(testkit::MemoryLink& link, const NetMessage& m) { ASSERT_TRUE(link.send(encode(m))); }

// The same turns must have given the same hashes in every engine.
void expectSameHashes(MatchRig& rig, size_t minTurns) {
    // Engine 0 is the host and serves as the reference.
    const auto& reference = rig.engine(0).sim->turns();
    ASSERT_GE(reference.size(), minTurns);
    for (size_t i = 1; i < rig.size(); ++i) {
        const auto& turns = rig.engine(i).sim->turns();
        const size_t n = std::min(turns.size(), reference.size());
        // A client may trail the host by up to 25 turns, so it only has to reach minTurns minus
        // 25. Only the turns both engines have are compared.
        ASSERT_GE(n, minTurns - 25) << "engine " << i;
        for (size_t t = 0; t < n; ++t) ASSERT_EQ(turns[t].hash, reference[t].hash) << "engine " << i << " turn " << t;
    }
}

// Every ~0.7 s each human engine selects all its grunts and sends them to a
// tile chosen by its own generator, through the game's command sink as the
// controls do.
void giveOrders(MatchRig& rig, int frame, uint32_t& seed) {
    for (size_t i = 0; i < rig.size(); ++i) {
        Engine& e = rig.engine(i);
        // (frame + 7i) mod 35 gives each engine one order every 35 frames, 0.7 s at 20 ms a frame.
        // The offsets of 7 frames keep engines from ordering in the same frame. Engines that are
        // not running or have no sim are skipped.
        if (!e.sim || e.match->state() != Match::running || (frame + static_cast<int>(i) * 7) % 35 != 0) continue;
        seed = seed * 1103515245u + 12345u;
        // Both coordinates fall in 0 to 767, the pixel width of 24 tiles of 32. One seed is shared
        // by all engines, so each order depends on every earlier one.
        const uint32_t x = (seed >> 8) % (24 * 32), y = (seed >> 16) % (24 * 32);
        e.game.selectRect(0, 0, 24 * 32, 24 * 32, false);
        e.game.move(x, static_cast<int32_t>(y));
    }
}

TEST(Match, TwoPlayersAndTwoComputersPlayThousandsOfTurnsInSync) {
    MatchRig rig;
    rig.join("Guest");
    rig.frames(3);
    rig.host().clickSeat(2);  // open → computer easy
    // A second click turns seat 2 into a normal computer, one step past easy.
    rig.host().clickSeat(2);
    rig.host().clickSeat(3);
    rig.host().clickSeat(3);
    rig.host().clickSeat(3);  // computer difficult
    ASSERT_TRUE(rig.host().mayStart());
    rig.startMatch();
    ASSERT_EQ(rig.match(1).state(), Match::running);
    EXPECT_EQ(rig.match(1).localSeat(), 1);
    EXPECT_EQ(rig.engine(1).readyHash, rig.engine(0).readyHash);
    uint32_t seed = 7;
    // Stops at 2200 host turns, with 12000 frames as a cap in case turns stall.
    for (int f = 0; f < 12000 && rig.engine(0).sim->turns().size() < 2200; ++f) {
        giveOrders(rig, f, seed);
        rig.frame();
    }
    EXPECT_EQ(rig.match(0).state(), Match::running);
    EXPECT_EQ(rig.match(1).state(), Match::running);
    expectSameHashes(rig, 2000);
    size_t ordered = 0;
    for (const auto& t : rig.engine(0).sim->turns())
        for (const GameCommand& c : t.commands) ordered += c.player == 1 && c.letter == 'M';
    EXPECT_GT(ordered, 20u) << "the guest's orders reached the turns";
}

TEST(Match, FourPlayersStayInSyncAndHearTheHostLeave) {
    MatchRig rig;
    for (const char* name : {"Ann", "Bob", "Cy"}) rig.join(name);
    rig.frames(3);
    EXPECT_EQ(rig.match(3).lobby().seats[3].name, "Cy");
    rig.startMatch();
    uint32_t seed = 99;
    for (int f = 0; f < 6000; ++f) {
        giveOrders(rig, f, seed);
        rig.frame();
    }
    expectSameHashes(rig, 1000);
    // Polls the host's leave out over 60 frames. The host ends with endLeft and every client with
    // endHostClosed.
    rig.match(0).leave();
    rig.frames(60);
    EXPECT_EQ(rig.match(0).endReason(), endLeft);
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(rig.match(i).state(), Match::ended);
        EXPECT_EQ(rig.match(i).endReason(), endHostClosed) << i;
    }
}

// A simulation that only counts, for the driver's arithmetic.
struct CountingSim : Simulation {
    // stateHash always returns 42, so every TurnHash sent carries 42. valid decides what isValid
    // answers.
    int ticks = 0, applied = 0;
    bool valid = true;
    bool isValid(const GameCommand&) override { return valid; }
    void apply(const GameCommand&) override { ++applied; }
    void tick(uint32_t) override { ++ticks; }
    uint32_t stateHash() override { return 42; }
    // Builds the leave command the match puts in a turn for a seat that is gone, letter Q for that
    // seat.
    GameCommand leaveCommand(uint8_t seat) override {
        GameCommand c;
        c.player = seat, c.letter = 'Q';
        return c;
    }
};

// A client in the running state over a link the test holds the other end of.
struct RunningClient {
    std::unique_ptr<testkit::MemoryLink> host;
    std::unique_ptr<MatchClient> client;
    // Plays the host's side by hand: Welcome to seat 1, then Start. The client polls and reports
    // ready, and the host end is drained so a test sees only later messages.
    RunningClient() {
        auto [mine, theirs] = testkit::MemoryLink::pair();
        host = std::move(theirs);
        client = std::make_unique<MatchClient>(std::move(mine), "Guest");
        LobbyState lobby;
        lobby.map = "GAME/BATTLEZ/TEST.WWD";
        lobby.seats[0] = {seatHuman, "Hoster"};
        lobby.seats[1] = {seatHuman, "Guest"};
        say(*host, NetMessage::welcome(1));
        say(*host, NetMessage::startOf(lobby, 10, 20));
        client->poll(0);
        client->ready(5);
        received(*host);
    }
    void turn(uint32_t n, std::vector<WireCommand> commands = {}) { say(*host, NetMessage::turnOf(n, std::move(commands))); }
};

TEST(Match, DriveSimulatesTenMillisecondStepsAndKeepsTheRest) {
    {
        RunningClient idle;
        CountingSim sim;
        // No turn is queued: the 35 ms simulate nothing, the budget stays at most 10 ms, and all
        // 35 ms count as stall.
        idle.client->drive(35, sim);
        EXPECT_EQ(sim.ticks, 0) << "no turn: nothing simulated";
        EXPECT_LE(idle.client->budget(), 10u);
        EXPECT_EQ(idle.client->stall(), 35u);
    }
    RunningClient c;
    CountingSim sim;
    c.turn(0, {WireCommand{1, 'Z', 0, 0, 0, 0, 0}});
    c.client->poll(0);
    // 35 ms make three 10 ms steps with 5 ms left. Turn 0's single command is applied before the
    // first step.
    c.client->drive(35, sim);
    EXPECT_EQ(sim.ticks, 3);
    EXPECT_EQ(sim.applied, 1) << "a turn's commands act before its first step";
    EXPECT_EQ(c.client->budget(), 5u);
    EXPECT_EQ(c.client->stall(), 0u);
    sim.ticks = 0;
    // 5 + 70 = 75 ms give seven more steps. 3 + 7 = 10 steps finish turn 0, and the client then
    // sends its TurnHash.
    c.client->drive(70, sim);
    EXPECT_EQ(sim.ticks, 7);
    EXPECT_EQ(c.client->turnsDone(), 1u);
    EXPECT_EQ(c.client->queuedTurns(), 0u);
    const auto sent = received(*c.host);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, MessageType::turnHash);
    EXPECT_EQ(sent[0].turn, 0u);
    EXPECT_EQ(sent[0].hash, 42u);
}

TEST(Match, AClientFarBehindCatchesUp) {
    RunningClient c;
    for (uint32_t t = 0; t < 10; ++t) c.turn(t);
    c.client->poll(0);
    CountingSim sim;
    // Normally 20 ms make 2 steps. With ten turns queued the frame counts as 140 ms, so 14 steps.
    c.client->drive(20, sim);
    // More than 8 turns queued: 20 + 20 + 100 ms at once.
    EXPECT_EQ(sim.ticks, 14);
}

TEST(Match, AClientRefusesTurnsOutOfSequenceAndTooManyQueued) {
    {
        RunningClient c;
        c.turn(0);
        // Turn numbers must follow each other; 0 then 2 ends the match, and the client tells the
        // host why in a Bye.
        c.turn(2);
        c.client->poll(0);
        EXPECT_EQ(c.client->endReason(), endBadData);
        EXPECT_EQ(byeReason(received(*c.host)), endBadData);
    }
    {
        RunningClient c;
        for (uint32_t t = 0; t < 25; ++t) c.turn(t);
        c.client->poll(0);
        EXPECT_EQ(c.client->state(), Match::running) << "25 queued turns are allowed";
        // The 26th queued turn is one too many.
        c.turn(25);
        c.client->poll(0);
        EXPECT_EQ(c.client->endReason(), endBadData);
    }
    {
        RunningClient c;
        c.turn(0, {WireCommand{1, 'M', 0, 1, 1, 0, 0}});
        c.client->poll(0);
        CountingSim sim;
        sim.valid = false;
        // The invalid command is caught at drive, when the turn is applied, not at poll.
        c.client->drive(20, sim);
        EXPECT_EQ(c.client->endReason(), endBadData) << "an invalid command in a turn";
    }
}

TEST(Match, AClientEndsOnEveryReasonTheHostGives) {
    for (uint8_t reason = 0; reason <= kLastEndReason; ++reason) {
        RunningClient c;
        say(*c.host, NetMessage::bye(reason));
        c.client->poll(0);
        EXPECT_EQ(c.client->state(), Match::ended);
        // Reason 0 from the host is taken as endHostClosed; any other reason up to kLastEndReason
        // is kept as sent.
        EXPECT_EQ(c.client->endReason(), reason == 0 ? uint8_t{endHostClosed} : reason);
    }
}

TEST(Match, QueuedTurnsArePlayedOutAfterTheHostLeftButNotAfterADesync) {
    RunningClient c;
    c.turn(0);
    c.turn(1);
    say(*c.host, NetMessage::bye(endHostClosed));
    // The Bye does not end the client while turns are still queued.
    c.client->poll(0);
    EXPECT_EQ(c.client->state(), Match::running);
    CountingSim sim;
    // 20 drives of 20 ms give 400 ms, enough for both queued turns of ten 10 ms steps. The match
    // ends only after them.
    for (int i = 0; i < 20; ++i) c.client->drive(20, sim);
    EXPECT_EQ(c.client->turnsDone(), 2u);
    EXPECT_EQ(c.client->state(), Match::ended);
    EXPECT_EQ(c.client->endReason(), endHostClosed);

    RunningClient d;
    d.turn(0);
    // A desync report ends the client at once, even with turn 0 still queued.
    say(*d.host, NetMessage::desyncAt(0));
    d.client->poll(0);
    EXPECT_EQ(d.client->state(), Match::ended);
    EXPECT_EQ(d.client->endReason(), endOutOfSync);
}

TEST(Match, AClientTimesOutInEachState) {
    struct Case {
        const char* what;
        int turnsFirst;  // -1: still connecting; -2: started, not ready
        uint32_t quiet;
        bool endsAfter;
    };
    // The limits for a silent host are 10 s while connecting, 60 s after Start before ready, 90 s
    // for the first turn and 30 s between turns. Each pair checks that the exact limit still
    // passes and that 20 ms more ends the match.
    const Case cases[] = {
        {"connecting 10 s", -1, 10000, false}, {"connecting just over", -1, 10020, true},
        {"starting 60 s", -2, 60000, false},   {"starting over", -2, 60020, true},
        {"first turn 90 s", 0, 90000, false},  {"first turn over", 0, 90020, true},
        {"later 30 s", 1, 30000, false},       {"later over", 1, 30020, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto [mine, theirs] = testkit::MemoryLink::pair();
        MatchClient client(std::move(mine), "G");
        if (k.turnsFirst != -1) {
            LobbyState lobby;
            lobby.seats[1] = {seatHuman, "G"};
            say(*theirs, NetMessage::welcome(1));
            say(*theirs, NetMessage::startOf(lobby, 1, 2));
            client.poll(0);
            // Only the cases waiting for a turn report ready; case -2 stays started but not ready.
            if (k.turnsFirst >= 0) client.ready(1);
        }
        CountingSim sim;
        if (k.turnsFirst == 1) {
            say(*theirs, NetMessage::turnOf(0, {}));
            client.poll(0);
            // Ten 10 ms drives finish turn 0, so the silence is timed from a later turn.
            for (int i = 0; i < 10; ++i) client.drive(10, sim);
            ASSERT_EQ(client.turnsDone(), 1u);
        }
        // Silence is polled in 20 ms steps, k.quiet / 20 polls in all.
        for (uint32_t t = 0; t < k.quiet; t += 20) client.poll(20);
        EXPECT_EQ(client.state() == Match::ended, k.endsAfter);
        if (k.endsAfter) {
            EXPECT_EQ(client.endReason(), endTimedOut);
        }
    }
}

TEST(Match, ALostLinkCouldNotConnectOrWasLost) {
    {
        auto [mine, theirs] = testkit::MemoryLink::pair();
        MatchClient client(std::move(mine), "G");
        theirs->close();
        client.poll(20);
        // The link closed before any Welcome, so this counts as never connected rather than lost.
        EXPECT_EQ(client.endReason(), endCouldNotConnect);
        EXPECT_STREQ(endReasonText(client.endReason()), "Could not connect.");
    }
    {
        RunningClient c;
        c.host->close();
        c.client->poll(20);
        EXPECT_EQ(c.client->endReason(), endConnectionLost);
    }
}

TEST(Match, RepeatedSeatLeftIsToldOnce) {
    RunningClient c;
    // Repeats of a seat are reported once, in first-seen order: {2, 2, 3, 2} gives {2, 3}.
    for (uint8_t seat : {2, 2, 3, 2}) say(*c.host, NetMessage::seatLeftOf(seat));
    c.client->poll(0);
    EXPECT_EQ(c.client->takeLeftSeats(), (std::vector<uint8_t>{2, 3}));
    EXPECT_EQ(c.client->state(), Match::running);
    // Seat 1 is this client's own seat.
    say(*c.host, NetMessage::seatLeftOf(1));
    c.client->poll(0);
    EXPECT_EQ(c.client->endReason(), endBadData) << "the host tells a client that it left itself";
}

TEST(Match, AnHonestClientStopsSubmittingBeforeTheHostWouldDropIt) {
    MatchRig rig;
    rig.join("Guest");
    rig.frames(2);
    rig.startMatch();
    ASSERT_EQ(rig.match(1).state(), Match::running);
    auto& client = static_cast<MatchClient&>(rig.match(1));
    GameCommand stop;
    stop.letter = 'Z';
    // Without a frame in between, nothing comes back from the host.
    for (int i = 0; i < 600; ++i) client.submit(stop);
    EXPECT_EQ(client.commandsInFlight(), kMaxQueuedCommands);
    EXPECT_EQ(client.commandsRefused(), 600 - kMaxQueuedCommands);
    // Frames let the host take in and confirm the commands, so nothing stays in flight and neither
    // side drops the other.
    rig.frames(200);
    EXPECT_EQ(rig.match(0).state(), Match::running);
    EXPECT_EQ(rig.match(1).state(), Match::running);
    EXPECT_EQ(client.commandsInFlight(), 0u);
}

// --- the host and a peer the test speaks for -------------------------------------------------

struct HostAndPeer {
    MatchRig rig;
    std::unique_ptr<testkit::MemoryLink> peer = rig.rawPeer();
    std::vector<NetMessage> heard;
    // One rig frame, after which everything the raw peer received is added to heard.
    void poll(uint32_t ms = 20) {
        rig.frame(ms);
        for (NetMessage& m : received(*peer)) heard.push_back(m);
    }
    int bye() const { return byeReason(heard); }
    // Seats the raw peer. The first message it hears must be a Welcome.
    void seat() {
        say(*peer, NetMessage::hello("Raw"));
        poll();
        ASSERT_EQ(heard.at(0).type, MessageType::welcome);
    }
};

TEST(Match, TheHostAnswersAHelloAsItsVersionMagicAndSeatsAllow) {
    {
        HostAndPeer h;
        NetMessage hello = NetMessage::hello("X");
        // A Hello with another version gets a Bye with endOtherVersion, and the host closes the
        // link.
        hello.version = 3;
        say(*h.peer, hello);
        h.poll();
        EXPECT_EQ(h.bye(), endOtherVersion);
        EXPECT_FALSE(h.peer->isOpen());
    }
    {
        HostAndPeer h;
        Bytes bytes = encode(NetMessage::hello("X"));
        // One changed byte at offset 4 of the encoded Hello gets endBadData, not endOtherVersion.
        bytes[4] = '2';
        ASSERT_TRUE(h.peer->send(bytes));
        h.poll();
        EXPECT_EQ(h.bye(), endBadData);
    }
    {
        HostAndPeer h;
        // The host and three clients fill all four seats.
        for (const char* name : {"A", "B", "C"}) h.rig.join(name);
        h.rig.frames(2);
        say(*h.peer, NetMessage::hello("D"));
        h.poll();
        EXPECT_EQ(h.bye(), endGameFull);
    }
    {
        HostAndPeer h;
        // Two clicks make seat 1 a computer, so the host may start before the late Hello arrives.
        h.rig.host().clickSeat(1);
        h.rig.host().clickSeat(1);
        h.rig.host().start(1, 2);
        say(*h.peer, NetMessage::hello("Late"));
        h.poll();
        EXPECT_EQ(h.bye(), endAlreadyStarted);
    }
    {
        HostAndPeer h;
        say(*h.peer, NetMessage::turnHash(0, 0));
        h.poll();
        EXPECT_EQ(h.bye(), endBadData) << "anything but Hello from a peer without a seat";
    }
}

TEST(Match, TheHostJudgesSeatedPeersByStateAndSequence) {
    struct Case {
        const char* what;
        NetMessage message;
        int reason;
    };
    // Anything out of order from a seated peer is bad data. A Bye keeps endLeft or endMapDiffers
    // as its reason, but endTimedOut from a peer is reported as endLeft.
    const Case cases[] = {
        {"a second hello", NetMessage::hello("again"), endBadData},
        {"commands in the lobby", NetMessage::commandsOf({}), endBadData},
        {"ready in the lobby", NetMessage::readyWith(1), endBadData},
        {"a turn from a client", NetMessage::turnOf(0, {}), endBadData},
        {"a desync from a client", NetMessage::desyncAt(0), endBadData},
        {"bye, leaving", NetMessage::bye(endLeft), endLeft},
        {"bye, map differs", NetMessage::bye(endMapDiffers), endMapDiffers},
        {"bye, timed out", NetMessage::bye(endTimedOut), endLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HostAndPeer h;
        h.seat();
        say(*h.peer, c.message);
        h.poll();
        EXPECT_EQ(h.bye(), c.reason);
        EXPECT_EQ(h.rig.host().lobby().seats[1].kind, seatOpen) << "a leave in the lobby reopens the seat";
    }
}

TEST(Match, TheHostClosesNewLinksBeyondSevenWaiting) {
    MatchRig rig;
    std::vector<std::unique_ptr<testkit::MemoryLink>> waiting;
    // All ten links are made before one frame. The first eight stay open as waiting peers and the
    // last two are closed at once.
    for (int i = 0; i < 10; ++i) waiting.push_back(rig.rawPeer());
    rig.frame();
    EXPECT_EQ(rig.host().peerCount(), 8u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(waiting[static_cast<size_t>(i)]->isOpen(), i < 8) << i;
    // 250 frames of 20 ms are 5 s.
    rig.frames(250);  // 5 s without a Hello
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(byeReason(received(*waiting[static_cast<size_t>(i)])), endTimedOut);
        EXPECT_FALSE(waiting[static_cast<size_t>(i)]->isOpen());
    }
    EXPECT_EQ(rig.host().peerCount(), 0u);
}

TEST(Match, TheHostCyclesSeatsRemovesPlayersAndCyclesTheMaximum) {
    MatchRig rig;
    const size_t guest = rig.join("Guest");
    // Checked before any frame, while the guest has no seat yet.
    EXPECT_FALSE(rig.host().mayStart()) << "nobody on seats 2 to 4 yet";
    rig.frames(2);
    EXPECT_TRUE(rig.host().mayStart());
    rig.host().clickSeat(2);
    std::vector<uint8_t> kinds;
    // Records the kind before each click, so the five values show the full cycle that starts after
    // the first click.
    for (int i = 0; i < 5; ++i) {
        kinds.push_back(rig.host().lobby().seats[2].kind);
        rig.host().clickSeat(2);
    }
    EXPECT_EQ(kinds, (std::vector<uint8_t>{seatComputerEasy, seatComputerNormal, seatComputerDifficult, seatClosed,
                                           seatOpen}));
    // Clicking the host's own seat changes nothing.
    rig.host().clickSeat(0);
    EXPECT_EQ(rig.host().lobby().seats[0].kind, seatHuman) << "the host's own seat stays";
    rig.host().setMaxGrunts(15);
    // Cycling up from 15 wraps around to 1.
    rig.host().cycleMaxGrunts();
    EXPECT_EQ(rig.host().lobby().maxGrunts, 1);
    rig.frames(2);
    EXPECT_EQ(rig.match(guest).lobby().maxGrunts, 1) << "the lobby reaches the client";
    // Clicking a human's seat removes that player: the client ends with endRemoved, the seat opens
    // again and is reported as left.
    rig.host().clickSeat(1);
    rig.frames(2);
    EXPECT_EQ(rig.match(guest).endReason(), endRemoved);
    EXPECT_STREQ(endReasonText(endRemoved), "The host removed you.");
    EXPECT_EQ(rig.host().lobby().seats[1].kind, seatOpen);
    EXPECT_EQ(rig.host().takeLeftSeats(), (std::vector<uint8_t>{1}));
}

TEST(Match, APeerThatStartsFromAnotherStateIsDropped) {
    MatchRig rig;
    rig.join("Guest");
    rig.frames(2);
    rig.beforeReady = [](Engine& e) {
        // Flips one RNG bit in the client before its ready hash is taken. The host sees a
        // differing ready hash, drops the client with endOtherVersion and plays on.
        if (e.match->localSeat() == 1) e.game.state().rngState ^= 1;
    };
    rig.startMatch();
    rig.frames(5);
    EXPECT_EQ(rig.match(0).state(), Match::running);
    EXPECT_EQ(rig.match(1).endReason(), endOtherVersion);
}

TEST(Match, DifferingTurnHashesEndTheMatchForEveryone) {
    MatchRig rig;
    rig.join("A");
    rig.join("B");
    rig.frames(2);
    rig.startMatch();
    rig.frames(100);
    // One engine's state drifts: its next hash differs from the host's.
    rig.engine(2).game.state().rngState ^= 0x10;
    rig.frames(100);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(rig.match(i).state(), Match::ended) << i;
        EXPECT_EQ(rig.match(i).endReason(), endOutOfSync) << i;
    }
    EXPECT_EQ(rig.match(1).endTurn(), rig.match(0).endTurn());
    EXPECT_GT(rig.match(0).endTurn(), 0u);
}

TEST(Match, AStalledClientIsWaitedForThenDroppedAndSurrenders) {
    MatchRig rig;
    rig.join("Slow");
    rig.join("Fast");
    rig.frames(2);
    rig.startMatch();
    rig.frames(10);
    // A paused engine neither polls nor drives, so it sends nothing at all.
    rig.paused.insert(&rig.engine(1));
    rig.frames(300);
    const uint32_t produced = rig.host().turnsProduced();
    rig.frames(100);
    // After 300 frames the host has stopped producing turns and waits on the slow client. The
    // stall has passed 1 s.
    EXPECT_EQ(rig.host().turnsProduced(), produced) << "the host waits at the lag limit";
    EXPECT_EQ(rig.match(0).waitingFor(), "Slow");
    EXPECT_GT(rig.match(0).stall(), 1000u);
    // The host drops the slow seat and plays on. A Q leave command for seat 1 enters the turns,
    // and the other client is told seat 1 left.
    rig.frames(1000);  // 20 s more without a word from the slow client
    EXPECT_GT(rig.host().turnsProduced(), produced);
    EXPECT_EQ(rig.host().takeLeftSeats(), (std::vector<uint8_t>{1}));
    bool surrendered = false;
    for (const auto& t : rig.engine(0).sim->turns())
        for (const GameCommand& c : t.commands) surrendered = surrendered || (c.letter == 'Q' && c.player == 1);
    EXPECT_TRUE(surrendered);
    EXPECT_EQ(rig.match(2).takeLeftSeats(), (std::vector<uint8_t>{1}));
    rig.paused.clear();
    rig.frames(2);
    // Unpaused, the slow client finds it has timed out, while the fast one runs on.
    EXPECT_EQ(rig.match(1).endReason(), endTimedOut);
    EXPECT_EQ(rig.match(2).state(), Match::running);
}

TEST(Match, APeerHoldingTheMatchAtTheLagLimitIsDroppedInBoundedTime) {
    HostAndPeer g;
    g.seat();
    g.rig.host().start(1, 2);
    g.rig.frames(2);
    say(*g.peer, NetMessage::readyWith(g.rig.engine(0).readyHash));
    int frames = 0;
    uint32_t owed = 0;
    // The peer sends one hash every 50 frames, and only while the host is more than kLagLimitTurns
    // turns ahead. It owes no hash it has not been given a turn for. Trickling hashes like this
    // holds the match at the lag limit.
    for (; frames < 3000 && g.bye() < 0; ++frames) {
        g.poll();
        const auto& turns = g.rig.engine(0).sim->turns();
        if (g.rig.host().turnsProduced() - owed > kLagLimitTurns && owed < turns.size() && frames % 50 == 0) {
            say(*g.peer, NetMessage::turnHash(owed, turns[owed].hash));
            ++owed;
        }
    }
    EXPECT_EQ(g.bye(), endTimedOut);
    // 1200 frames of 20 ms are 24 s.
    EXPECT_LT(frames, 1200) << "dropped within about 20 s";
}

TEST(Match, TheHostDropsFloodsAndCommandsItCannotUse) {
    {
        HostAndPeer h;
        h.seat();
        h.rig.host().clickSeat(2);
        h.rig.host().start(1, 2);
        // 2 × 128 = 256 commands wait while the peer is not yet ready.
        std::vector<WireCommand> many(128, WireCommand{1, 'Z', 0, 0, 0, 0, 0});
        say(*h.peer, NetMessage::commandsOf(many));
        say(*h.peer, NetMessage::commandsOf(many));
        h.poll();
        EXPECT_EQ(h.bye(), -1) << "256 waiting commands are allowed";
        say(*h.peer, NetMessage::commandsOf({WireCommand{1, 'Z', 0, 0, 0, 0, 0}}));
        h.poll();
        EXPECT_EQ(h.bye(), endBadData);
    }
    {
        // Commands for other seats count as the peer's own.
        HostAndPeer h;
        h.seat();
        h.rig.host().start(1, 2);
        h.poll();
        say(*h.peer, NetMessage::readyWith(h.rig.engine(0).readyHash));
        // Both commands name other seats but reach the turns as player 1, the peer's seat.
        say(*h.peer, NetMessage::commandsOf({WireCommand{0, 'Z', 0, 0, 0, 0, 0}, WireCommand{3, 'Z', 0, 0, 0, 0, 0}}));
        for (int i = 0; i < 20; ++i) h.poll();
        bool sawTurn = false;
        for (const NetMessage& m : h.heard)
            if (m.type == MessageType::turn && !m.commands.empty()) {
                sawTurn = true;
                for (const WireCommand& c : m.commands) EXPECT_EQ(c.player, 1);
            }
        EXPECT_TRUE(sawTurn);
        // A command the game refuses drops the peer.
        say(*h.peer, NetMessage::commandsOf({WireCommand{1, 'M', 0, -5, -5, 0, 0}}));
        for (int i = 0; i < 10; ++i) h.poll();
        EXPECT_EQ(h.bye(), endBadData);
    }
}

TEST(Match, WaitingInTheLobbyIsNoIdleTime) {
    MatchRig rig;
    const size_t guest = rig.join("Patient");
    rig.frames(2);
    // 4000 frames of 20 ms spend 80 s in the lobby without any timeout.
    rig.frames(4000);  // 80 s in the lobby
    rig.host().start(1, 2);
    rig.frames(2);
    EXPECT_EQ(rig.match(0).state(), Match::running);
    EXPECT_EQ(rig.match(guest).state(), Match::running);
}

TEST(Match, APeerThatNeverGetsReadyTimesOut) {
    HostAndPeer h;
    h.seat();
    h.rig.host().start(1, 2);
    // 2990 frames are 59.8 s after start, just short of 60 s; 20 more frames pass it.
    for (int i = 0; i < 2990; ++i) h.poll();
    EXPECT_EQ(h.bye(), -1);
    EXPECT_EQ(h.rig.match(0).waitingFor(), "Raw");
    for (int i = 0; i < 20; ++i) h.poll();
    EXPECT_EQ(h.bye(), endTimedOut);
    EXPECT_EQ(h.rig.match(0).state(), Match::running) << "the others begin without it";
}

TEST(Match, NamesAreCleanedAndLoggedOnlyAsData) {
    zorbit::test::ScratchDir dir;
    openLog(dir.file("zorbit.log"));
    // The host's name is blank, and the guests' names hold format specifiers, a DEL byte, a tab
    // and padding.
    MatchRig rig(testkit::fourCornerBattle(24), "  ");
    rig.join("%s%n%d\x7f");
    rig.join(std::string("  Zed\tRa  "));
    rig.frames(2);
    closeLog();
    // A blank name becomes Player 1 for seat 0. The DEL byte and all whitespace are removed, while
    // % sequences are kept literally.
    EXPECT_EQ(rig.host().lobby().seats[0].name, "Player 1");
    EXPECT_EQ(rig.host().lobby().seats[1].name, "%s%n%d");
    EXPECT_EQ(rig.host().lobby().seats[2].name, "ZedRa");
    const auto lines = zorbit::test::linesOf(dir.file("zorbit.log"));
    // The log numbers seats from 1, and the name appears in it unexpanded.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Netz: %s%n%d sitzt auf Platz 2"), lines.end());
}

}  // namespace
}  // namespace zorbit::net::test
