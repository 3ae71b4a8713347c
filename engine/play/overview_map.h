#pragma once
// The overview map drawn over the status bar: every tile as a block of its
// colour, the exits, the grunts in their team's map colours and the view as
// a white frame.

#include <cstdint>
#include <vector>

namespace zorbit {

class LevelRun;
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

class OverviewMap {
public:
    // colours: the executable's table of the level's area (tile number →
    // 0xRRGGBB), or empty to use each tile's mean picture colour.
    explicit OverviewMap(std::vector<uint32_t> colours) : colours_(std::move(colours)) {}
    void draw(Surface& surface, LevelRun& run);

private:
    uint32_t tileColour(LevelRun& run, int32_t tile);

    std::vector<uint32_t> colours_;
    bool fallbackLogged_ = false;
};

}  // namespace zorbit
