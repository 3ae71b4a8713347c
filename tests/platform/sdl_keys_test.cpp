/*
 * Checks virtualKeyForSdl against one table. The function turns an SDL key's keycode and scancode
 * into the integer key code that the engine's input uses. Letters, digits and the listed symbols
 * follow the keycode, so a key moved by the layout still yields its symbol. Both Shift, both Ctrl
 * and both Alt keys collapse to one code each, the keypad's Enter joins Enter, and a key with no
 * code gets 0.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/platform/frame_input.h"
#include "engine/platform/sdl_keys.h"

namespace zorbit {
namespace {

// Each key arrives with the code the Win32 window would deliver for it, so
// hot keys, text fields and scripts mean the same natively.
TEST(SdlKeys, KeysArriveWithTheWindowsCodes) {
    // Each row holds the keycode SDL reports (the layout's symbol), the scancode (the key's place
    // on a US board), the code the window must hand on, and a label for the failure output.
    struct Case {
        SDL_Keycode key;
        SDL_Scancode scancode;
        int32_t code;
        const char* what;
    };
    // Where keycode and scancode disagree, the keycode decides if it is a symbol the table knows:
    // SDLK_z at the Y place gives 'Z'. The two rows with numeric keycodes that name no such symbol
    // fall back to their scancode's place.
    const Case cases[] = {
        {SDLK_a, SDL_SCANCODE_A, 'A', "a letter"},
        {SDLK_z, SDL_SCANCODE_Y, 'Z', "a German Z follows the layout, not the place"},
        {SDLK_p, SDL_SCANCODE_P, 'P', "pause"},
        {SDLK_0, SDL_SCANCODE_0, '0', "a digit"},
        {SDLK_9, SDL_SCANCODE_9, '9', "a digit"},
        {SDLK_F1, SDL_SCANCODE_F1, 112, "F1"},
        {SDLK_F2, SDL_SCANCODE_F2, 113, "F2 saves"},
        {SDLK_F3, SDL_SCANCODE_F3, 114, "F3 loads"},
        {SDLK_F9, SDL_SCANCODE_F9, vk::f9, "F9"},
        {SDLK_F12, SDL_SCANCODE_F12, 123, "F12"},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, vk::enter, "Enter"},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, vk::enter, "the keypad's Enter is Enter"},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, vk::esc, "Esc"},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, vk::backspace, "Backspace"},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, vk::space, "Space"},
        {SDLK_TAB, SDL_SCANCODE_TAB, 9, "Tab"},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, vk::left, "left arrow"},
        {SDLK_RIGHT, SDL_SCANCODE_RIGHT, vk::right, "right arrow"},
        {SDLK_UP, SDL_SCANCODE_UP, vk::up, "up arrow"},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, vk::down, "down arrow"},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, vk::shift, "left Shift"},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, vk::shift, "right Shift"},
        {SDLK_LCTRL, SDL_SCANCODE_LCTRL, vk::ctrl, "left Ctrl"},
        {SDLK_RCTRL, SDL_SCANCODE_RCTRL, vk::ctrl, "right Ctrl"},
        {SDLK_LALT, SDL_SCANCODE_LALT, vk::alt, "left Alt"},
        {SDLK_RALT, SDL_SCANCODE_RALT, vk::alt, "right Alt of a US layout"},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, 96, "keypad 0"},
        {SDLK_KP_7, SDL_SCANCODE_KP_7, 103, "keypad 7"},
        {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, vk::numpadPlus, "keypad plus"},
        {SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, vk::numpadMinus, "keypad minus"},
        {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, vk::numpadDecimal, "keypad decimal"},
        {SDLK_EQUALS, SDL_SCANCODE_EQUALS, vk::oemPlus, "US ="},
        {SDLK_PLUS, SDL_SCANCODE_RIGHTBRACKET, vk::oemPlus, "German +"},
        {SDLK_MINUS, SDL_SCANCODE_MINUS, vk::oemMinus, "US -"},
        {SDLK_MINUS, SDL_SCANCODE_SLASH, vk::oemMinus, "German - is where US / is"},
        {SDLK_PERIOD, SDL_SCANCODE_PERIOD, vk::oemPeriod, "."},
        {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, vk::oemSemicolon, "US ;"},
        {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, vk::oemOpenBracket, "["},
        {SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, vk::oemCloseBracket, "]"},
        {0xFC, SDL_SCANCODE_LEFTBRACKET, vk::oemOpenBracket, "German ü: the US key at its place"},
        {0xF6, SDL_SCANCODE_SEMICOLON, vk::oemSemicolon, "German ö: the US key at its place"},
        {SDLK_HOME, SDL_SCANCODE_HOME, 36, "Home"},
        {SDLK_DELETE, SDL_SCANCODE_DELETE, 46, "Delete"},
        {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 34, "Page Down"},
        {SDLK_AUDIOPLAY, SDL_SCANCODE_AUDIOPLAY, 0, "a media key Windows' window has no code for"},
    };
    // EXPECT keeps going after a mismatch, and the label names the row, so one run reports every
    // wrong row.
    for (const Case& c : cases) EXPECT_EQ(virtualKeyForSdl(c.key, c.scancode), c.code) << c.what;
}

}  // namespace
}  // namespace zorbit
