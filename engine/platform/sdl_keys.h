#pragma once
// SDL's keys as the Win32 virtual-key codes the engine reads everywhere
// (hot keys, text fields, scripts), so that a key means the same in the
// native window as in the Windows one.

#include <cstdint>

namespace zorbit {

// The virtual-key code for an SDL key (its layout's keycode and its
// physical scancode), 0 for keys the Windows window has no code for.
// Letters, digits and the punctuation keys follow the layout, as Windows'
// codes do; keys whose layout gives no plain character (such as a German
// "ü") fall back to the US key at the same place.
int32_t virtualKeyForSdl(int32_t keycode, int32_t scancode);

}  // namespace zorbit
