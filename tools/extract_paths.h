#pragma once
#include <string>

namespace zorbit::tool {

// A normalised archive path may only name a place below the destination:
// no "." or ".." parts, no drive letters or other ":" names, nothing absolute.
bool safeRelativePath(const std::string& normalisedPath, std::string& reason);

// Where a file of the archives goes below the destination: its path's parts
// joined with the platform's separator.
std::string extractTarget(const std::string& destination, const std::string& normalisedPath);

// Creates a directory and any missing parents; an existing one is fine.
void makeDirectories(const std::string& path);

}  // namespace zorbit::tool
