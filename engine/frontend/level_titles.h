#pragma once
// Level paths of the campaign and the titles the menus, the loading screen
// and the result screen show for a level.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/byte_view.h"

namespace zorbit {

class GameArchives;

// "AREA" n "/WORLDZ/LEVEL" (4 × (n − 1) + stage) ".WWD"; area 0 is training:
// "AREA1/WORLDZ/TRAINING" stage ".WWD".
std::string stageLevelPath(int32_t area, int32_t stage);

// The title number of a level file name: TRAINING1..4 give 0..3, LEVEL1..32
// give 4..35; -1 for any other name.
int32_t levelTitleIndex(const std::string& path);

// Our own titles for the 36 numbered levels, for executables without texts.
const std::string& fallbackLevelTitle(int32_t index);

// The area a result or loading screen belongs to: 0 for training, the
// digit behind a leading "AREA", else 1.
int32_t areaOfLevelPath(const std::string& path);

// Titles are looked up once per path and kept.
class LevelTitles {
public:
    LevelTitles(const GameArchives& archives, ByteView exe) : archives_(archives), exe_(exe) {}
    const std::string& title(const std::string& path);

private:
    std::string lookUp(const std::string& path) const;

    const GameArchives& archives_;
    ByteView exe_;
    std::map<std::string, std::string> titles_;
};

// The level name inside a level file from the archives, or a loose file
// when the archives lack the path. Raises what reading or parsing raises.
std::string levelNameOf(const GameArchives& archives, const std::string& path);

}  // namespace zorbit
