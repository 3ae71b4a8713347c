#pragma once
// Writes PID pictures in both run codings, with and without an own palette.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/formats/palette.h"

namespace zorbit::testkit {

struct PidPicture {
    int32_t width = 0, height = 0;
    int32_t offsetX = 0, offsetY = 0;
    std::vector<uint8_t> pixels;  // width × height indices
    std::vector<uint8_t> mask;    // empty: every pixel drawn
    std::optional<Palette> palette;
    bool transparentRuns = true;  // else the opaque coding, which draws every pixel
    uint32_t extraFlags = 0;      // other flag bits, stored as they are
};

// Encodes with runs as long as the codings allow (skips of up to 127,
// copies of up to 128, repeats of up to 63).
std::vector<uint8_t> writePid(const PidPicture& picture);

// A PID from hand-made pixel data, for codings a well-behaved writer would
// not produce. The own-palette flag is set when a palette is given.
std::vector<uint8_t> rawPid(uint32_t flags, int32_t width, int32_t height, const std::vector<uint8_t>& data,
                            const std::optional<Palette>& palette = std::nullopt, int32_t offsetX = 0,
                            int32_t offsetY = 0);

}  // namespace zorbit::testkit
