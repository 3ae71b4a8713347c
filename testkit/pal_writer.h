#pragma once
// Writes PAL palettes: 256 entries of red, green, blue.

#include <cstdint>
#include <vector>

#include "engine/formats/palette.h"

namespace zorbit::testkit {

std::vector<uint8_t> writePal(const Palette& palette);

// A palette whose entry i is (i, 255 - i, i / 2): every entry distinct and
// no key colour.
Palette rampPalette();

}  // namespace zorbit::testkit
