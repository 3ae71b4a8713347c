/*
 * POSIX side: getenv's text is copied at once, and setenv always overwrites an existing value.
 */
#include <cstdlib>

#include "engine/base/environment.h"

namespace zorbit {

std::optional<std::string> getEnvironment(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    if (!v) return std::nullopt;
    return std::string(v);
}

void setEnvironment(const std::string& name, const std::string& value) { ::setenv(name.c_str(), value.c_str(), 1); }

}  // namespace zorbit
