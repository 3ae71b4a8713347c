// Stands in for the engine in the launcher's tests: records how it was
// started (command line, arguments as the C runtime split them, current
// folder, background variable, inherited error mode) in "engine-run.json"
// beside itself, and ends.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "json_text.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    char exe[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string dir(exe, n);
    dir = dir.substr(0, dir.find_last_of('\\'));
    char current[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, current);
    UINT errorMode = SetErrorMode(0);
    SetErrorMode(errorMode);
    const char* background = std::getenv("ZORBIT_BACKGROUND");

    std::string json = "{\"commandLine\": " + jsonText(GetCommandLineA()) + ", \"argv\": [";
    for (int i = 0; i < __argc; ++i) json += (i ? ", " : "") + jsonText(__argv[i]);
    json += "], \"currentDir\": " + jsonText(current);
    json += ", \"background\": " + (background ? jsonText(background) : std::string("null"));
    json += ", \"errorMode\": " + std::to_string(errorMode) + "}\n";
    FILE* f = std::fopen((dir + "\\engine-run.json").c_str(), "wb");
    if (!f) return 3;
    std::fwrite(json.data(), 1, json.size(), f);
    std::fclose(f);
    return 0;
}
