/*
 * Turns the window's raw key and mouse state into a snapshot for each frame, and derives edge
 * flags and menu input from those snapshots. readFrameInput consumes the raw state:
 * takePressedKeys moves keyDownBefore forward and clears the typed characters. A second call in
 * the same frame therefore sees no new keys, so it must run once per frame.
 */
#include "engine/platform/frame_input.h"

#include "engine/platform/input_edges.h"

namespace zorbit {

std::vector<int32_t> RawInput::takePressedKeys() {
    std::vector<int32_t> pressed;
    // AltGr arrives as Ctrl+Alt: its raw keys are characters, not commands.
    bool altGr = keyDown[vk::ctrl] && keyDown[vk::alt];
    for (int32_t code = 8; code < 256; ++code) {
        bool isNew = keyDown[code] && !keyDownBefore[code];
        // While AltGr is held, every new key is skipped, but keyDownBefore still moves forward
        // below. Those keys therefore do not show up later, once AltGr is released.
        if (!isNew || altGr) continue;
        if (code == vk::shift || code == vk::ctrl || code == vk::alt) continue;
        if (code == vk::enter && keyDown[vk::alt]) continue;  // Alt+Enter belongs to the window
        bool typesCharacter = code == vk::numpadPlus || code == vk::numpadMinus || code == vk::oemPlus ||
                              code == vk::oemMinus || code == vk::oemOpenBracket || code == vk::oemCloseBracket;
        // Keys whose character depends on the layout become vk::neutral, and their meaning comes
        // only from the typed characters appended below. On a US layout, pressing '=' gives
        // neutral plus oemPlus.
        pressed.push_back(typesCharacter ? vk::neutral : code);
    }
    keyDownBefore = keyDown;
    for (char c : typed) {
        switch (c) {
        case '[': pressed.push_back(vk::oemOpenBracket); break;
        case ']': pressed.push_back(vk::oemCloseBracket); break;
        case '-': pressed.push_back(vk::oemMinus); break;
        case '+':
        // '=' maps to oemPlus as well, because it is the unshifted character of that key on a US
        // layout.
        case '=': pressed.push_back(vk::oemPlus); break;
        default: break;
        }
    }
    typed.clear();
    return pressed;
}

void RawInput::releaseAll() {
    keyDown.fill(0);
    typed.clear();
    leftDown = rightDown = false;
}

std::span<const KeyFlag> keyFlags() {
    static constexpr KeyFlag table[] = {
        {'P', &FrameInput::keyP}, {'R', &FrameInput::keyR}, {vk::f9, &FrameInput::keyF9},
        {'T', &FrameInput::keyT}, {'Y', &FrameInput::keyY},
    };
    return table;
}

FrameInput readFrameInput(RawInput& raw, const Viewport& viewport, bool wallClock, bool foreground) {
    FrameInput in;
    if (wallClock && raw.mouseSeen) {
        PicturePoint p = mapPointer(raw.mouseX, raw.mouseY, viewport);
        in.pointerX = p.x;
        in.pointerY = p.y;
        in.leftDown = raw.leftDown;
        in.rightDown = raw.rightDown;
        in.foreground = foreground;
    }
    in.shift = raw.down(vk::shift);
    in.ctrl = raw.down(vk::ctrl) && !raw.down(vk::alt);
    in.esc = raw.down(vk::esc);
    // Sets each listed flag through its member pointer: the entry {'T', &FrameInput::keyT} assigns
    // in.keyT = raw.down('T').
    for (const KeyFlag& k : keyFlags()) in.*k.flag = raw.down(k.code);
    in.left = raw.down(vk::left);
    in.right = raw.down(vk::right);
    in.up = raw.down(vk::up);
    in.down = raw.down(vk::down);
    in.pressed = raw.takePressedKeys();
    in.ctrlForKeys = in.ctrl;
    return in;
}

// Sets esc, keyP, keyR and keyF9, each true only when the key is down in now and was up in before.
InputEdges edgesBetween(const FrameInput& before, const FrameInput& now) {
    InputEdges e;
    e.esc = now.esc && !before.esc;
    e.keyP = now.keyP && !before.keyP;
    e.keyR = now.keyR && !before.keyR;
    e.keyF9 = now.keyF9 && !before.keyF9;
    return e;
}

// Clears what must act once per frame: the pressed keys, the arrow flags and foreground.
// Modifiers, pointer and buttons carry over to the later logic steps of the same frame.
void keepForLaterSteps(FrameInput& input) {
    input.pressed.clear();
    input.left = input.right = input.up = input.down = false;
    input.foreground = false;
}

MenuInput menuInputFrom(const FrameInput& in) {
    MenuInput m;
    m.pointerX = in.pointerX;
    m.pointerY = in.pointerY;
    m.leftDown = in.leftDown;
    m.esc = in.esc;
    m.rightDown = in.rightDown;
    // anyKey counts every pressed code, including neutral and codes that add no text.
    m.anyKey = !in.pressed.empty();
    for (int32_t code : in.pressed) {
        if (code == vk::up) m.up = true;
        else if (code == vk::down) m.down = true;
        else if (code == vk::enter) m.enter = true;
        else if (code == vk::backspace) m.backspace = true;
        else if (code == vk::space || (code >= '0' && code <= '9')) m.text += char(code);
        else if (code >= 'A' && code <= 'Z') m.text += char(in.shift ? code : code - 'A' + 'a');
        else if (code >= 96 && code <= 105) m.text += char('0' + code - 96);
        else if (code == vk::numpadMinus || code == vk::oemMinus) m.text += '-';
        else if (code == vk::numpadDecimal) m.text += '.';
        else if (code == vk::oemSemicolon) { if (in.shift) m.text += ':'; }
        else if (code == vk::oemPeriod) m.text += in.shift ? ':' : '.';
    }
    return m;
}

}  // namespace zorbit
