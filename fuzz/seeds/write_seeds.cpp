/*
 * Keeps every SeedSet in a registry keyed by harness name during static initialisation, and writes
 * them out from main. Each SeedSet constructor stores its make function. main then calls each one
 * and writes each (name, bytes) pair as a binary file OUTDIR/<harness>/<name>. With --demo it
 * writes only the demo game folder and stops.
 */
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "fuzz/seeds/seed_registry.h"
#include "testkit/demo/demo_folder.h"

namespace zorbit::fuzzseeds {
namespace {
// A function-local static, so the map is built on first use and exists before any SeedSet global
// in another file registers into it, whatever order the files initialise in.
std::map<std::string, std::function<Seeds()>>& registry() {
    static std::map<std::string, std::function<Seeds()>> r;
    return r;
}
}  // namespace
// A second SeedSet with the same harness name replaces the first one's make function.
SeedSet::SeedSet(const char* harness, std::function<Seeds()> make) { registry()[harness] = std::move(make); }
}  // namespace zorbit::fuzzseeds

// Usage: clayforge-fuzz-seeds OUTDIR -> OUTDIR/<harness>/<seed>
//        clayforge-fuzz-seeds --demo DEMODIR -> the demo game folder, for the
//        replays that play over one (CLAYFORGE_FUZZ_DEMO), so that each need
//        not write its own.
int main(int argc, char** argv) {
    using namespace zorbit::fuzzseeds;
    // --demo needs exactly one folder after it; any other argument count apart from a single
    // OUTDIR is a usage error.
    const bool demo = argc == 3 && std::string(argv[1]) == "--demo";
    // Returns 2 for wrong usage, apart from 1 for an exception during writing.
    if (argc != 2 && !demo) {
        std::fprintf(stderr, "Aufruf: clayforge-fuzz-seeds OUTDIR | --demo DEMODIR\n");
        return 2;
    }
    try {
        if (demo) {
            std::filesystem::create_directories(argv[2]);
            zorbit::testkit::demo::writeDemoFolder(argv[2]);
            return 0;
        }
        // std::map iterates harnesses in name order, and seeds are built only here, one make call
        // per harness.
        for (auto& [harness, make] : registry()) {
            std::filesystem::path dir = std::filesystem::path(argv[1]) / harness;
            std::filesystem::create_directories(dir);
            for (auto& [name, bytes] : make()) {
                // Opened in binary mode so bytes such as CRLF pairs are written unchanged; an
                // existing file of that name is replaced.
                std::ofstream out(dir / name, std::ios::binary);
                out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            }
        }
    } catch (const std::exception& e) {
        // An exception from folder creation or from a make function ends the run with code 1 after
        // printing its message.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
