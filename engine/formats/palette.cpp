/*
 * Copies the first 256 three-byte entries into a Palette and refuses input shorter than 768 bytes.
 */
#include "engine/formats/palette.h"

#include <stdexcept>

namespace zorbit {

Palette readPalette(const uint8_t* bytes, uint32_t length) {
    if (length < 768) throw std::runtime_error("Palette kürzer als 768 Byte");
    Palette p;
    for (size_t i = 0; i < 256; ++i) p[i] = Rgb{bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]};
    return p;
}

}  // namespace zorbit
