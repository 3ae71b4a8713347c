// Area 1's tiles: meadow, water, holes, rocks, bridges, switches, arrows,
// spikes and bricks, each drawn so that it reads at a glance.

#include <cstdio>
#include <string>

#include "testkit/demo/demo_art.h"
#include "testkit/demo/demo_pictures.h"
#include "testkit/demo/demo_tiles.h"

namespace zorbit::testkit::demo {

namespace {

// The side of every tile, in pixels.
constexpr int kT = 32;

Canvas grass(uint32_t seed, bool alt) {
    // The plain and ALT grass start from different base colours, so the two sets read apart.
    Canvas c(kT, kT, alt ? kGrass + 2 : kGrass + 4);
    c.speckle(alt ? kGrass + 2 : kGrass + 4, {kGrass + 1, kGrass + 3, kGrass + 5, kGrass + 6}, seed, 22);
    // A few blades of grass.
    for (int i = 0; i < 4; ++i) {
        // Each blade sits at x 3 to 28 and y 5 to 28, picked by the hash. It is two strokes
        // leaning outward, three pixels tall.
        uint32_t h = artHash(seed, 77, static_cast<uint32_t>(i));
        int x = 3 + static_cast<int>(h % 26), y = 5 + static_cast<int>((h >> 8) % 24);
        c.line(x, y, x - 1, y - 3, kGrass + 1);
        c.line(x + 1, y, x + 2, y - 3, kGrass + 1);
    }
    return c;
}

Canvas water(uint32_t seed) {
    Canvas c(kT, kT, kWater + 2);
    c.speckle(kWater + 2, {kWater + 1, kWater + 3}, seed, 15);
    for (int row = 0; row < 3; ++row) {
        // The three ripple rows lie at y 6, 16 and 26, each shifted sideways by its own hash.
        int y = 6 + row * 10;
        int shift = static_cast<int>(artHash(seed, 5, static_cast<uint32_t>(row)) % 8);
        for (int x = 0; x < kT; ++x) {
            int phase = (x + shift) % 8;
            // A triangle wave with a period of 8: phases 0 to 7 lift the pixel by 0, 0, 1, 1, 2,
            // 1, 1 and 0.
            int dy = phase < 4 ? phase / 2 : (8 - phase) / 2;
            c.set(x, y - dy, kWater + 6);
        }
    }
    return c;
}

Canvas hole() {
    // The hole uses fixed grass seed 11, so every hole tile looks the same.
    Canvas c = grass(11, false);
    // Each inner ellipse is smaller and sits one pixel lower, so the rim is widest at the top.
    c.ellipse(16, 17, 13, 11, kHole + 3);
    c.ellipse(16, 18, 11, 9, kHole + 1);
    c.ellipse(16, 19, 8, 6, kHole);
    c.line(5, 12, 27, 12, kHole + 4);
    return c;
}

Canvas rock() {
    Canvas c = grass(23, false);
    // The black ellipse is one pixel larger than the body drawn over it and shows as an outline.
    c.ellipse(16, 19, 13, 10, kBlack);
    c.ellipse(16, 19, 12, 9, kRock + 3);
    c.ellipse(13, 16, 7, 5, kRock + 5);
    c.ellipse(11, 14, 3, 2, kRock + 7);
    c.line(18, 22, 24, 18, kRock + 1);
    c.ellipse(16, 28, 10, 1, kGrass + 1);
    return c;
}

Canvas bridge(bool lowered) {
    Canvas c = water(31);
    if (lowered) {
        // The planks lie under water: only their dark shapes show.
        for (int i = 0; i < 4; ++i) c.rect(2, 2 + i * 8, 28, 5, kWater + 1);
        return c;
    }
    // Posts 3 pixels wide stand at both edges; the four planks come every 8 pixels from y 1.
    c.rect(0, 0, 3, kT, kWood + 1);
    c.rect(29, 0, 3, kT, kWood + 1);
    for (int i = 0; i < 4; ++i) {
        c.rect(2, 1 + i * 8, 28, 6, kWood + 4);
        c.frame(2, 1 + i * 8, 28, 6, kWood);
        c.set(5, 3 + i * 8, kGreyDark);
        c.set(26, 3 + i * 8, kGreyDark);
    }
    return c;
}

// The timed bridge between up (depth 0) and under water (depth 4): the
// planks darken and thin as the water closes over them.
Canvas sinkingBridge(int depth) {
    // Depths 0 and 4 reuse the static bridge pictures, so the first and last frames match the
    // tiles.
    if (depth <= 0) return bridge(false);
    if (depth >= 4) return bridge(true);
    Canvas c = water(31);
    const uint8_t post = depth < 2 ? kWood + 1 : kWater + 1;
    c.rect(0, 0, 3, kT, post);
    c.rect(29, 0, 3, kT, post);
    const uint8_t wood = static_cast<uint8_t>(kWood + 4 - depth);
    for (int i = 0; i < 4; ++i) {
        // Planks thin by depth and sink by depth/2. At depth 3 each plank is 3 pixels tall and
        // starts at 2 + 8i.
        c.rect(2, 1 + i * 8 + depth / 2, 28, 6 - depth, wood);
        if (depth >= 2)
            for (int x = 2; x < 30; x += 3) c.set(x + i % 2, 2 + i * 8, kWater + 6);
    }
    return c;
}

Canvas switchTile(bool pressed) {
    Canvas c = grass(41, false);
    c.rect(5, 5, 22, 22, kRock + 2);
    c.frame(5, 5, 22, 22, kBlack);
    if (pressed) {
        c.disc(16, 17, 7, kYellow);
        c.disc(16, 17, 5, kYellow + 2);
    } else {
        c.disc(16, 17, 8, kYellow + 1);
        c.disc(16, 15, 8, kYellow + 4);
        c.disc(14, 13, 3, kYellow + 7);
    }
    return c;
}

// Arrows pushing north, south, west, east.
Canvas arrow(int dir) {
    // Any dir other than 0, 1 or 2 draws the east arrow.
    Canvas c(kT, kT, kRock + 4);
    c.frame(0, 0, kT, kT, kRock + 2);
    auto tri = [&](int ax, int ay, int bx, int by, int cx, int cy, uint8_t ink) { c.triangle(ax, ay, bx, by, cx, cy, ink); };
    switch (dir) {
        case 0: tri(16, 4, 5, 16, 27, 16, kRed + 3); c.rect(12, 16, 8, 12, kRed + 3); break;
        case 1: tri(16, 28, 5, 16, 27, 16, kRed + 3); c.rect(12, 4, 8, 12, kRed + 3); break;
        case 2: tri(4, 16, 16, 5, 16, 27, kRed + 3); c.rect(16, 12, 12, 8, kRed + 3); break;
        default: tri(28, 16, 16, 5, 16, 27, kRed + 3); c.rect(4, 12, 12, 8, kRed + 3); break;
    }
    return c;
}

Canvas spikes() {
    Canvas c(kT, kT, kGrey);
    c.frame(0, 0, kT, kT, kGreyDark);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // A 3×3 grid of spikes centred at 5, 16 and 27 on each axis.
            int x = 5 + i * 11, y = 5 + j * 11;
            c.triangle(x - 4, y + 4, x + 4, y + 4, x, y - 4, kGreyLight);
            c.line(x, y - 4, x + 4, y + 4, kGreyDark);
        }
    return c;
}

Canvas bricks() {
    Canvas c(kT, kT, kBrick + 3);
    for (int row = 0; row < 4; ++row) {
        int y = row * 8;
        c.line(0, y, kT - 1, y, kGreyLight);
        // Odd rows move their joints by 8 pixels, so joints alternate between rows.
        int shift = row % 2 ? 8 : 0;
        for (int x = shift; x < kT; x += 16) c.line(x, y, x, y + 7, kGreyLight);
    }
    c.speckle(kBrick + 3, {kBrick + 2, kBrick + 4}, 53, 12);
    return c;
}

Canvas sky(int n) {
    Canvas c(kT, kT, kSky + 1);
    // The seed 61 + n makes each of the four background tiles differ.
    c.speckle(kSky + 1, {kSky, kSky + 2}, 61 + static_cast<uint32_t>(n), 30);
    for (int i = 0; i < 3; ++i) {
        uint32_t h = artHash(97, static_cast<uint32_t>(n), static_cast<uint32_t>(i));
        c.set(static_cast<int>(h % 32), static_cast<int>((h >> 8) % 32), i == 0 ? kWhite : kSky + 6);
    }
    return c;
}

std::string tilePath(const char* plane, int n) {
    char name[64];
    // Tile 77 of the action plane becomes "AREA1/TILEZ/ACTION/077.PID".
    std::snprintf(name, sizeof name, "AREA1/TILEZ/%s/%03d.PID", plane, n);
    return name;
}

}  // namespace

void addTilePictures(RezWriter& rez) {
    // Tiles 1 to 8 are plain grass and 9 to 16 ALT grass, each seeded with its own tile number.
    for (int n = 1; n <= 8; ++n) rez.add(tilePath("ACTION", n), grass(static_cast<uint32_t>(n), false).pid());
    for (int n = 9; n <= 16; ++n) rez.add(tilePath("ACTION", n), grass(static_cast<uint32_t>(n), true).pid());
    rez.add(tilePath("ACTION", kTileWater), water(1).pid());
    rez.add(tilePath("ACTION", kTileHole), hole().pid());
    rez.add(tilePath("ACTION", kTileRock), rock().pid());
    rez.add(tilePath("ACTION", kTileBridge), bridge(false).pid());
    rez.add(tilePath("ACTION", kTileBridgeLowered), bridge(true).pid());
    // The timed bridge's static tiles reuse the ordinary bridge pictures; only its frames below
    // show it moving.
    rez.add(tilePath("ACTION", kTileTimedBridge), bridge(false).pid());
    rez.add(tilePath("ACTION", kTileTimedBridgeLowered), bridge(true).pid());
    rez.add(tilePath("ACTION", kTileSwitch), switchTile(false).pid());
    rez.add(tilePath("ACTION", kTileSwitchPressed), switchTile(true).pid());
    rez.add(tilePath("ACTION", kTileArrowNorth), arrow(0).pid());
    rez.add(tilePath("ACTION", kTileArrowSouth), arrow(1).pid());
    rez.add(tilePath("ACTION", kTileArrowWest), arrow(2).pid());
    rez.add(tilePath("ACTION", kTileArrowEast), arrow(3).pid());
    rez.add(tilePath("ACTION", kTileSpikes), spikes().pid());
    rez.add(tilePath("ACTION", kTileBricks), bricks().pid());
    for (int n = 1; n <= 4; ++n) rez.add(tilePath("BACK", n), sky(n).pid());

    // The timed bridge's effects: it sinks and rises on its timer.
    std::vector<std::pair<int, int>> down, up;
    // Frames are numbered from 1. The down list plays frames 1 to 5, the up list 5 to 1, each
    // paired with 70.
    for (int depth = 0; depth <= 4; ++depth) {
        rez.add(framePath("AREA1/IMAGEZ/TOGGLEWATERBRIDGE", depth + 1), sinkingBridge(depth).pid());
        down.push_back({depth + 1, 70});
        up.push_back({5 - depth, 70});
    }
    rez.add("AREA1/ANIZ/TOGGLEBRIDGEDOWN.ANI", simpleAni("TOGGLEWATERBRIDGE", down));
    rez.add("AREA1/ANIZ/TOGGLEBRIDGEUP.ANI", simpleAni("TOGGLEWATERBRIDGE", up));
}

std::vector<uint8_t> overlayBackgroundTile() {
    // The overlay archive's version of background tile 1: the same sky with a moon.
    Canvas c = sky(1);
    // A sky-coloured disc laid over the yellow one, offset up and right, leaves a crescent.
    c.disc(16, 16, 9, kYellow + 6);
    c.disc(19, 13, 8, kSky + 1);
    return c.pid();
}

}  // namespace zorbit::testkit::demo
