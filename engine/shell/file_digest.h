#pragma once
// SHA-256 of a whole file through the system's crypto provider (Windows).

#include <string>

namespace zorbit {

// Lowercase hexadecimal text of the file's SHA-256, or empty when the file
// cannot be opened or the provider offers no SHA-256.
std::string sha256OfFile(const std::string& path);

}  // namespace zorbit
