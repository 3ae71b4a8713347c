/*
 * PointerGestures takes the pointer position and both button states once per step and returns the
 * events that step completes. A left press released after moving at most 4 is a click at the press
 * point. A move of 5 makes it a drag, which ends as a box to the last position where the pointer
 * was present, shown by -1 coordinates for an absent pointer. A right press gives a right click at
 * once. Buttons already down at the first step are ignored until both are up.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/platform/pointer_gestures.h"

namespace zorbit {
namespace {

struct Step {
    int32_t x, y;
    bool left, right;
};

// Formats events as "kind x,y" or "box x0,y0-x1,y1", plus " shift" where set, each ending in ';'.
std::string describe(const std::vector<PointerEvent>& events) {
    std::string s;
    for (const PointerEvent& e : events) {
        // The names are indexed by e.kind, so their order must match the PointerEvent kind values.
        const char* kinds[] = {"click", "box", "right"};
        char text[64];
        if (e.kind == PointerEvent::box)
            std::snprintf(text, sizeof text, "%s %d,%d-%d,%d", kinds[e.kind], e.x0, e.y0, e.x1, e.y1);
        else
            std::snprintf(text, sizeof text, "%s %d,%d", kinds[e.kind], e.x0, e.y0);
        s += text;
        s += e.shift ? " shift" : "";
        s += ";";
    }
    return s;
}

TEST(PointerGestures, ClicksBoxesAndRightClicks) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::string want;  // every event of every step, in order
    } cases[] = {
        {"click", {{10, 10, false, false}, {10, 10, true, false}, {12, 11, false, false}}, "click 10,10;"},
        {"moved by exactly 4 is still a click",
         {{0, 0, false, false}, {10, 10, true, false}, {14, 6, true, false}, {14, 6, false, false}}, "click 10,10;"},
        {"moved by 5 is a box to the last valid position",
         {{0, 0, false, false}, {10, 10, true, false}, {15, 10, true, false}, {-1, -1, true, false},
          {-1, -1, false, false}},
         "box 10,10-15,10;"},
        {"the drag stays a drag when the pointer comes back",
         {{0, 0, false, false}, {10, 10, true, false}, {30, 30, true, false}, {10, 10, false, false}},
         "box 10,10-10,10;"},
        {"a button held from the menu is ignored until both were released",
         {{10, 10, true, false}, {10, 10, false, false}, {10, 10, true, false}, {10, 10, false, false}},
         "click 10,10;"},
        {"a right button held from the menu blocks the left one",
         {{10, 10, false, true}, {10, 10, true, true}, {10, 10, false, true}}, ""},
        {"a press without a pointer starts nothing",
         {{0, 0, false, false}, {-1, -1, true, false}, {5, 5, true, false}, {5, 5, false, false}}, ""},
        {"right click", {{0, 0, false, false}, {7, 8, false, true}, {7, 8, false, true}}, "right 7,8;"},
        {"a right click during a drag comes at once; the drag still ends as a box",
         {{0, 0, false, false}, {10, 10, true, false}, {40, 40, true, false}, {41, 41, true, true},
          {42, 42, false, true}},
         "right 41,41;box 10,10-42,42;"},
        {"release and right press in one step: the left event first",
         {{0, 0, false, false}, {10, 10, true, false}, {10, 10, false, true}}, "click 10,10;right 10,10;"},
    };
    for (const Case& c : cases) {
        PointerGestures g;
        std::string got;
        // shift and ctrl are always false here, so no event description carries " shift".
        for (const Step& s : c.steps) got += describe(g.step(s.x, s.y, s.left, s.right, false, false));
        EXPECT_EQ(got, c.want) << c.name;
    }
}

TEST(PointerGestures, EventsCarryShiftAndCtrlOfTheirStep) {
    PointerGestures g;
    g.step(0, 0, false, false, false, false);
    g.step(3, 4, true, false, false, false);
    // The click takes shift and ctrl from the release step, not from the press step.
    auto events = g.step(3, 4, false, false, true, true);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].shift);
    EXPECT_TRUE(events[0].ctrl);
    // This right press comes in a step with shift off, and its event takes that step's values.
    events = g.step(3, 4, false, true, false, true);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FALSE(events[0].shift);
    EXPECT_TRUE(events[0].ctrl);
}

}  // namespace
}  // namespace zorbit
