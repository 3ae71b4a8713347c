/*
 * Checks the overview map: mapGeometry sizes and places the map from a level's column and row
 * counts and a horizontal offset, and OverviewMap::draw paints a MapScene's tiles, exits, grunts
 * and view frame onto a Surface where mapGeometry with offset 0 puts it. Tile colours come from
 * the palette passed to the constructor; with an empty palette the callback supplies each tile's
 * mean colour, and where a palette is given the callback is not asked at all.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/picture/surface.h"
#include "engine/play/overview_map.h"

namespace zorbit {
namespace {

TEST(OverviewMap, ScaleFollowsTheLevelsSizeAndAnEmptyLevelHasNoMap) {
    struct Case {
        int32_t columns, rows;
        double scale;
        int32_t width, height;
    } cases[] = {
        {24, 15, 3, 72, 45},      // 121 / 24 = 5, 121 / 15 = 8: both above 2
        {50, 20, 2, 100, 40},     // 121 / 50 = 2
        {100, 30, 1, 100, 30},
        {242, 100, 0.5, 121, 50},  // a fraction
        {0, 10, 0, 0, 0},
        {10, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The third argument shifts the map sideways: with 480, the 24 × 15 level's 72 × 45 map
        // starts at left 480 + 80 - 36 = 524 and top 65 - 22 = 43.
        const MapGeometry g = mapGeometry(c.columns, c.rows, 480);
        EXPECT_EQ(g.scale, c.scale) << c.columns << "x" << c.rows;
        EXPECT_EQ(g.width, c.width) << c.columns << "x" << c.rows;
        EXPECT_EQ(g.height, c.height) << c.columns << "x" << c.rows;
        if (c.width > 0) {
            EXPECT_EQ(g.left, 480 + 80 - c.width / 2);
            EXPECT_EQ(g.top, 65 - c.height / 2);
        }
        // With offset 0, no geometry, the empty ones of 0 columns or 0 rows included, contains the
        // point (-1, -1).
        EXPECT_FALSE(mapGeometry(c.columns, c.rows, 0).contains(-1, -1));
    }
}

// A level of 4 × 2 tiles: three map pixels per tile, the map 12 × 6 pixels
// from (74, 62) with the bar at the left edge.
TEST(OverviewMap, DrawsTheScenesTilesExitsGruntsAndViewFrame) {
    // Both rows run through tiles 0 to 3, so a pixel's colour names its column: column 0 is
    // 0x111111, column 1 is 0x222222.
    const std::vector<int32_t> tiles = {0, 1, 2, 3, 0, 1, 2, 3};
    MapScene scene;
    scene.columns = 4;
    scene.rows = 2;
    scene.tiles = tiles;
    scene.exits = {{3, 0}};
    scene.grunts = {{1, 1, 0xABCDEF}};
    scene.area.cameraX = 32;  // the view: tiles 1 and 2 of the top row
    scene.area.width = 64;
    scene.area.pictureHeight = 32;
    std::vector<int32_t> meanAsked;
    // One palette colour per tile number; the callback records every tile it is asked about.
    OverviewMap map({0x111111, 0x222222, 0x333333, 0x444444}, [&](int32_t tile) {
        meanAsked.push_back(tile);
        return 0u;
    });
    Surface surface(200, 150);
    surface.fill(0x777777);
    // The map lands where mapGeometry(4, 2, 0) puts it: left 80 - 12 / 2 = 74, top 65 - 6 / 2 =
    // 62.
    map.draw(surface, scene);

    struct Case {
        int32_t x, y;
        uint32_t colour;
        const char* what;
    } cases[] = {
        {74, 66, 0x111111, "tile 0 of the second row"},
        {75, 63, 0x111111, "tile 0 of the first row"},
        {73, 66, 0x777777, "left of the map"},
        {78, 66, 0xABCDEF, "the grunt's block"},
        {80, 60, 0x000000, "the exit's block reaches a tile beyond the exit"},
        {88, 67, 0x000000, "the exit's block, last pixel"},
        {89, 67, 0x777777, "right of the exit's block"},
        {77, 63, 0xFFFFFF, "the view's left edge"},
        {82, 62, 0xFFFFFF, "the view's top right corner"},
        {82, 64, 0xFFFFFF, "the view's bottom right corner"},
        {79, 63, 0x222222, "inside the view's frame"},
    };
    // Row 1 starts at y 62 + 3 = 65, so (74, 66) lies in column 0 of the second row; the view
    // frame spans columns 1 and 2, x 77 to 82, and the first row, y 62 to 64.
    for (const Case& c : cases) EXPECT_EQ(surface.pixel(c.x, c.y), c.colour) << c.what;
    EXPECT_TRUE(meanAsked.empty()) << "the executable's colours were given";
}

TEST(OverviewMap, WithoutTheExecutablesColoursEachTileAsksForItsMeanColour) {
    const std::vector<int32_t> tiles = {5, 9};
    MapScene scene;
    scene.columns = 2;
    scene.rows = 1;
    scene.tiles = tiles;
    // An empty palette; the callback puts the tile number into each colour channel, so tile 5
    // gives 0x050505.
    OverviewMap map({}, [](int32_t tile) { return static_cast<uint32_t>(tile * 0x010101); });
    Surface surface(200, 150);
    map.draw(surface, scene);
    const MapGeometry g = mapGeometry(2, 1, 0);
    // One pixel below the map's top, the first column shows tile 5's colour and the last column
    // tile 9's.
    EXPECT_EQ(surface.pixel(g.left, g.top + 1), 0x050505u);
    EXPECT_EQ(surface.pixel(g.left + g.width - 1, g.top + 1), 0x090909u);
}

}  // namespace
}  // namespace zorbit
