// Random but well-formed player commands on a small level with grunts of
// every tool, water, holes, spikes, arrows, switches, bridges, bricks and an
// exit: the simulation must never crash, hang or trip a sanitizer, and two
// copies fed the same commands must stay identical.
//
// Input: records of 8 bytes: time step (0..255 × 10 ms), letter index,
// then x, y (tiles), a grunt id / slot, a flag and two spare bytes.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>

#include "engine/game/game.h"
#include "engine/game/game_state.h"
#include "testkit/game_levels.h"

namespace {

const zorbit::Game& prepared() {
    static const zorbit::Game game = [] {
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
    }();
    return game;
}

const char kLetters[] = "CDGHKMQRSTUWXZ";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zorbit::Game a = prepared();
    zorbit::Game b = prepared();
    uint32_t time = a.state().time;
    for (size_t i = 0; i + 8 <= size && i < 8 * 200; i += 8) {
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
        c.flag = r[6] & 1;
        for (zorbit::Game* g : {&a, &b}) {
            g->advance(c.time - g->state().time);
            if (g->validate(c)) g->apply(c);
        }
    }
    for (zorbit::Game* g : {&a, &b}) g->advance(20000);
    if (a.checksum() != b.checksum()) std::abort();
    return 0;
}
