/*
 * Maps the bare tile numbers of one area to names, attribute words and change targets, with all
 * per-area tables built once in the constructor. The constructor expands the name table's ranges
 * into one name per tile in tile order, picking each row's name by its area rule. It then looks up
 * each name's attributes in a name map that is built on first use, and records the first change
 * row whose source matches. Lookups index these vectors by tile − 1 within 1..kTileCount, so the
 * ranges must yield exactly kTileCount names in order. Other tile numbers fall back to empty text
 * or to DEATH.
 */
#include "engine/level/tile_rules.h"

#include <map>
#include <stdexcept>

#include "engine/base/text.h"
#include "engine/level/tile_tables.h"
#include "engine/level/wwd.h"

namespace zorbit {
namespace {

// Built on first use and kept for the whole run; only consulted while
// TileRules are built, so its lookups cost nothing during play.
const std::map<std::string, TileAttributes>& attributeMap() {
    static const std::map<std::string, TileAttributes> map = [] {
        std::map<std::string, TileAttributes> m;
        // std::map::emplace keeps the first row when a name appears twice in the attribute table.
        for (const auto& row : tiletables::kAttributes) m.emplace(row.name, TileAttributes{row.a, row.b});
        return m;
    }();
    return map;
}

// Checks only the first "AREA" in the upper-cased text and the character right after it:
// "levels/area3/tiles" gives 3, while "AREA9", "AREAX" or a trailing "AREA" give 0.
int areaIn(const std::string& text) {
    const std::string name = upper(text);
    size_t at = name.find("AREA");
    if (at == std::string::npos || at + 4 >= name.size()) return 0;
    char digit = name[at + 4];
    return digit >= '1' && digit <= '8' ? digit - '0' : 0;
}

const std::string& emptyText() {
    static const std::string empty;
    return empty;
}

const std::string& deathText() {
    static const std::string death = "DEATH";
    return death;
}

// Replaces only the first "{area}"; with area 5, "{area}_GLOW" becomes "AREA5_GLOW". Texts without
// the marker pass through unchanged.
std::string withArea(const char* text, int area) {
    std::string s = text;
    size_t at = s.find("{area}");
    if (at != std::string::npos) s.replace(at, 6, "AREA" + std::to_string(area));
    return s;
}

}  // namespace

// A 0 from areaIn means no number was found, so the image directory is tried first and image set
// directory 1 only when it names no area.
int areaOfLevel(const WwdLevel& level) {
    if (int area = areaIn(level.imageDir)) return area;
    if (int area = areaIn(level.imageSetDirs[0])) return area;
    throw std::runtime_error("Level ohne Gebietsnummer (Kachelverzeichnis \"" + level.imageDir + "\")");
}

TileAttributes attributesOfName(const std::string& name) {
    const auto& map = attributeMap();
    auto it = map.find(name);
    return it == map.end() ? TileAttributes{} : it->second;
}

TileRules::TileRules(int area) : area_(area) {
    if (area < 1 || area > 8)
        throw std::runtime_error("Kachelregeln: Gebiet " + std::to_string(area) + " gibt es nicht (1..8)");
    names_.reserve(kTileCount);
    for (const auto& row : tiletables::kNames) {
        const char* name = row.name;
        // With kLowHigh, area 6 takes row.other; with kArea2, every area but 2 takes it.
        if (row.rule == tiletables::AreaRule::kLowHigh && area > 4) name = row.other;
        if (row.rule == tiletables::AreaRule::kArea2 && area != 2) name = row.other;
        for (int t = row.first; t <= row.last; ++t) names_.emplace_back(name);
    }
    attributes_.reserve(names_.size());
    for (const auto& n : names_) attributes_.push_back(attributesOfName(n));
    // The search runs once per tile here, so change() needs only an index. A tile takes the first
    // row whose source equals its name, or -1 when there is none.
    changeRow_.assign(names_.size(), -1);
    for (size_t t = 0; t < names_.size(); ++t)
        for (size_t r = 0; r < tiletables::kChanges.size(); ++r)
            if (names_[t] == tiletables::kChanges[r].source) {
                changeRow_[t] = static_cast<int16_t>(r);
                break;
            }
    // Kept apart from the table because it is returned for tile numbers above 100000, which lie
    // outside names_.
    death_ = attributesOfName("DEATH");
}

const std::string& TileRules::name(int32_t tile) const {
    // Reading as unsigned folds every case into one comparison. Tile 0 becomes u − 1 = 0xFFFFFFFF,
    // which is out of range and not above 100000, so it gives "". Tile −1 becomes 4294967295,
    // which gives "DEATH".
    uint32_t u = static_cast<uint32_t>(tile);
    if (u - 1 < static_cast<uint32_t>(kTileCount)) return names_[u - 1];
    return u > 100000 ? deathText() : emptyText();
}

int32_t TileRules::firstTileNamed(const std::string& name) const {
    for (size_t t = 0; t < names_.size(); ++t)
        if (names_[t] == name) return static_cast<int32_t>(t + 1);
    return -1;
}

int32_t TileRules::change(int32_t tile, TileChangeTexts* texts) const {
    if (texts) *texts = {};
    uint32_t u = static_cast<uint32_t>(tile);
    // Tiles outside 1..kTileCount and tiles without a change row are returned unchanged, with
    // texts already cleared.
    if (u - 1 >= static_cast<uint32_t>(kTileCount) || changeRow_[u - 1] < 0) return tile;
    const auto& row = tiletables::kChanges[changeRow_[u - 1]];
    if (texts) *texts = {withArea(row.animation, area_), withArea(row.imageSet, area_), withArea(row.sound, area_)};
    int32_t target = firstTileNamed(row.target);
    // A target name that no tile carries yields tile 1.
    return target < 0 ? 1 : target;
}

}  // namespace zorbit
