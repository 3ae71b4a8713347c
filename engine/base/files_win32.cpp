/*
 * Win32 side of the file functions. resolvePath returns its path unchanged, so every call below
 * uses paths as written. writeFile writes a temporary file beside the target and moves it over the
 * target. MappedFile holds the file handle, a mapping handle and a read-only view, which the
 * destructor releases in the reverse order.
 */
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "engine/base/files.h"

namespace zorbit {

const char pathSeparator = '\\';

std::string resolvePath(const std::string& path) { return path; }

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // As on POSIX, the process id gives two processes writing the same target different
    // temporaries.
    std::string temp = path + ".tmp" + std::to_string(GetCurrentProcessId());
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) throw std::runtime_error("Datei nicht schreibbar: " + path);
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
        DeleteFileA(temp.c_str());
        throw std::runtime_error("Datei unvollständig geschrieben: " + path);
    }
    // REPLACE_EXISTING lets the move overwrite an existing target. WRITE_THROUGH makes the call
    // return only after the move has reached the disk.
    if (!MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileA(temp.c_str());
        throw std::runtime_error("Datei nicht schreibbar: " + path);
    }
}

bool fileExists(const std::string& path) {
    DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<std::string> listFiles(const std::string& dir, const std::string& pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA fd;
    // FindFirstFileA applies the pattern itself, so matchesPattern is not used here; the attribute
    // test drops directories, "." and ".." among them.
    HANDLE h = FindFirstFileA(joinPath(dir, pattern).c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(fd.cFileName);
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    // Sorted so the order does not depend on the file system.
    std::sort(names.begin(), names.end());
    return names;
}

std::string executableDirectory() {
    // GetModuleFileNameA truncates silently when the buffer is too small;
    // a result that fills the buffer is retried with a larger one.
    std::vector<char> buf(MAX_PATH);
    for (;;) {
        DWORD n = GetModuleFileNameA(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0) return ".";
        if (n < buf.size()) {
            std::string p(buf.data(), n);
            size_t cut = p.find_last_of("\\/");
            if (cut == std::string::npos) return ".";
            return p.substr(0, cut);
        }
        // Doubling from MAX_PATH (260) tries 520, 1040 and so on up to 66560. A path that still
        // fills that buffer gives ".".
        if (buf.size() >= 65536) return ".";
        buf.resize(buf.size() * 2);
    }
}

MappedFile::MappedFile(const std::string& path) : path_(path) {
    // FILE_SHARE_READ lets other readers open the file while it is mapped, but refuses writers.
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) throw std::runtime_error("Datei nicht lesbar: " + path);
    LARGE_INTEGER size;
    if (!GetFileSizeEx(f, &size) || size.QuadPart < 0 || size.QuadPart >= (1LL << 32)) {
        CloseHandle(f);
        throw std::runtime_error("Dateigröße nicht nutzbar: " + path);
    }
    file_ = reinterpret_cast<intptr_t>(f);
    length_ = static_cast<uint32_t>(size.QuadPart);
    // An empty file gets no mapping, since CreateFileMappingA fails on a zero-length file;
    // address_ stays null and view() is empty.
    if (length_ == 0) return;
    HANDLE m = CreateFileMappingA(f, nullptr, PAGE_READONLY, 0, 0, nullptr);
    void* addr = m ? MapViewOfFile(m, FILE_MAP_READ, 0, 0, 0) : nullptr;
    if (!addr) {
        if (m) CloseHandle(m);
        CloseHandle(f);
        file_ = -1;
        throw std::runtime_error("Datei nicht einblendbar: " + path);
    }
    mapping_ = reinterpret_cast<intptr_t>(m);
    address_ = addr;
}

MappedFile::~MappedFile() {
    if (address_) UnmapViewOfFile(address_);
    if (mapping_) CloseHandle(reinterpret_cast<HANDLE>(mapping_));
    if (file_ != -1) CloseHandle(reinterpret_cast<HANDLE>(file_));
}

}  // namespace zorbit
