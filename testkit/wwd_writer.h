#pragma once
// Writes WWD level files from the engine's own level model, plain or with a
// zlib-compressed main block, plus a few ready-made levels.

#include <cstdint>
#include <vector>

#include "engine/level/wwd.h"
#include "testkit/zlib_writer.h"

namespace zorbit::testkit {

struct WwdWriteOptions {
    bool compressed = false;
    Deflate deflate = Deflate::kFixed;
};

// The file for a level. Compression bit 1 of the level flags follows the
// options; the main block length field always holds the uncompressed length.
std::vector<uint8_t> writeWwd(const WwdLevel& level, const WwdWriteOptions& options = {});

// Compresses the main block of a plain file (sets the flag and the main
// block length to what follows the header, deflates the rest):
// lets tests break a plain file at known offsets and then compress it.
std::vector<uint8_t> compressWwd(const std::vector<uint8_t>& plain, Deflate deflate = Deflate::kFixed);

// File offsets of the plain layout that writeWwd produces.
constexpr uint32_t kWwdPlaneHeader = 1524;  // + 160 * plane
uint32_t wwdTileDescriptionOffset(const std::vector<uint8_t>& plain);

// A small level of the given area: a main plane of width x height tiles
// (tile numbers cycling through 0..329), a background plane, `objects`
// objects with every field set, and tile descriptions of both sizes.
WwdLevel sampleLevel(int area = 1, int32_t width = 8, int32_t height = 6, int objects = 3);

}  // namespace zorbit::testkit
