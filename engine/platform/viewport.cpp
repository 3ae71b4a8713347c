#include "engine/platform/viewport.h"

#include <algorithm>
#include <cmath>

namespace zorbit {

namespace {
Viewport aspectFill(int32_t cw, int32_t ch, int32_t rw, int32_t rh) {
    Viewport v;
    if (int64_t(cw) * rh < int64_t(rw) * ch) {
        v.surfaceWidth = rw;
        v.surfaceHeight = static_cast<int32_t>(int64_t(rw) * ch / cw);
    } else {
        v.surfaceHeight = rh;
        v.surfaceWidth = static_cast<int32_t>(int64_t(rh) * cw / ch);
    }
    v.destWidth = cw;
    v.destHeight = ch;
    return v;
}

int32_t divideRoundingUp(int32_t a, int32_t b) { return (a + b - 1) / b; }
}  // namespace

Viewport computeViewport(int32_t cw, int32_t ch, int32_t rw, int32_t rh, bool integerScale) {
    cw = std::max(cw, 1);
    ch = std::max(ch, 1);
    rw = std::max(rw, 1);
    rh = std::max(rh, 1);
    double fit = std::min(double(ch) / rh, double(cw) / rw);
    if (!integerScale || fit < 1) return aspectFill(cw, ch, rw, rh);

    int32_t s = static_cast<int32_t>(std::floor(fit));
    int32_t r = static_cast<int32_t>(std::floor(fit + 0.5));
    // Rounding up is allowed while the picture overshoots the client by at
    // most a tenth: the cut edges are cheaper than wide bars.
    bool roundUp = r > s && cw * 1.1 >= double(rw) * r && ch * 1.1 >= double(rh) * r;
    int32_t factor = roundUp ? r : s;
    if (0.75 * fit > factor) return aspectFill(cw, ch, rw, rh);

    Viewport v;
    v.surfaceWidth = divideRoundingUp(cw, factor);
    v.surfaceHeight = divideRoundingUp(ch, factor);
    v.destWidth = v.surfaceWidth * factor;
    v.destHeight = v.surfaceHeight * factor;
    v.offsetX = (cw - v.destWidth) / 2;  // C++ division truncates toward zero
    v.offsetY = (ch - v.destHeight) / 2;
    v.scale = factor;
    return v;
}

PicturePoint mapPointer(int32_t cx, int32_t cy, const Viewport& v) {
    if (cx < 0 || cy < 0) return {};
    // Sampling the middle of the client pixel keeps the mapping exact at
    // every integer scale.
    auto axis = [](int32_t c, int32_t offset, int32_t size, int32_t dest) {
        int64_t d = std::max(dest, 1);
        int64_t num = int64_t(size) * (2 * (int64_t(c) - offset) + 1);
        int64_t q = num / (2 * d);
        if (num < 0 && q * 2 * d != num) --q;  // floor
        return static_cast<int32_t>(std::clamp<int64_t>(q, 0, std::max(size, 1) - 1));
    };
    return {axis(cx, v.offsetX, v.surfaceWidth, v.destWidth), axis(cy, v.offsetY, v.surfaceHeight, v.destHeight)};
}

}  // namespace zorbit
