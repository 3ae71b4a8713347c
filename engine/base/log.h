#pragma once
// The engine's log: "zorbit.log" beside the executable plus the debugger
// output. One flushed line per call, callable from any thread.

#include <string>

namespace zorbit {

// Closes a previous log file, then opens path with truncation. A file that
// cannot be created leaves the log on the debugger output only.
void openLog(const std::string& path);
void closeLog();

#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
void logMessage(const char* format, ...);

}  // namespace zorbit
