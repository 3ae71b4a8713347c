// Drawing images into a surface. The clip is computed once per call; the
// inner loops then walk rows and columns without further checks. One loop
// per kind of image (opaque, blended, brighten) keeps the common plain case
// free of per-pixel branches on the kind.

#include <algorithm>
#include <cstring>

#include "engine/picture/image.h"
#include "engine/picture/surface.h"

namespace zorbit {

namespace {

inline uint32_t blend(uint32_t s, uint32_t d, uint32_t a) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        out |= ((sc * a + dc * (255 - a)) / 255) << shift;
    }
    return out;
}

// Quantises each channel to the middle of its 16-step band, then scales it
// by 1 + 32 × (a div 16) / 255, saturating at 255.
inline uint32_t lighten(uint32_t d, uint32_t a) {
    uint32_t factor = 255 + 32 * (a >> 4);
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        uint32_t v = (((d >> shift) & 0xF0) | 8) * factor;
        out |= (v >= 255 * 255 ? 255 : v / 255) << shift;
    }
    return out;
}

struct Plain {
    static void pixel(uint32_t& d, const Image& im, size_t s) { d = im.pixels[s]; }
};
struct Blended {
    static void pixel(uint32_t& d, const Image& im, size_t s) {
        // 0 and 255 give exactly the destination and the source (top byte 0).
        uint32_t a = im.opacity[s];
        if (a == 255)
            d = im.pixels[s] & 0x00FFFFFF;
        else if (a == 0)
            d &= 0x00FFFFFF;
        else
            d = blend(im.pixels[s], d, a);
    }
};
struct Brighten {
    static void pixel(uint32_t& d, const Image& im, size_t s) { d = lighten(d, im.opacity[s]); }
};

template <class Kind>
void drawRows(Surface& dst, const Image& im, int64_t x, int64_t y, int64_t x0, int64_t x1, int64_t y0, int64_t y1,
              bool mirrored) {
    const size_t w = static_cast<size_t>(im.width);
    for (int64_t i = y0; i < y1; ++i) {
        uint32_t* d = dst.row(static_cast<int32_t>(i));
        const size_t rowStart = static_cast<size_t>(i - y) * w;
        const uint8_t* mask = im.mask.data() + rowStart;
        if (!mirrored) {
            for (int64_t j = x0; j < x1; ++j) {
                size_t c = static_cast<size_t>(j - x);
                if (mask[c]) Kind::pixel(d[j], im, rowStart + c);
            }
        } else {
            for (int64_t j = x0; j < x1; ++j) {
                size_t c = w - 1 - static_cast<size_t>(j - x);
                if (mask[c]) Kind::pixel(d[j], im, rowStart + c);
            }
        }
    }
}

// Plain images unmirrored: the hot path of every frame. The mask is read
// eight bytes at a time: a fully drawn block is one copy, an empty block is
// skipped, and only blocks at a picture's edges go pixel by pixel.
void drawPlainRows(Surface& dst, const Image& im, int64_t x, int64_t y, int64_t x0, int64_t x1, int64_t y0,
                   int64_t y1) {
    const size_t w = static_cast<size_t>(im.width);
    const size_t n = static_cast<size_t>(x1 - x0);
    for (int64_t i = y0; i < y1; ++i) {
        uint32_t* d = dst.row(static_cast<int32_t>(i)) + x0;
        const size_t start = static_cast<size_t>(i - y) * w + static_cast<size_t>(x0 - x);
        const uint32_t* s = im.pixels.data() + start;
        const uint8_t* m = im.mask.data() + start;
        size_t j = 0;
        for (; j + 8 <= n; j += 8) {
            uint64_t block;
            std::memcpy(&block, m + j, 8);
            if (block == 0) continue;
            constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
            if (((block - kOnes) & ~block & kHighs) == 0) {  // no zero byte: all eight drawn
                std::memcpy(d + j, s + j, 8 * sizeof(uint32_t));
                continue;
            }
            for (size_t k = j; k < j + 8; ++k)
                if (m[k]) d[k] = s[k];
        }
        for (; j < n; ++j)
            if (m[j]) d[j] = s[j];
    }
}

void drawAt(Surface& dst, const Image& im, int64_t x, int64_t y, bool mirrored) {
    int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
    int64_t x1 = std::min<int64_t>(dst.width(), x + im.width), y1 = std::min<int64_t>(dst.height(), y + im.height);
    if (x0 >= x1 || y0 >= y1) return;
    if (im.brighten)
        drawRows<Brighten>(dst, im, x, y, x0, x1, y0, y1, mirrored);
    else if (!im.opacity.empty())
        drawRows<Blended>(dst, im, x, y, x0, x1, y0, y1, mirrored);
    else if (!mirrored)
        drawPlainRows(dst, im, x, y, x0, x1, y0, y1);
    else
        drawRows<Plain>(dst, im, x, y, x0, x1, y0, y1, mirrored);
}

}  // namespace

void Surface::draw(const Image& image, int32_t x, int32_t y, bool mirrored) { drawAt(*this, image, x, y, mirrored); }

void Surface::drawCentred(const Image& image, int32_t x, int32_t y, bool mirrored) {
    // Offsets come from picture files: summed in 64 bits so that no
    // combination can wrap.
    int64_t halfW = image.width / 2, halfH = image.height / 2;
    int64_t left = mirrored ? int64_t(x) - image.offsetX - halfW : int64_t(x) + image.offsetX - halfW;
    int64_t top = int64_t(y) + image.offsetY - halfH;
    drawAt(*this, image, left, top, mirrored);
}

}  // namespace zorbit
