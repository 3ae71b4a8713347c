// Opening a large archive and looking up every path, next to a plain read
// of the same file.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "engine/base/files.h"
#include "engine/data/rez_archive.h"
#include "testkit/rez_writer.h"

namespace {

// BigArchive holds 200 directories of 100 files each, 20,000 entries of 64 bytes filled with the
// file index. Directory d goes under AREA(d % 8); for example, d = 13, f = 7 gives
// AREA5/DIR13/FILE7.PID. names keeps every path in insertion order for the lookup benchmark.
struct BigArchive {
    std::string path;
    std::vector<std::string> names;
    BigArchive() {
        zorbit::testkit::RezWriter w;
        for (int d = 0; d < 200; ++d)
            for (int f = 0; f < 100; ++f) {
                std::string p = "AREA" + std::to_string(d % 8) + "/DIR" + std::to_string(d) + "/FILE" +
                                std::to_string(f) + ".PID";
                w.add(p, std::vector<uint8_t>(64, static_cast<uint8_t>(f)));
                names.push_back(p);
            }
        path = (std::filesystem::temp_directory_path() / "clayforge-bench-20000.rez").string();
        zorbit::writeFile(path, w.build());
    }
};

// The static is built on first use, before any timed loop, and all three benchmarks share it.
const BigArchive& big() {
    static BigArchive a;
    return a;
}

void BM_RezOpen20000(benchmark::State& state) {
    const auto& a = big();
    for (auto _ : state) {
        // Each iteration reopens the file from disk, so the timing covers reading and indexing the
        // full archive.
        auto archive = zorbit::RezArchive::open(a.path);
        benchmark::DoNotOptimize(archive->entries().size());
    }
    // The 20,000 here equals 200 * 100, the entry count written above.
    state.counters["files/s"] = benchmark::Counter(20000.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RezOpen20000)->Unit(benchmark::kMillisecond);

void BM_RezLookupAll(benchmark::State& state) {
    const auto& a = big();
    // The archive is opened once outside the loop, so only find is timed.
    auto archive = zorbit::RezArchive::open(a.path);
    for (auto _ : state)
        for (const auto& n : a.names) benchmark::DoNotOptimize(archive->find(n));
    state.counters["lookups/s"] =
        benchmark::Counter(double(a.names.size()) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RezLookupAll)->Unit(benchmark::kMillisecond);

void BM_PlainReadSameFile(benchmark::State& state) {
    const auto& a = big();
    // Reading the whole file into memory gives the baseline that opening the archive is compared
    // against.
    for (auto _ : state) benchmark::DoNotOptimize(zorbit::readFile(a.path).size());
}
BENCHMARK(BM_PlainReadSameFile)->Unit(benchmark::kMillisecond);

}  // namespace
