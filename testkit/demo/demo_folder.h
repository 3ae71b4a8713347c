#pragma once
// The free demo game folder: a small Zorbit folder made from nothing but
// code, with procedurally drawn artwork. Byte-for-byte the same on every
// run and machine.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zorbit::testkit::demo {

struct DemoFolder {
    std::vector<uint8_t> rez;  // "ZORBIT.REZ"
    std::vector<uint8_t> zzz;  // "ZORBIT.ZZZ": overrides one file of the main archive
};

DemoFolder makeDemoFolder();
// Writes "ZORBIT.REZ", "ZORBIT.ZZZ" and the loose files beside them (the
// fonts, the movie pack) into dest (which must exist).
void writeDemoFolder(const std::string& dest);

// The archive paths of the demo's levels, campaign levels first.
const std::vector<std::string>& demoLevelPaths();
// The demo's level files with their archive paths, in the same order.
std::vector<std::pair<std::string, std::vector<uint8_t>>> demoLevelFiles();

}  // namespace zorbit::testkit::demo
