#include <windows.h>

#include <cstdlib>

#include "engine/base/environment.h"

namespace zorbit {

std::optional<std::string> getEnvironment(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    if (!v) return std::nullopt;
    return std::string(v);
}

void setEnvironment(const std::string& name, const std::string& value) {
    // Both the C runtime's copy and the process environment, so that child
    // processes see it too.
    _putenv_s(name.c_str(), value.c_str());
    SetEnvironmentVariableA(name.c_str(), value.c_str());
}

}  // namespace zorbit
