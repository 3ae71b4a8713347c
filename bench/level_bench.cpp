// The level loader's costs: inflating a 1 MB level-like main block with the
// engine's decoder next to zlib's own inflate on the same bytes (reported
// as a throughput ratio), and loading a compressed 256 x 256 level with 500
// objects.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

#include "engine/data/zlib.h"
#include "engine/level/wwd.h"
#include "testkit/wwd_writer.h"
#include "testkit/zlib_writer.h"

#if defined(ZORBIT_HAVE_ZLIB)
#include <zlib.h>
#endif

namespace {

using Bytes = std::vector<uint8_t>;

// Ground tiles vary among a few picture variants, with patches of water,
// rock and bricks, as the maps of real levels do.
zorbit::WwdLevel levelLike(int32_t width, int32_t height, int objects) {
    zorbit::WwdLevel level = zorbit::testkit::sampleLevel(1, width, height, objects);
    uint32_t s = 2024;
    auto next = [&] { return (s = s * 1664525 + 1013904223) >> 8; };
    auto& tiles = level.planes[1].tiles;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            int32_t t = 1 + static_cast<int32_t>(next() % 8);
            if ((x / 16 + y / 12) % 5 == 0) t = 157 + static_cast<int32_t>(next() % 2);
            if ((x * 7 + y * 3) % 61 == 0) t = 77 + static_cast<int32_t>(next() % 4);
            if (y % 29 == 3 && x % 40 < 12) t = 303 + static_cast<int32_t>(next() % 27);
            tiles[size_t(y) * width + x] = t;
        }
    return level;
}

Bytes deflateBest(const Bytes& data) {
#if defined(ZORBIT_HAVE_ZLIB)
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    Bytes out(size);
    compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), 9);
    out.resize(size);
    return out;
#else
    return zorbit::testkit::zlibCompress(data);
#endif
}

struct Streams {
    Bytes plain, packed;
    Streams() {
        // 512 x 512 tiles: a main block of a little over 1 MB.
        Bytes file = zorbit::testkit::writeWwd(levelLike(512, 512, 500));
        plain.assign(file.begin() + 1524, file.end());
        plain.resize(1 << 20);
        packed = deflateBest(plain);
    }
};
const Streams& streams() {
    static Streams s;
    return s;
}

void BM_InflateOwn1MB(benchmark::State& state) {
    const auto& s = streams();
    for (auto _ : state) {
        auto out = zorbit::zlibDecompress(s.packed.data(), static_cast<uint32_t>(s.packed.size()),
                                          static_cast<int32_t>(s.plain.size()));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.plain.size()));
    state.counters["packed_bytes"] = double(s.packed.size());
}
BENCHMARK(BM_InflateOwn1MB)->Unit(benchmark::kMillisecond);

#if defined(ZORBIT_HAVE_ZLIB)
void zlibInflate(const Bytes& packed, Bytes& out) {
    uLongf size = static_cast<uLongf>(out.size());
    if (uncompress(out.data(), &size, packed.data(), static_cast<uLong>(packed.size())) != Z_OK) std::abort();
}

void BM_InflateZlib1MB(benchmark::State& state) {
    const auto& s = streams();
    for (auto _ : state) {
        Bytes out(s.plain.size());  // the engine's decoder allocates its output too
        zlibInflate(s.packed, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.plain.size()));
}
BENCHMARK(BM_InflateZlib1MB)->Unit(benchmark::kMillisecond);

// Both decoders on the same bytes, alternating, so that the ratio sees the
// same machine conditions: own throughput / zlib's throughput.
void BM_InflateRatioToZlib(benchmark::State& state) {
    const auto& s = streams();
    using Clock = std::chrono::steady_clock;
    Clock::duration own{}, theirs{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        auto mine = zorbit::zlibDecompress(s.packed.data(), static_cast<uint32_t>(s.packed.size()),
                                           static_cast<int32_t>(s.plain.size()));
        auto t1 = Clock::now();
        Bytes out(s.plain.size());
        zlibInflate(s.packed, out);
        auto t2 = Clock::now();
        if (mine != out) std::abort();
        own += t1 - t0;
        theirs += t2 - t1;
    }
    state.counters["ratio"] = std::chrono::duration<double>(theirs).count() / std::chrono::duration<double>(own).count();
}
BENCHMARK(BM_InflateRatioToZlib)->Unit(benchmark::kMillisecond)->MinTime(2.0);
#endif

void BM_LoadWwd256x256With500Objects(benchmark::State& state) {
    static const Bytes file = [] {
        Bytes plain = zorbit::testkit::writeWwd(levelLike(256, 256, 500));
        Bytes block(plain.begin() + 1524, plain.end());
        Bytes packed = deflateBest(block);
        Bytes f(1524 + packed.size());
        std::memcpy(f.data(), plain.data(), 1524);
        std::memcpy(f.data() + 1524, packed.data(), packed.size());
        f[8] |= zorbit::kWwdCompressed;
        return f;
    }();
    for (auto _ : state) {
        auto level = zorbit::loadWwd(file.data(), static_cast<uint32_t>(file.size()));
        benchmark::DoNotOptimize(level.planes.data());
    }
    state.counters["file_bytes"] = double(file.size());
}
BENCHMARK(BM_LoadWwd256x256With500Objects)->Unit(benchmark::kMillisecond);

}  // namespace
