#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/files.h"
#include "launcher_dialog.h"

// A GUI program: the narrow argument vector comes from the C runtime, split
// by the same rules the engine's runtime uses.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // Checking a folder on an empty CD-ROM or a removed drive must fail
    // quietly instead of raising the system's "no disk" box; the engine
    // started later inherits this.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);

    std::vector<std::string> args(__argv, __argv + __argc);
    char current[MAX_PATH * 4];
    DWORD n = GetCurrentDirectoryA(sizeof current, current);
    std::string currentDir = n > 0 && n < sizeof current ? std::string(current, n) : zorbit::executableDirectory();

    zorbit::launcher::LauncherRun run;
    run.args = zorbit::parseLauncherArgs(args, currentDir);
    run.directory = zorbit::executableDirectory();

    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
    int code = zorbit::launcher::runLauncher(instance, run);
    CoUninitialize();
    return code;
}
