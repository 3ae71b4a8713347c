#pragma once
// The demo folder's four fonts, drawn from a dot-matrix alphabet of our own:
// each dot a round blob that fuses with its neighbours into strokes, fully
// covered inside and partly covered on its edges.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zorbit::testkit::demo {

// "LARGE.FNT", "MEDIUM.FNT", "SMALL.FNT" and "TINY.FNT" with their bytes.
std::vector<std::pair<std::string, std::vector<uint8_t>>> makeDemoFonts();
// Writes the four fonts into dest, beside the archives.
void writeDemoFonts(const std::string& dest);

}  // namespace zorbit::testkit::demo
