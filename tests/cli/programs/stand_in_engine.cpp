// Stands in for the engine in the launcher's tests: records how it was
// started (command line, arguments as the C runtime split them, current
// folder, environment) in "engine-run.json" beside itself, and ends.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "json_text.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    char exe[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string dir(exe, n);
    dir = dir.substr(0, dir.find_last_of('\\'));
    char current[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, current);

    std::string json = "{\"commandLine\": " + jsonText(GetCommandLineA()) + ", \"argv\": [";
    for (int i = 0; i < __argc; ++i) json += (i ? ", " : "") + jsonText(__argv[i]);
    json += "], \"currentDir\": " + jsonText(current);
    json += ", \"environment\": {";
    char* block = GetEnvironmentStringsA();
    bool first = true;
    for (const char* entry = block; *entry; entry += std::strlen(entry) + 1) {
        const char* eq = std::strchr(entry + 1, '=');  // names of drive folders begin with "="
        if (!eq) continue;
        json += (first ? "" : ", ") + jsonText(std::string(entry, eq)) + ": " + jsonText(eq + 1);
        first = false;
    }
    FreeEnvironmentStringsA(block);
    json += "}}\n";
    FILE* f = std::fopen((dir + "\\engine-run.json").c_str(), "wb");
    if (!f) return 3;
    std::fwrite(json.data(), 1, json.size(), f);
    std::fclose(f);
    return 0;
}
