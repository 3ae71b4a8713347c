/*
 * Hashes a file in 64 KiB blocks with the Windows CryptoAPI and renders the 32-byte digest as hex.
 * RAII holders close the file, hash and provider on every early return, and each of those returns
 * gives an empty string.
 */
#include <windows.h>
#include <wincrypt.h>

#include <vector>

#include "engine/shell/file_digest.h"

namespace zorbit {

namespace {

// Each handle is released whichever step fails.
struct FileHandle {
    HANDLE h = INVALID_HANDLE_VALUE;
    ~FileHandle() {
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
};
struct Provider {
    HCRYPTPROV h = 0;
    ~Provider() {
        if (h) CryptReleaseContext(h, 0);
    }
};
struct Hash {
    HCRYPTHASH h = 0;
    ~Hash() {
        if (h) CryptDestroyHash(h);
    }
};

}  // namespace

std::string sha256OfFile(const std::string& path) {
    FileHandle file;
    file.h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file.h == INVALID_HANDLE_VALUE) return "";
    Provider provider;
    // A verify context needs no key container, and the RSA/AES provider type is the one that
    // offers SHA-256.
    if (!CryptAcquireContextA(&provider.h, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT)) return "";
    Hash hash;
    if (!CryptCreateHash(provider.h, CALG_SHA_256, 0, 0, &hash.h)) return "";
    std::vector<BYTE> block(65536);
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.h, block.data(), static_cast<DWORD>(block.size()), &got, nullptr)) return "";
        // A successful read of zero bytes marks the end of the file.
        if (got == 0) break;
        if (!CryptHashData(hash.h, block.data(), got, 0)) return "";
    }
    BYTE value[32];
    DWORD size = sizeof value;
    if (!CryptGetHashParam(hash.h, HP_HASHVAL, value, &size, 0) || size != sizeof value) return "";
    static const char hex[] = "0123456789abcdef";
    std::string text;
    // The high nibble comes first, so a byte 0xA7 gives "a7" and the text is 64 characters long.
    for (BYTE b : value) {
        text.push_back(hex[b >> 4]);
        text.push_back(hex[b & 15]);
    }
    return text;
}

}  // namespace zorbit
