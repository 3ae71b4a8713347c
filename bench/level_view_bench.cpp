// Drawing a busy level view: three planes, 200 animated objects, 40 grunts.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/anim/image_cache.h"
#include "engine/data/rez_archive.h"
#include "engine/render/level_view.h"
#include "testkit/demo/demo_folder.h"

namespace {

// BusyLevel builds a three-plane level with 200 objects and 40 grunt views in memory. drawBusyView
// holds it in a function-local static, so the demo folder is written and the archives opened only
// once, and both resolutions draw the same data.
struct BusyLevel {
    std::unique_ptr<zorbit::GameArchives> archives;
    zorbit::WwdLevel level;
    std::vector<zorbit::GruntView> grunts;

    BusyLevel() {
        // The demo folder goes into one fixed temporary directory. create_directories reports no
        // error when the directory already exists, so repeated runs reuse it.
        auto dir = std::filesystem::temp_directory_path() / "clayforge-bench-demo";
        std::filesystem::create_directories(dir);
        zorbit::testkit::demo::writeDemoFolder(dir.string());
        archives = zorbit::GameArchives::open(dir.string());
        level.imageDir = "AREA1/TILEZ";
        // Both lists hold four entries in the same order, and each ends with an empty entry.
        level.imageSetDirs = {"AREA1/IMAGEZ", "GAME/IMAGEZ", "ZORBIT/IMAGEZ", ""};
        level.imageSetPrefixes = {"LEVEL", "GAME", "ZORBIT", ""};
        // Every plane gets 32-pixel tiles and a pixel size derived from its tile count, so 128
        // tiles make 4096 pixels. It has one move value for both axes and a single image set. Its
        // tiles follow 1 + (i * 7) % 16, giving indices 1 to 16; for example, i = 3 gives 1 + 21 %
        // 16 = 6.
        auto plane = [](const char* name, uint32_t flags, int32_t w, int32_t h, int32_t move, const char* set) {
            zorbit::WwdPlane p;
            p.name = name;
            p.flags = flags;
            p.tileWidth = p.tileHeight = 32;
            p.width = w;
            p.height = h;
            p.pixelWidth = w * 32;
            p.pixelHeight = h * 32;
            p.moveX = p.moveY = move;
            p.imageSets = {set};
            for (int32_t i = 0; i < w * h; ++i) p.tiles.push_back(1 + (i * 7) % 16);
            return p;
        };
        zorbit::WwdPlane back = plane("Back", 4 | 8, 8, 8, 50, "BACK");
        // This narrows the back plane to tiles 1 to 4; for example, tile 7 becomes 1 + 7 % 4 = 4.
        for (auto& t : back.tiles) t = 1 + t % 4;
        // At 4096 x 4096 pixels, the action plane is larger than either drawn surface, and the
        // objects below are added to it.
        zorbit::WwdPlane main = plane("Action", 1, 128, 128, 100, "ACTION");
        zorbit::WwdPlane front = plane("Front", 4 | 8, 16, 16, 120, "ACTION");
        // Tile 77 fills the front plane at indices 0, 5, 10 and so on, and every other entry is
        // -1.
        for (size_t i = 0; i < front.tiles.size(); ++i) front.tiles[i] = i % 5 == 0 ? 77 : -1;
        const char* icons[] = {"GAME_INGAMEICONZ_WARPSTONEZ", "GAME_INGAMEICONZ_TOOLZ_SHOVELZ",
                               "GAME_INGAMEICONZ_TOOLZ_CLUBZ", "GAME_INGAMEICONZ_TOOLZ_GAUNTLETZ"};
        // The objects sit on a 20-column grid with 32-pixel spacing and a 16-pixel offset; for
        // example, i = 25 lands at x = 176, y = 48. Ten rows cover 640 x 320 pixels, inside the
        // smaller view drawn from the origin. Every tenth object is an exit trigger, and the rest
        // cycle through the four icon sets. z equals the index, so no two objects share a depth.
        for (int i = 0; i < 200; ++i) {
            zorbit::WwdObject o;
            o.logic = i % 10 == 0 ? "ExitTrigger" : "InGameIcon";
            o.imageSet = i % 10 == 0 ? "LEVEL_EXIT" : icons[i % 4];
            o.x = 16 + 32 * (i % 20);
            o.y = 16 + 32 * (i / 20);
            o.z = i;
            main.objects.push_back(o);
        }
        // The initializer list copies the three planes into the level.
        level.planes = {back, main, front};
        const char* sets[] = {"NORMAL", "SHOVEL", "CLUB", "GAUNTLETZ", "WARPSTONE"};
        // The grunts stand 12 to a row, 48 pixels apart across and 44 down; for example, i = 13
        // sits at x = 96, y = 84. Facing cycles through 0 to 7 and activity alternates. Every
        // third grunt is red, every fourth is selected, and health runs from 10 to 20.
        for (int i = 0; i < 40; ++i) {
            zorbit::GruntView g;
            g.id = i + 1;
            g.x = 48 + 48 * (i % 12);
            g.y = 40 + 44 * (i / 12);
            g.facing = i % 8;
            g.activity = i % 2;
            g.animationSet = sets[i % 5];
            g.colour = i % 3 == 0 ? "RED" : "ORANGE";
            g.selected = i % 4 == 0;
            g.health = 10 + i % 11;
            grunts.push_back(g);
        }
    }
};

void drawBusyView(benchmark::State& state, int32_t width, int32_t height) {
    static BusyLevel busy;
    // The cache and view are made anew on each call, while the level and grunts stay shared.
    zorbit::ImageCache cache(*busy.archives);
    zorbit::LevelView view(cache, busy.level);
    zorbit::Surface surface(width, height);
    uint32_t now = 0;
    for (auto _ : state) {
        // Clearing the surface first means every iteration draws onto the same starting picture.
        surface.fill(0);
        view.draw(surface, 0, 0, now, busy.grunts);
        // The time argument grows by 16 per iteration, so successive draws see a changing time.
        now += 16;
        benchmark::DoNotOptimize(surface.data());
    }
    // kIsRate divides the iteration count by elapsed time, which makes this a frame rate.
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_LevelView640x480(benchmark::State& state) { drawBusyView(state, 640, 480); }
void BM_LevelView1920x1080(benchmark::State& state) { drawBusyView(state, 1920, 1080); }
BENCHMARK(BM_LevelView640x480)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelView1920x1080)->Unit(benchmark::kMillisecond);

}  // namespace
