/*
 * Lays the overview map out in the status bar and paints it: mapGeometry picks scale and position,
 * and draw paints tiles, exits, grunts and the view frame in that order, so each layer covers the
 * one before. Tile colours come from the executable's table when one was given, else from the
 * mean-colour callback, whose use is logged once.
 */
#include "engine/play/overview_map.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/picture/surface.h"

namespace zorbit {

namespace {
constexpr int32_t mapSpan = 121;
constexpr int32_t mapCentreDx = 80, mapCentreY = 65;
constexpr uint32_t white = 0xFFFFFF, black = 0x000000;
}  // namespace

MapGeometry mapGeometry(int32_t columns, int32_t rows, int32_t barX) {
    MapGeometry g;
    if (columns <= 0 || rows <= 0) return g;
    // Whole pixels per tile that fit the span: a 60×40 level gives 2 and 3, so scale 2 and a
    // 120×80 map.
    const int32_t qx = mapSpan / columns, qy = mapSpan / rows;
    if (qx > 2 && qy > 2) g.scale = 3;
    else if (std::min(qx, qy) >= 1) g.scale = std::min(qx, qy);
    else g.scale = std::min(double(mapSpan) / columns, double(mapSpan) / rows);
    g.width = static_cast<int32_t>(columns * g.scale);
    g.height = static_cast<int32_t>(rows * g.scale);
    g.left = barX + mapCentreDx - g.width / 2;
    g.top = mapCentreY - g.height / 2;
    return g;
}

uint32_t OverviewMap::tileColour(int32_t tile) {
    // Negative tiles and tiles beyond the table draw black.
    if (!colours_.empty()) return tile >= 0 && static_cast<size_t>(tile) < colours_.size() ? colours_[tile] : black;
    if (!fallbackLogged_) {
        fallbackLogged_ = true;
        logMessage("Übersichtskarte: keine Farben aus Zorbit.exe 1.01, mittlere Kachelfarbe");
    }
    return tile >= 0 ? meanColour_(tile) : black;
}

void OverviewMap::draw(Surface& surface, const MapScene& s) {
    const MapGeometry g = mapGeometry(s.columns, s.rows, s.barX);
    if (g.width <= 0 || g.height <= 0) return;
    auto put = [&](int32_t x, int32_t y, uint32_t c) {
        if (x >= 0 && y >= 0 && x < surface.width() && y < surface.height()) surface.setPixel(x, y, c);
    };
    // Tiles: one lookup per map pixel, so fractional scales work the same.
    for (int32_t my = 0; my < g.height; ++my) {
        // The min keeps rounding of a fractional scale from reaching past the last row or column.
        const int32_t row = std::min(s.rows - 1, static_cast<int32_t>(my / g.scale));
        for (int32_t mx = 0; mx < g.width; ++mx) {
            const int32_t column = std::min(s.columns - 1, static_cast<int32_t>(mx / g.scale));
            put(g.left + mx, g.top + my, tileColour(s.tileAt(column, row)));
        }
    }
    const int32_t block = std::max(1, static_cast<int32_t>(g.scale));
    auto mapX = [&](double column) { return g.left + static_cast<int32_t>(std::floor(column * g.scale)); };
    auto mapY = [&](double row) { return g.top + static_cast<int32_t>(std::floor(row * g.scale)); };
    for (const TilePoint& e : s.exits) {
        // Each exit becomes a black square three tiles wide around its tile, at least one pixel
        // each way at small scales.
        const int32_t x0 = mapX(e.column - 1), y0 = mapY(e.row - 1);
        const int32_t x1 = std::max(x0 + 1, mapX(e.column + 2)), y1 = std::max(y0 + 1, mapY(e.row + 2));
        surface.fillRect(x0, y0, x1 - x0, y1 - y0, black);
    }
    for (const MapGrunt& grunt : s.grunts)
        surface.fillRect(mapX(grunt.column), mapY(grunt.row), block, block, grunt.colour);
    // The view's frame.
    const double fx = s.area.cameraX / 32.0, fy = s.area.cameraY / 32.0;
    const int32_t x0 = mapX(fx), y0 = mapY(fy);
    // Level pixels are turned into tiles at 32 per tile; the frame's right and bottom lie one
    // pixel inside the view's far edges.
    const int32_t x1 = mapX(fx + s.area.width / 32.0) - 1, y1 = mapY(fy + s.area.pictureHeight / 32.0) - 1;
    // put clips only to the surface, not to the map, so a frame reaching past the map is still
    // drawn there.
    for (int32_t x = x0; x <= x1; ++x) put(x, y0, white), put(x, y1, white);
    for (int32_t y = y0; y <= y1; ++y) put(x0, y, white), put(x1, y, white);
}

}  // namespace zorbit
