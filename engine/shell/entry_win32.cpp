#include <windows.h>

#include <cstdlib>

#include "engine/shell/engine_main.h"

// A GUI program: the narrow argument vector comes from the C runtime.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return zorbit::runGuarded(__argc, __argv); }
