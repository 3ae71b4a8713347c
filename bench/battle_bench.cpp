// Game time per real second of a battle of four computer players with 15
// grunts each on a 128 x 128 map: the whole simulation (decisions, paths,
// steps, the battle tick) with nobody watching.

#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/game/game.h"
#include "testkit/battle_levels.h"

namespace {

void BM_FourComputerBattle128(benchmark::State& state) {
    const zorbit::WwdLevel level = zorbit::testkit::fourCornerBattle(128);
    double gameMs = 0, realS = 0;
    for (auto _ : state) {
        zorbit::Game game;
        game.setUpLevel(std::make_shared<const std::set<std::string>>(), {}, level, 0, 0);
        zorbit::BattleSetup setup;
        for (size_t p = 0; p < 4; ++p) setup.players[p] = {1, static_cast<int32_t>(p % 3), 15};
        game.startBattle(setup);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 120; ++i) game.advance(1000);
        realS += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameMs += 120000;
        benchmark::DoNotOptimize(game.checksum());
    }
    state.counters["times_real_time"] = realS > 0 ? gameMs / 1000.0 / realS : 0;
}
BENCHMARK(BM_FourComputerBattle128)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
