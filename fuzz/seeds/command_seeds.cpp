#include <array>

#include "fuzz/seeds/seed_registry.h"

namespace zorbit::fuzzseeds {
namespace {

// A level choice (0 grounds, 1 objects, 2 battle), then records of 8 bytes:
// step, letter index into "CDGHKMQRSTUWXZ", x, y, id, flag.
std::vector<uint8_t> record(uint8_t level, std::initializer_list<std::array<uint8_t, 8>> rows) {
    std::vector<uint8_t> out{level};
    for (const auto& r : rows) out.insert(out.end(), r.begin(), r.end());
    return out;
}

SeedSet commands("commands", [] {
    Seeds s;
    // Select everybody, walk into the water, then to the exit.
    s.push_back({"walk", record(0, {{0, 7, 0, 0, 0, 0, 0, 0}, {100, 5, 24, 8, 255, 255, 0, 0}, {50, 5, 92, 44, 0, 0, 0, 0}})});
    // Select one grunt and use its tool on the bricks, then give up.
    s.push_back({"tool", record(0, {{0, 8, 0, 0, 3, 0, 0, 0}, {10, 10, 20, 36, 0, 0, 0, 0}, {200, 4, 0, 0, 0, 0, 0, 0}})});
    // Inventory, stop, deselect, leave.
    s.push_back({"misc", record(0, {{0, 2, 0, 0, 1, 2, 0, 0}, {5, 3, 0, 0, 4, 0, 0, 0}, {5, 13, 0, 0, 0, 0, 0, 0},
                                 {5, 12, 0, 0, 2, 0, 0, 0}, {5, 6, 0, 0, 0, 0, 0, 0}})});
    // Everybody walks through the objects level, then into its far corner.
    s.push_back({"objects", record(1, {{0, 7, 0, 0, 255, 255, 0, 0}, {100, 5, 24, 8, 0, 0, 0, 0},
                                       {250, 5, 60, 36, 0, 0, 0, 0}, {250, 5, 120, 72, 0, 0, 0, 0}})});
    // A battle: march on a fortress, wait 66 s for the goo to cook, then
    // deploy on each of the three creation points.
    std::vector<uint8_t> battle =
        record(2, {{0, 7, 0, 0, 255, 255, 0, 0}, {100, 5, 84, 84, 0, 0, 0, 0}});
    for (int i = 0; i < 26; ++i) {
        const auto wait = record(2, {{255, 13, 0, 0, 0, 0, 0, 0}});
        battle.insert(battle.end(), wait.begin() + 1, wait.end());
    }
    const auto deploys = record(2, {{10, 1, 1, 2, 0, 0, 0, 0}, {10, 1, 2, 2, 1, 0, 0, 0}, {10, 1, 3, 2, 2, 0, 0, 0}});
    battle.insert(battle.end(), deploys.begin() + 1, deploys.end());
    s.push_back({"battle", battle});
    return s;
});

}  // namespace
}  // namespace zorbit::fuzzseeds
