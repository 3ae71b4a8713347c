// Pickups, the exit with its warlord.

#include <cstdio>
#include <string>

#include "testkit/ani_writer.h"
#include "testkit/demo/demo_art.h"
#include "testkit/demo/demo_pictures.h"

namespace zorbit::testkit::demo {

namespace {

// The warpstone piece: a violet crystal turning in four steps.
Canvas warpstone(int turn) {
    Canvas c(24, 28);
    // On turns 1 and 3 the crystal narrows from 9 to 6 pixels each side, so it looks edge-on half
    // the time.
    int w = 9 - (turn == 1 || turn == 3 ? 3 : 0);
    c.triangle(12 - w, 12, 12 + w, 12, 12, 1, kPurple + 5);
    c.triangle(12 - w, 12, 12 + w, 12, 12, 25, kPurple + 2);
    // The centre edge alternates between a light and a dark shade with the turn.
    c.line(12, 1, 12, 25, kPurple + (turn % 2 ? 7 : 4));
    c.line(12 - w, 12, 12 + w, 12, kPurple + 6);
    c.set(10, 6, kWhite);
    c.outline(kBlack);
    return c;
}

Canvas shovelIcon(int glint) {
    Canvas c(24, 28);
    c.line(6, 25, 15, 9, kWood + 2);
    c.line(7, 25, 16, 9, kWood + 4);
    c.triangle(12, 8, 20, 12, 19, 2, kRock + 5);
    c.set(18, 4, glint ? kWhite : kRock + 7);
    c.outline(kBlack);
    return c;
}

Canvas clubIcon(int glint) {
    Canvas c(24, 28);
    c.line(6, 25, 13, 13, kWood + 1);
    c.line(7, 25, 14, 13, kWood + 2);
    c.ellipse(15, 9, 6, 7, kWood + 3);
    c.set(13, 6, glint ? kWhite : kWood + 6);
    c.outline(kBlack);
    return c;
}

Canvas gauntletIcon(int glint) {
    Canvas c(26, 26);
    c.disc(13, 13, 9, kRed + 2);
    c.rect(6, 4, 14, 7, kRed + 3);
    for (int i = 0; i < 4; ++i) c.line(7 + i * 4, 4, 7 + i * 4, 10, kRed);
    c.disc(10, 15, 2, glint ? kWhite : kRed + 6);
    c.outline(kBlack);
    return c;
}

// The fortress gate with its swirling portal.
Canvas exitGate(int phase) {
    Canvas c(64, 64);
    c.rect(4, 8, 56, 52, kRock + 3);
    c.frame(4, 8, 56, 52, kRock);
    // Five battlements, 12 pixels apart, along the top of the wall.
    for (int i = 0; i < 5; ++i) c.rect(4 + i * 12, 2, 8, 8, kRock + 3), c.frame(4 + i * 12, 2, 8, 8, kRock);
    c.ellipse(32, 40, 16, 19, kBlack);
    for (int r = 0; r < 4; ++r) {
        int rad = 14 - r * 3;
        // The four nested rings take colours rotated by the phase, so across the four frames the
        // shades seem to travel through the portal.
        c.ellipse(32, 40, rad, rad + 3, static_cast<uint8_t>(kPurple + ((r + phase) % 4) * 2));
    }
    c.rect(4, 58, 56, 2, kRock + 1);
    c.outline(kBlack);
    return c;
}

Canvas king(int bob) {
    Canvas c(32, 44);
    // `bob` lifts the whole figure: frame 1 draws everything one pixel higher than frame 0.
    c.ellipse(16, 32 - bob, 10, 11, kTool + 4);
    c.ellipse(16, 28 - bob, 4, 3, kTool + 6);
    c.disc(16, 16 - bob, 7, kSkin);
    c.set(14, 15 - bob, kBlack);
    c.set(18, 15 - bob, kBlack);
    c.rect(9, 5 - bob, 15, 5, kGold + 4);
    for (int i = 0; i < 3; ++i) c.triangle(9 + i * 6, 5 - bob, 13 + i * 6, 5 - bob, 11 + i * 6, 1 - bob, kGold + 6);
    c.outline(kBlack);
    return c;
}

}  // namespace

void addObjectPictures(RezWriter& rez) {
    for (int i = 0; i < 4; ++i) {
        // Frames are numbered from 1 in the paths. Only the first frame of each tool icon has its
        // white glint.
        rez.add(framePath("GAME/IMAGEZ/INGAMEICONZ/WARPSTONEZ", i + 1), warpstone(i).pid(0, -2));
        rez.add(framePath("GAME/IMAGEZ/INGAMEICONZ/TOOLZ/SHOVELZ", i + 1), shovelIcon(i == 0).pid());
        rez.add(framePath("GAME/IMAGEZ/INGAMEICONZ/TOOLZ/CLUBZ", i + 1), clubIcon(i == 0).pid());
        rez.add(framePath("GAME/IMAGEZ/INGAMEICONZ/TOOLZ/GAUNTLETZ", i + 1), gauntletIcon(i == 0).pid());
        rez.add(framePath("AREA1/IMAGEZ/EXIT", i + 1), exitGate(i).pid(0, -16));
    }
    for (int i = 0; i < 2; ++i) rez.add(framePath("ZORBIT/IMAGEZ/WARLORDZ/KING/IDLE", i + 1), king(i).pid(-40, -6));
    // The animation names the two idle frames added just above, with 700 for the first and 500 for
    // the second.
    rez.add("ZORBIT/ANIZ/WARLORDZ/KING/IDLE1.ANI", simpleAni("KING", {{1, 700}, {2, 500}}));
}

}  // namespace zorbit::testkit::demo
