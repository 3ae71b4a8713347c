#pragma once
// The few operating-system services the shell needs outside a window:
// debugger output, the error box of the fatal path, and text on standard
// output (--help, --version).

namespace zorbit {

// OutputDebugStringA on Windows; standard error elsewhere.
void debuggerOutput(const char* text);
// A modal message box with the caption "zorbit" and the error icon on
// Windows; nothing elsewhere (the message is in the log already).
void showErrorBox(const char* text);
// Writes the text to standard output and flushes it. The Windows engine is a
// GUI program: started from a console it has no standard output of its own,
// so it writes into the console it was started from; a pipe or a file it
// inherited gets the text as it is.
void writeStandardOutput(const char* text);

}  // namespace zorbit
