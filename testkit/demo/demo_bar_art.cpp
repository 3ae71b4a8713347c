// The in-level status bar of the demo: flat panels in a colour of their
// own with short labels, so that a screenshot tells every picture apart.
// Pictures that the bar asks for in the team colour are drawn in the tool
// ramp, which the team palettes recolour.

#include <cstdio>
#include <string>

#include "testkit/demo/demo_play.h"

namespace zorbit::testkit::demo {

namespace {

// 3 × 5 glyphs, rows top to bottom, '#' drawn.
struct Glyph {
    // The character this glyph draws; glyphOf matches it exactly, so lowercase letters and spaces
    // have no glyph and drawLabel leaves a blank cell for them.
    char ch;
    // Five rows of three characters each; only '#' paints a pixel, and '.' leaves the canvas as it
    // was.
    const char* rows[5];
};
// Searched one entry at a time by glyphOf; any character missing from this table draws nothing but
// still takes up a glyph cell.
const Glyph kGlyphs[] = {
    {'A', {".#.", "#.#", "###", "#.#", "#.#"}}, {'B', {"##.", "#.#", "##.", "#.#", "##."}},
    {'C', {".##", "#..", "#..", "#..", ".##"}}, {'D', {"##.", "#.#", "#.#", "#.#", "##."}},
    {'E', {"###", "#..", "##.", "#..", "###"}}, {'F', {"###", "#..", "##.", "#..", "#.."}},
    {'G', {".##", "#..", "#.#", "#.#", ".##"}}, {'H', {"#.#", "#.#", "###", "#.#", "#.#"}},
    {'I', {"###", ".#.", ".#.", ".#.", "###"}}, {'J', {"..#", "..#", "..#", "#.#", ".#."}},
    {'K', {"#.#", "#.#", "##.", "#.#", "#.#"}}, {'L', {"#..", "#..", "#..", "#..", "###"}},
    {'M', {"#.#", "###", "###", "#.#", "#.#"}}, {'N', {"##.", "#.#", "#.#", "#.#", "#.#"}},
    {'O', {".#.", "#.#", "#.#", "#.#", ".#."}}, {'P', {"##.", "#.#", "##.", "#..", "#.."}},
    {'Q', {".#.", "#.#", "#.#", "##.", ".##"}}, {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
    {'S', {".##", "#..", ".#.", "..#", "##."}}, {'T', {"###", ".#.", ".#.", ".#.", ".#."}},
    {'U', {"#.#", "#.#", "#.#", "#.#", "###"}}, {'V', {"#.#", "#.#", "#.#", "#.#", ".#."}},
    {'W', {"#.#", "#.#", "###", "###", "#.#"}}, {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}},
    {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}}, {'Z', {"###", "..#", ".#.", "#..", "###"}},
    {'0', {"###", "#.#", "#.#", "#.#", "###"}}, {'1', {".#.", "##.", ".#.", ".#.", "###"}},
    {'2', {"##.", "..#", ".#.", "#..", "###"}}, {'3', {"##.", "..#", ".#.", "..#", "##."}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}}, {'5', {"###", "#..", "##.", "..#", "##."}},
    {'6', {".##", "#..", "###", "#.#", "###"}}, {'7', {"###", "..#", ".#.", ".#.", ".#."}},
    {'8', {"###", "#.#", "###", "#.#", "###"}}, {'9', {"###", "#.#", "###", "..#", "##."}},
    {'+', {"...", ".#.", "###", ".#.", "..."}}, {'-', {"...", "...", "###", "...", "..."}},
    {'<', {"..#", ".#.", "#..", ".#.", "..#"}}, {'>', {"#..", ".#.", "..#", ".#.", "#.."}},
    {'!', {".#.", ".#.", ".#.", "...", ".#."}}, {'?', {"##.", "..#", ".#.", "...", ".#."}},
};

// Returns the first entry with a matching character, or null when there is none, which drawLabel
// treats as a blank.
const Glyph* glyphOf(char ch) {
    for (const Glyph& g : kGlyphs)
        if (g.ch == ch) return &g;
    return nullptr;
}

// Two letters per item code for icons and chips.
std::string abbreviation(int code) {
    // Each table is indexed by the code minus the first code of its range, e.g. code 23 reads
    // kToys[0] and code 50 reads kOthers[0].
    static const char* const kTools[22] = {"BM", "BG", "BK", "CL", "GA", "GL", "GO", "GR", "GU", "NE", "RO",
                                           "SH", "SV", "SP", "SY", "SW", "TB", "TO", "WA", "WS", "WE", "WI"};
    static const char* const kToys[10] = {"BW", "BB", "BI", "GK", "JB", "JR", "PS", "SC", "SQ", "YO"};
    static const char* const kOthers[15] = {"MG", "H1", "H2", "H3", "GH", "SS", "IN", "CV",
                                            "DT", "RD", "RA", "BS", "MC", "RC", "SK"};
    if (code >= 1 && code <= 22) return kTools[code - 1];
    if (code >= 23 && code <= 32) return kToys[code - 23];
    if (code >= 50 && code <= 64) return kOthers[code - 50];
    if (code == 75) return "SW";
    if (code == 85) return "TX";
    // Codes outside every listed range fall back to their decimal digits, e.g. 33 gives "33".
    return std::to_string(code);
}

// The colour of an item's chip and icon: tools warm, toys blue, powerups
// red, curses green, the rest gold.
uint8_t kindInk(int code) {
    // Each result is the base of an eight-shade ramp; callers add 5 or 7 to pick a lighter shade
    // within it.
    if (code >= 1 && code <= 22) return kWood;
    if (code >= 23 && code <= 32) return kWater;
    if (code >= 54 && code <= 60) return kRed;
    if (code >= 61 && code <= 64) return kGrass;
    // Codes 50..53, 65 and above, and anything else unlisted land here.
    return kGold;
}

// A filled panel with a darker rim.
Canvas panel(int32_t w, int32_t h, uint8_t fill, uint8_t rim) {
    // The whole canvas takes the fill first, so the rim drawn by frame lands on top of it.
    Canvas c(w, h, fill);
    c.frame(0, 0, w, h, rim);
    return c;
}

void centredLabel(Canvas& c, const std::string& text, uint8_t ink, int32_t scale = 1) {
    // Integer halving of the leftover space, e.g. "Z" at scale 2 on a 28×22 canvas: labelWidth is
    // 6 and the glyph is 10 tall, so x = (28-6)/2 = 11 and y = (22-10)/2 = 6. An odd leftover puts
    // the spare pixel on the right or bottom.
    drawLabel(c, (c.width() - labelWidth(text, scale)) / 2, (c.height() - 5 * scale) / 2, text, ink, scale);
}

Canvas labelled(int32_t w, int32_t h, uint8_t fill, uint8_t rim, const std::string& text, uint8_t ink,
                int32_t scale = 1) {
    Canvas c = panel(w, h, fill, rim);
    centredLabel(c, text, ink, scale);
    return c;
}

std::string bar(const std::string& name) { return "GAME/IMAGEZ/STATUSBAR/" + name; }

// One 160×480 picture; the button faces are drawn on separate canvases and then copied onto it.
void addMainBar(RezWriter& rez) {
    Canvas c(160, 480, kSky + 1);
    c.frame(0, 0, 160, 480, kGreyLight);
    // The 126-pixel well is drawn before the 128-pixel frame at one pixel less in each coordinate,
    // so the frame encloses it exactly.
    c.rect(17, 2, 126, 126, kBlack);  // the overview map's well
    c.frame(16, 1, 128, 128, kGrey);
    c.rect(2, 139, 156, 24, kSky + 3);
    c.rect(4, 168, 152, 308, kSky + 2);
    // The side and fold buttons.
    Canvas left = labelled(12, 12, kGreyLight, kBlack, "<", kBlack);
    Canvas right = labelled(12, 12, kGreyLight, kBlack, ">", kBlack);
    Canvas fold = labelled(12, 12, kGreyLight, kBlack, "-", kBlack);
    // The three buttons are copied pixel by pixel: left at x 124..135 and right at x 138..149
    // share rows 173..184, and fold sits between them one button lower. Labelled canvases have no
    // transparent pixels, so each copy overwrites the whole square.
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 12; ++x) {
            c.set(124 + x, 173 + y, left.at(x, y));
            c.set(138 + x, 173 + y, right.at(x, y));
            c.set(131 + x, 187 + y, fold.at(x, y));
        }
    rez.add(framePath(bar("MAINBAR"), 1), c.pid());
}

void addTabs(RezWriter& rez) {
    struct Tab {
        const char* name;
        const char* letter;
        const char* title;
        uint8_t ink;
    };
    // The ink is the base of each tab's eight-shade ramp; every offset added below stays within
    // 0..7, e.g. kGrass + 7 is 87, the last green.
    const Tab tabs[] = {{"ZORBITTAB", "Z", "GRUNTZ", kGrass},
                        {"RESOURCETAB", "R", "RESOURCEZ", kWood},
                        {"STATZTAB", "S", "STATZ", kWater},
                        {"MULTIPLAYERTAB", "B", "BATTLEZ", kRed},
                        {"GAMETAB", "G", "GAME", kPurple}};
    // Each tab gets four pictures plus a title. Frames 1 and 2 differ only in shade, frame 3 swaps
    // the text and rim colours, and frame 4 is drawn in greys.
    for (const Tab& t : tabs) {
        const std::string dir = bar(std::string("TABZ/") + t.name);
        rez.add(framePath(dir, 1), labelled(28, 22, t.ink + 3, kBlack, t.letter, kWhite, 2).pid());
        rez.add(framePath(dir, 2), labelled(28, 22, t.ink + 5, kBlack, t.letter, kWhite, 2).pid());
        Canvas current = labelled(28, 22, t.ink + 6, kWhite, t.letter, kBlack, 2);
        // A second frame one pixel inside the first gives frame 3 a two-pixel white rim.
        current.frame(1, 1, 26, 20, kWhite);
        rez.add(framePath(dir, 3), current.pid());
        rez.add(framePath(dir, 4), labelled(28, 22, kGreyDark, kBlack, t.letter, kGrey, 2).pid());
        rez.add(framePath(dir + "/TITLETEXT", 1), labelled(100, 14, kBlack, t.ink + 4, t.title, t.ink + 7).pid());
    }
}

void addGruntsTab(RezWriter& rez) {
    const std::string dir = bar("TABZ/ZORBITTAB");
    Canvas well(44, 200);
    well.frame(0, 0, 44, 200, kRock + 2);
    well.frame(1, 1, 42, 198, kRock + 5);
    // Ticks every 22 pixels from y 20 give nine ticks, at 20, 42, …, 196.
    for (int32_t y = 20; y < 200; y += 22) well.line(2, y, 8, y, kRock + 6);
    rez.add(framePath(dir + "/WELL", 1), well.pid());
    // The goo pictures use the tool ramp, so each team palette recolours them.
    Canvas line(32, 8, kTool + 6);
    line.frame(0, 0, 32, 8, kTool + 3);
    rez.add(framePath(dir + "/WELLGOO", 1), line.pid());
    rez.add(framePath(dir + "/WELLGOO", 2), panel(32, 12, kTool + 2, kTool).pid());
    // Only frames 1 and 26 exist. Frame 1 has a dark opening; frame 26 has a lit opening with a
    // tool-coloured disc carrying two black pixels.
    for (int frame : {1, 26}) {
        Canvas oven = panel(64, 46, kRock + 2, kBlack);
        oven.rect(4, 4, 56, 6, kTool + 4);  // the team's trim
        oven.rect(14, 14, 36, 26, frame == 1 ? kHole : kYellow + 5);
        oven.frame(14, 14, 36, 26, kRock + 6);
        // The comma operator keeps all three drawing calls under the single if.
        if (frame != 1) oven.disc(32, 28, 9, kTool + 5), oven.set(29, 26, kBlack), oven.set(35, 26, kBlack);
        rez.add(framePath(dir + "/GRUNTOVEN", frame), oven.pid());
    }
    rez.add(framePath(dir + "/WELLTEXT", 1), labelled(30, 9, kBlack, kGrass + 3, "WELL", kGrass + 7).pid());
    rez.add(framePath(dir + "/OVENZTEXT", 1), labelled(40, 9, kBlack, kGrass + 3, "OVENZ", kGrass + 7).pid());
}

void addResourcesTab(RezWriter& rez) {
    const std::string dir = bar("TABZ/RESOURCETAB");
    rez.add(framePath(dir + "/UPPERBACKGROUND", 1), panel(150, 30, kWood + 1, kWood).pid());
    rez.add(framePath(dir + "/MAINBACKGROUND", 1), panel(150, 160, kWood + 2, kWood).pid());
    rez.add(framePath(dir + "/MACHINEBACKGROUND", 1), panel(40, 44, kRock + 1, kBlack).pid());
    rez.add(framePath(dir + "/WINDOWBACKGROUND", 1), panel(44, 36, kBlack, kGrey).pid());
    for (const char* name : {"TOPSHREDDER", "BOTTOMSHREDDER"}) {
        // The first letter tells the two names apart: TOPSHREDDER is 10 pixels high and
        // BOTTOMSHREDDER is 14.
        Canvas teeth(150, name[0] == 'T' ? 10 : 14, kRock + 3);
        // Each tooth has its base on row 0 from x to x+5 and its point at x+2 on the bottom row.
        // Starts at 0, 6, …, 144 give 25 teeth, the last one ending at column 149.
        for (int32_t x = 0; x < teeth.width(); x += 6) teeth.triangle(x, 0, x + 5, 0, x + 2, teeth.height() - 1, kRock + 6);
        rez.add(framePath(dir + "/" + name, 1), teeth.pid());
    }
    Canvas machine = panel(44, 40, kTool + 3, kBlack);
    machine.rect(6, 6, 32, 10, kTool + 6);
    machine.disc(22, 28, 6, kTool + 1);
    rez.add(framePath(dir + "/MACHINE", 1), machine.pid());
    // Left transparent by default, so outline can find the lever's edge against clear pixels.
    Canvas lever(20, 30);
    lever.rect(8, 4, 4, 24, kTool + 2);
    lever.disc(10, 5, 5, kTool + 6);
    lever.outline(kBlack);
    rez.add(framePath(dir + "/MACHINE", 43), lever.pid());
    // Cells for the twelve slots: three columns, four rows.
    Canvas frame(150, 160);
    frame.frame(0, 0, 150, 160, kGold + 3);
    for (int32_t column = 0; column < 3; ++column)
        for (int32_t row = 0; row < 4; ++row) frame.frame(16 + 42 * column, 10 + 34 * row, 40, 32, kGold + 5);
    rez.add(framePath(dir + "/FRAMEWORK", 1), frame.pid());
}

void addStatisticsTab(RezWriter& rez) {
    const std::string dir = bar("TABZ/STATZTAB");
    for (int frame : {1, 4}) {
        Canvas arrow(14, 14);
        // Frame 1 points right (its tip is at x 11); frame 4 is its mirror, pointing left in
        // yellow.
        if (frame == 1) arrow.triangle(3, 2, 3, 11, 11, 6, kWater + 6);
        else arrow.triangle(10, 2, 10, 11, 2, 6, kYellow + 6);
        arrow.outline(kBlack);
        rez.add(framePath(dir + "/ARROW", frame), arrow.pid());
    }
    const std::string icons = dir + "/SMALLICONZ";
    for (int code = 1; code <= 64; ++code) {
        // The default clear canvas is kept only by the health-bar branch; every other branch
        // replaces it by assignment.
        Canvas icon(18, 16);
        // Codes 1..32 and 51..64 show their abbreviation, 33..35 are plain cells, 36..39 are bars,
        // and 40..50 are gold number tiles.
        if (code <= 32 || code >= 51) {
            icon = labelled(18, 16, kindInk(code) + 5, kBlack, abbreviation(code), kBlack);
        } else if (code <= 35) {
            icon = panel(18, 16, kSky + 4, kSky + 6);  // the row's empty cells
        } else if (code <= 39) {
            const uint8_t health[4] = {kGrass + 6, kYellow + 5, kRed + 4, kGreyDark};
            icon.rect(2, 4, 14, 8, kBlack);
            // The fill width shrinks by 4 per code: 12, 8, 4 and 0 for codes 36..39, each code
            // with its own colour.
            icon.rect(3, 5, 12 - 4 * (code - 36), 6, health[code - 36]);
            icon.frame(2, 4, 14, 8, kGreyLight);
        } else {
            // Codes 40..49 show the digits 0..9; code 50 shows "++".
            icon = labelled(18, 16, kGold + 5, kBlack, code == 50 ? "++" : std::to_string(code - 40), kBlack);
        }
        rez.add(framePath(icons, code), icon.pid());
    }
    // The two white marks travel in opposite directions, 12 pixels per frame. The top one goes
    // from x 2 to 110, and the bottom one goes from 110 to 2 by frame 10.
    for (int frame = 1; frame <= 10; ++frame) {
        Canvas selected(120, 18);
        selected.frame(0, 0, 120, 18, kYellow + 6);
        selected.rect(2 + (frame - 1) * 12, 0, 8, 2, kWhite);
        selected.rect(110 - (frame - 1) * 12, 16, 8, 2, kWhite);
        rez.add(framePath(dir + "/SELECTEDBAR", frame), selected.pid());
    }
    Canvas onRight = panel(28, 17, kSky + 5, kBlack);
    // The darker 4-pixel strip sits on the right edge here and on the left edge in TABONLEFT; the
    // two pictures are otherwise the same.
    onRight.rect(24, 1, 4, 15, kSky + 2);
    rez.add(framePath(dir + "/TABONRIGHT", 1), onRight.pid());
    Canvas onLeft = panel(28, 17, kSky + 5, kBlack);
    onLeft.rect(0, 1, 4, 15, kSky + 2);
    rez.add(framePath(dir + "/TABONLEFT", 1), onLeft.pid());
}

void addBattleTab(RezWriter& rez) {
    // One face colour per head, indexed by head number 0..3.
    const uint8_t faces[4] = {kWood + 6, kGrass + 5, kWater + 5, kRed + 4};
    for (int head = 0; head < 4; ++head)
        for (int frame : {1, 2}) {
            Canvas c(50, 50);
            // Frame 2 adds a gold square behind the face; frame 1 leaves the corners clear.
            if (frame == 2) c.rect(0, 0, 50, 50, kGold + 6);
            c.disc(25, 27, 19, faces[head]);
            c.disc(18, 23, 3, kWhite), c.disc(32, 23, 3, kWhite);
            c.set(18, 23, kBlack), c.set(32, 23, kBlack);
            c.line(17, 35, 33, 35, kBlack);
            drawLabel(c, 3, 3, std::to_string(head + 1), kBlack, 2);
            rez.add(framePath(bar("TABZ/MULTIPLAYERTAB/HEAD" + std::to_string(head + 1)), frame), c.pid());
        }
}

void addGameTab(RezWriter& rez) {
    const std::string dir = bar("TABZ/GAMETAB");
    // The warpstone: an empty outline, and its four pieces as they are found.
    Canvas stone(110, 100);
    // The frame and the two lines through the middle split the outline into four quarters, one for
    // each piece drawn as frames 2..5 below.
    stone.frame(0, 0, 110, 100, kPurple + 1);
    stone.line(55, 0, 55, 99, kPurple + 1);
    stone.line(0, 50, 109, 50, kPurple + 1);
    rez.add(framePath(dir + "/WARPSTONE", 1), stone.pid());
    for (int piece = 0; piece < 4; ++piece) {
        Canvas c = panel(46, 40, kPurple + 3 + piece, kPurple);
        // A digit at scale 3 is 9×15 pixels, so at (17, 10) it spans x 17..25 and y 10..24 of the
        // 46×40 panel.
        drawLabel(c, 17, 10, std::to_string(piece + 1), kWhite, 3);
        rez.add(framePath(dir + "/WARPSTONE", piece + 2), c.pid());
    }
    struct Button {
        const char* name;
        const char* label;
    };
    // The first field names the picture directory and the second is the drawn text, so SETTINGS
    // shows "OPTIONZ".
    for (const Button& b : {Button{"PAUSE", "PAUSE"}, Button{"RESUME", "RESUME"}, Button{"SAVE", "SAVE"},
                            Button{"LOAD", "LOAD"}, Button{"SETTINGS", "OPTIONZ"}, Button{"HELP", "HELP"},
                            Button{"QUIT", "QUIT"}}) {
        rez.add(framePath(dir + "/" + b.name, 1), labelled(120, 34, kRock + 2, kBlack, b.label, kWhite, 2).pid());
        rez.add(framePath(dir + "/" + b.name, 2), labelled(120, 34, kRock + 6, kWhite, b.label, kBlack, 2).pid());
    }
    rez.add(framePath(dir + "/DESTRUCT", 1), labelled(120, 22, kRed + 2, kBlack, "DESTRUCT", kWhite, 2).pid());
}

// 49 codes (1..32, 50..64, 75 and 85), each written as three chips of the same file name under
// NORMCHIPZ, GREYCHIPZ and HIGHCHIPZ.
void addChips(RezWriter& rez) {
    std::vector<int> codes;
    for (int code = 1; code <= 32; ++code) codes.push_back(code);
    for (int code = 50; code <= 64; ++code) codes.push_back(code);
    codes.push_back(75);
    codes.push_back(85);
    for (int code : codes) {
        char name[16];
        // %03d pads the code to three digits, e.g. code 7 gives "/FRAME007.PID", which is 13
        // characters plus the terminator in the 16-byte buffer.
        std::snprintf(name, sizeof name, "/FRAME%03d.PID", code);
        const std::string text = abbreviation(code);
        rez.add(std::string("GAME/IMAGEZ/INGAMEICONZ/NORMCHIPZ") + name,
                labelled(28, 24, kindInk(code) + 5, kBlack, text, kBlack, 2).pid());
        rez.add(std::string("GAME/IMAGEZ/INGAMEICONZ/GREYCHIPZ") + name,
                labelled(28, 24, kGrey, kGreyDark, text, kGreyDark, 2).pid());
        Canvas high = labelled(28, 24, kindInk(code) + 7, kWhite, text, kBlack, 2);
        high.frame(1, 1, 26, 22, kWhite);
        rez.add(std::string("GAME/IMAGEZ/INGAMEICONZ/HIGHCHIPZ") + name, high.pid());
    }
}

}  // namespace

// Each '#' becomes a scale×scale block. The pen moves 4×scale per character: three glyph columns
// plus a one-column gap, also for characters without a glyph.
void drawLabel(Canvas& canvas, int32_t x, int32_t y, const std::string& text, uint8_t ink, int32_t scale) {
    for (char ch : text) {
        if (const Glyph* g = glyphOf(ch))
            for (int32_t row = 0; row < 5; ++row)
                for (int32_t column = 0; column < 3; ++column)
                    if (g->rows[row][column] == '#') canvas.rect(x + column * scale, y + row * scale, scale, scale, ink);
        x += 4 * scale;
    }
}

int32_t labelWidth(const std::string& text, int32_t scale) {
    // n glyphs of three columns with n-1 gaps give (4n-1)×scale, e.g. "BAR" at scale 3 is 33.
    // Empty text gives 0 rather than -scale.
    return text.empty() ? 0 : (4 * static_cast<int32_t>(text.size()) - 1) * scale;
}

void addStatusBarPictures(RezWriter& rez) {
    // Each helper writes its own paths, so only the order of entries in the archive depends on
    // this sequence.
    addMainBar(rez);
    addTabs(rez);
    addGruntsTab(rez);
    addResourcesTab(rez);
    addStatisticsTab(rez);
    addBattleTab(rez);
    addGameTab(rez);
    rez.add(framePath("GAME/IMAGEZ/STATUSBARSPRITE", 1), labelled(64, 40, kSky + 4, kGreyLight, "BAR", kWhite, 3).pid());
    addChips(rez);
}

}  // namespace zorbit::testkit::demo
