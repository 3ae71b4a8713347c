#include "engine/shell/game_install.h"

#include <array>

#include "engine/base/files.h"

namespace zorbit {

namespace {

// The digests of the 1.00 and 1.01 releases belong here. We do not have them
// and never compute them from anybody's copy, so the table is empty and every
// copy is reported as an unknown version (which still plays). Someone who
// owns the releases can add their two rows.
constexpr std::array<KnownVersion, 0> versionTable{};

constexpr std::array<const char*, 2> requiredFiles{"ZORBIT.REZ", "ZORBIT.VRZ"};

}  // namespace

std::span<const KnownVersion> knownVersions() { return versionTable; }

std::span<const char* const> requiredGameFiles() { return requiredFiles; }

InstallCheck checkInstallation(const std::string& folder, const FileDigest& digest,
                               std::span<const KnownVersion> versions) {
    InstallCheck check;
    if (folder.empty()) return check;
    for (const char* name : requiredFiles) {
        if (!fileExists(joinPath(folder, name))) {
            check.missingFile = name;
            return check;
        }
    }
    check.exeDigest = digest(joinPath(folder, "Zorbit.exe"));
    check.rezDigest = digest(joinPath(folder, "ZORBIT.REZ"));
    check.state = InstallState::unknown;
    for (const KnownVersion& v : versions) {
        // An unreadable file gives an empty digest, which matches no row.
        if (!check.exeDigest.empty() && check.exeDigest == v.exeDigest && check.rezDigest == v.rezDigest) {
            check.state = InstallState::known;
            check.version = v.name;
            break;
        }
    }
    return check;
}

}  // namespace zorbit
