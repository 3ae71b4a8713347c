// Grunts: a round green body (the ramp that team colours replace), eyes
// looking where the grunt faces, feet that step, and the tool in hand.

#include <cstdio>
#include <string>

#include "testkit/ani_writer.h"
#include "testkit/demo/demo_art.h"
#include "testkit/demo/demo_pictures.h"
#include "testkit/pal_writer.h"

namespace zorbit::testkit::demo {

namespace {

// Facings run clockwise from north, and kDx and kDy give the matching unit step with y growing
// downwards, so index 2 (EAST) is (1, 0) and index 4 (SOUTH) is (0, 1).
const char* const kFacings[8] = {"NORTH", "NORTHEAST", "EAST", "SOUTHEAST", "SOUTH", "SOUTHWEST", "WEST", "NORTHWEST"};
const int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
const int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

constexpr int kW = 36, kH = 40;
constexpr int kCx = 18, kCy = 22;  // body centre on the canvas

void drawTool(Canvas& c, const std::string& tool, int facing, int bob) {
    // The hand sits 12 pixels out along the facing's x step; a grunt facing straight north or
    // south has dx 0 and holds the tool 11 pixels right of centre instead. For EAST that gives hx
    // 30 and hy 24 + bob.
    int hx = kCx + kDx[facing] * 12 + (kDx[facing] == 0 ? 11 : 0);
    int hy = kCy + kDy[facing] * 6 + 2 + bob;
    if (tool == "SHOVEL") {
        c.line(hx, hy + 6, hx, hy - 10, kWood + 2);
        c.line(hx + 1, hy + 6, hx + 1, hy - 10, kWood + 4);
        c.triangle(hx - 3, hy - 10, hx + 4, hy - 10, hx, hy - 17, kRock + 5);
        c.line(hx - 3, hy - 10, hx, hy - 17, kRock + 1);
    } else if (tool == "CLUB") {
        c.line(hx, hy + 5, hx + 2, hy - 6, kWood + 1);
        c.ellipse(hx + 3, hy - 9, 4, 5, kWood + 3);
        c.set(hx + 2, hy - 11, kWood + 6);
    } else if (tool == "GAUNTLETZ") {
        c.disc(kCx - 12, kCy + 3 + bob, 5, kRed + 2);
        c.disc(kCx + 12, kCy + 3 + bob, 5, kRed + 2);
        c.disc(kCx - 13, kCy + 1 + bob, 2, kRed + 6);
        c.disc(kCx + 11, kCy + 1 + bob, 2, kRed + 6);
    } else if (tool == "WARPSTONE") {
        int x = kCx, y = kCy - 15 + bob;
        c.triangle(x - 5, y, x + 5, y, x, y - 8, kPurple + 5);
        c.triangle(x - 5, y, x + 5, y, x, y + 6, kPurple + 2);
        c.line(x - 2, y - 3, x, y - 6, kWhite);
    }
}

// One picture of a grunt of tool set `tool` (empty: none) facing `facing`;
// `step` moves the feet (0..3), `bob` the body.
Canvas grunt(const std::string& tool, int facing, int step, int bob) {
    Canvas c(kW, kH);
    int dx = kDx[facing], dy = kDy[facing];
    // Only the straight north facing counts as seen from behind; NORTHEAST and NORTHWEST still
    // show eyes and belly.
    bool back = dy < 0 && dx == 0;
    // Feet: alternate while walking.
    int lift = step % 2 == 0 ? 0 : 2;
    // Steps 0 and 2 keep both feet down, step 1 lifts the left foot by 2 pixels and step 3 the
    // right one.
    int side = step < 2 ? 1 : -1;
    c.ellipse(kCx - 6, kCy + 12 - (side > 0 ? lift : 0), 4, 3, kTool + 1);
    c.ellipse(kCx + 6, kCy + 12 - (side < 0 ? lift : 0), 4, 3, kTool + 1);
    // Body and belly.
    c.disc(kCx, kCy + bob, 11, kTool + 4);
    c.ellipse(kCx - 3, kCy - 4 + bob, 5, 4, kTool + 6);
    if (!back) c.ellipse(kCx + dx * 2, kCy + 5 + bob, 6, 4, kTool + 2);
    // Eyes, turned to the facing direction; none seen from behind.
    if (!back) {
        for (int e = -1; e <= 1; e += 2) {
            // Facing EAST, the right eye lands at x 26 and the left eye (e == -dx) is skipped;
            // facing SOUTH both eyes draw, 4 pixels either side of the centre.
            int ex = kCx + e * 4 + dx * 4, ey = kCy - 3 + dy * 2 + bob;
            if (dx != 0 && e == -dx) continue;  // the far eye hides in profile
            c.ellipse(ex, ey, 2, 3, kEyeWhite);
            // The pupil shifts one pixel along dx and drops a row when the grunt faces any
            // southern direction.
            c.set(ex + dx, ey + (dy > 0 ? 1 : 0), kBlack);
        }
    }
    drawTool(c, tool, facing, bob);
    // The outline comes last so the tool is outlined along with the body.
    c.outline(kBlack);
    return c;
}

// Offsets put the grunt's feet on the lower part of its tile.
constexpr int kOffX = 0, kOffY = -4;

void addToolSet(RezWriter& rez, const std::string& set, const std::string& tool) {
    std::string images = "ZORBIT/IMAGEZ/" + set + "GRUNT";
    std::string anims = "ZORBIT/ANIZ/" + set + "GRUNT/";
    for (int f = 0; f < 8; ++f) {
        std::string dir = images + "/" + kFacings[f];
        // Each facing gets two idle frames, the second bobbed down one pixel, and four walk frames
        // whose bob alternates 0, 1, 0, 1.
        rez.add(framePath(dir + "/IDLE", 1), grunt(tool, f, 0, 0).pid(kOffX, kOffY));
        rez.add(framePath(dir + "/IDLE", 2), grunt(tool, f, 0, 1).pid(kOffX, kOffY));
        for (int s = 0; s < 4; ++s)
            rez.add(framePath(dir + "/WALK", s + 1), grunt(tool, f, s, s % 2).pid(kOffX, kOffY));
    }
    rez.add(anims + "IDLE1.ANI", simpleAni(set + "GRUNT", {{1, 600}, {2, 400}}));
    rez.add(anims + "WALK.ANI", simpleAni(set + "GRUNT", {{1, 120}, {2, 120}, {3, 120}, {4, 120}}));
}

// A beam of light that sets a grunt down (entering) or takes it away (leaving).
void addBeam(RezWriter& rez, const std::string& images, const std::string& aniPath, bool arriving) {
    const int frames = 6;
    for (int i = 0; i < frames; ++i) {
        // The exit beam plays the entrance's pictures in reverse: its frame 1 has k 5, a full
        // grunt and a 2-pixel beam.
        int k = arriving ? i : frames - 1 - i;  // k grows as the grunt appears
        // The canvas is 16 rows taller than a grunt; the grunt is copied 16 rows down and the beam
        // runs the full height.
        Canvas c(kW, kH + 16);
        // The beam narrows from 12 pixels at k 0 to 2 at k 5.
        int beam = 12 - k * 2;
        if (beam > 0) {
            c.rect(kCx - beam / 2, 0, beam, kH + 16, kYellow + 6);
            c.rect(kCx - beam / 4, 0, beam / 2 + 1, kH + 16, kWhite);
        }
        Canvas g = grunt("", 4, 0, 0);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                uint8_t p = g.at(x, y);
                // The grunt fills in from the feet upwards.
                if (p != kClear && y >= kH - (kH * (k + 1)) / frames) c.set(x, y + 16, p);
            }
        c.outline(kBlack);
        rez.add(framePath(images, i + 1), c.pid(kOffX, kOffY - 8));
    }
    std::vector<std::pair<int, int>> steps;
    for (int i = 0; i < frames; ++i) steps.push_back({i + 1, 200});
    rez.add(aniPath, simpleAni(images, steps));
}

void addDeath(RezWriter& rez) {
    std::string dir = "ZORBIT/IMAGEZ/NORMALGRUNT/DEATH";
    for (int i = 0; i < 4; ++i) {
        Canvas c(kW, kH);
        // Over the four frames the radius in y shrinks 11, 8, 5, 2 while the width grows 11 to 17
        // and the shade darkens; the centre at kCy + 11 - ry keeps the bottom edge fixed.
        int ry = 11 - i * 3;
        c.ellipse(kCx, kCy + 11 - ry, 11 + i * 2, ry, kTool + 4 - i);
        // Two crossed pairs of lines draw X eyes that sink with the flattening body.
        c.line(kCx - 6, kCy + 8 - ry, kCx - 2, kCy + 12 - ry, kBlack);
        c.line(kCx - 2, kCy + 8 - ry, kCx - 6, kCy + 12 - ry, kBlack);
        c.line(kCx + 2, kCy + 8 - ry, kCx + 6, kCy + 12 - ry, kBlack);
        c.line(kCx + 6, kCy + 8 - ry, kCx + 2, kCy + 12 - ry, kBlack);
        c.outline(kBlack);
        rez.add(framePath(dir, i + 1), c.pid(kOffX, kOffY));
    }
    // The last, flattest frame is held three times as long as the others.
    rez.add("ZORBIT/ANIZ/NORMALGRUNT/DEATH.ANI", simpleAni("NORMALGRUNT", {{1, 400}, {2, 400}, {3, 400}, {4, 1200}}));
}

void addMarkers(RezWriter& rez) {
    // The selection ring, pulsing.
    for (int i = 0; i < 2; ++i) {
        Canvas c(34, 20);
        // Filling the outer ellipse and clearing an inner one leaves a ring 3 pixels wide; frame 2
        // is two shades darker, which makes the pulse.
        c.ellipse(17, 10, 16, 9, kYellow + 5 - i * 2);
        c.ellipse(17, 10, 13, 6, kClear);
        rez.add(framePath("GAME/IMAGEZ/GRUNTSELECTEDSPRITE", i + 1), c.pid(0, 12));
    }
    rez.add("GAME/ANIZ/GRUNTSELECTEDSPRITE.ANI", simpleAni("GRUNTSELECTEDSPRITE", {{1, 300}, {2, 300}}));
    // Bars: frame 1 full, frame 21 empty.
    for (const char* bar : {"GRUNTHEALTHSPRITE", "GRUNTSTAMINASPRITE", "GRUNTTOYTIMESPRITE", "GRUNTWINGZTIMESPRITE"}) {
        uint8_t ink = std::string(bar) == "GRUNTHEALTHSPRITE" ? kRed + 4 : (std::string(bar) == "GRUNTSTAMINASPRITE" ? kYellow + 4 : kWater + 5);
        for (int n = 1; n <= 21; ++n) {
            Canvas c(24, 4, kBlack);
            // The fill is 22*(21-n)/20 pixels wide: 22 for frame 1, 11 for frame 11, 0 for frame
            // 21, inside a black 24x4 box with a one-pixel border.
            c.rect(1, 1, 22 * (21 - n) / 20, 2, ink);
            rez.add(framePath(std::string("GAME/IMAGEZ/") + bar, n), c.pid());
        }
    }
}

}  // namespace

void addGruntPictures(RezWriter& rez) {
    // The NORMAL set passes an empty tool, so its grunts carry nothing.
    addToolSet(rez, "NORMAL", "");
    addToolSet(rez, "SHOVEL", "SHOVEL");
    addToolSet(rez, "CLUB", "CLUB");
    addToolSet(rez, "GAUNTLETZ", "GAUNTLETZ");
    addToolSet(rez, "WARPSTONE", "WARPSTONE");
    addBeam(rez, "ZORBIT/IMAGEZ/ENTRANCEZ", "ZORBIT/ANIZ/ENTRANCEZ/ONE.ANI", true);
    addBeam(rez, "ZORBIT/IMAGEZ/EXITZ", "ZORBIT/ANIZ/EXITZ/ONE.ANI", false);
    addDeath(rez);
    addMarkers(rez);
}

void addPalettes(RezWriter& rez) {
    // One palette per team colour, stored under the colour's name followed by TOOL.PAL.
    for (const char* name : teamColourNames())
        rez.add(std::string("ZORBIT/PALETTEZ/") + name + "TOOL.PAL", writePal(teamPalette(name)));
}

}  // namespace zorbit::testkit::demo
