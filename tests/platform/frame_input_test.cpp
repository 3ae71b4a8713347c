/*
 * RawInput collects which keys are down and the characters typed. takePressedKeys reports, in
 * ascending code order, the keys newly down since its last call, and consumes the typed text. It
 * leaves out modifiers, Alt+Enter, Ctrl+Alt combinations and codes below 8. Keys whose meaning
 * depends on the layout become vk::neutral, while typed characters add their US key codes.
 * readFrameInput builds a FrameInput snapshot, scaling the pointer through a Viewport, and
 * menuInputFrom turns a snapshot into menu text and flags.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/platform/frame_input.h"

namespace zorbit {
namespace {

using Codes = std::vector<int32_t>;

// Each frame: the keys held down, the characters typed, and the codes the
// key-press query must report.
struct Frame {
    // The codes whose keyDown entry is 1 during this frame; all others read as up.
    Codes held;
    std::string typed;
    Codes want;
};

TEST(FrameInput, NewlyPressedKeysAreReportedOncePerPress) {
    struct Case {
        const char* name;
        std::vector<Frame> frames;
    } cases[] = {
        {"held over two frames, released, pressed again",
         {{{'A'}, "", {'A'}}, {{'A'}, "", {}}, {{}, "", {}}, {{'A'}, "", {'A'}}}},
        {"several keys in code order", {{{'Z', vk::enter, vk::space}, "", {vk::enter, vk::space, 'Z'}}}},
        {"modifiers themselves never", {{{vk::shift, vk::ctrl, vk::alt}, "", {}}}},
        {"Alt+Enter belongs to the window", {{{vk::alt}, "", {}}, {{vk::alt, vk::enter}, "", {}}}},
        {"Ctrl+S reports S", {{{vk::ctrl}, "", {}}, {{vk::ctrl, 'S'}, "", {'S'}}}},
        {"Ctrl+Alt+S reports nothing, not even later", {{{vk::ctrl, vk::alt, 'S'}, "", {}}, {{vk::ctrl, 'S'}, "", {}}}},
        {"German plus key: neutral, then the typed character", {{{vk::oemPlus}, "+", {vk::neutral, vk::oemPlus}}}},
        {"typed characters map to US codes",
         {{{}, "[]-=+x", {vk::oemOpenBracket, vk::oemCloseBracket, vk::oemMinus, vk::oemPlus, vk::oemPlus}}}},
        {"layout keys are neutral",
         {{{vk::numpadPlus, vk::numpadMinus, vk::oemMinus, vk::oemOpenBracket, vk::oemCloseBracket}, "",
           {vk::neutral, vk::neutral, vk::neutral, vk::neutral, vk::neutral}}}},
        {"AltGr characters still arrive as typed", {{{vk::ctrl, vk::alt, '9'}, "]", {vk::oemCloseBracket}}}},
        {"codes below 8 are not keys", {{{1, 2, 7, 8}, "", {8}}}},
    };
    // In the Ctrl+Alt+S case, S is already down from the first frame, so dropping Alt does not
    // make it a new press. In "[]-=+x", both '=' and '+' give oemPlus and 'x' gives nothing, so 6
    // characters yield 5 codes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawInput raw;
        for (const Frame& f : c.frames) {
            // The key table is cleared each frame while typed text is appended. takePressedKeys
            // must empty typed, as checked below.
            raw.keyDown.fill(0);
            for (int32_t code : f.held) raw.keyDown[code] = 1;
            raw.typed += f.typed;
            EXPECT_EQ(raw.takePressedKeys(), f.want);
            EXPECT_TRUE(raw.typed.empty());
        }
    }
}

TEST(FrameInput, SnapshotMapsThePointerOnlyInWallClockRunsAfterItWasSeen) {
    // A 1280x960 client showing 640x480 scales by 2, so pointer 101,61 maps to 50,30.
    Viewport factor2 = computeViewport(1280, 960, 640, 480, true);
    RawInput raw;
    raw.mouseX = 101;
    raw.mouseY = 61;
    raw.leftDown = true;
    raw.keyDown[vk::ctrl] = raw.keyDown['P'] = raw.keyDown[vk::left] = raw.keyDown['Y'] = 1;

    // With mouseSeen false the pointer reads -1, with no button and no foreground, while the key
    // flags still come through.
    FrameInput unseen = readFrameInput(raw, factor2, true, true);
    EXPECT_EQ(unseen.pointerX, -1);
    EXPECT_FALSE(unseen.leftDown);
    EXPECT_FALSE(unseen.foreground);
    EXPECT_TRUE(unseen.ctrl && unseen.ctrlForKeys && unseen.keyP && unseen.left && unseen.keyY);
    // Ctrl is left out, and Ctrl+P still reports P; the codes are sorted.
    EXPECT_EQ(unseen.pressed, (Codes{vk::left, 'P', 'Y'}));

    raw.mouseSeen = true;
    raw.keyDown[vk::alt] = 1;
    // pressed is empty because these keys were reported in the first snapshot and are still held,
    // and the newly held Alt is a modifier.
    FrameInput seen = readFrameInput(raw, factor2, true, true);
    EXPECT_EQ(seen.pointerX, 50);
    EXPECT_EQ(seen.pointerY, 30);
    EXPECT_TRUE(seen.leftDown && seen.foreground);
    EXPECT_FALSE(seen.ctrl);  // Ctrl with Alt is AltGr
    EXPECT_TRUE(seen.pressed.empty());

    // With the third argument false, the pointer and buttons are dropped even though the pointer
    // was seen, but keys still arrive.
    FrameInput fixed = readFrameInput(raw, factor2, false, true);
    EXPECT_EQ(fixed.pointerX, -1);
    EXPECT_EQ(fixed.pointerY, -1);
    EXPECT_FALSE(fixed.leftDown || fixed.foreground);
    EXPECT_TRUE(fixed.keyP);
}

TEST(FrameInput, LossOfFocusReleasesKeysAndButtons) {
    RawInput raw;
    raw.keyDown['A'] = 1;
    raw.typed = "+";
    raw.leftDown = raw.rightDown = true;
    // releaseAll clears keys, both buttons and the typed text, so nothing counts as pressed
    // afterwards.
    raw.releaseAll();
    EXPECT_FALSE(raw.down('A') || raw.leftDown || raw.rightDown);
    EXPECT_TRUE(raw.takePressedKeys().empty());
}

TEST(FrameInput, MenuTextComesFromPressedKeys) {
    struct Case {
        Codes pressed;
        bool shift;
        std::string text;
        std::function<void(const MenuInput&)> check;
    } cases[] = {
        {{'H', 'I', vk::space, '4', '2'}, false, "hi 42", nullptr},
        {{'H', 'I'}, true, "HI", nullptr},
        {{96, 105, vk::numpadMinus, vk::oemMinus, vk::numpadDecimal}, false, "09--.", nullptr},
        {{vk::oemSemicolon, vk::oemPeriod}, false, ".", nullptr},
        {{vk::oemSemicolon, vk::oemPeriod}, true, "::", nullptr},
        {{vk::neutral, vk::oemPlus, vk::f9}, false, "", [](auto& m) { EXPECT_TRUE(m.anyKey); }},
        {{vk::up, vk::down, vk::enter, vk::backspace}, false, "",
         [](auto& m) { EXPECT_TRUE(m.up && m.down && m.enter && m.backspace && m.anyKey); }},
        {{}, false, "", [](auto& m) { EXPECT_FALSE(m.anyKey || m.up || m.enter); }},
    };
    for (const Case& c : cases) {
        FrameInput in;
        in.pressed = c.pressed;
        in.shift = c.shift;
        // pointerX and esc are set to show that they are copied through whatever keys are pressed.
        in.pointerX = 7;
        in.esc = true;
        MenuInput m = menuInputFrom(in);
        EXPECT_EQ(m.text, c.text);
        EXPECT_EQ(m.pointerX, 7);
        EXPECT_TRUE(m.esc);
        if (c.check) c.check(m);
    }
}

}  // namespace
}  // namespace zorbit
