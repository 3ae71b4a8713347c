#pragma once
// A movie frame on the picture: scaled by nearest-neighbour sampling to the
// largest size of its aspect ratio that fits, centred.

#include <cstdint>

#include "engine/formats/smacker.h"
#include "engine/picture/surface.h"

namespace zorbit {

struct FittedRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
};

// The largest rectangle of the movie's aspect ratio inside the picture
// (whole pixels, rounded down), centred.
FittedRect fitMovie(int32_t movieWidth, int32_t movieHeight, int32_t pictureWidth, int32_t pictureHeight);

// Draws the movie's current frame into its fitted rectangle; the rest of
// the surface stays as it was.
void drawMovieFrame(Surface& surface, const SmackerMovie& movie);

}  // namespace zorbit
