#include "tools/extract_paths.h"

#include <filesystem>
#include <stdexcept>

#include "engine/data/files.h"

namespace zorbit::tool {

bool safeRelativePath(const std::string& p, std::string& reason) {
    if (p.empty() || p[0] == '/' || p[0] == '\\') {
        reason = "absoluter Pfad";
        return false;
    }
    size_t i = 0;
    while (i <= p.size()) {
        size_t j = p.find('/', i);
        if (j == std::string::npos) j = p.size();
        std::string part = p.substr(i, j - i);
        if (part.empty() || part == "." || part == "..") {
            reason = "Pfad verlässt das Ziel";
            return false;
        }
        if (part.find(':') != std::string::npos) {
            reason = "Laufwerks- oder Streamname";
            return false;
        }
        i = j + 1;
    }
    return true;
}

void makeDirectory(const std::string& path) {
    std::error_code ec;
    std::filesystem::path p(resolvePath(path));
    std::filesystem::create_directory(p, ec);
    if (ec && !std::filesystem::is_directory(p)) throw std::runtime_error("Verzeichnis nicht anlegbar: " + path);
}

}  // namespace zorbit::tool
