#include "engine/base/log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "engine/base/files.h"
#include "engine/base/system_services.h"

namespace zorbit {

namespace {
// The sound and music threads log too: each line is written in one call
// under this lock, so lines of different threads never interleave.
std::mutex logLock;
FILE* logFile = nullptr;
std::string logPath;
// A log file that stops taking lines (a full disk) is named once on the
// debugger output, which still gets every line.
bool logWriteFailed = false;
}  // namespace

void openLog(const std::string& path) {
    std::lock_guard<std::mutex> guard(logLock);
    if (logFile) std::fclose(logFile);
    logFile = std::fopen(resolvePath(path).c_str(), "w");
    logPath = path;
    logWriteFailed = false;
}

void closeLog() {
    std::lock_guard<std::mutex> guard(logLock);
    if (logFile) std::fclose(logFile);
    logFile = nullptr;
}

void logMessage(const char* format, ...) {
    char text[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);  // longer output is cut to 2047 characters
    va_end(args);

    char line[2050];
    size_t n = std::strlen(text);
    std::memcpy(line, text, n);
    line[n] = '\n';
    line[n + 1] = '\0';

    std::lock_guard<std::mutex> guard(logLock);
    debuggerOutput(line);
    if (logFile) {
        bool written = std::fwrite(line, 1, n + 1, logFile) == n + 1;
        written = std::fflush(logFile) == 0 && written;
        if (!written && !logWriteFailed) {
            logWriteFailed = true;
            std::string notice = "Log nicht schreibbar: " + logPath + "\n";
            debuggerOutput(notice.c_str());
        }
    }
}

}  // namespace zorbit
