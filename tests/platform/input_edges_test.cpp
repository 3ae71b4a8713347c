/*
 * edgesBetween compares two FrameInput snapshots and flags Esc, P, R and F9 only where the key was
 * up in the first and down in the second. keepForLaterSteps strips a snapshot of its one-shot
 * parts, namely the pressed list, the arrow flags and foreground. Held keys, buttons and the
 * pointer stay, so the later simulation steps of a frame see the same held state without acting on
 * it again.
 */
#include <gtest/gtest.h>

#include "engine/platform/input_edges.h"

namespace zorbit {
namespace {

FrameInput held(bool esc, bool p, bool r, bool f9) {
    FrameInput in;
    // The comma operator sets the four held flags in one statement.
    in.esc = esc, in.keyP = p, in.keyR = r, in.keyF9 = f9;
    return in;
}

// A key acts in the step it goes down, never while it stays down or goes up.
TEST(InputEdges, OnlyAKeyThatGoesDownCounts) {
    struct Case {
        const char* name;
        FrameInput before, now;
        bool esc, p, r, f9;
    };
    const Case cases[] = {
        {"nothing held", held(0, 0, 0, 0), held(0, 0, 0, 0), 0, 0, 0, 0},
        {"all go down", held(0, 0, 0, 0), held(1, 1, 1, 1), 1, 1, 1, 1},
        {"all stay down", held(1, 1, 1, 1), held(1, 1, 1, 1), 0, 0, 0, 0},
        {"all go up", held(1, 1, 1, 1), held(0, 0, 0, 0), 0, 0, 0, 0},
        {"each on its own", held(1, 0, 1, 0), held(1, 1, 0, 1), 0, 1, 0, 1},
        {"Esc alone", held(0, 1, 1, 1), held(1, 1, 1, 1), 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The "each on its own" case gives an edge only for P and F9, the two keys that went from
        // up to down.
        const InputEdges e = edgesBetween(c.before, c.now);
        EXPECT_EQ(e.esc, c.esc) << c.name;
        EXPECT_EQ(e.keyP, c.p) << c.name;
        EXPECT_EQ(e.keyR, c.r) << c.name;
        EXPECT_EQ(e.keyF9, c.f9) << c.name;
    }
}

TEST(InputEdges, LaterStepsOfAFrameKeepOnlyWhatIsHeld) {
    FrameInput in;
    in.pointerX = 12, in.pointerY = 34;
    in.leftDown = in.rightDown = in.shift = in.ctrl = in.esc = true;
    in.keyP = in.keyT = true;
    in.left = in.right = in.up = in.down = in.foreground = true;
    in.pressed = {'P', vk::enter};
    keepForLaterSteps(in);
    EXPECT_TRUE(in.pressed.empty());
    EXPECT_FALSE(in.left || in.right || in.up || in.down || in.foreground);
    EXPECT_EQ(in.pointerX, 12);
    EXPECT_EQ(in.pointerY, 34);
    EXPECT_TRUE(in.leftDown && in.rightDown && in.shift && in.ctrl && in.esc && in.keyP && in.keyT);
    // So a held key gives no second press in the frame's later steps.
    const InputEdges again = edgesBetween(in, in);
    EXPECT_FALSE(again.esc || again.keyP);
}

}  // namespace
}  // namespace zorbit
