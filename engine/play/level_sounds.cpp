#include "engine/play/level_sounds.h"

#include <algorithm>
#include <sstream>

namespace zorbit {

std::vector<std::string> aniSoundPaths(const std::string& eventText, int32_t area) {
    std::vector<std::string> paths;
    std::istringstream words(eventText);
    std::string token;
    while (words >> token) {
        std::string base, rest;
        auto take = [&](const char* prefix, std::string dir) {
            const std::string p = prefix;
            if (token.compare(0, p.size(), p) != 0) return false;
            base = std::move(dir);
            rest = token.substr(p.size());
            return true;
        };
        if (!take("GAME_", "GAME/SOUNDZ/") && !take("LEVEL_", "AREA" + std::to_string(area) + "/SOUNDZ/") &&
            !take("ZORBIT_", "ZORBIT/SOUNDZ/"))
            continue;
        std::replace(rest.begin(), rest.end(), '_', '/');
        paths.push_back(base + rest);
    }
    return paths;
}

}  // namespace zorbit
