#pragma once
#include <string>

namespace zorbit::tool {

// A normalised archive path may only name a place below the destination:
// no "." or ".." parts, no drive letters or other ":" names, nothing absolute.
bool safeRelativePath(const std::string& normalisedPath, std::string& reason);

// Creates one directory; an existing one is fine.
void makeDirectory(const std::string& path);

}  // namespace zorbit::tool
