/*
 * Scales a decoded movie frame into a surface by nearest-neighbour sampling, keeping its aspect
 * ratio and centring it. fitMovie computes the target rectangle, and drawMovieFrame fills it from
 * the palette-indexed pixels.
 */
#include "engine/render/movie_frame.h"

#include <vector>

namespace zorbit {

FittedRect fitMovie(int32_t movieWidth, int32_t movieHeight, int32_t pictureWidth, int32_t pictureHeight) {
    FittedRect r;
    if (movieWidth <= 0 || movieHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) return r;
    // In 64 bits: sides up to 4096 times any picture size.
    const int64_t mw = movieWidth, mh = movieHeight, pw = pictureWidth, ph = pictureHeight;
    // Compares pw/ph with mw/mh by cross-multiplying: a relatively narrower picture limits the
    // width. Example: a 640x480 movie in 1024x600 gives 491520 > 384000, so height 600, width
    // 640*600/480 = 800, x = 112, y = 0.
    if (pw * mh <= ph * mw) {
        r.width = pictureWidth;
        r.height = static_cast<int32_t>(mh * pw / mw);
    } else {
        r.height = pictureHeight;
        r.width = static_cast<int32_t>(mw * ph / mh);
    }
    r.x = (pictureWidth - r.width) / 2;
    r.y = (pictureHeight - r.height) / 2;
    return r;
}

void drawMovieFrame(Surface& surface, const SmackerMovie& movie) {
    const FittedRect r = fitMovie(movie.width(), movie.height(), surface.width(), surface.height());
    if (r.width <= 0 || r.height <= 0) return;
    const int64_t mw = movie.width(), mh = movie.height();
    std::vector<int32_t> columns(static_cast<size_t>(r.width));
    // Source columns are computed once per frame so the inner loop only looks them up;
    // x*mw/r.width stays below mw.
    for (int32_t x = 0; x < r.width; ++x) columns[static_cast<size_t>(x)] = static_cast<int32_t>(x * mw / r.width);
    const auto& palette = movie.palette();
    const uint8_t* pixels = movie.pixels().data();
    for (int32_t y = 0; y < r.height; ++y) {
        // The source row is y*mh/r.height, rounded down, times the movie width; the 64-bit mh
        // keeps the product from overflowing.
        const uint8_t* source = pixels + static_cast<size_t>(y * mh / r.height * mw);
        uint32_t* out = surface.row(r.y + y) + r.x;
        for (int32_t x = 0; x < r.width; ++x) out[x] = palette[source[columns[static_cast<size_t>(x)]]];
    }
}

}  // namespace zorbit
