#pragma once
// 256-colour palettes as the game stores them (PAL files and the palettes
// embedded in PID pictures): three bytes red, green, blue per entry, used
// as they are.

#include <array>
#include <cstdint>

#include "engine/base/byte_view.h"

namespace zorbit {

struct Rgb {
    uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const Rgb&) const = default;
    uint32_t word() const { return uint32_t(red) << 16 | uint32_t(green) << 8 | blue; }
};

struct Palette {
    std::array<Rgb, 256> entries{};
    Rgb& operator[](size_t i) { return entries[i]; }
    const Rgb& operator[](size_t i) const { return entries[i]; }
    bool operator==(const Palette&) const = default;
};

// Pixels of a key colour are transparent and the entry is never recoloured.
// The artists used two shades of magenta for it.
inline bool isKeyColour(const Rgb& c) {
    return (c.red == 255 && c.green == 0 && c.blue == 132) || (c.red == 252 && c.green == 2 && c.blue == 132);
}

// The first 768 bytes; anything behind them is ignored. Raises
// "Palette kürzer als 768 Byte" for less.
Palette readPalette(const uint8_t* bytes, uint32_t length);
inline Palette readPalette(ByteView v) { return readPalette(v.data(), v.size()); }

}  // namespace zorbit
