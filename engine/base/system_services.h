#pragma once
// The few operating-system services the shell needs outside a window:
// debugger output and the error box of the fatal path.

namespace zorbit {

// OutputDebugStringA on Windows; standard error elsewhere.
void debuggerOutput(const char* text);
// A modal message box with the caption "zorbit" and the error icon on
// Windows; nothing elsewhere (the message is in the log already).
void showErrorBox(const char* text);

}  // namespace zorbit
