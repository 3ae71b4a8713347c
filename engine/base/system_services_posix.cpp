/*
 * Sends debugger text to standard error and other text to standard output, flushing each; the
 * error box does nothing.
 */
#include <cstdio>

#include "engine/base/system_services.h"

namespace zorbit {

void debuggerOutput(const char* text) {
    std::fputs(text, stderr);
    std::fflush(stderr);
}

void showErrorBox(const char*) {}

void writeStandardOutput(const char* text) {
    std::fputs(text, stdout);
    std::fflush(stdout);
}

}  // namespace zorbit
