// Messages from a hostile peer, to a host or to a client that plays a small
// battle: the match must never crash, hang or trip a sanitizer, and every
// message must end as a handled message or an end reason.
//
// Input: a byte choosing the side (bit 0: the peer talks to a client), then
// records of a 16-bit little-endian length and that many bytes, each sent
// as one message; after each the engine polls and drives one 20 ms frame.

#include <cstdint>
#include <memory>
#include <set>

#include "engine/game/game.h"
#include "engine/net/match.h"
#include "engine/net/net_sim.h"
#include "testkit/battle_levels.h"
#include "testkit/memory_link.h"

namespace {

using namespace zorbit;

const WwdLevel& battle() {
    static const WwdLevel level = testkit::fourCornerBattle(16);
    return level;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::unique_ptr<testkit::MemoryLink> peer;
    std::unique_ptr<net::Match> match;
    testkit::MemoryListener listener;
    if (data[0] & 1) {
        auto [mine, theirs] = testkit::MemoryLink::pair();
        peer = std::move(theirs);
        match = std::make_unique<net::MatchClient>(std::move(mine), "Fuzz");
    } else {
        auto host = std::make_unique<net::MatchHost>(listener.acceptor(), "Host");
        host->setMap("GAME/BATTLEZ/FUZZ.WWD");
        host->clickSeat(3);
        host->clickSeat(3);
        peer = listener.connect();
        match = std::move(host);
    }
    Game game;
    std::unique_ptr<net::NetSim> sim;
    std::vector<uint8_t> bytes, sink;
    size_t at = 1;
    for (int frame = 0; frame < 2000; ++frame) {
        if (at + 2 <= size) {
            const size_t n = data[at] | data[at + 1] << 8;
            at += 2;
            bytes.assign(data + at, data + std::min(size, at + n));
            at = std::min(size, at + n);
            peer->send(bytes);
        } else if (frame > 200) {
            break;
        }
        if (frame == 3 && match->isHost()) static_cast<net::MatchHost&>(*match).start(1, 2);
        match->poll(20);
        if (match->state() == net::Match::starting && !sim) {
            game.setUpLevel(std::make_shared<const std::set<std::string>>(), {}, battle(), 0, 0);
            game.startBattle(net::battleSetupOf(match->lobby()));
            sim = std::make_unique<net::NetSim>(game, 4);
            match->ready(game.checksum());
        }
        if (sim) match->drive(20, *sim);
        while (peer->receive(sink)) {
        }
    }
    return 0;
}
