/*
 * Encodes test pictures as PID files. writePid clears the two coding flags from the extra bits,
 * sets them itself, and passes the run-coded pixels to rawPid. rawPid writes the 32-byte header,
 * then the data, then the palette if one is given.
 */
#include "testkit/pid_writer.h"

#include "engine/formats/pid_image.h"
#include "testkit/le_writer.h"
#include "testkit/pal_writer.h"

namespace zorbit::testkit {

namespace {

// Skip runs are one byte of 128 plus the count (1 to 127). Drawn runs are a count byte (1 to 128)
// followed by that many indices. Only pixels.size() is checked, so the mask must be empty or at
// least that long.
std::vector<uint8_t> transparentRuns(const PidPicture& p) {
    std::vector<uint8_t> out;
    size_t n = p.pixels.size(), i = 0;
    auto drawn = [&](size_t k) { return p.mask.empty() || p.mask[k] != 0; };
    while (i < n) {
        size_t j = i;
        if (!drawn(i)) {
            while (j < n && !drawn(j) && j - i < 127) ++j;
            out.push_back(static_cast<uint8_t>(128 + (j - i)));
        } else {
            while (j < n && drawn(j) && j - i < 128) ++j;
            out.push_back(static_cast<uint8_t>(j - i));
            out.insert(out.end(), p.pixels.begin() + i, p.pixels.begin() + j);
        }
        i = j;
    }
    return out;
}

// A repeat is 192 plus its length (1 to 63), then the index. A lone pixel above 192 therefore
// needs a repeat of one: 200 is written as 193, 200.
std::vector<uint8_t> opaqueRuns(const PidPicture& p) {
    std::vector<uint8_t> out;
    size_t n = p.pixels.size(), i = 0;
    while (i < n) {
        size_t j = i;
        while (j < n && p.pixels[j] == p.pixels[i] && j - i < 63) ++j;
        if (j - i == 1 && p.pixels[i] <= 192) {
            out.push_back(p.pixels[i]);
        } else {
            out.push_back(static_cast<uint8_t>(192 + (j - i)));
            out.push_back(p.pixels[i]);
        }
        i = j;
    }
    return out;
}

}  // namespace

std::vector<uint8_t> rawPid(uint32_t flags, int32_t width, int32_t height, const std::vector<uint8_t>& data,
                            const std::optional<Palette>& palette, int32_t offsetX, int32_t offsetY) {
    LeWriter w;
    if (palette) flags |= kPidOwnPalette;
    w.u32(0).u32(flags).i32(width).i32(height).i32(offsetX).i32(offsetY).zeros(8).raw(data);
    if (palette) w.raw(writePal(*palette));
    return w.bytes();
}

std::vector<uint8_t> writePid(const PidPicture& p) {
    uint32_t flags = p.extraFlags & ~(kPidTransparentRuns | kPidOwnPalette);
    if (p.transparentRuns) flags |= kPidTransparentRuns;
    return rawPid(flags, p.width, p.height, p.transparentRuns ? transparentRuns(p) : opaqueRuns(p), p.palette,
                  p.offsetX, p.offsetY);
}

}  // namespace zorbit::testkit
