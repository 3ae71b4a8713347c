// Random but well-formed player commands on one of three levels: grunts of
// every tool on water, holes, spikes, arrows, switches, bridges, bricks and
// an exit; every kind of level object, pickup and computer grunt; a battle
// against three computer players. The simulation must never crash, hang or
// trip a sanitizer, and two copies fed the same commands must stay
// identical, the second one forgetting its remembered path searches at
// every 20 ms, so that searches answered from memory are checked against
// searches made afresh.
//
// Input: a byte choosing the level, then records of 8 bytes: time step
// (0..255 × 10 ms), letter index, then x, y (tiles), a grunt id / slot, a
// flag and two spare bytes.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>

#include "engine/game/game.h"
#include "engine/game/game_state.h"
#include "testkit/battle_levels.h"
#include "testkit/game_levels.h"

namespace {

zorbit::Game grounds() {
    zorbit::WwdLevel level = zorbit::testkit::gridLevel({
        "............",
        ".~~~..oo..x.",
        ".~~~..>>v.x.",
        "......^.v...",
        "..#...^<<...",
        "............",
    });
    auto& objects = level.mainPlane().objects;
    for (int i = 0; i < 6; ++i) objects.push_back(zorbit::testkit::startPoint(i, 5, 0, 0, i * 4));
    objects.push_back(zorbit::testkit::startPoint(11, 0, 1, 1, 16));
    objects.push_back(zorbit::testkit::startPoint(10, 0, 1, 7, 0));
    objects.push_back(zorbit::testkit::objectAt("ExitTrigger", 11, 5));
    objects.push_back(zorbit::testkit::objectAt("Brickz", 2, 4));
    zorbit::Game g;
    g.setUpLevel(std::make_shared<std::set<std::string>>(), {}, level, 1, 3000);
    return g;
}

zorbit::Game objects() {
    zorbit::Game g;
    g.setUpLevel(std::make_shared<std::set<std::string>>(), {}, zorbit::testkit::everyObjectKind(), 1, 3000);
    return g;
}

zorbit::Game battle() {
    zorbit::Game g;
    g.setUpLevel(std::make_shared<std::set<std::string>>(), {}, zorbit::testkit::fourCornerBattle(24), 0, 0);
    zorbit::BattleSetup setup;
    setup.players[0] = {1, -1, 6};
    for (size_t p = 1; p < 4; ++p) setup.players[p] = {1, static_cast<int32_t>(p - 1), 6};
    g.startBattle(setup);
    return g;
}

const zorbit::Game& prepared(uint8_t choice) {
    static const zorbit::Game games[3] = {grounds(), objects(), battle()};
    return games[choice % 3];
}

const char kLetters[] = "CDGHKMQRSTUWXZ";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    zorbit::Game a = prepared(data[0]);
    zorbit::Game b = a;
    uint32_t time = a.state().time;
    for (size_t i = 1; i + 8 <= size && i < 1 + 8 * 200; i += 8) {
        const uint8_t* r = data + i;
        zorbit::GameCommand c;
        time += r[0] * 10u;
        c.time = time;
        c.letter = static_cast<uint8_t>(kLetters[r[1] % (sizeof kLetters - 1)]);
        c.a = static_cast<uint32_t>(r[2]) * 8;
        c.b = static_cast<int32_t>(r[3]) * 8;
        c.c = static_cast<uint32_t>(r[4]) * 8;
        c.d = static_cast<uint32_t>(r[5]) * 8;
        if (c.letter == 'S' || c.letter == 'X') c.a = r[4] % 12;
        if (c.letter == 'G' || c.letter == 'H') c.a = r[4] % 14, c.b = r[5] % 12;
        if (c.letter == 'D') c.a = r[2] % 32, c.b = r[3] % 32, c.c = r[4] % 6;
        c.flag = r[6] & 1;
        a.advance(c.time - a.state().time);
        for (uint32_t left = c.time - b.state().time; left > 0;) {
            const uint32_t chunk = std::min<uint32_t>(20, left);
            b.forgetPathSearches();
            b.advance(chunk);
            left -= chunk;
        }
        for (zorbit::Game* g : {&a, &b})
            if (g->validate(c)) g->apply(c);
    }
    a.advance(20000);
    for (int i = 0; i < 1000; ++i) {
        b.forgetPathSearches();
        b.advance(20);
    }
    if (a.checksum() != b.checksum()) std::abort();
    return 0;
}
