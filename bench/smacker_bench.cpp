// Decoding a 640 × 480 SMK4 movie of mixed blocks (every type, long runs,
// a palette chunk per frame), per frame; and ffmpeg decoding the same file
// in the same run for comparison. ffmpeg's time is a whole process run
// (start-up included) divided by the frames, so it is an upper bound.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "engine/base/files.h"
#include "engine/formats/smacker.h"
#include "testkit/smk_movies.h"

namespace {

constexpr int32_t kFrames = 12;

const std::vector<uint8_t>& movie() {
    static const std::vector<uint8_t> bytes =
        zorbit::testkit::writeSmk(zorbit::testkit::smkTestMovie(true, 640, 480, kFrames));
    return bytes;
}

void BM_SmackerDecode640x480(benchmark::State& state) {
    const std::vector<uint8_t>& b = movie();
    zorbit::ByteView v(b.data(), static_cast<uint32_t>(b.size()));
    for (auto _ : state) {
        // Opening reads the trees once per movie, not per frame.
        state.PauseTiming();
        zorbit::SmackerMovie m(v);
        state.ResumeTiming();
        while (m.nextFrame()) benchmark::DoNotOptimize(m.pixels().data());
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_SmackerDecode640x480)->Unit(benchmark::kMillisecond);

void BM_SmackerOpen640x480(benchmark::State& state) {
    const std::vector<uint8_t>& b = movie();
    zorbit::ByteView v(b.data(), static_cast<uint32_t>(b.size()));
    for (auto _ : state) {
        zorbit::SmackerMovie m(v);
        benchmark::DoNotOptimize(m.frameCount());
    }
}
BENCHMARK(BM_SmackerOpen640x480)->Unit(benchmark::kMillisecond);

void BM_FfmpegDecode640x480(benchmark::State& state) {
    if (std::system("ffmpeg -version >/dev/null 2>&1") != 0) {
        state.SkipWithError("ffmpeg not installed");
        return;
    }
    std::string path = (std::filesystem::temp_directory_path() / "clayforge-bench-640x480.smk").string();
    zorbit::writeFile(path, movie());
    std::string command = "ffmpeg -v error -threads 1 -i " + path + " -map 0:v:0 -f null - >/dev/null 2>&1";
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) state.SkipWithError("ffmpeg failed");
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
    std::filesystem::remove(path);
}
BENCHMARK(BM_FfmpegDecode640x480)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
