/*
 * POSIX side of the file functions. resolvePath maps a path as written onto entries that exist,
 * matching without regard to case only where the exact path is missing. Every other function here
 * passes its path through resolvePath before touching the disk. writeFile writes a temporary file
 * beside the target and renames it over the target. MappedFile keeps the descriptor and a
 * read-only private mapping until it is destroyed.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "engine/base/files.h"
#include "engine/base/text.h"

namespace zorbit {

const char pathSeparator = '/';

namespace {

bool exists(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0;
}

}  // namespace

std::string resolvePath(const std::string& path) {
    // An empty path, or one that exists as written, is returned unchanged with no directory
    // scanning.
    if (path.empty() || exists(path)) return path;
    std::string unified = path;
    std::replace(unified.begin(), unified.end(), '\\', '/');
    if (exists(unified)) return unified;

    // Components are walked left to right; current is the resolved prefix, absolute when the path
    // starts with "/". Example: "Data\Maps\A.MAP" becomes "Data/Maps/A.MAP". If only "data"
    // exists, the first component resolves to "data", and "Maps" is then looked up inside "data/".
    std::string current = unified[0] == '/' ? "/" : "";
    size_t i = unified[0] == '/' ? 1 : 0;
    while (i <= unified.size()) {
        size_t end = unified.find('/', i);
        if (end == std::string::npos) end = unified.size();
        std::string part = unified.substr(i, end - i);
        i = end + 1;
        // Empty parts come from doubled or trailing slashes and are skipped.
        if (part.empty()) continue;
        std::string candidate = current + part;
        // "." and ".." are kept as written and never searched for.
        if (!exists(candidate) && part != "." && part != "..") {
            // Pick the first directory entry that matches without regard to
            // case, in byte order so the choice is stable.
            DIR* d = ::opendir(current.empty() ? "." : current.c_str());
            std::vector<std::string> hits;
            if (d) {
                while (dirent* e = ::readdir(d))
                    if (sameIgnoringCase(e->d_name, part)) hits.push_back(e->d_name);
                ::closedir(d);
            }
            if (hits.empty()) return unified;  // let the caller report the path as given
            std::sort(hits.begin(), hits.end());
            candidate = current + hits.front();
        }
        current = candidate;
        // A separator follows every component but the last, so a trailing slash in the input
        // survives.
        if (end < unified.size()) current += "/";
    }
    return current;
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string real = resolvePath(path);
    // The process id keeps two processes writing the same target off one temporary. Placing the
    // temporary beside the target keeps rename within one file system, where it replaces the
    // target in one step.
    std::string temp = real + ".tmp" + std::to_string(::getpid());
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) throw std::runtime_error("Datei nicht schreibbar: " + path);
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose is checked too, because buffered bytes are written at close and may fail there. The
    // temporary is removed on any failure, leaving the target untouched.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
        std::remove(temp.c_str());
        throw std::runtime_error("Datei unvollständig geschrieben: " + path);
    }
    if (std::rename(temp.c_str(), real.c_str()) != 0) {
        std::remove(temp.c_str());
        throw std::runtime_error("Datei nicht schreibbar: " + path);
    }
}

bool fileExists(const std::string& path) {
    struct stat st;
    // A directory of that name does not count as a file.
    return ::stat(resolvePath(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::vector<std::string> listFiles(const std::string& dir, const std::string& pattern) {
    std::vector<std::string> names;
    // An empty dir means the working directory; a folder that cannot be opened gives an empty
    // list.
    std::string real = resolvePath(dir.empty() ? "." : dir);
    DIR* d = ::opendir(real.c_str());
    if (!d) return names;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (!matchesPattern(name, pattern)) continue;
        struct stat st;
        // Names are matched first, then stat'ed to drop directories, "." and ".." among them.
        if (::stat((real + "/" + name).c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) names.push_back(name);
    }
    ::closedir(d);
    // readdir's order is unspecified; sorting by bytes gives the same list on every run.
    std::sort(names.begin(), names.end());
    return names;
}

std::string executableDirectory() {
    std::vector<char> buf(256);
    for (;;) {
        // readlink writes no terminator and returns the full buffer size when the path was cut, so
        // only a count below the buffer size is a complete path. A 300-byte path fails at 256 and
        // succeeds at 512.
        ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return ".";
        if (static_cast<size_t>(n) < buf.size()) {
            std::string p(buf.data(), static_cast<size_t>(n));
            size_t cut = p.find_last_of("\\/");
            if (cut == std::string::npos) return ".";
            return p.substr(0, cut);
        }
        buf.resize(buf.size() * 2);  // the path was cut: try a larger buffer
    }
}

MappedFile::MappedFile(const std::string& path) : path_(path) {
    std::string real = resolvePath(path);
    int fd = ::open(real.c_str(), O_RDONLY);
    if (fd < 0) throw std::runtime_error("Datei nicht lesbar: " + path);
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        throw std::runtime_error("Dateigröße nicht nutzbar: " + path);
    }
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        throw std::runtime_error("Datei nicht lesbar: " + path);
    }
    // length_ is 32 bits wide, so files of 4 GiB or more are refused rather than truncated.
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) >= (1ULL << 32)) {
        ::close(fd);
        throw std::runtime_error("Dateigröße nicht nutzbar: " + path);
    }
    file_ = fd;
    length_ = static_cast<uint32_t>(st.st_size);
    // An empty file is not mapped, since mmap rejects a zero length; address_ stays null and
    // view() is empty.
    if (length_ == 0) return;
    void* addr = ::mmap(nullptr, length_, PROT_READ, MAP_PRIVATE, fd, 0);
    if (addr == MAP_FAILED) {
        ::close(fd);
        file_ = -1;
        throw std::runtime_error("Datei nicht einblendbar: " + path);
    }
    address_ = addr;
}

MappedFile::~MappedFile() {
    if (address_) ::munmap(address_, length_);
    if (file_ >= 0) ::close(static_cast<int>(file_));
}

}  // namespace zorbit
