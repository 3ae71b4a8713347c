#pragma once
// What of the input counts once: the keys that act when they go down, and
// the parts of a frame's snapshot that only the frame's first step may see.

#include "engine/platform/frame_input.h"

namespace zorbit {

// The keys that went down from one snapshot to the next.
struct InputEdges {
    bool esc = false;
    bool keyP = false, keyR = false, keyF9 = false;
};

InputEdges edgesBetween(const FrameInput& before, const FrameInput& now);

// A run faster than the clock hands one frame's snapshot to several steps:
// the keys pressed in the frame, the arrow keys' scrolling and the
// foreground flag (edge scrolling) count in its first step only, while held
// buttons and keys stay as they are.
void keepForLaterSteps(FrameInput& input);

}  // namespace zorbit
