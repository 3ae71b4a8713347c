/*
 * Turns each level step's pointer position and button states into click, box and right-click
 * events. Between calls it keeps the press point, the last valid position and the previous button
 * states, so step must be called once per step, in order.
 */
#include "engine/platform/pointer_gestures.h"

#include <cstdlib>

namespace zorbit {

std::vector<PointerEvent> PointerGestures::step(int32_t x, int32_t y, bool leftDown, bool rightDown, bool shift,
                                                bool ctrl) {
    std::vector<PointerEvent> events;
    // Arming waits for a step with both buttons up, so a button already held on entry gives
    // nothing until released; once set, armed_ stays set.
    if (!armed_) armed_ = !leftDown && !rightDown;
    if (armed_) {
        bool valid = x >= 0 && y >= 0;
        if (valid) {
            lastX_ = x;
            lastY_ = y;
        }
        if (leftDown && !leftBefore_ && valid) {
            pressing_ = true;
            dragged_ = false;
            pressX_ = x;
            pressY_ = y;
        }
        // With the threshold of 4, a press at (10,10) turns into a drag once the pointer reaches x
        // 15 or y 5; a move to x 14 stays a click.
        if (pressing_ && leftDown && valid &&
            (std::abs(x - pressX_) > dragThreshold || std::abs(y - pressY_) > dragThreshold))
            dragged_ = true;
        // A release ends the gesture even when the pointer is off the picture, and a box ends at
        // the last valid position rather than at the release point.
        if (pressing_ && !leftDown) {
            PointerEvent e;
            e.kind = dragged_ ? PointerEvent::box : PointerEvent::click;
            e.x0 = e.x1 = pressX_;
            e.y0 = e.y1 = pressY_;
            if (dragged_) {
                e.x1 = lastX_;
                e.y1 = lastY_;
            }
            e.shift = shift;
            e.ctrl = ctrl;
            events.push_back(e);
            pressing_ = false;
        }
        if (rightDown && !rightBefore_ && valid) {
            PointerEvent e;
            e.kind = PointerEvent::rightClick;
            e.x0 = e.x1 = x;
            e.y0 = e.y1 = y;
            e.shift = shift;
            e.ctrl = ctrl;
            events.push_back(e);
        }
    }
    leftBefore_ = leftDown;
    rightBefore_ = rightDown;
    return events;
}

}  // namespace zorbit
