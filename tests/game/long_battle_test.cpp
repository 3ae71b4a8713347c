// Battles of four computer players, as fast as they go: nothing the
// simulation keeps grows without bound, and under the address sanitizer the
// heap stays flat. The test command runs ten minutes of game time;
// scripts/soak runs two hours (CLAYFORGE_BATTLE_MINUTES=120).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "engine/game/game.h"
#include "testkit/battle_levels.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own count of the bytes allocated and not yet freed.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#define ZORBIT_HEAP_MEASURED 1
#endif

namespace zorbit {
namespace {

// What the simulation keeps between steps, list by list.
struct Sizes {
    size_t events, grunts, projectiles, timeBombs, puddles, dropped, pickups, reverting, commands, outputs;

    static Sizes of(const Game& game) {
        const Game::Impl& s = game.state();
        return {s.events.size(),      s.grunts.size(),         s.projectiles.size(),
                s.timeBombs.size(),   s.puddles.size(),        s.droppedObjects.size(),
                s.pickups.size(),     s.revertingTiles.size(), s.commandLog.size(),
                s.tileChanges.size() + s.sceneChanges.size() + s.notices.size()};
    }
    void widen(const Sizes& o) {
        events = std::max(events, o.events);
        grunts = std::max(grunts, o.grunts);
        projectiles = std::max(projectiles, o.projectiles);
        timeBombs = std::max(timeBombs, o.timeBombs);
        puddles = std::max(puddles, o.puddles);
        dropped = std::max(dropped, o.dropped);
        pickups = std::max(pickups, o.pickups);
        reverting = std::max(reverting, o.reverting);
        commands = std::max(commands, o.commands);
        outputs = std::max(outputs, o.outputs);
    }
};

size_t heapBytes() {
#if defined(ZORBIT_HEAP_MEASURED)
    return __sanitizer_get_current_allocated_bytes();
#else
    return 0;
#endif
}

void startBattle(Game& game) {
    game.setUpLevel(std::make_shared<const std::set<std::string>>(), {}, testkit::fourCornerBattle(40), 0, 0);
    BattleSetup setup;
    for (size_t p = 0; p < 4; ++p) setup.players[p] = {1, static_cast<int32_t>(p % 3), 15};
    game.startBattle(setup);
}

TEST(LongBattle, BattleAfterBattleGrowsNoListAndKeepsTheHeapFlat) {
    // Computer players decide a battle on this map within a few minutes of
    // game time; the next one starts on the same game at once, as a player
    // who plays on would, until the time is up.
    int minutes = 10;
    if (const char* m = std::getenv("CLAYFORGE_BATTLE_MINUTES")) minutes = std::max(8, std::atoi(m));
    Game game;
    startBattle(game);
    int battles = 1;

    // The first quarter settles in (caches fill up); after it no list may
    // grow past twice what it reached by then, plus a little, and the heap
    // by no more than 512 KiB.
    const int settled = minutes / 4;
    [[maybe_unused]] const size_t heapBound = 512 * 1024;
    Sizes early{}, late{};
    [[maybe_unused]] size_t heapSettled = 0, heapMost = 0;
    for (int minute = 1; minute <= minutes; ++minute) {
        for (int second = 0; second < 60; ++second) {
            game.advance(1000);
            (minute <= settled ? early : late).widen(Sizes::of(game));
            // The level drains the outputs after each step, as a running level does.
            Game::Impl& s = game.state();
            s.tileChanges.clear();
            s.sceneChanges.clear();
            s.notices.clear();
            if (s.battleOver) {
                startBattle(game);
                ++battles;
            }
        }
        if (minute == settled) heapSettled = heapBytes();
        if (minute > settled) heapMost = std::max(heapMost, heapBytes());
    }
    EXPECT_GT(battles, minutes / 30) << "battles were decided";

    struct Row {
        const char* name;
        size_t early, late;
    } rows[] = {
        {"timed events", early.events, late.events},     {"grunts", early.grunts, late.grunts},
        {"projectiles", early.projectiles, late.projectiles}, {"time bombs", early.timeBombs, late.timeBombs},
        {"puddles", early.puddles, late.puddles},        {"dropped objects", early.dropped, late.dropped},
        {"pickups", early.pickups, late.pickups},        {"reverting tiles", early.reverting, late.reverting},
        {"command log", early.commands, late.commands},  {"outputs of a second", early.outputs, late.outputs},
    };
    for (const Row& r : rows) {
        EXPECT_LE(r.late, 2 * r.early + 16) << r.name;
        std::printf("long battle, %s: at most %zu in the first %d minutes, %zu after\n", r.name, r.early, settled,
                    r.late);
    }
#if defined(ZORBIT_HEAP_MEASURED)
    EXPECT_LE(heapMost, heapSettled + heapBound) << "heap after " << settled << " minutes: " << heapSettled;
    std::printf("long battle, heap: %zu bytes after %d minutes, at most %zu after (bound +%zu)\n", heapSettled,
                settled, heapMost, heapBound);
#endif
    std::printf("long battle: %d minutes of game time, %d battles\n", minutes, battles);
}

}  // namespace
}  // namespace zorbit
