// Any bytes as a zlib stream and as a bare DEFLATE stream: decoding must
// either give bytes or raise one of the decoder's messages.

#include <cstdint>
#include <stdexcept>

#include "engine/data/zlib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    auto n = static_cast<uint32_t>(size);
    try {
        auto out = zorbit::zlibDecompress(data, n, static_cast<int32_t>(n * 4));
        (void)out;
    } catch (const std::runtime_error&) {
    }
    try {
        uint32_t used = 0;
        auto out = zorbit::inflateRaw(data, n, 0, &used, 1 << 24);
        if (used > n) __builtin_trap();
    } catch (const std::runtime_error&) {
    }
    return 0;
}
