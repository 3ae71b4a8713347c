/*
 * Reads and sets process environment variables by name, per platform.
 */
#pragma once
#include <optional>
#include <string>

namespace zorbit {

std::optional<std::string> getEnvironment(const std::string& name);
void setEnvironment(const std::string& name, const std::string& value);

}  // namespace zorbit
