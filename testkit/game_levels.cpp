/*
 * Builds test levels from text grids, makes objects placed by tile, and packs levels into a REZ
 * archive. gridLevel makes a level with one Action plane whose tile numbers come from the
 * TileRules of the given area. objectAt gives the tile-centre position that startPoint and
 * giantRock build on. giantRock also overwrites tiles in the plane that level.mainPlane() returns,
 * so it is called on a level that is already built, before gameArchive serialises each level with
 * writeWwd.
 */
#include "testkit/game_levels.h"

#include <stdexcept>

#include "engine/level/tile_rules.h"
#include "testkit/rez_writer.h"
#include "testkit/wwd_writer.h"

namespace zorbit::testkit {

WwdLevel gridLevel(const std::vector<std::string>& rows, int area, const std::string& name) {
    const TileRules rules(area);
    // Unknown characters throw, so a typo in a grid fails instead of making a tile.
    auto tile = [&](char c) -> int32_t {
        switch (c) {
            case '.': return rules.firstTileNamed("DEF");
            case '#': return rules.firstTileNamed("METAL");
            case '~': return rules.firstTileNamed("WATER");
            case 'o': return rules.firstTileNamed("HOLE");
            case 'x': return rules.firstTileNamed("DEATH");
            case '^': return rules.firstTileNamed("SPIKEZ");
            // Arrow tiles are fixed numbers, the same in every area.
            case '>': return 204;
            case '<': return 203;
            case 'v': return 202;
            case 'A': return 201;
            default: throw std::invalid_argument(std::string("gridLevel: unknown tile character ") + c);
        }
    };
    WwdLevel l;
    l.name = name;
    l.imageDir = "AREA" + std::to_string(area) + "\\TILEZ";
    l.imageSetDirs = {"AREA" + std::to_string(area) + "\\IMAGEZ", "GAME\\IMAGEZ", "", ""};
    l.imageSetPrefixes = {"AREA", "GAME", "", ""};
    WwdPlane p;
    p.name = "Action";
    p.flags = 1;
    p.tileWidth = p.tileHeight = 32;
    p.height = static_cast<int32_t>(rows.size());
    // An empty row list gives a 0 × 0 plane; otherwise the first row sets the width that every
    // other row must match.
    p.width = rows.empty() ? 0 : static_cast<int32_t>(rows[0].size());
    // 32 pixels per tile: 10 columns give 320.
    p.pixelWidth = p.width * 32;
    p.pixelHeight = p.height * 32;
    p.moveX = p.moveY = 100;
    for (const std::string& r : rows) {
        if (static_cast<int32_t>(r.size()) != p.width) throw std::invalid_argument("gridLevel: rows differ in length");
        // Tiles go in row by row, left to right.
        for (char c : r) p.tiles.push_back(tile(c));
    }
    p.imageSets = {"AREA" + std::to_string(area) + "_TILEZ"};
    l.planes.push_back(std::move(p));
    return l;
}

WwdObject objectAt(const std::string& logic, int32_t column, int32_t row) {
    WwdObject o;
    o.logic = logic;
    // Column 2, row 3 gives pixel (80, 112).
    o.x = column * 32 + 16;
    o.y = row * 32 + 16;
    return o;
}

WwdObject startPoint(int32_t column, int32_t row, int32_t owner, int32_t kind, int32_t toolCode) {
    WwdObject o = objectAt("GruntStartingPoint", column, row);
    o.value5 = owner;
    o.value2 = kind;
    o.value3 = toolCode;
    return o;
}

WwdObject giantRock(WwdLevel& level, int32_t column, int32_t row, const std::array<int32_t, 9>& replacement,
                    int32_t itemCode) {
    static constexpr const char* kParts[9] = {"GROCK_TL", "GROCK_T", "GROCK_TR", "GROCK_L", "GROCK",
                                              "GROCK_R",  "GROCK_BL", "GROCK_B", "GROCK_BR"};
    const TileRules rules(1);  // the rock's tiles have the same numbers in every area
    WwdPlane& plane = level.mainPlane();
    for (int32_t i = 0; i < 9; ++i) {
        // i walks the 3 × 3 block row by row: i = 0 is (column − 1, row − 1), i = 4 the centre, i
        // = 8 (column + 1, row + 1).
        const int32_t c = column - 1 + i % 3, r = row - 1 + i / 3;
        // Parts off the map are skipped, so a rock at column 0 writes only its middle and right
        // columns.
        if (c < 0 || r < 0 || c >= plane.width || r >= plane.height) continue;
        plane.tiles[static_cast<size_t>(r * plane.width + c)] = rules.firstTileNamed(kParts[i]);
    }
    WwdObject o = objectAt("GiantRock", column, row);
    // Each rect carries three replacement tiles, one row of the block, with 0 as its fourth field.
    o.rect1 = {replacement[0], replacement[1], replacement[2], 0};
    o.rect2 = {replacement[3], replacement[4], replacement[5], 0};
    o.rect3 = {replacement[6], replacement[7], replacement[8], 0};
    o.value3 = itemCode;
    return o;
}

std::vector<uint8_t> gameArchive(const std::map<std::string, WwdLevel>& levels, const std::vector<std::string>& sounds) {
    RezWriter rez;
    for (const auto& [path, level] : levels) rez.add(path, writeWwd(level));
    for (const std::string& s : sounds) rez.add(s + ".WAV", std::vector<uint8_t>{});
    return rez.build();
}

}  // namespace zorbit::testkit
