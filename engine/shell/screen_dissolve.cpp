/*
 * Keeps a copy of each finished frame. For 300 ms after a dissolving screen change, it puts the
 * old copy back at every pixel whose reveal time the elapsed time has not yet passed.
 */
#include "engine/shell/screen_dissolve.h"

#include <algorithm>

namespace zorbit {

void ScreenDissolve::apply(Surface& surface, int32_t screenId, uint32_t stepMs) {
    int32_t width = surface.width(), height = surface.height();
    uint32_t* pixels = surface.data();
    bool sameSize = started_ && width == width_ && height == height_;
    if (started_ && screenId != lastId_) {
        // Example: ids 2 then 5 at an unchanged size restart the dissolve at 0; a change to or
        // from -1 jumps to the end, which is a cut.
        elapsed_ = (screenId >= 0 && lastId_ >= 0 && sameSize) ? 0 : durationMs;
    }
    if (!sameSize) elapsed_ = durationMs;  // nothing of the right size to dissolve from
    elapsed_ = std::min(durationMs, elapsed_ + stepMs);

    size_t count = surface.pixels().size();
    if (elapsed_ < durationMs && previous_.size() == count) {
        for (size_t i = 0; i < count; ++i)
            if (revealTime(static_cast<uint32_t>(i)) >= elapsed_) pixels[i] = previous_[i];
    }
    // The frame is saved after the old pixels are put back, so the next dissolve starts from what
    // was actually shown.
    previous_.assign(pixels, pixels + count);
    started_ = true;
    lastId_ = screenId;
    width_ = width;
    height_ = height;
}

}  // namespace zorbit
