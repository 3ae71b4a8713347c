/*
 * Turns a Windows path into an absolute one against a base folder, by text alone, without touching
 * the file system. absoluteWindowsPath picks how to join path and base from the form of path.
 * normalised then splits off the root with splitRoot and rebuilds the steps, with "." and ".."
 * resolved and forward slashes turned into backslashes.
 */
#include "engine/launcher/windows_paths.h"

#include <cctype>
#include <vector>

namespace zorbit {

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool hasDrive(const std::string& p) {
    return p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0]));
}

bool sameDrive(const std::string& a, const std::string& b) {
    return hasDrive(a) && hasDrive(b) &&
           std::toupper(static_cast<unsigned char>(a[0])) == std::toupper(static_cast<unsigned char>(b[0]));
}

// Root ("C:\", "\\server\share\" or "\") and the remaining steps of an
// absolute path.
void splitRoot(const std::string& p, std::string& root, std::string& rest) {
    if (p.size() >= 2 && isSeparator(p[0]) && isSeparator(p[1])) {
        // "\\server\share" is the root of a network path.
        size_t at = 2, parts = 0;
        // Takes the server and share steps: "\\srv\share\a" gives the root "\\srv\share\" and the
        // rest "a".
        while (at < p.size() && parts < 2) {
            size_t next = at;
            while (next < p.size() && !isSeparator(p[next])) ++next;
            ++parts;
            at = next < p.size() ? next + 1 : next;
        }
        root = p.substr(0, at);
        rest = p.substr(at);
    } else if (hasDrive(p)) {
        root = p.substr(0, 2) + "\\";
        // substr(3) skips the separator after the drive; "C:" alone has no rest.
        rest = p.size() > 2 ? p.substr(3) : "";
    } else {
        root = "\\";
        rest = p.empty() ? p : p.substr(1);
    }
    for (char& c : root)
        if (c == '/') c = '\\';
    if (root.back() != '\\') root += '\\';
}

std::string normalised(const std::string& absolute) {
    std::string root, rest;
    splitRoot(absolute, root, rest);
    std::vector<std::string> steps;
    size_t at = 0;
    while (at <= rest.size()) {
        size_t end = at;
        while (end < rest.size() && !isSeparator(rest[end])) ++end;
        std::string step = rest.substr(at, end - at);
        // A ".." at the root is dropped, so "C:\..\a" gives "C:\a".
        if (step == "..") {
            if (!steps.empty()) steps.pop_back();
        } else if (!step.empty() && step != ".") {
            steps.push_back(step);
        }
        at = end + 1;
    }
    std::string out = root;
    for (size_t i = 0; i < steps.size(); ++i) out += (i ? "\\" : "") + steps[i];
    bool trailing = !rest.empty() && isSeparator(rest.back());
    // A trailing separator is kept only after a step, so "C:\a\..\" ends in one backslash, not
    // two.
    if (trailing && !steps.empty()) out += '\\';
    return out;
}

}  // namespace

std::string absoluteWindowsPath(const std::string& path, const std::string& base) {
    std::string combined;
    if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
        combined = path;
    } else if (hasDrive(path) && path.size() >= 3 && isSeparator(path[2])) {
        combined = path;
    } else if (hasDrive(path)) {
        // A drive-relative path such as "D:x" joins base when base is on the same drive, in either
        // letter case. Otherwise it joins that drive's root.
        combined = sameDrive(path, base) ? base + "\\" + path.substr(2) : path.substr(0, 2) + "\\" + path.substr(2);
    } else if (!path.empty() && isSeparator(path[0])) {
        std::string root, rest;
        splitRoot(base, root, rest);
        // A path that starts with one separator keeps base's root: base "C:\Games" and path "\x"
        // give "C:\x".
        combined = root + path.substr(1);
    } else {
        // Example: base "C:\Games\Zorbit" and "..\saves\a.rec" give "C:\Games\saves\a.rec" after
        // normalising.
        combined = base + "\\" + path;
    }
    return normalised(combined);
}

}  // namespace zorbit
