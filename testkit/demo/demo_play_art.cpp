// What the controls draw over a running level (cursors, the action menu,
// the camera sprite, the pause message, the target marker) and the objects
// and tiles that only the play levels use.

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "testkit/demo/demo_play.h"

namespace zorbit::testkit::demo {

namespace {

// Each of these 22 tool names and the 10 toy names below gets a four-frame cursor series under its
// own name in `addCursors`.
const char* const kTools[] = {"BOMB", "BOOMERANG", "BRICK", "CLUB", "GAUNTLETZ", "GLOVEZ", "GOOBER", "GRAVITYBOOTZ",
                              "GUNHAT", "NERFGUN", "ROCK", "SHIELD", "SHOVEL", "SPRING", "SPY", "SWORD",
                              "TIMEBOMB", "TOOB", "WAND", "WARPSTONE", "WELDER", "WINGZ"};
const char* const kToys[] = {"BABYWALKER", "BEACHBALL", "BIGWHEEL", "GOKART", "JACKINTHEBOX",
                             "JUMPROPE", "POGOSTICK", "SCROLL", "SQUEAKTOY", "YOYO"};

// Silhouette pictures carry their strength in the palette index.
constexpr uint8_t kStrong = 250, kFaint = 160;

// A picture anchored at its top-left pixel: drawn centred at the pointer,
// the tip of the arrow is where the pointer is.
std::vector<uint8_t> tipAnchored(const Canvas& c) { return c.pid(c.width() / 2, c.height() / 2); }

Canvas pointer() {
    Canvas c(16, 24);
    c.triangle(0, 0, 0, 18, 12, 13, kWhite);
    c.line(4, 14, 8, 22, kWhite);
    c.line(5, 14, 9, 22, kWhite);
    c.outline(kBlack);
    return c;
}

// An item's cursor: a ring that pulses, with the item's first letters.
Canvas itemCursor(const std::string& name, int frame, uint8_t ink) {
    Canvas c(28, 28);
    // On odd frames both discs shrink by one pixel, so the ring pulses between radius 12 and 11.
    // The cleared inner disc leaves a 3-pixel ring.
    c.disc(14, 14, 12 - frame % 2, ink + 5);
    c.disc(14, 14, 9 - frame % 2, kClear);
    c.line(14, 0, 14, 27, ink + 7);
    c.line(0, 14, 27, 14, ink + 7);
    // Only the first two letters fit: "BOMB" shows "BO".
    drawLabel(c, 7, 16, name.substr(0, 2), kWhite);
    c.outline(kBlack);
    return c;
}

Canvas flailingGrunt(int frame) {
    Canvas c(32, 32);
    c.disc(16, 18, 9, kTool + 4);
    c.disc(13, 15, 2, kEyeWhite), c.disc(19, 15, 2, kEyeWhite);
    c.set(13, 15, kBlack), c.set(19, 15, kBlack);
    // The two arm ends move in opposite directions, one up while the other goes down, so the grunt
    // flails.
    const int lift = frame % 2 ? -6 : 4;
    c.line(7, 18, 1, 18 + lift, kTool + 2);
    c.line(25, 18, 31, 18 - lift, kTool + 2);
    c.outline(kBlack);
    return c;
}

Canvas coin(int turn) {
    Canvas c(20, 20);
    // Turns 1 and 3 halve the coin's width to show it edge-on. The "1" is drawn only on the two
    // wide frames.
    const int rx = turn == 1 || turn == 3 ? 4 : 8;
    c.ellipse(10, 10, rx, 8, kGold + 4);
    c.ellipse(10, 10, rx - 2, 6, kGold + 6);
    if (rx > 4) drawLabel(c, 9, 8, "1", kGold + 1);
    c.outline(kBlack);
    return c;
}

Canvas secretLetter(char letter, int glow) {
    Canvas c(22, 22);
    // Frame 1 is one palette index brighter than frame 0. The letter is drawn at scale 2, so it
    // covers 6 × 10 pixels.
    c.disc(11, 11, 10, kPurple + 3 + glow);
    drawLabel(c, 8, 6, std::string(1, letter), kWhite, 2);
    c.outline(kBlack);
    return c;
}

Canvas helpBook(int open) {
    Canvas c(26, 22);
    c.rect(2, 3, 22, 16, kRed + 2);
    c.rect(4, 4, 18, 13, open ? kWhite : kRed + 4);
    c.line(13, 3, 13, 18, kRed);
    // The closed book shows a white "?" on red; the open one shows a black "?" on a white page.
    drawLabel(c, 11, 8, "?", open ? kBlack : kWhite);
    c.outline(kBlack);
    return c;
}

Canvas glitter(int frame) {
    Canvas c(30, 30);
    for (int i = 0; i < 4; ++i) {
        // The hash depends only on the frame and the spark number, so the same frame always places
        // its four sparks alike. The low byte gives x and the next byte gives y, each in 3 to 26.
        uint32_t h = artHash(53, static_cast<uint32_t>(frame), static_cast<uint32_t>(i));
        int x = 3 + static_cast<int>(h % 24), y = 3 + static_cast<int>((h >> 8) % 24);
        c.line(x - 2, y, x + 2, y, kGold + 7);
        c.line(x, y - 2, x, y + 2, kGold + 7);
    }
    return c;
}

Canvas creationPoint(int frame) {
    Canvas c(32, 32);
    c.ellipse(16, 18, 14, 9, kTool + 1);
    // The middle ellipse shrinks as the frame grows: frame 2 draws it at 9 × 6.
    c.ellipse(16, 18, 11 - frame, 7 - frame / 2, kTool + 5);
    c.ellipse(16, 18, 5, 3, kTool + 7);
    c.outline(kBlack);
    return c;
}

Canvas flag(int wave) {
    Canvas c(24, 40);
    c.rect(3, 2, 2, 37, kWood + 1);
    // On the second frame the flag's tip moves 3 pixels in and 1 pixel down.
    c.triangle(5, 3, 5, 17, 22 - wave * 3, 10 + wave, kTool + 5);
    c.line(5, 10, 20 - wave * 3, 10 + wave, kTool + 2);
    c.outline(kBlack);
    return c;
}

// The battle warlords besides the demo's king, told apart by their hats.
Canvas warlord(int kind, int bob) {
    Canvas c(32, 44);
    c.ellipse(16, 32 - bob, 10, 11, kTool + 4);
    c.disc(16, 16 - bob, 7, kSkin);
    c.set(14, 15 - bob, kBlack);
    c.set(18, 15 - bob, kBlack);
    if (kind == 0) {  // the bicorne
        c.triangle(5, 9 - bob, 27, 9 - bob, 16, 1 - bob, kBlack);
        c.set(16, 5 - bob, kGold + 6);
    } else if (kind == 1) {  // the helmet
        c.ellipse(16, 9 - bob, 9, 5, kGrass + 1);
        c.rect(7, 9 - bob, 19, 2, kGrass);
    } else {  // horns
        c.ellipse(16, 9 - bob, 8, 5, kRock + 5);
        c.triangle(7, 8 - bob, 10, 8 - bob, 4, 0 - bob, kWhite);
        c.triangle(22, 8 - bob, 25, 8 - bob, 28, 0 - bob, kWhite);
    }
    c.outline(kBlack);
    return c;
}

// Area 1's checkpoint switch: a raised plate with a flag, and pressed.
Canvas checkpointTile(bool pressed) {
    // The tile is opaque grass, unlike the sprites, which start from an empty canvas.
    Canvas c(32, 32, kGrass + 4);
    c.speckle(kGrass + 4, {kGrass + 3, kGrass + 5}, 215, 20);
    c.rect(5, 7, 22, 20, pressed ? kRock + 2 : kRock + 4);
    c.frame(5, 7, 22, 20, kBlack);
    c.rect(14, 3, 2, 20, kWood + 1);
    // When pressed, the plate is darker and the flag tip reaches x = 28 in green instead of 24 in
    // red.
    c.triangle(16, 3, 16, 11, pressed ? 28 : 24, 7, pressed ? kGrass + 7 : kRed + 5);
    return c;
}

Canvas secretSpot() {
    Canvas c(32, 32);
    c.line(8, 8, 23, 23, kGrass + 6);
    c.line(23, 8, 8, 23, kGrass + 6);
    return c;
}

void addSeries(RezWriter& rez, const std::string& dir, int count, const std::function<Canvas(int)>& make) {
    // Frame numbers start at 1, and each frame uses `pid` with no anchor arguments.
    for (int i = 0; i < count; ++i) rez.add(framePath(dir, i + 1), make(i).pid());
}

void addCursors(RezWriter& rez) {
    rez.add(framePath("GAME/IMAGEZ/CURSORZ/POINTER", 1), tipAnchored(pointer()));
    auto add = [&](const char* name, uint8_t ink) {
        for (int f = 0; f < 4; ++f)
            rez.add(framePath(std::string("GAME/IMAGEZ/CURSORZ/") + name, f + 1), itemCursor(name, f, ink).pid());
    };
    // Tools get wood-coloured rings and toys water-coloured ones.
    for (const char* tool : kTools) add(tool, kWood);
    for (const char* toy : kToys) add(toy, kWater);
    addSeries(rez, "GAME/IMAGEZ/CURSORZ/FLAILINGGRUNT", 4, flailingGrunt);
}

void addOverlays(RezWriter& rez) {
    Canvas menu(72, 47, kSky + 3);
    menu.frame(0, 0, 72, 47, kGreyLight);
    menu.frame(11, 13, 30, 26, kSky + 6);
    menu.frame(39, 13, 30, 26, kSky + 6);
    drawLabel(menu, 4, 4, "TOOL TOY", kWhite);
    // The menu is anchored at its centre, (36, 23), of its 72 × 47 size.
    rez.add(framePath("GAME/IMAGEZ/ACTIONOPTIONZMENUBAR", 1), menu.pid(36, 23));

    Canvas camera(32, 24);
    camera.rect(2, 6, 26, 16, kGreyDark);
    camera.rect(8, 2, 10, 5, kGreyDark);
    camera.disc(15, 14, 6, kGrey);
    camera.disc(15, 14, 3, kWater + 6);
    camera.outline(kBlack);
    rez.add(framePath("GAME/IMAGEZ/CAMERASPRITE", 1), camera.pid());

    Canvas pause(200, 50, kSky + 2);
    pause.frame(0, 0, 200, 50, kYellow + 6);
    // `labelWidth` at scale 5 is used to centre "PAUSED" across the 200-pixel width.
    drawLabel(pause, (200 - labelWidth("PAUSED", 5)) / 2, 13, "PAUSED", kYellow + 6, 5);
    rez.add("GAME/IMAGEZ/MESSAGEZ/PAUSE2.PID", pause.pid());

    // The target marker shrinks onto its tile; it is drawn as a silhouette
    // in the order's colour, so only its palette indices matter.
    for (int f = 0; f < 6; ++f) {
        Canvas ring(40, 40);
        // The outer radius shrinks from 19 to 4 in steps of 3 over the six frames.
        const int r = 19 - f * 3;
        ring.ellipse(20, 20, r, r * 2 / 3 + 1, kStrong);
        // For frames 0 to 2 the centre is cleared, which leaves a ring; later frames fill it
        // faintly. The max(…, 1) keeps both inner radii at least 1: at f = 5, r = 4 gives 4 × 2 /
        // 3 − 2 = 0, which is raised to 1.
        ring.ellipse(20, 20, std::max(r - 3, 1), std::max(r * 2 / 3 - 2, 1), f < 3 ? uint8_t{kClear} : kFaint);
        rez.add(framePath("GAME/IMAGEZ/LIGHTING/TARGETCURSOR", f + 1), ring.pid());
    }
    rez.add("GAME/ANIZ/TARGETCURSOR.ANI",
            simpleAni("TARGETCURSOR", {{1, 60}, {2, 60}, {3, 60}, {4, 60}, {5, 80}, {6, 120}}));
}

void addObjects(RezWriter& rez) {
    addSeries(rez, "GAME/IMAGEZ/INGAMEICONZ/COIN", 4, coin);
    // This adds four series, SECRETW, SECRETA, SECRETR and SECRETP, with two frames each.
    for (char letter : std::string("WARP"))
        addSeries(rez, std::string("GAME/IMAGEZ/INGAMEICONZ/SECRET") + letter, 2,
                  [letter](int glow) { return secretLetter(letter, glow); });
    addSeries(rez, "GAME/IMAGEZ/GLITTERGOLD", 3, glitter);
    addSeries(rez, "GAME/IMAGEZ/INGAMEICONZ/HELPBOOK", 2, helpBook);
    rez.add(framePath("AREA1/IMAGEZ/SECRETSPOT", 1), secretSpot().pid());
    addSeries(rez, "GAME/IMAGEZ/CREATIONPOINT", 3, creationPoint);
    // Each flag set already carries its team's colours, so a capture that
    // swaps the set shows the new holder whatever variant is asked for.
    for (const char* team : {"ORANGE", "GREEN", "BLUE", "RED"})
        for (int wave = 0; wave < 2; ++wave)
            rez.add(framePath(std::string("GAME/IMAGEZ/FORTRESSFLAGZ/") + team, wave + 1),
                    flag(wave).pid(teamPalette(team), 8, -14));
    const char* const lords[] = {"NAPOLEAN", "PATTON", "VIKING"};
    for (int k = 0; k < 3; ++k) {
        const std::string name = lords[k];
        for (int bob = 0; bob < 2; ++bob)
            rez.add(framePath("ZORBIT/IMAGEZ/WARLORDZ/" + name + "/IDLE", bob + 1), warlord(k, bob).pid(-40, -6));
        // The first idle frame's value rises by 100 per warlord (600, 700, 800); the second is
        // always 500.
        rez.add("ZORBIT/ANIZ/WARLORDZ/" + name + "/IDLE1.ANI", simpleAni(name, {{1, 600 + 100 * k}, {2, 500}}));
    }
    char tile[32];
    // %03d pads the tile number to three digits; the whole path, "AREA1/TILEZ/ACTION/215.PID", has
    // 26 characters, which fits in the 32-byte buffer.
    std::snprintf(tile, sizeof tile, "AREA1/TILEZ/ACTION/%03d.PID", kTileCheckpointSwitch);
    rez.add(tile, checkpointTile(false).pid());
    std::snprintf(tile, sizeof tile, "AREA1/TILEZ/ACTION/%03d.PID", kTileCheckpointSwitchPressed);
    rez.add(tile, checkpointTile(true).pid());
}

}  // namespace

void addPlayPictures(RezWriter& rez) {
    addCursors(rez);
    addOverlays(rez);
    addObjects(rez);
}

}  // namespace zorbit::testkit::demo
