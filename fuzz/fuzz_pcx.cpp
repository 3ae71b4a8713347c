// Any bytes as a PCX picture: decoding either works, with exactly width ×
// height pixels inside the size limits, or raises the reader's messages;
// the picture then becomes an image and is drawn.

#include <exception>

#include "engine/formats/pcx.h"
#include "engine/picture/image.h"
#include "engine/picture/surface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        zorbit::PcxPicture p = zorbit::decodePcx(zorbit::ByteView(data, static_cast<uint32_t>(size)));
        if (p.width < 1 || p.height < 1 || p.width > zorbit::kPcxMaxSide || p.height > zorbit::kPcxMaxSide ||
            p.pixels.size() != static_cast<size_t>(p.width) * static_cast<size_t>(p.height) ||
            (p.planes != 1 && p.planes != 3))
            __builtin_trap();
        for (uint32_t px : p.pixels)
            if (px > 0xFFFFFF) __builtin_trap();
        zorbit::Surface s(40, 30);
        s.draw(zorbit::pcxImage(std::move(p)), -3, 2);
    } catch (const std::exception&) {
    }
    return 0;
}
