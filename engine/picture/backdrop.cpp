// The blurred backdrop around a smaller picture: the picture is averaged
// into a fixed grid of 32 × 24 cells (so the cost does not depend on any
// blur radius), darkened to half, and enlarged bilinearly over the whole
// surface outside the picture.

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/picture/surface.h"

namespace zorbit {

namespace {

constexpr int kCols = 32, kRows = 24;

// The bilinear sample position of one output coordinate. Single precision,
// computed the same way for every coordinate, so all builds give the same
// pixels.
struct Sample {
    int lo, hi;
    float t;
};

Sample samplePosition(int64_t i, int64_t extent, int cells) {
    float f = std::max(0.0f, (static_cast<float>(i) + 0.5f) * static_cast<float>(cells) / static_cast<float>(extent) - 0.5f);
    int lo = std::min(static_cast<int>(std::floor(f)), cells - 1);
    return Sample{lo, std::min(lo + 1, cells - 1), f - static_cast<float>(lo)};
}

}  // namespace

void Surface::frameWithBackdrop(int32_t x, int32_t y, int32_t w, int32_t h) {
    const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
    const int64_t x1 = std::min<int64_t>(int64_t(x) + w, width_), y1 = std::min<int64_t>(int64_t(y) + h, height_);
    if (x0 >= x1 || y0 >= y1) return;
    if (x <= 0 && y <= 0 && x1 == width_ && y1 == height_) return;

    const int64_t cw = x1 - x0, ch = y1 - y0;
    // Per channel (red, green, blue) per cell, already halved.
    std::array<std::array<float, 3>, kRows * kCols> grid{};
    for (int r = 0; r < kRows; ++r) {
        int64_t rs = y0 + (r * ch) / kRows;
        int64_t re = std::max(rs + 1, y0 + ((r + 1) * ch) / kRows);
        for (int c = 0; c < kCols; ++c) {
            int64_t cs = x0 + (c * cw) / kCols;
            int64_t ce = std::max(cs + 1, x0 + ((c + 1) * cw) / kCols);
            uint64_t sum[3] = {0, 0, 0};
            for (int64_t i = rs; i < re; ++i) {
                const uint32_t* p = row(static_cast<int32_t>(i));
                for (int64_t j = cs; j < ce; ++j) {
                    sum[0] += (p[j] >> 16) & 0xFF;
                    sum[1] += (p[j] >> 8) & 0xFF;
                    sum[2] += p[j] & 0xFF;
                }
            }
            uint64_t count = static_cast<uint64_t>((re - rs) * (ce - cs));
            for (int k = 0; k < 3; ++k) grid[r * kCols + c][k] = static_cast<float>(sum[k] / count / 2);
        }
    }

    std::vector<Sample> cols(static_cast<size_t>(width_));
    for (int32_t j = 0; j < width_; ++j) cols[j] = samplePosition(j, width_, kCols);
    for (int32_t i = 0; i < height_; ++i) {
        const Sample sy = samplePosition(i, height_, kRows);
        const bool rowInside = i >= y0 && i < y1;
        uint32_t* out = row(i);
        for (int32_t j = 0; j < width_; ++j) {
            if (rowInside && j >= x0 && j < x1) continue;
            const Sample& sx = cols[j];
            const auto& g00 = grid[sy.lo * kCols + sx.lo];
            const auto& g01 = grid[sy.lo * kCols + sx.hi];
            const auto& g10 = grid[sy.hi * kCols + sx.lo];
            const auto& g11 = grid[sy.hi * kCols + sx.hi];
            uint32_t word = 0;
            for (int k = 0; k < 3; ++k) {
                float top = g00[k] + (g01[k] - g00[k]) * sx.t;
                float bottom = g10[k] + (g11[k] - g10[k]) * sx.t;
                float value = top + (bottom - top) * sy.t;
                word = word << 8 | static_cast<uint32_t>(static_cast<int>(value));
            }
            out[j] = word;
        }
    }
}

}  // namespace zorbit
