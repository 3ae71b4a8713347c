// One frame of a played level: a 20 ms step with the pointer over the play
// area, then the picture with the level view, the status bar with the
// overview map, the overlays and the cursor, at 640 × 480 and 1920 × 1080.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/data/rez_archive.h"
#include "engine/play/level_run.h"
#include "engine/base/log.h"
#include "testkit/demo/demo_folder.h"

namespace {

struct DemoGame {
    std::unique_ptr<zorbit::GameArchives> archives;
    zorbit::LevelSounds silent;

    DemoGame() {
        auto dir = std::filesystem::temp_directory_path() / "clayforge-bench-level-run";
        std::filesystem::create_directories(dir);
        zorbit::testkit::demo::writeDemoFolder(dir.string());
        archives = zorbit::GameArchives::open(dir.string());
    }
};

DemoGame& demoGame() {
    static DemoGame game;
    return game;
}

void levelRunFrame(benchmark::State& state) {
    const int32_t w = static_cast<int32_t>(state.range(0)), h = static_cast<int32_t>(state.range(1));
    DemoGame& demo = demoGame();
    zorbit::LevelRun run(*demo.archives, "AREA1/WORLDZ/LEVEL1.WWD", w, h, demo.silent, zorbit::LevelSettings{},
                         zorbit::LevelResources{});
    // A selected grunt with a walk order, so grunts move and the map shows a selection.
    run.game().select(static_cast<uint32_t>(run.game().state().grunts[1].id), false);
    run.game().move(19 * 32 + 16, 4 * 32 + 16);
    zorbit::Surface surface(w, h);
    zorbit::FrameInput input;
    input.pointerX = w / 3;
    input.pointerY = h / 2;
    for (auto _ : state) {
        run.handleInput(input, 20);
        run.step(20, input);
        run.render(surface);
        benchmark::DoNotOptimize(surface.data());
    }
}
BENCHMARK(levelRunFrame)->Args({640, 480})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

}  // namespace
