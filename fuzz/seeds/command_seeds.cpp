#include <array>

#include "fuzz/seeds/seed_registry.h"

namespace zorbit::fuzzseeds {
namespace {

// Records of 8 bytes: step, letter index into "CDGHKMQRSTUWXZ", x, y, id, flag.
std::vector<uint8_t> record(std::initializer_list<std::array<uint8_t, 8>> rows) {
    std::vector<uint8_t> out;
    for (const auto& r : rows) out.insert(out.end(), r.begin(), r.end());
    return out;
}

SeedSet commands("commands", [] {
    Seeds s;
    // Select everybody, walk into the water, then to the exit.
    s.push_back({"walk", record({{0, 7, 0, 0, 0, 0, 0, 0}, {100, 5, 24, 8, 255, 255, 0, 0}, {50, 5, 92, 44, 0, 0, 0, 0}})});
    // Select one grunt and use its tool on the bricks, then give up.
    s.push_back({"tool", record({{0, 8, 0, 0, 3, 0, 0, 0}, {10, 10, 20, 36, 0, 0, 0, 0}, {200, 4, 0, 0, 0, 0, 0, 0}})});
    // Inventory, stop, deselect, leave.
    s.push_back({"misc", record({{0, 2, 0, 0, 1, 2, 0, 0}, {5, 3, 0, 0, 4, 0, 0, 0}, {5, 13, 0, 0, 0, 0, 0, 0},
                                 {5, 12, 0, 0, 2, 0, 0, 0}, {5, 6, 0, 0, 0, 0, 0, 0}})});
    return s;
});

}  // namespace
}  // namespace zorbit::fuzzseeds
