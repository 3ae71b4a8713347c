#pragma once
// Which copy of Zorbit a folder holds: the verdict the launcher shows and the
// setup acts on. The digests are computed by a function the caller hands in
// (the Windows programs use the system's SHA-256), so the decision itself
// runs anywhere.

#include <functional>
#include <span>
#include <string>

namespace zorbit {

enum class InstallState { none = 0, known = 1, unknown = 2 };

struct InstallCheck {
    InstallState state = InstallState::none;
    std::string version;      // the known version's name, for state known
    std::string missingFile;  // the first required file not found, for state none
    // Lowercase hexadecimal SHA-256 of "Zorbit.exe" and "ZORBIT.REZ", empty
    // when a file could not be read (also shown to the user, who can report
    // an unknown version with them).
    std::string exeDigest;
    std::string rezDigest;
};

struct KnownVersion {
    const char* name;       // "1.00", "1.01"
    const char* exeDigest;  // 64 lowercase hexadecimal characters
    const char* rezDigest;
};

// The releases this engine is known to play, in the order they are tried.
std::span<const KnownVersion> knownVersions();

// The files a folder must hold (and not as folders) to count as a game.
std::span<const char* const> requiredGameFiles();

// The digest of a file as lowercase hexadecimal text; empty when the file
// cannot be read.
using FileDigest = std::function<std::string(const std::string& path)>;

InstallCheck checkInstallation(const std::string& folder, const FileDigest& digest,
                               std::span<const KnownVersion> versions = knownVersions());

}  // namespace zorbit
