#pragma once
// A mouse button as the engine reads it: once per frame.
//
// Windows learn of presses and releases from events, but the main loop
// samples each button once a frame. A tap whose press and release both
// arrive between two samples (a quick click, a touchpad tap, a synthetic
// click such as `xdotool click`) would read as "up" at both samples and be
// lost. The latch keeps the changes a window reports and hands them out one
// per sample, in order: such a tap reads as down at the next sample and as
// up at the one after, so the menus and the level see a press and a release.
// A button that is held, or that changes at most once between two samples,
// reads exactly as its current state, as plain sampling would give it.
//
// Every window back end (Win32, SDL2, ...) keeps one latch per button: it
// calls press() and release() from its button events, sample() once per
// frame after its events are handled (the result is the button state of
// `RawInput`), and reset() when the window loses the focus.
//
// Plain C++ with no platform headers, so every back end shares it.

#include <cstdint>

namespace zorbit {

class ButtonLatch {
public:
    // The button went down. A press while already down (a repeated event)
    // changes nothing.
    void press() {
        if (!held()) addChange();
    }

    // The button went up. A release while already up changes nothing.
    void release() {
        if (held()) addChange();
    }

    // The state for this frame: the first change not yet sampled, or the
    // state last sampled when there is none.
    bool sample() {
        if (pending_ > 0) {
            sampled_ = !sampled_;
            --pending_;
        }
        return sampled_;
    }

    // Up at once, with every change not yet sampled forgotten (the window
    // lost the focus: no button may stick).
    void reset() {
        sampled_ = false;
        pending_ = 0;
    }

    // The button's state as the events last reported it.
    bool held() const { return sampled_ != ((pending_ & 1) != 0); }

    // At most this many changes wait for samples: a burst of clicks faster
    // than the frames keeps its last clicks and its final state rather than
    // a backlog the engine would play out long after the hand stopped.
    static constexpr int32_t maxPending = 4;

private:
    void addChange() {
        ++pending_;
        // Dropping a press and its release together keeps the final state.
        if (pending_ > maxPending) pending_ -= 2;
    }

    bool sampled_ = false;  // what the last sample gave
    int32_t pending_ = 0;   // changes reported but not yet sampled
};

}  // namespace zorbit
