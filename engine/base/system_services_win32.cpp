#include <windows.h>

#include <cstdio>

#include "engine/base/system_services.h"

namespace zorbit {

void debuggerOutput(const char* text) { OutputDebugStringA(text); }

void showErrorBox(const char* text) { MessageBoxA(nullptr, text, "zorbit", MB_OK | MB_ICONERROR); }

void writeStandardOutput(const char* text) {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    bool inherited = out != nullptr && out != INVALID_HANDLE_VALUE && GetFileType(out) != FILE_TYPE_UNKNOWN;
    // A console that starts a GUI program hands it no standard handles; the
    // text goes to that console then. (The console's prompt is back already,
    // as for every GUI program, so the text follows it.)
    if (!inherited && AttachConsole(ATTACH_PARENT_PROCESS)) std::freopen("CONOUT$", "w", stdout);
    std::fputs(text, stdout);
    std::fflush(stdout);
}

}  // namespace zorbit
