#pragma once
// The overview map drawn over the status bar: every tile as a block of its
// colour, the exits, the grunts in their team's map colours and the view as
// a white frame. It draws a MapScene, a plain value that level play gathers
// each time the map is shown, and sees nothing else of the level.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/game/game_state.h"
#include "engine/play/play_area.h"

namespace zorbit {

class Surface;

struct MapGeometry {
    double scale = 0;  // map pixels per tile
    int32_t left = 0, top = 0, width = 0, height = 0;
    bool contains(int32_t x, int32_t y) const {
        return width > 0 && height > 0 && x >= left && y >= top && x < left + width && y < top + height;
    }
};

// Three pixels per tile when the level fits 121 pixels that way, else the
// largest whole number that fits, else a fraction. Centred at (barX + 80,
// 65). A level without tiles has no map (width 0).
MapGeometry mapGeometry(int32_t levelColumns, int32_t levelRows, int32_t barX);

struct MapGrunt {
    int32_t column = 0, row = 0;
    uint32_t colour = 0;  // its map colour, selected or not (0xRRGGBB)
};

// What the map shows at one moment.
struct MapScene {
    int32_t columns = 0, rows = 0;
    // The tile numbers row by row (columns × rows), as the game holds them
    // while the scene is drawn.
    std::span<const int32_t> tiles;
    int32_t barX = 0;  // the status bar's left edge
    std::vector<TilePoint> exits;
    std::vector<MapGrunt> grunts;  // the grunts still in the level
    PlayArea area;                 // the view, framed on the map

    // -1 outside the level.
    int32_t tileAt(int32_t column, int32_t row) const {
        if (column < 0 || row < 0 || column >= columns || row >= rows) return -1;
        return tiles[static_cast<size_t>(row * columns + column)];
    }
};

class OverviewMap {
public:
    // colours: the executable's table of the level's area (tile number →
    // 0xRRGGBB), or empty to use meanColour, each tile's mean picture colour.
    OverviewMap(std::vector<uint32_t> colours, std::function<uint32_t(int32_t tile)> meanColour)
        : colours_(std::move(colours)), meanColour_(std::move(meanColour)) {}
    void draw(Surface& surface, const MapScene& scene);

private:
    uint32_t tileColour(int32_t tile);

    std::vector<uint32_t> colours_;
    std::function<uint32_t(int32_t)> meanColour_;
    bool fallbackLogged_ = false;
};

}  // namespace zorbit
