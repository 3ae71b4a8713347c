/*
 * Maps an SDL key to a Win32-style virtual-key code. Keypad keys and keys that type no character
 * go by their physical scancode. Letters, digits and punctuation go by the layout's keycode, and
 * anything left over falls back to the scancode table, which gives 0 for keys it does not list.
 */
#include "engine/platform/sdl_keys.h"

#include <SDL2/SDL.h>

#include "engine/platform/frame_input.h"

namespace zorbit {

namespace {

// Punctuation by the character the key types without Shift: Windows names
// these "OEM" keys after the US layout's characters.
int32_t punctuationKey(int32_t character) {
    // A result of 0 means the character is not in the US punctuation set, and virtualKeyForSdl
    // then falls back to the scancode.
    switch (character) {
    case ';': return vk::oemSemicolon;
    // '+' and '=' give the same code, so a layout whose key types '+' without Shift still yields
    // the plus code.
    case '+':
    case '=': return vk::oemPlus;
    case ',': return 188;
    case '-': return vk::oemMinus;
    case '.': return vk::oemPeriod;
    case '/': return 191;
    case '`': return 192;
    case '[': return vk::oemOpenBracket;
    case '\\': return 220;
    case ']': return vk::oemCloseBracket;
    case '\'': return 222;
    default: return 0;
    }
}

int32_t byScancode(int32_t scancode) {
    // These ranges rely on SDL's letter, digit and function-key scancodes being contiguous:
    // SDL_SCANCODE_C is two past A and gives 'A' + 2 = 'C'.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return 'A' + (scancode - SDL_SCANCODE_A);
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return '1' + (scancode - SDL_SCANCODE_1);
    // F3 gives 112 + 2 = 114, and F13 continues at 124, right after F12's 123.
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) return 112 + (scancode - SDL_SCANCODE_F1);
    if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24) return 124 + (scancode - SDL_SCANCODE_F13);
    // Keypad 1 to 9 give 97 to 105, while keypad 0 is mapped separately to 96 below because SDL
    // orders it after keypad 9.
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) return 97 + (scancode - SDL_SCANCODE_KP_1);
    switch (scancode) {
    // SDL places digit 0 after 9, so it cannot join the 1 to 9 range above.
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return vk::enter;
    case SDL_SCANCODE_ESCAPE: return vk::esc;
    case SDL_SCANCODE_BACKSPACE: return vk::backspace;
    case SDL_SCANCODE_TAB: return 9;
    case SDL_SCANCODE_SPACE: return vk::space;
    case SDL_SCANCODE_MINUS: return vk::oemMinus;
    case SDL_SCANCODE_EQUALS: return vk::oemPlus;
    case SDL_SCANCODE_LEFTBRACKET: return vk::oemOpenBracket;
    case SDL_SCANCODE_RIGHTBRACKET: return vk::oemCloseBracket;
    case SDL_SCANCODE_BACKSLASH:
    case SDL_SCANCODE_NONUSHASH: return 220;
    case SDL_SCANCODE_SEMICOLON: return vk::oemSemicolon;
    case SDL_SCANCODE_APOSTROPHE: return 222;
    case SDL_SCANCODE_GRAVE: return 192;
    case SDL_SCANCODE_COMMA: return 188;
    case SDL_SCANCODE_PERIOD: return vk::oemPeriod;
    case SDL_SCANCODE_SLASH: return 191;
    case SDL_SCANCODE_NONUSBACKSLASH: return 226;
    case SDL_SCANCODE_CAPSLOCK: return 20;
    case SDL_SCANCODE_PRINTSCREEN: return 44;
    case SDL_SCANCODE_SCROLLLOCK: return 145;
    case SDL_SCANCODE_PAUSE: return 19;
    case SDL_SCANCODE_INSERT: return 45;
    case SDL_SCANCODE_HOME: return 36;
    case SDL_SCANCODE_PAGEUP: return 33;
    case SDL_SCANCODE_DELETE: return 46;
    case SDL_SCANCODE_END: return 35;
    case SDL_SCANCODE_PAGEDOWN: return 34;
    case SDL_SCANCODE_RIGHT: return vk::right;
    case SDL_SCANCODE_LEFT: return vk::left;
    case SDL_SCANCODE_DOWN: return vk::down;
    case SDL_SCANCODE_UP: return vk::up;
    case SDL_SCANCODE_NUMLOCKCLEAR: return 144;
    case SDL_SCANCODE_KP_DIVIDE: return 111;
    case SDL_SCANCODE_KP_MULTIPLY: return 106;
    case SDL_SCANCODE_KP_MINUS: return vk::numpadMinus;
    case SDL_SCANCODE_KP_PLUS: return vk::numpadPlus;
    case SDL_SCANCODE_KP_0: return 96;
    case SDL_SCANCODE_KP_PERIOD: return vk::numpadDecimal;
    case SDL_SCANCODE_APPLICATION: return 93;
    // Left and right Ctrl, Shift and Alt each collapse into one code; only the two GUI keys keep
    // separate codes.
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return vk::ctrl;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return vk::shift;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT: return vk::alt;
    case SDL_SCANCODE_LGUI: return 91;
    case SDL_SCANCODE_RGUI: return 92;
    default: return 0;
    }
}

}  // namespace

int32_t virtualKeyForSdl(int32_t keycode, int32_t scancode) {
    // The keypad and the keys without a character are the same on every
    // layout: their place decides.
    const bool keypad = scancode >= SDL_SCANCODE_KP_DIVIDE && scancode <= SDL_SCANCODE_KP_PERIOD;
    // Keycodes carrying SDLK_SCANCODE_MASK belong to keys that type no character, such as the
    // arrows and function keys, so their scancode decides.
    if (keypad || keycode & SDLK_SCANCODE_MASK) return byScancode(scancode);
    // Letters are uppercased: on a layout where the Y position types 'z', the result is 'Z'.
    if (keycode >= 'a' && keycode <= 'z') return keycode - 'a' + 'A';
    if (keycode >= '0' && keycode <= '9') return keycode;
    // Any keycode that none of these cases cover, such as a non-ASCII letter, takes the code of
    // the US key at the same scancode.
    if (int32_t code = punctuationKey(keycode)) return code;
    return byScancode(scancode);
}

}  // namespace zorbit
