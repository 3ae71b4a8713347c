// Drawing the status bar of the demo's showcase level, every tab in turn,
// with a full roster, a full inventory and the side tabs.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/anim/image_cache.h"
#include "engine/data/rez_archive.h"
#include "engine/game/game.h"
#include "engine/level/wwd.h"
#include "engine/play/status_bar.h"
#include "engine/picture/surface.h"
#include "testkit/demo/demo_folder.h"

namespace {

// Writes the demo folder to a temporary directory, opens it and loads LEVEL5.WWD into the game. It
// then fills player 0's inventory, goo slots and selection, so every tab of the bar has content.
struct Showcase {
    std::unique_ptr<zorbit::GameArchives> archives;
    zorbit::Game game;

    Showcase() {
        auto dir = std::filesystem::temp_directory_path() / "clayforge-bench-demo-bar";
        std::filesystem::create_directories(dir);
        zorbit::testkit::demo::writeDemoFolder(dir.string());
        archives = zorbit::GameArchives::open(dir.string());
        zorbit::ByteView bytes = archives->read("AREA1/WORLDZ/LEVEL5.WWD");
        game.setUpLevel(*archives, zorbit::loadWwd(bytes.data(), bytes.size()), 5, 3000);
        const char* items[] = {"SHOVEL", "CLUB", "GAUNTLETZ", "BOMB", "YOYO", "SCROLL"};
        // i % 6 repeats the six names over twelve slots, so slots 0 and 6 both hold SHOVEL.
        for (size_t i = 0; i < 12; ++i) game.state().inventory[0][i] = items[i % 6];
        game.state().gooSlots[0] = {1, 1, 0, 1, 0};
        game.state().gooCount[0] = 3;
        for (const zorbit::Grunt& g : game.state().grunts)
            if (g.id % 3 == 0) game.state().selection[0].push_back(g.id);
    }
};

void drawBar(benchmark::State& state, int32_t width, int32_t height) {
    // Static, so the demo is written and loaded only once per process and shared by both sizes;
    // the cache, bar and surface are rebuilt for each size.
    static Showcase showcase;
    zorbit::ImageCache cache(*showcase.archives);
    zorbit::StatusBar bar(cache, width, height);
    zorbit::Surface surface(width, height);
    bar.syncRoster(showcase.game);
    bar.setTab(zorbit::bar::statisticsTab);
    // Outside the timed loop, sends two pointer events to the ARROW hot spot of each even row from
    // 0 to 14, eight spots in all, the second event with its third field set.
    for (int row = 0; row < 15; row += 2) {
        auto spot = bar.hotSpot("ARROW:" + std::to_string(row));
        bar.handlePointer({spot->first, spot->second, false, false}, showcase.game, 0);
        bar.handlePointer({spot->first, spot->second, true, false}, showcase.game, 0);
    }
    uint64_t now = 5000;
    int32_t frame = 0;
    for (auto _ : state) {
        // frame++ / 10 % 5 holds each tab for ten iterations: iterations 0–9 draw tab 0, 10–19 tab
        // 1, and 50 wraps back to tab 0.
        bar.setTab(frame++ / 10 % 5);
        bar.draw(surface, showcase.game, 5, now);
        bar.drawSideTabs(surface, showcase.game);
        // Time starts at 5000 and advances 16 per iteration, so time-based parts of the bar change
        // during the run.
        now += 16;
        benchmark::DoNotOptimize(surface.data());
    }
    // kIsRate divides the iteration count by elapsed time, giving frames drawn per second.
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_StatusBar640x480(benchmark::State& state) { drawBar(state, 640, 480); }
void BM_StatusBar1920x1080(benchmark::State& state) { drawBar(state, 1920, 1080); }
BENCHMARK(BM_StatusBar640x480)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StatusBar1920x1080)->Unit(benchmark::kMicrosecond);

}  // namespace
