/*
 * Path helpers: joins a folder and a name, adding a separator only when the folder lacks one,
 * writes text through the byte-vector writer, and matches names against '*' and '?' patterns
 * regardless of letter case.
 */
#include "engine/data/files.h"

#include <cctype>

namespace zorbit {

std::string joinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    char last = dir.back();
    if (last == '\\' || last == '/') return dir + name;
    return dir + pathSeparator + name;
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
            // On a mismatch, the last '*' swallows one more name character and matching resumes
            // just after it: "a*c" against "abbc" retries from n = 2, then from 3.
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
