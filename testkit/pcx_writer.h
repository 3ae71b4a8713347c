#pragma once
// Writes PCX pictures in the two layouts the game uses (one plane with a
// palette at the end, three planes of red, green and blue), run-length
// coded with runs of any length, escaped literals and padded lines; and
// files from a hand-made header and stream for the reader's error paths.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/formats/palette.h"

namespace zorbit::testkit {

struct PcxImage {
    int32_t width = 0, height = 0;
    int planes = 1;                  // 1 or 3
    std::vector<uint8_t> indices;    // one plane: width × height palette indices
    Palette palette;                 // one plane
    std::vector<uint32_t> rgb;       // three planes: width × height 0x00RRGGBB
    uint32_t padding = 0;            // spare bytes per line and plane
    uint8_t padValue = 0;
    uint8_t maxRun = 63;             // the longest run written; 1 writes only literals and escapes
    bool runsAcrossLines = false;    // a run may continue from one line into the next
    uint16_t xMin = 0, yMin = 0;
};

std::vector<uint8_t> writePcx(const PcxImage& image);

struct PcxHeader {
    uint8_t manufacturer = 10, encoding = 1, bitsPerPlane = 8;
    uint16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    uint8_t planes = 1;
    uint16_t bytesPerLine = 0;
};

// The header, the stream as it is, and for a palette the marker byte and
// the 768 palette bytes.
std::vector<uint8_t> rawPcx(const PcxHeader& header, const std::vector<uint8_t>& stream,
                            const std::optional<Palette>& palette = std::nullopt, uint8_t marker = 12);

// Run-length codes bytes as PCX does: runs of up to maxRun equal bytes,
// literals below 192 as they are, others escaped as runs of one.
std::vector<uint8_t> pcxRuns(const std::vector<uint8_t>& bytes, uint8_t maxRun = 63);

}  // namespace zorbit::testkit
