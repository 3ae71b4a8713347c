// Any bytes as a PAL palette: 768 bytes or more read, fewer raise the message.

#include <exception>

#include "engine/formats/palette.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        zorbit::Palette p = zorbit::readPalette(data, static_cast<uint32_t>(size));
        if (size < 768 || p[255].blue != data[767]) __builtin_trap();
    } catch (const std::exception&) {
        if (size >= 768) __builtin_trap();
    }
    return 0;
}
