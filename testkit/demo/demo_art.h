#pragma once
// Procedural artwork for the demo game folder: an indexed canvas with a few
// drawing primitives and the one palette every demo picture carries.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/formats/palette.h"
#include "testkit/pid_writer.h"

namespace zorbit::testkit::demo {

// Palette indices of the demo palette.
enum Ink : uint8_t {
    kClear = 0,  // the key colour: transparent
    kBlack = 1,
    kWhite = 2,
    kGreyDark = 3,
    kGrey = 4,
    kGreyLight = 5,
    kTool = 16,      // 16..23: the green tool ramp that team colours replace
    kSkin = 24,
    kSkinDark = 25,
    kEyeWhite = 26,
    kWater = 32,     // 32..39 blues, dark to light
    kRock = 40,      // 40..47 stone, dark to light
    kWood = 48,      // 48..55 browns
    kYellow = 56,    // 56..63 yellows, dark to light
    kRed = 64,       // 64..71 reds, dark to light
    kHole = 72,      // 72..79 near-black earth
    kGrass = 80,     // 80..87 meadow greens (never recoloured)
    kPurple = 88,    // 88..95 the warpstone's violets
    kSky = 96,       // 96..103 night sky blues
    kBrick = 104,    // 104..111 brick reds
    kGold = 112,     // 112..119 crown gold
};

Palette demoPalette();
// The palette with the tool ramp replaced by the shades of one team colour
// ("GREEN" gives the demo palette itself).
Palette teamPalette(const char* colourName);
// The colour names a team palette exists for.
const std::vector<const char*>& teamColourNames();

class Canvas {
public:
    Canvas(int32_t width, int32_t height, uint8_t background = kClear);
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }

    void set(int32_t x, int32_t y, uint8_t ink);
    uint8_t at(int32_t x, int32_t y) const;
    void rect(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t ink);
    void frame(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t ink);
    void disc(int32_t cx, int32_t cy, int32_t r, uint8_t ink);
    void ellipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry, uint8_t ink);
    void line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t ink);
    // A filled triangle.
    void triangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t ink);
    // Draws a one-pixel outline of ink around every drawn pixel that touches
    // a transparent one.
    void outline(uint8_t ink);
    // Deterministic speckles of the given inks over pixels of colour `on`.
    void speckle(uint8_t on, const std::vector<uint8_t>& inks, uint32_t seed, int density);

    // A PID with the demo palette (or the given one) and its centre offset.
    std::vector<uint8_t> pid(int32_t offsetX = 0, int32_t offsetY = 0) const;
    std::vector<uint8_t> pid(const Palette& palette, int32_t offsetX, int32_t offsetY) const;

private:
    int32_t width_, height_;
    std::vector<uint8_t> pixels_;
};

// "DIR/FRAMEnnn.PID": picture n of an image set directory.
std::string framePath(const std::string& directory, int n);
// An ANI of (picture number, milliseconds) frames.
std::vector<uint8_t> simpleAni(const std::string& imageSet, const std::vector<std::pair<int, int>>& frames);

// A fixed hash for deterministic "randomness" in the artwork.
uint32_t artHash(uint32_t a, uint32_t b = 0, uint32_t c = 0);

}  // namespace zorbit::testkit::demo
