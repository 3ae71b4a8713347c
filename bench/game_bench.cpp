// The simulation's speed: 40 player grunts crossing a walled 128 x 128 level
// with orders renewed every three seconds, one path search across a
// 256 x 256 maze (afresh and repeated), and a snapshot of the crossing state.

#include <benchmark/benchmark.h>

#include "engine/game/game.h"
#include "testkit/game_levels.h"

namespace {

using namespace zorbit;

// Walls every 8th row and column with gaps, so paths wind.
std::vector<std::string> walledRows(int size, int gapEvery) {
    std::vector<std::string> rows(static_cast<size_t>(size), std::string(static_cast<size_t>(size), '.'));
    for (int r = 4; r < size; r += 8)
        for (int c = 0; c < size; ++c)
            if ((c / gapEvery) % 2 == 0 && c % gapEvery != 3) rows[size_t(r)][size_t(c)] = '#';
    for (int c = 6; c < size; c += 8)
        for (int r = 0; r < size; ++r)
            if ((r + c) % 11 != 0 && rows[size_t(r)][size_t(c)] == '.' && r % 8 != 0) rows[size_t(r)][size_t(c)] = '#';
    return rows;
}

Game crossingGame() {
    WwdLevel level = testkit::gridLevel(walledRows(128, 16));
    for (int i = 0; i < 40; ++i) level.mainPlane().objects.push_back(testkit::startPoint(i, 0, 0));
    Game game;
    game.setUpLevel(std::make_shared<const std::set<std::string>>(), {}, level, 0, 3000);
    game.advance(6400);  // the grunts have entered
    return game;
}

void renewOrders(Game& game, int round) {
    game.selectRect(0, 0, 128 * 32, 128 * 32, false);
    const uint32_t far = round % 2 ? 16 : 127 * 32 - 16;
    game.move(far, static_cast<int32_t>(far));
}

void BM_Crossing40Grunts(benchmark::State& state) {
    Game game = crossingGame();
    int round = 0;
    uint64_t simulated = 0;
    for (auto _ : state) {
        renewOrders(game, round++);
        game.advance(3000);
        simulated += 3000;
        game.state().notices.clear();
    }
    state.counters["gameMsPerRealSecond"] = benchmark::Counter(static_cast<double>(simulated), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Crossing40Grunts)->Unit(benchmark::kMillisecond);

// Across the maze afresh, and the same search again on the unchanged map,
// answered from memory once every remembered answer has been asked again.
void findPathAcrossTheMaze(benchmark::State& state, bool again) {
    WwdLevel level = testkit::gridLevel(walledRows(256, 16));
    level.mainPlane().objects.push_back(testkit::startPoint(0, 0, 0));
    Game game;
    game.setUpLevel(std::make_shared<const std::set<std::string>>(), {}, level, 0, 3000);
    const Grunt g = game.state().grunts[0];
    for (auto _ : state) {
        if (!again) game.forgetPathSearches();
        PathResult r = game.findPath(g, {0, 0}, {255, 255}, false, false, false);
        benchmark::DoNotOptimize(r.steps.data());
        if (!r.found) state.SkipWithError("no path across the maze");
    }
}
void BM_FindPath256Maze(benchmark::State& state) { findPathAcrossTheMaze(state, false); }
void BM_FindPath256MazeAgain(benchmark::State& state) { findPathAcrossTheMaze(state, true); }
BENCHMARK(BM_FindPath256Maze)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindPath256MazeAgain)->Unit(benchmark::kMillisecond);

void BM_SnapshotOfTheCrossing(benchmark::State& state) {
    Game game = crossingGame();
    renewOrders(game, 0);
    game.advance(1500);
    for (auto _ : state) {
        auto snap = game.snapshot();
        benchmark::DoNotOptimize(snap.get());
    }
}
BENCHMARK(BM_SnapshotOfTheCrossing)->Unit(benchmark::kMicrosecond);

}  // namespace
