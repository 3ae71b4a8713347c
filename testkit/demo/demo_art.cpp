/*
 * Supplies the demo's pixel-art helpers: a palette of fixed entries and eight-step ramps, team
 * palettes that swap only the tool ramp, frame paths, simple animations and a hash for repeatable
 * noise. Canvas is a grid of palette indices whose drawing calls clip to its bounds. Shapes are
 * drawn first, then outline rings them and speckle sprinkles them. pid finally writes the grid as
 * a PID picture whose mask hides kClear pixels.
 */
#include "testkit/demo/demo_art.h"

#include "engine/base/fnv1a.h"
#include "testkit/ani_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace zorbit::testkit::demo {

namespace {

Rgb mix(Rgb a, Rgb b, int num, int den) {
    // Integer step from a toward b by num/den, truncated toward a: x=0, y=255, num=3, den=7 gives
    // 765/7 = 109.
    auto m = [&](uint8_t x, uint8_t y) { return static_cast<uint8_t>(x + (int(y) - int(x)) * num / den); };
    return {m(a.red, b.red), m(a.green, b.green), m(a.blue, b.blue)};
}

void ramp(Palette& p, int first, Rgb dark, Rgb light) {
    // Eight entries from first: i=0 is dark, i=7 is light.
    for (int i = 0; i < 8; ++i) p[first + i] = mix(dark, light, i, 7);
}

struct TeamShade {
    const char* name;
    Rgb dark, light;
};

// The shades each team colour gives the grunts' tool ramp.
const TeamShade kTeams[] = {
    {"GREEN", {0, 70, 10}, {140, 255, 120}},     {"ORANGE", {110, 40, 0}, {255, 190, 80}},
    {"BLUE", {0, 20, 110}, {120, 170, 255}},     {"RED", {100, 0, 0}, {255, 120, 110}},
    {"YELLOW", {110, 90, 0}, {255, 245, 120}},   {"PURPLE", {60, 0, 90}, {210, 130, 255}},
    {"PINK", {120, 50, 80}, {255, 200, 225}},    {"HOTPINK", {120, 0, 60}, {255, 90, 190}},
    {"DKGREEN", {0, 40, 0}, {60, 150, 50}},      {"DKBLUE", {0, 0, 60}, {50, 70, 190}},
    {"CYAN", {0, 90, 100}, {140, 255, 255}},     {"TURQ", {0, 80, 70}, {90, 230, 200}},
    {"DKRED", {50, 0, 0}, {170, 40, 40}},        {"BLACK", {10, 10, 10}, {90, 90, 100}},
    {"WHITE", {130, 130, 130}, {255, 255, 255}},
};

}  // namespace

std::string framePath(const std::string& directory, int n) {
    char buf[32];
    // Zero-padded to three digits: n=7 gives "/FRAME007.PID"; the buffer holds any int.
    std::snprintf(buf, sizeof buf, "/FRAME%03d.PID", n);
    return directory + buf;
}

// Each pair is a picture number and a duration, both narrowed to 16 bits; the frames carry no
// flags or events.
std::vector<uint8_t> simpleAni(const std::string& imageSet, const std::vector<std::pair<int, int>>& frames) {
    std::vector<AniFrame> out;
    for (auto [picture, ms] : frames) {
        AniFrame f;
        f.picture = static_cast<uint16_t>(picture);
        f.duration = static_cast<uint16_t>(ms);
        out.push_back(f);
    }
    return writeAni(imageSet, out);
}

// FNV-1a-style mixing of whole 32-bit words with an extra xor-shift after each multiply; equal
// inputs always give equal hashes, which keeps speckle patterns repeatable.
uint32_t artHash(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h = kFnv1a32Start;
    for (uint32_t v : {a, b, c}) {
        h ^= v;
        h *= kFnv1a32Prime;
        h ^= h >> 13;
    }
    return h;
}

Palette demoPalette() {
    Palette p;
    // Unused entries: a soft grey ramp, so that no entry is a key colour by chance.
    for (int i = 0; i < 256; ++i) p[i] = {static_cast<uint8_t>(i / 2), static_cast<uint8_t>(i / 2), static_cast<uint8_t>(i / 2 + 10)};
    // The named entries from here on overwrite the grey ramp.
    p[kClear] = {255, 0, 132};
    p[kBlack] = {16, 16, 20};
    p[kWhite] = {250, 250, 245};
    p[kGreyDark] = {70, 70, 76};
    p[kGrey] = {128, 128, 134};
    p[kGreyLight] = {190, 190, 196};
    // Starts with the first team's shades; teamPalette replaces only this ramp.
    ramp(p, kTool, kTeams[0].dark, kTeams[0].light);
    p[kSkin] = {255, 205, 160};
    p[kSkinDark] = {200, 140, 100};
    p[kEyeWhite] = {255, 255, 255};
    ramp(p, kWater, {10, 40, 110}, {120, 190, 255});
    ramp(p, kRock, {60, 55, 50}, {200, 195, 185});
    ramp(p, kWood, {70, 40, 15}, {200, 150, 90});
    ramp(p, kYellow, {150, 110, 0}, {255, 250, 150});
    ramp(p, kRed, {110, 10, 10}, {255, 120, 100});
    ramp(p, kHole, {8, 6, 4}, {70, 55, 40});
    ramp(p, kGrass, {40, 90, 20}, {150, 200, 80});
    ramp(p, kPurple, {50, 10, 90}, {230, 170, 255});
    ramp(p, kSky, {5, 10, 35}, {70, 100, 170});
    ramp(p, kBrick, {90, 30, 20}, {220, 120, 90});
    ramp(p, kGold, {130, 90, 10}, {255, 235, 120});
    return p;
}

const std::vector<const char*>& teamColourNames() {
    // Built once, on the first call, in kTeams order.
    static const std::vector<const char*> names = [] {
        std::vector<const char*> n;
        for (const TeamShade& t : kTeams) n.push_back(t.name);
        return n;
    }();
    return names;
}

Palette teamPalette(const char* colourName) {
    Palette p = demoPalette();
    // An unknown name keeps the first team's ramp from demoPalette.
    for (const TeamShade& t : kTeams)
        if (std::strcmp(t.name, colourName) == 0) ramp(p, kTool, t.dark, t.light);
    return p;
}

Canvas::Canvas(int32_t width, int32_t height, uint8_t background)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width * height), background) {}

void Canvas::set(int32_t x, int32_t y, uint8_t ink) {
    // Writes outside the canvas are dropped, so shapes may run off the edges.
    if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[y * width_ + x] = ink;
}

uint8_t Canvas::at(int32_t x, int32_t y) const {
    // Reads outside count as kClear, so outline treats the border as empty.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return kClear;
    return pixels_[y * width_ + x];
}

void Canvas::rect(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t ink) {
    for (int32_t j = y; j < y + h; ++j)
        for (int32_t i = x; i < x + w; ++i) set(i, j, ink);
}

// A one-pixel border; a width or height of 1 draws the same row or column twice.
void Canvas::frame(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t ink) {
    for (int32_t i = x; i < x + w; ++i) set(i, y, ink), set(i, y + h - 1, ink);
    for (int32_t j = y; j < y + h; ++j) set(x, j, ink), set(x + w - 1, j, ink);
}

void Canvas::disc(int32_t cx, int32_t cy, int32_t r, uint8_t ink) { ellipse(cx, cy, r, r, ink); }

void Canvas::ellipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry, uint8_t ink) {
    if (rx <= 0 || ry <= 0) return;
    for (int32_t y = -ry; y <= ry; ++y)
        for (int32_t x = -rx; x <= rx; ++x)
            if (int64_t(x) * x * ry * ry + int64_t(y) * y * rx * rx <= int64_t(rx) * rx * ry * ry) set(cx + x, cy + y, ink);
}

void Canvas::line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t ink) {
    // Integer line stepping on the error term err; both end points are drawn.
    int32_t dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int32_t dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int32_t err = dx + dy;
    for (;;) {
        set(x0, y0, ink);
        if (x0 == x1 && y0 == y1) break;
        int32_t e2 = 2 * err;
        if (e2 >= dy) err += dy, x0 += sx;
        if (e2 <= dx) err += dx, y0 += sy;
    }
}

void Canvas::triangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t ink) {
    auto edge = [](int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t px, int64_t py) {
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    };
    int32_t minX = std::min({x0, x1, x2}), maxX = std::max({x0, x1, x2});
    int32_t minY = std::min({y0, y1, y2}), maxY = std::max({y0, y1, y2});
    for (int32_t y = minY; y <= maxY; ++y)
        for (int32_t x = minX; x <= maxX; ++x) {
            int64_t a = edge(x0, y0, x1, y1, x, y), b = edge(x1, y1, x2, y2, x, y), c = edge(x2, y2, x0, y0, x, y);
            // Filled when all three edge values share a sign, so either winding works and pixels
            // on an edge count as inside.
            if ((a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0)) set(x, y, ink);
        }
}

void Canvas::outline(uint8_t ink) {
    // Writes go to a copy so new outline pixels are not taken for shape when their neighbours are
    // tested; only clear pixels with a non-clear four-neighbour change.
    std::vector<uint8_t> out = pixels_;
    for (int32_t y = 0; y < height_; ++y)
        for (int32_t x = 0; x < width_; ++x) {
            if (at(x, y) != kClear) continue;
            bool touches = at(x - 1, y) != kClear || at(x + 1, y) != kClear || at(x, y - 1) != kClear ||
                           at(x, y + 1) != kClear;
            if (touches) out[y * width_ + x] = ink;
        }
    pixels_ = out;
}

void Canvas::speckle(uint8_t on, const std::vector<uint8_t>& inks, uint32_t seed, int density) {
    for (int32_t y = 0; y < height_; ++y)
        for (int32_t x = 0; x < width_; ++x) {
            uint32_t h = artHash(seed, static_cast<uint32_t>(x), static_cast<uint32_t>(y));
            // Only pixels equal to on change; density is a percent chance through h % 100, higher
            // bits pick the ink, and inks must not be empty.
            if (at(x, y) == on && static_cast<int>(h % 100) < density) set(x, y, inks[(h >> 8) % inks.size()]);
        }
}

// Uses the shared demo palette.
std::vector<uint8_t> Canvas::pid(int32_t offsetX, int32_t offsetY) const { return pid(demoPalette(), offsetX, offsetY); }

std::vector<uint8_t> Canvas::pid(const Palette& palette, int32_t offsetX, int32_t offsetY) const {
    PidPicture p;
    p.width = width_;
    p.height = height_;
    p.offsetX = offsetX;
    p.offsetY = offsetY;
    p.pixels = pixels_;
    p.mask.resize(pixels_.size());
    // Every pixel other than kClear is marked opaque.
    for (size_t i = 0; i < pixels_.size(); ++i) p.mask[i] = pixels_[i] != kClear;
    p.palette = palette;
    p.transparentRuns = true;
    return writePid(p);
}

}  // namespace zorbit::testkit::demo
