// The native window on SDL: presenting the 640 x 480 picture stretched to a
// 1920 x 1080 client area (aim at 1.5 ms or less per frame over the
// drawing), and the share of one core an engine resting in the main menu
// takes ("core", aim below 0.10). Both need a display (an X server, Xvfb
// will do); without one they say so and measure nothing.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "engine/data/rez_archive.h"
#include "engine/platform/clock.h"
#include "engine/platform/sdl_window.h"
#include "engine/shell/main_program.h"
#include "testkit/demo/demo_folder.h"

namespace {

bool haveDisplay(benchmark::State& state) {
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return true;
    state.SkipWithError("no display: run under X or Xvfb");
    return false;
}

void BM_PresentStretched640x480To1920x1080(benchmark::State& state) {
    if (!haveDisplay(state)) return;
    std::unique_ptr<zorbit::GameWindow> window;
    try {
        window = zorbit::createSdlWindow("clayforge bench", 1920, 1080, false);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    zorbit::Surface picture(640, 480);
    for (int32_t y = 0; y < 480; ++y)
        for (int32_t x = 0; x < 640; ++x) picture.setPixel(x, y, uint32_t(x * 0x010203 + y * 0x030201) & 0xFFFFFFu);
    uint32_t frame = 0;
    for (auto _ : state) {
        picture.setPixel(0, 0, ++frame & 0xFFFFFFu);  // a new picture each frame, as the game draws one
        window->present(picture, 0, 0, 1920, 1080);
        window->pumpMessages();
    }
}
BENCHMARK(BM_PresentStretched640x480To1920x1080)->Unit(benchmark::kMillisecond);

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The whole main program in its window for four seconds of wall-clock time
// in the main menu, as a background run (no sound): the frame loop's share.
void BM_EngineRestingInTheMenus(benchmark::State& state) {
    if (!haveDisplay(state)) return;
    // A background run: no player files beside the bench, no sound device.
    setenv("ZORBIT_BACKGROUND", "1", 1);
    const auto dir = std::filesystem::temp_directory_path() / "clayforge-bench-menus";
    std::filesystem::create_directories(dir);
    zorbit::testkit::demo::writeDemoFolder(dir.string());
    auto archives = zorbit::GameArchives::open(dir.string());
    zorbit::LaunchOptions options;
    options.dataDir = dir.string();
    options.menu = true;
    options.menuTarget = "main";
    options.quitAfter = 4;
    options.displaySettingsPath = (dir / "zorbit.ini").string();
    std::unique_ptr<zorbit::Clock> clock = zorbit::createSystemClock();
    zorbit::PlatformServices platform{[](const std::string& title, int32_t w, int32_t h, bool) {
                                          return zorbit::createSdlWindow(title, w, h, true);
                                      },
                                      clock.get()};
    double share = 0;
    for (auto _ : state) {
        const double cpu = cpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        zorbit::runMainProgram(options, *archives, platform);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        share = (cpuSeconds() - cpu) / wall;
    }
    state.counters["core"] = share;
}
BENCHMARK(BM_EngineRestingInTheMenus)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
