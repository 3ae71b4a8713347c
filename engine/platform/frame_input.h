#pragma once
// Input: the raw key and mouse state a window collects from its messages,
// and the per-frame snapshot the main loop hands to every logic step.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/platform/viewport.h"

namespace zorbit {

// Virtual-key codes used by the engine (the Win32 numbering on every build).
namespace vk {
constexpr int32_t backspace = 8, enter = 13, shift = 16, ctrl = 17, alt = 18, esc = 27, space = 32;
constexpr int32_t left = 37, up = 38, right = 39, down = 40;
constexpr int32_t numpadPlus = 107, numpadMinus = 109, numpadDecimal = 110, f9 = 120;
constexpr int32_t oemSemicolon = 186, oemPlus = 187, oemMinus = 189, oemPeriod = 190;
constexpr int32_t oemOpenBracket = 219, oemCloseBracket = 221;
// Stands for a key whose meaning comes from the character it types.
constexpr int32_t neutral = 252;
}  // namespace vk

// What a window has gathered from its messages.
struct RawInput {
    std::array<uint8_t, 256> keyDown{};        // 1 while the key is down
    std::array<uint8_t, 256> keyDownBefore{};  // keyDown at the last takePressedKeys
    std::string typed;                         // "+", "-", "=", "[" and "]" typed since then
    int16_t mouseX = 0, mouseY = 0;            // client pixels
    bool leftDown = false, rightDown = false;
    bool mouseSeen = false;                    // the pointer has moved over the client area
    int32_t wheel = 0;

    bool down(int32_t code) const { return code >= 0 && code < 256 && keyDown[code] != 0; }
    // Keys that went down since the previous call (once per frame). Keys
    // that type "+", "-", "=", "[" or "]" come as the neutral code, and each
    // typed character as its US-layout code, so they work on any layout.
    std::vector<int32_t> takePressedKeys();
    // After a loss of focus: no key or button may stick.
    void releaseAll();
};

struct FrameInput {
    int32_t pointerX = -1, pointerY = -1;  // picture pixels; -1, -1 without a position
    bool leftDown = false, rightDown = false;
    bool shift = false;
    bool ctrl = false;  // held while Alt is not (AltGr is Ctrl+Alt)
    bool esc = false;
    bool keyP = false, keyR = false, keyF9 = false;
    bool left = false, right = false, up = false, down = false;
    bool foreground = false;
    bool keyT = false, keyY = false;
    std::vector<int32_t> pressed;
    bool ctrlForKeys = false;
};

// The keys a level reads as held flags, each with the field it sets: a
// window sets them while the key is down, a script for the step it presses
// the key in.
struct KeyFlag {
    int32_t code;
    bool FrameInput::*flag;
};
std::span<const KeyFlag> keyFlags();

// One frame's snapshot. In a wall-clock run with a pointer that has been
// over the window, the pointer is mapped through the frame's viewport and
// the buttons and foreground flag are copied; fixed-step runs leave the
// pointer at -1, -1. Consumes the raw state's newly pressed keys.
FrameInput readFrameInput(RawInput& raw, const Viewport& viewport, bool wallClock, bool foreground);

// The form in which the menus receive input.
struct MenuInput {
    int32_t pointerX = -1, pointerY = -1;
    bool leftDown = false, esc = false, rightDown = false;
    bool anyKey = false;
    bool up = false, down = false, enter = false, backspace = false;
    std::string text;
};

MenuInput menuInputFrom(const FrameInput& input);

}  // namespace zorbit
