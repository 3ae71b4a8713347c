// Drawing throughput of plain, blended and brighten images, the blurred
// backdrop, next to a memcpy of the same bytes; and the memory the image
// cache holds for a level's worth of pictures.

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>

#include "engine/anim/image_cache.h"
#include "engine/base/files.h"
#include "engine/data/rez_archive.h"
#include "engine/picture/image.h"
#include "engine/picture/surface.h"
#include "testkit/pal_writer.h"
#include "testkit/pid_writer.h"
#include "testkit/rez_writer.h"

namespace {

using zorbit::Image;
using zorbit::Surface;

// A sprite-like picture: an opaque disc with transparent corners.
zorbit::PidImage sprite(int32_t w, int32_t h) {
    // The pixel values are x * 3 + y truncated to 8 bits. The mask is true inside the ellipse
    // inscribed in w x h. For 32 x 32, the corner (0, 0) gives 1024*1024 + 1024*1024 against
    // 1024*1024 and is left out, while the centre (16, 16) gives 0 and is opaque.
    zorbit::PidImage p;
    p.width = w;
    p.height = h;
    p.hasPalette = true;
    p.palette = zorbit::testkit::rampPalette();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            p.pixels.push_back(static_cast<uint8_t>(x * 3 + y));
            // The terms are 64-bit because at 640 x 480 a product such as 640² * 480² is about
            // 9.4e10, which exceeds the range of 32-bit integers.
            int64_t dx = 2 * x - w, dy = 2 * y - h;
            p.mask.push_back(dx * dx * h * h + dy * dy * w * w <= int64_t(w) * w * h * h);
        }
    return p;
}

// BM_Draw casts the first argument back to Kind, so the Args lists below depend on this order.
enum Kind { kPlain, kBlend, kBrighten };

// The blended image is the plain image at opacity 60, and any kind other than plain or blend
// yields the brighten image.
Image imageOf(Kind kind, int32_t w, int32_t h) {
    zorbit::PidImage p = sprite(w, h);
    switch (kind) {
        case kPlain: return zorbit::plainImage(p);
        case kBlend: return zorbit::withOpacity(zorbit::plainImage(p), 60);
        default: return zorbit::brightenImage(p);
    }
}

void BM_Draw(benchmark::State& state) {
    Kind kind = static_cast<Kind>(state.range(0));
    int32_t w = static_cast<int32_t>(state.range(1)), h = static_cast<int32_t>(state.range(2));
    bool mirrored = state.range(3) != 0;
    Image im = imageOf(kind, w, h);
    Surface s(640, 480);
    s.fill(0x00406080);
    int32_t x = 0;
    for (auto _ : state) {
        // x advances by 13 modulo 641 - w, and y is (x * 7) modulo 481 - h, so the image always
        // fits on the surface; with w = 32, x stays within 0 to 608. For a 640 x 480 image both
        // moduli are 1, so it is always drawn at the origin.
        s.draw(im, x, (x * 7) % (481 - h), mirrored);
        x = (x + 13) % (641 - w);
        // ClobberMemory makes the surface writes count as observed, so the draw cannot be dropped
        // as dead work.
        benchmark::ClobberMemory();
    }
    // This counter includes every pixel of the image rectangle, transparent ones too.
    state.counters["pixels/s"] = benchmark::Counter(double(w) * h * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Draw)
    ->ArgNames({"kind", "w", "h", "mirrored"})
    ->Args({kPlain, 32, 32, 0})->Args({kPlain, 32, 32, 1})->Args({kPlain, 640, 480, 0})->Args({kPlain, 640, 480, 1})
    ->Args({kBlend, 32, 32, 0})->Args({kBlend, 640, 480, 0})
    ->Args({kBrighten, 32, 32, 0})->Args({kBrighten, 640, 480, 0});

// The limit: copying the bytes of the same number of pixels.
void BM_Memcpy(benchmark::State& state) {
    // Each pixel is 4 bytes, matching the uint32_t surface pixels, and the sizes mirror the
    // sprite, the full-picture draw and the backdrop frame.
    size_t pixels = static_cast<size_t>(state.range(0));
    std::vector<uint32_t> from(pixels, 0x00112233), to(pixels);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), pixels * 4);
        benchmark::ClobberMemory();
    }
    state.counters["pixels/s"] = benchmark::Counter(double(pixels) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Memcpy)->Arg(32 * 32)->Arg(640 * 480)->Arg(1920 * 1080);

void BM_FrameWithBackdrop1920x1080(benchmark::State& state) {
    Surface s(1920, 1080);
    // This draws the 640 x 480 picture centred once: (1920 - 640) / 2 = 640 and (1080 - 480) / 2 =
    // 300. frameWithBackdrop then gets that same rectangle on every iteration.
    s.draw(imageOf(kPlain, 640, 480), 640, 300);
    for (auto _ : state) {
        s.frameWithBackdrop(640, 300, 640, 480);
        benchmark::ClobberMemory();
    }
    // The rate counts the whole 1920 x 1080 surface, not just the framed picture.
    state.counters["pixels/s"] = benchmark::Counter(1920.0 * 1080 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameWithBackdrop1920x1080)->Unit(benchmark::kMillisecond);

// A level's worth of pictures: 400 tiles of 32 × 32, 30 sprite sets of 24
// frames of 48 × 48 in three variants (plain, a team colour, a silhouette),
// and a status bar of 60 icons. Reports what the cache then holds.
void BM_ImageCacheLevel(benchmark::State& state) {
    namespace tk = zorbit::testkit;
    std::string dir = (std::filesystem::temp_directory_path() / "clayforge-bench-pictures").string();
    std::filesystem::create_directories(dir);
    tk::RezWriter w;
    auto pid = [](int32_t wd, int32_t ht) {
        zorbit::PidImage p = sprite(wd, ht);
        tk::PidPicture pic{wd, ht, 0, 0, p.pixels, p.mask, p.palette, true, 0};
        return tk::writePid(pic);
    };
    zorbit::Palette red = tk::rampPalette();
    // The first 64 palette entries become red with a rising blue part, which sets this palette
    // apart from the plain ramp.
    for (int i = 0; i < 64; ++i) red[i] = zorbit::Rgb{255, 0, static_cast<uint8_t>(i)};
    w.add("ZORBIT/PALETTEZ/GREENTOOL.PAL", tk::writePal(tk::rampPalette()));
    w.add("ZORBIT/PALETTEZ/REDTOOL.PAL", tk::writePal(red));
    char name[64];
    // Tile names are zero-padded to three digits, from 000 to 399. Frames are numbered 001 to 024
    // starting at 1, matching the lookup loop below.
    for (int t = 0; t < 400; ++t) {
        std::snprintf(name, sizeof name, "LEVEL/TILEZ/%03d.PID", t);
        w.add(name, pid(32, 32));
    }
    for (int set = 0; set < 30; ++set)
        for (int f = 1; f <= 24; ++f) {
            std::snprintf(name, sizeof name, "GAME/IMAGEZ/SET%02d/FRAME%03d.PID", set, f);
            w.add(name, pid(48, 48));
        }
    for (int i = 0; i < 60; ++i) {
        std::snprintf(name, sizeof name, "STATZ/ICON%02d.PID", i);
        w.add(name, pid(24, 24));
    }
    // The whole archive is written as one file into the directory that GameArchives::open then
    // reads.
    zorbit::writeFile(dir + "/ZORBIT.REZ", w.build());
    auto archives = zorbit::GameArchives::open(dir);
    zorbit::ImageCache::Stats stats;
    // A new cache is built on each iteration, so each timed pass begins from an empty cache and
    // fills it for the whole level.
    for (auto _ : state) {
        zorbit::ImageCache cache(*archives);
        zorbit::TileSet tiles("LEVEL/TILEZ");
        for (int t = 0; t < 400; ++t) benchmark::DoNotOptimize(cache.tileImage(tiles, t));
        for (int set = 0; set < 30; ++set) {
            std::snprintf(name, sizeof name, "GAME/IMAGEZ/SET%02d", set);
            // Each set is requested in three variants, which makes 30 * 3 * 24 = 2160 frame
            // requests per iteration.
            for (const char* variant : {"", "RED", "#00FF00@60"})
                for (int f = 1; f <= 24; ++f) benchmark::DoNotOptimize(cache.frame(name, f, variant));
        }
        for (int i = 0; i < 60; ++i) {
            std::snprintf(name, sizeof name, "STATZ/ICON%02d.PID", i);
            benchmark::DoNotOptimize(cache.image(name));
        }
        // This overwrites the stats on every iteration, so the counters report only the last
        // cache.
        stats = cache.stats();
    }
    state.counters["images"] = static_cast<double>(stats.images);
    state.counters["MiB"] = static_cast<double>(stats.bytes) / (1024.0 * 1024.0);
    // These are the pixels requested, for comparison with MiB: 409,600 + 4,976,640 + 34,560 =
    // 5,420,800.
    state.counters["pixels"] = 400.0 * 32 * 32 + 30.0 * 3 * 24 * 48 * 48 + 60.0 * 24 * 24;
}
// A fixed three iterations are used, because each one builds a full level cache.
BENCHMARK(BM_ImageCacheLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
