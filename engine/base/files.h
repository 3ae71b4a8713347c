#pragma once
// Whole files in memory, read-only mappings, and the paths beside the
// executable. Messages name the path; nothing here logs.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/byte_view.h"

namespace zorbit {

std::vector<uint8_t> readFile(const std::string& path);

// Replaces the file atomically: the bytes go to a temporary file in the same
// folder, which is then renamed over the target, so a failed write never
// leaves a truncated file behind.
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
void writeFile(const std::string& path, const std::string& text);

bool fileExists(const std::string& path);
std::vector<std::string> listFiles(const std::string& dir, const std::string& pattern);
std::string executableDirectory();
// dir and name with this system's separator between them ("\\" on Windows,
// "/" elsewhere), none added when dir ends in either separator already.
std::string joinPath(const std::string& dir, const std::string& name);
extern const char pathSeparator;

// Game folders copied from a CD keep any case. On Windows this is the path
// itself; elsewhere, when the path does not exist as written, each component
// is looked up case-insensitively and "\" counts as a separator.
std::string resolvePath(const std::string& path);

// Wildcard match of Win32 FindFirstFile patterns ('*' and '?'), ASCII case
// insensitive.
bool matchesPattern(const std::string& name, const std::string& pattern);

class MappedFile {
public:
    explicit MappedFile(const std::string& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    ByteView view() const { return ByteView(static_cast<const uint8_t*>(address_), length_); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    intptr_t file_ = -1;      // HANDLE or file descriptor
    intptr_t mapping_ = 0;    // mapping HANDLE (Windows only)
    void* address_ = nullptr;
    uint32_t length_ = 0;
};

}  // namespace zorbit
