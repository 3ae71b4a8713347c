#pragma once
// PID pictures: 8-bit indexed, run-length coded, optionally with their own
// palette. Decoding gives indices plus a draw mask; conversion to true
// colour happens in the renderer.

#include <cstdint>
#include <vector>

#include "engine/base/byte_view.h"
#include "engine/formats/palette.h"

namespace zorbit {

// Flag bits that change decoding; the others are kept and mean nothing here.
constexpr uint32_t kPidTransparentRuns = 0x20;
constexpr uint32_t kPidOwnPalette = 0x80;
constexpr int32_t kPidMaxSide = 4096;

struct PidImage {
    int32_t width = 0, height = 0;
    int32_t offsetX = 0, offsetY = 0;  // the picture's centre relative to its drawing point
    uint32_t flags = 0;
    std::vector<uint8_t> pixels;  // width × height palette indices, row by row
    std::vector<uint8_t> mask;    // 1 where drawn, 0 where transparent
    bool hasPalette = false;
    Palette palette;  // all zero without an own palette
};

// Raises the ByteView messages for a file shorter than its header, and
// "PID: unplausible Bildgröße", "PID: zu kurz für eingebettete Palette",
// "PID: Pixeldaten zu kurz". Nothing is allocated before the size is checked.
PidImage decodePid(const uint8_t* bytes, uint32_t length);
inline PidImage decodePid(ByteView v) { return decodePid(v.data(), v.size()); }

}  // namespace zorbit
