/*
 * Platform-independent file helpers: joining paths, reading a whole file, writing text through the
 * byte writer, and the glob matcher that the POSIX listFiles applies to each entry. readFile goes
 * through fileExists and resolvePath, so on POSIX a path written in the wrong case still opens.
 */
#include "engine/base/files.h"

#include <cctype>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace zorbit {

std::string joinPath(const std::string& dir, const std::string& name) {
    // An empty dir yields name alone, with no leading separator.
    if (dir.empty()) return name;
    char last = dir.back();
    if (last == '\\' || last == '/') return dir + name;
    return dir + pathSeparator + name;
}

std::vector<uint8_t> readFile(const std::string& path) {
    // Asked first because fopen opens a folder on some systems.
    if (!fileExists(path)) throw std::runtime_error("Datei nicht lesbar: " + path);
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(resolvePath(path).c_str(), "rb"), std::fclose);
    if (!f) throw std::runtime_error("Datei nicht lesbar: " + path);
    if (std::fseek(f.get(), 0, SEEK_END) != 0) throw std::runtime_error("Dateigröße unbekannt: " + path);
    // The size comes from seeking to the end; the file is then read from the start in one fread.
    long len = std::ftell(f.get());
    if (len < 0) throw std::runtime_error("Dateigröße unbekannt: " + path);
    std::fseek(f.get(), 0, SEEK_SET);
    std::vector<uint8_t> bytes(static_cast<size_t>(len));
    // An empty file skips fread and returns an empty vector.
    if (len > 0 && std::fread(bytes.data(), 1, bytes.size(), f.get()) != bytes.size())
        throw std::runtime_error("Datei unvollständig gelesen: " + path);
    return bytes;
}

void writeFile(const std::string& path, const std::string& text) {
    writeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

bool matchesPattern(const std::string& name, const std::string& pattern) {
    // Iterative glob with one backtrack point for the last '*'.
    size_t n = 0, p = 0, starP = std::string::npos, starN = 0;
    auto same = [](char a, char b) {
        return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
    };
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace zorbit
