#pragma once
// The level's pointer gestures: a left click, a box dragged with the left
// button, and a right click, in picture pixels.

#include <cstdint>
#include <vector>

namespace zorbit {

struct PointerEvent {
    enum Kind : int32_t { click = 0, box = 1, rightClick = 2 };
    Kind kind = click;
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool shift = false, ctrl = false;
};

class PointerGestures {
public:
    // One level step's pointer and buttons. A release and a right press can
    // fall into the same step, so a step may give two events (the left one
    // first).
    std::vector<PointerEvent> step(int32_t pointerX, int32_t pointerY, bool leftDown, bool rightDown, bool shift,
                                   bool ctrl);

private:
    // A drag starts once the pointer is more than this many pixels away
    // from the press in x or y.
    static constexpr int32_t dragThreshold = 4;

    bool armed_ = false;  // both buttons seen released (a button held from the menu is ignored)
    bool leftBefore_ = false, rightBefore_ = false;
    bool pressing_ = false, dragged_ = false;
    int32_t pressX_ = 0, pressY_ = 0;
    int32_t lastX_ = -1, lastY_ = -1;  // last valid pointer position
};

}  // namespace zorbit
