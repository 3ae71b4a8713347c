#pragma once
// The dissolve between two menu screens: for 300 ms the new picture
// replaces the old one pixel by pixel in a fixed scattered order.

#include <cstdint>
#include <vector>

#include "engine/picture/surface.h"

namespace zorbit {

class ScreenDissolve {
public:
    static constexpr uint32_t durationMs = 300;

    // Called once per drawn frame after rendering. screenId is -1 while a
    // level or a movie is shown; only a change between two ids of 0 or
    // more at an unchanged picture size dissolves, any other change cuts.
    void apply(Surface& surface, int32_t screenId, uint32_t stepMs);

    uint32_t elapsedMs() const { return elapsed_; }
    // The dissolve time at which pixel i switches to the new picture.
    static uint32_t revealTime(uint32_t i) { return ((i * 2654435761u) >> 12) % durationMs; }

private:
    bool started_ = false;
    int32_t lastId_ = -1;
    int32_t width_ = 0, height_ = 0;
    uint32_t elapsed_ = durationMs;
    std::vector<uint32_t> previous_;
};

}  // namespace zorbit
