/*
 * Decides which copy of Zorbit a folder holds. The folder must contain ZORBIT.REZ and ZORBIT.VRZ
 * as files; then Zorbit.exe and ZORBIT.REZ are hashed with SHA-256 and compared with the table of
 * known releases. The state keeps its default when a file is absent, becomes 2 when no row
 * matches, and becomes 1, with the row's name as version, on a match.
 */
#include "setup/game_check.h"

#include <windows.h>
#include <wincrypt.h>

#include <vector>

#include "setup/windows_setup_system.h"

namespace zorbit::setup {

namespace {

// Each row pairs a release name with the lowercase hex SHA-256 digests of Zorbit.exe and
// ZORBIT.REZ, in the form sha256 below produces.
struct KnownVersion {
    const char* name;
    const char* exeDigest;
    const char* rezDigest;
};

// The releases known to play, by the digests of their files. Empty: we do
// not have the game's files and take their digests from nowhere, so every
// copy is an unknown version until someone who owns one adds its row.
constexpr KnownVersion knownVersions[] = {{nullptr, nullptr, nullptr}};

// Returns 64 lowercase hex digits, or an empty string when the file cannot be opened, read or
// hashed; callers cannot tell those failures apart.
std::string sha256(const std::string& path) {
    HANDLE f = CreateFileW(widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return {};
    std::string hex;
    HCRYPTPROV prov = 0;
    HCRYPTHASH hash = 0;
    if (CryptAcquireContextW(&prov, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT) &&
        CryptCreateHash(prov, CALG_SHA_256, 0, 0, &hash)) {
        std::vector<BYTE> block(65536);
        DWORD got = 0;
        bool ok = true;
        // ReadFile signals end of file by succeeding with got 0, which ends the loop. A read or
        // hash failure leaves ok false, and no digest is produced.
        while ((ok = ReadFile(f, block.data(), static_cast<DWORD>(block.size()), &got, nullptr)) && got > 0)
            if (!(ok = CryptHashData(hash, block.data(), got, 0))) break;
        BYTE value[32];
        DWORD size = sizeof value;
        if (ok && CryptGetHashParam(hash, HP_HASHVAL, value, &size, 0) && size == sizeof value) {
            const char* digits = "0123456789abcdef";
            for (BYTE b : value) {
                hex += digits[b >> 4];
                hex += digits[b & 15];
            }
        }
    }
    if (hash) CryptDestroyHash(hash);
    if (prov) CryptReleaseContext(prov, 0);
    CloseHandle(f);
    return hex;
}

bool isFile(const std::string& path) {
    DWORD a = GetFileAttributesW(widen(path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

GameCheck checkGameFolder(const std::string& folder) {
    GameCheck check;
    if (folder.empty()) return check;
    std::string dir = folder.back() == '\\' || folder.back() == '/' ? folder : folder + "\\";
    for (const char* name : {"ZORBIT.REZ", "ZORBIT.VRZ"}) {
        if (!isFile(dir + name)) {
            check.missingFile = name;
            return check;
        }
    }
    // Zorbit.exe is not among the required files. If it is absent its digest is empty, and the
    // empty test below keeps it from matching any row.
    check.exeDigest = sha256(dir + "Zorbit.exe");
    check.rezDigest = sha256(dir + "ZORBIT.REZ");
    check.state = 2;
    for (const KnownVersion& v : knownVersions) {
        if (v.name && !check.exeDigest.empty() && check.exeDigest == v.exeDigest && check.rezDigest == v.rezDigest) {
            check.state = 1;
            check.version = v.name;
            break;
        }
    }
    return check;
}

}  // namespace zorbit::setup
