#pragma once
// Seed corpora for the fuzz harnesses, written by the test kit. Each
// seeds/*.cpp registers the seeds of one harness by its name (fuzz_<name>).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zorbit::fuzzseeds {

using Seeds = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

struct SeedSet {
    SeedSet(const char* harness, std::function<Seeds()> make);
};

}  // namespace zorbit::fuzzseeds
