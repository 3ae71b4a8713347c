// Any bytes as a PID picture: decoding either works, with pixels and mask of
// exactly width × height, or raises the reader's messages; the result then
// converts and draws without reading outside it.

#include <exception>

#include "engine/formats/pid_image.h"
#include "engine/picture/image.h"
#include "engine/picture/surface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        zorbit::PidImage p = zorbit::decodePid(data, static_cast<uint32_t>(size));
        size_t n = static_cast<size_t>(p.width) * static_cast<size_t>(p.height);
        if (p.pixels.size() != n || p.mask.size() != n) __builtin_trap();
        if (p.width > 0 && p.height > 0 && n <= 256 * 256) {
            zorbit::Surface s(48, 32);
            s.drawCentred(zorbit::plainImage(p), 24, 16, (p.flags & 1) != 0);
            s.drawCentred(zorbit::withOpacity(zorbit::silhouette(p, 0x123456), 40), 24, 16, false);
            s.draw(zorbit::brightenImage(p), -3, 5, true);
        }
    } catch (const std::exception&) {
    }
    return 0;
}
