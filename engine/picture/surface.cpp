/*
 * Owns a surface's pixel words: the constructor checks the size and allocates them, fills write
 * whole rows or clipped spans, and bmpBytes serialises them into a 24-bit BMP file image that
 * saveBmp hands to the file layer.
 */
#include "engine/picture/surface.h"

#include <algorithm>
#include <stdexcept>

#include "engine/base/files.h"

namespace zorbit {

namespace {

size_t checkedPixelCount(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("Surface: Größe muss positiv sein");
    // Sizes come from the command line: on a 32-bit build width × height × 4
    // could wrap, so the product is checked before anything is allocated.
    uint64_t count = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    // Past the vector's largest size the allocation could never succeed, so it is refused with
    // std::length_error before any memory is taken.
    if (count > std::vector<uint32_t>().max_size()) throw std::length_error("Surface: zu groß");
    return static_cast<size_t>(count);
}

void putLe(std::vector<uint8_t>& out, size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

Surface::Surface(int32_t width, int32_t height)
    : width_(width), height_(height), pixels_(checkedPixelCount(width, height), 0u) {}

void Surface::fill(uint32_t colour) { std::fill(pixels_.begin(), pixels_.end(), colour); }

void Surface::fillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
    // 64-bit ends: x + w must not wrap for rectangles near the int range.
    int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
    int64_t x1 = std::min<int64_t>(width_, int64_t(x) + w), y1 = std::min<int64_t>(height_, int64_t(y) + h);
    if (x0 >= x1 || y0 >= y1) return;
    for (int64_t i = y0; i < y1; ++i) {
        uint32_t* r = row(static_cast<int32_t>(i));
        std::fill(r + x0, r + x1, colour);
    }
}

std::vector<uint8_t> Surface::bmpBytes() const {
    // BMP rows are padded to multiples of four bytes: width 5 gives 15 bytes, rounded up to 16.
    const uint32_t stride = (static_cast<uint32_t>(width_) * 3 + 3) & ~3u;
    const uint32_t imageSize = stride * static_cast<uint32_t>(height_);
    // 54 bytes of headers: the 14-byte file header and the 40-byte info header, whose other fields
    // stay zero.
    std::vector<uint8_t> out(54 + static_cast<size_t>(imageSize), 0);
    out[0] = 'B';
    out[1] = 'M';
    putLe(out, 2, 54 + imageSize, 4);
    putLe(out, 10, 54, 4);
    putLe(out, 14, 40, 4);
    putLe(out, 18, static_cast<uint32_t>(width_), 4);
    putLe(out, 22, static_cast<uint32_t>(height_), 4);
    // One colour plane and 24 bits per pixel.
    putLe(out, 26, 1, 2);
    putLe(out, 28, 24, 2);
    putLe(out, 34, imageSize, 4);
    size_t at = 54;
    // The bottom row is written first, as the positive height in the header declares.
    for (int32_t y = height_ - 1; y >= 0; --y) {
        const uint32_t* r = row(y);
        for (int32_t x = 0; x < width_; ++x) {
            // Each pixel is stored blue, green, red.
            out[at + 3 * x] = static_cast<uint8_t>(r[x]);
            out[at + 3 * x + 1] = static_cast<uint8_t>(r[x] >> 8);
            out[at + 3 * x + 2] = static_cast<uint8_t>(r[x] >> 16);
        }
        at += stride;  // padding bytes stay zero
    }
    return out;
}

void Surface::saveBmp(const std::string& path) const { writeFile(path, bmpBytes()); }

}  // namespace zorbit
