#pragma once
// PCX pictures, the frontend's full-screen backgrounds: 8 bits per plane,
// run-length coded, either one plane with a 256-colour palette at the end
// of the file or three planes of red, green and blue.

#include <cstdint>
#include <vector>

#include "engine/base/byte_view.h"

namespace zorbit {

constexpr int32_t kPcxMaxSide = 4096;

struct PcxPicture {
    int32_t width = 0, height = 0;  // 1 to 4096
    int32_t planes = 0;             // 1 or 3
    std::vector<uint32_t> pixels;   // width × height words 0x00RRGGBB, row by row from the top
};

// Raises the "PCX: ..." messages for a damaged file. A header that promises
// more than the data can hold is refused before the picture is allocated.
PcxPicture decodePcx(ByteView bytes);

}  // namespace zorbit
