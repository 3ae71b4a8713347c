/*
 * Checks archive paths and maps them onto the destination folder. safeRelativePath accepts a path
 * only if every '/'-separated part is a plain name. extractTarget then joins those parts below the
 * destination, and makeDirectories creates the folders the files are written into. extract calls
 * all three, in that order, for each entry.
 */
#include "tools/extract_paths.h"

#include <filesystem>
#include <stdexcept>

namespace zorbit::tool {

bool safeRelativePath(const std::string& p, std::string& reason) {
    if (p.empty() || p[0] == '/' || p[0] == '\\') {
        reason = "absoluter Pfad";
        return false;
    }
    size_t i = 0;
    // The loop runs until i reaches size, so a trailing '/' gives an empty last part, which is
    // rejected. "a//b" fails the same way on its empty middle part.
    while (i <= p.size()) {
        size_t j = p.find('/', i);
        if (j == std::string::npos) j = p.size();
        std::string part = p.substr(i, j - i);
        if (part.empty() || part == "." || part == "..") {
            reason = "Pfad verlässt das Ziel";
            return false;
        }
        // Any ':' in a part is rejected.
        if (part.find(':') != std::string::npos) {
            reason = "Laufwerks- oder Streamname";
            return false;
        }
        i = j + 1;
    }
    return true;
}

std::string extractTarget(const std::string& destination, const std::string& normalisedPath) {
    std::filesystem::path target(destination);
    size_t i = 0;
    while (i <= normalisedPath.size()) {
        size_t j = normalisedPath.find('/', i);
        if (j == std::string::npos) j = normalisedPath.size();
        target /= normalisedPath.substr(i, j - i);
        i = j + 1;
    }
    return target.string();
}

void makeDirectories(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // Errors from create_directories are ignored. Only whether the path is a directory afterwards
    // decides, so a folder that already exists passes.
    if (!std::filesystem::is_directory(path, ec)) throw std::runtime_error("Verzeichnis nicht anlegbar: " + path);
}

}  // namespace zorbit::tool
