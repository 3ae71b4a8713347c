#include "engine/formats/pid_image.h"

#include <algorithm>
#include <stdexcept>

namespace zorbit {

namespace {

[[noreturn]] void tooShort() { throw std::runtime_error("PID: Pixeldaten zu kurz"); }

// Control byte c: above 128 skips c - 128 pixels, 1 to 128 copies c indices,
// 0 does nothing. Runs past the last pixel simply end the picture.
void decodeTransparentRuns(ByteView data, PidImage& p, size_t total) {
    size_t pos = 0;
    uint32_t at = 0;
    while (pos < total) {
        if (at >= data.size()) tooShort();
        uint8_t c = data.data()[at++];
        if (c > 128) {
            pos += c - 128u;
        } else if (c > 0) {
            size_t n = std::min<size_t>(c, total - pos);
            if (data.size() - at < n) tooShort();
            std::copy_n(data.data() + at, n, p.pixels.begin() + pos);
            std::fill_n(p.mask.begin() + pos, n, uint8_t{1});
            at += static_cast<uint32_t>(n);
            pos += n;
        }
    }
}

// Byte b above 192 repeats the next byte b - 192 times; any other byte is
// itself one pixel (so indices above 192 always need a run of one).
void decodeOpaqueRuns(ByteView data, PidImage& p, size_t total) {
    size_t pos = 0;
    uint32_t at = 0;
    while (pos < total) {
        if (at >= data.size()) tooShort();
        uint8_t b = data.data()[at++];
        if (b > 192) {
            if (at >= data.size()) tooShort();
            uint8_t v = data.data()[at++];
            size_t n = std::min<size_t>(b - 192u, total - pos);
            std::fill_n(p.pixels.begin() + pos, n, v);
            pos += n;
        } else {
            p.pixels[pos++] = b;
        }
    }
    std::fill(p.mask.begin(), p.mask.end(), uint8_t{1});
}

}  // namespace

PidImage decodePid(const uint8_t* bytes, uint32_t length) {
    ByteView v(bytes, length);
    PidImage p;
    p.flags = v.u32(4);
    p.width = v.i32(8);
    p.height = v.i32(12);
    p.offsetX = v.i32(16);
    p.offsetY = v.i32(20);
    if (p.width < 0 || p.width > kPidMaxSide || p.height < 0 || p.height > kPidMaxSide)
        throw std::runtime_error("PID: unplausible Bildgröße");
    p.hasPalette = (p.flags & kPidOwnPalette) != 0;
    uint32_t end = length;
    if (p.hasPalette) {
        if (length < 32 + 768) throw std::runtime_error("PID: zu kurz für eingebettete Palette");
        end = length - 768;
        p.palette = readPalette(bytes + end, 768);
    }
    // For a file shorter than 32 bytes this raises the sub message.
    ByteView data = v.sub(32, end >= 32 ? end - 32 : 0);

    size_t total = static_cast<size_t>(p.width) * static_cast<size_t>(p.height);
    p.pixels.assign(total, 0);
    p.mask.assign(total, 0);
    if (p.flags & kPidTransparentRuns)
        decodeTransparentRuns(data, p, total);
    else
        decodeOpaqueRuns(data, p, total);

    if (p.hasPalette) {
        for (size_t i = 0; i < total; ++i)
            if (isKeyColour(p.palette[p.pixels[i]])) p.mask[i] = 0;
    }
    return p;
}

}  // namespace zorbit
