#pragma once
// Windows path rules as plain text, so that what the launcher stores and
// passes on is the same however it was started.

#include <string>

namespace zorbit {

// path made absolute against the absolute folder base, with "/" turned into
// "\" and "." and ".." steps resolved (never above the root). A path with a
// drive and a root ("C:\x"), or a network path ("\\server\share"), is
// already absolute; "\x" takes base's drive, "C:x" takes base when base is on
// drive C: and the drive's root otherwise. A trailing "\" is kept.
std::string absoluteWindowsPath(const std::string& path, const std::string& base);

}  // namespace zorbit
