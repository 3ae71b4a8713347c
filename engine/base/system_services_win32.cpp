#include <windows.h>

#include "engine/base/system_services.h"

namespace zorbit {

void debuggerOutput(const char* text) { OutputDebugStringA(text); }

void showErrorBox(const char* text) { MessageBoxA(nullptr, text, "zorbit", MB_OK | MB_ICONERROR); }

}  // namespace zorbit
