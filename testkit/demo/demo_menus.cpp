/*
 * Draws the demo's menu, loading, result, credits and help artwork, its menu and result sounds and
 * some of its levels into a RezWriter, and writes custom levels into a folder. Indexed pictures
 * are drawn on a Canvas in demo palette indices, and their text is rendered by the decoded demo
 * fonts into an RGB mask whose coverage is thresholded into two inks; full-colour screens are
 * drawn on a Surface and stored as three-plane PCX. addMenuPictures runs the page builders one
 * after another, while addMenuLevels and demoMenuLevelPaths both read area2Levels and kCrossing,
 * so the path list names exactly the levels added.
 */
#include "testkit/demo/demo_menus.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/base/files.h"
#include "engine/formats/font.h"
#include "engine/picture/text_drawing.h"
#include "engine/picture/surface.h"
#include "testkit/demo/demo_art.h"
#include "testkit/demo/demo_fonts.h"
#include "testkit/demo/demo_play.h"
#include "testkit/pcx_writer.h"
#include "testkit/wwd_writer.h"

namespace zorbit::testkit::demo {

namespace {

enum FontSize { kLarge = 0, kMedium = 1, kSmall = 2, kTiny = 3 };

const Font& font(FontSize size) {
    // The fonts are decoded once, on the first call, in the order makeDemoFonts returns them; the
    // FontSize values index that vector, so they rely on the order large, medium, small, tiny.
    static const std::vector<Font> fonts = [] {
        std::vector<Font> out;
        for (const auto& [name, bytes] : makeDemoFonts())
            out.push_back(decodeFont(ByteView(bytes.data(), static_cast<uint32_t>(bytes.size()))));
        return out;
    }();
    return fonts[size];
}

// Text into an indexed picture: well covered pixels take the strong ink,
// the fringe the soft one.
void inkText(Canvas& canvas, const Font& f, int32_t x, int32_t y, const std::string& text, uint8_t strong,
             uint8_t soft) {
    // The max keeps the mask at least 1x1 when the text is empty or the font has no height.
    const int32_t w = std::max(1, textWidth(f, text)), h = std::max(1, f.height);
    Surface mask(w, h);
    drawText(mask, f, 0, 0, text, 0xFFFFFF);
    for (int32_t row = 0; row < h; ++row)
        for (int32_t col = 0; col < w; ++col) {
            // Text is drawn in white on the mask, and its low byte is read back as coverage: 150
            // and above takes the strong ink, 50 to 149 the soft ink unless soft is kClear, and
            // anything fainter leaves the canvas as it was.
            const uint32_t cover = mask.pixel(col, row) & 0xFF;
            if (cover >= 150) canvas.set(x + col, y + row, strong);
            else if (cover >= 50 && soft != kClear) canvas.set(x + col, y + row, soft);
        }
}

// One plane stores one palette index per pixel, row by row, together with the demo palette.
std::vector<uint8_t> onePlanePcx(const Canvas& canvas) {
    PcxImage p;
    p.width = canvas.width();
    p.height = canvas.height();
    p.planes = 1;
    p.palette = demoPalette();
    for (int32_t y = 0; y < p.height; ++y)
        for (int32_t x = 0; x < p.width; ++x) p.indices.push_back(canvas.at(x, y));
    return writePcx(p);
}

// Three planes take the surface's RGB pixels as they are and carry no palette.
std::vector<uint8_t> threePlanePcx(const Surface& s) {
    PcxImage p;
    p.width = s.width();
    p.height = s.height();
    p.planes = 3;
    p.rgb = s.pixels();
    return writePcx(p);
}

uint32_t mixRgb(uint32_t a, uint32_t b, int32_t num, int32_t den) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int32_t x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
        // Each of the three low bytes moves from a towards b by num/den with truncating integer
        // maths: mixing 0x00 with 0xFF at 1/3 gives 255/3 = 85 in each channel. The top byte of
        // the result is always zero.
        out |= static_cast<uint32_t>(x + (y - x) * num / den) << shift;
    }
    return out;
}

// A clay landscape: a sky from top to horizon, three rows of hills and a
// few round clay boulders. Light enough for black text at the top and the bottom.
void landscape(Surface& s, uint32_t skyTop, uint32_t skyLow, uint32_t hill, uint32_t seed) {
    const int32_t w = s.width(), h = s.height();
    // Row y gets the mix at y/h, so the last row is one step short of skyLow.
    for (int32_t y = 0; y < h; ++y) s.fillRect(0, y, w, 1, mixRgb(skyTop, skyLow, y, h));
    for (int layer = 0; layer < 3; ++layer) {
        // The three layers are drawn back to front: the rearmost is the hill colour mixed halfway
        // towards cream, the middle one a quarter of the way, and the front one is the plain hill
        // colour.
        const uint32_t colour = mixRgb(hill, 0xF0E6C8, 2 - layer, 4);
        // The phase depends only on seed % 7 and the layer, so equal seeds always give the same
        // hills.
        const double phase = (seed % 7) * 0.9 + layer * 1.7;
        for (int32_t x = 0; x < w; ++x) {
            const double wave = std::sin(x * (0.008 + 0.004 * layer) + phase) * (30 - 6 * layer) +
                                std::sin(x * 0.031 + phase * 2) * 6;
            // The layers' base lines sit at 45, 55 and 65 percent of the height, and each column
            // is filled from its wave top to the bottom of the picture.
            const int32_t top = static_cast<int32_t>(h * (0.45 + 0.1 * layer) + wave);
            s.fillRect(x, top, 1, h - top, colour);
        }
    }
    // The bottom band stays plain, for the texts drawn over it.
    s.fillRect(0, h - 110, w, 110, mixRgb(0xF0E6C8, hill, 1, 5));
    for (uint32_t i = 0; i < 5; ++i) {
        // The boulder centres come from the seed alone and lie 121 to 150 rows above the bottom,
        // with radii 10, 16, 22, 10, 16; columns outside the surface are skipped, and the pixels
        // towards the upper left get the lighter clay.
        const int32_t cx = static_cast<int32_t>((seed * 97 + i * 131) % static_cast<uint32_t>(w));
        const int32_t cy = h - 150 + static_cast<int32_t>((seed + i * 17) % 30), r = 10 + static_cast<int32_t>(i % 3) * 6;
        for (int32_t y = -r; y <= r; ++y)
            for (int32_t x = -r; x <= r; ++x)
                if (x * x + y * y <= r * r && cx + x >= 0 && cx + x < w)
                    s.setPixel(cx + x, cy + y, x + y < -r / 2 ? 0xD88A50 : 0xB0643A);
    }
}

// A dark page with a lighter panel, for pages whose texts are light.
void darkPage(Surface& s, uint32_t top, uint32_t bottom, int32_t px, int32_t py, int32_t pw, int32_t ph) {
    for (int32_t y = 0; y < s.height(); ++y) s.fillRect(0, y, s.width(), 1, mixRgb(top, bottom, y, s.height()));
    // A dot every 24 pixels, with alternate rows shifted by 12, gives a checkered pattern one
    // sixth of the way from the top colour to white.
    for (int32_t y = 0; y < s.height(); y += 24)
        for (int32_t x = (y / 24) % 2 * 12; x < s.width(); x += 24) s.fillRect(x, y, 2, 2, mixRgb(top, 0xFFFFFF, 1, 6));
    // A panel width of zero leaves the page without a panel.
    if (pw > 0) {
        s.fillRect(px, py, pw, ph, mixRgb(bottom, 0x000000, 1, 3));
        s.fillRect(px, py, pw, 2, 0xFFD800);
        s.fillRect(px, py + ph - 2, pw, 2, 0xFFD800);
    }
}

// --- menus -----------------------------------------------------------------------------------------

constexpr const char* kMenu = "STATEZ/MENU/IMAGEZ/";

struct Button {
    const char* name;
    const char* label;
};

// Frame 1 normal, 2 hovered, 3 disabled.
std::vector<uint8_t> buttonPicture(const std::string& label, int frame, FontSize size) {
    const Font& f = font(size);
    // The 36 extra pixels give the 18-pixel margin on each side that matches the text's x of 18;
    // medium buttons get 12 extra rows, the others 8.
    const int32_t w = textWidth(f, label) + 36, h = f.height + (size == kMedium ? 12 : 8);
    const uint8_t face = frame == 1 ? kSky + 2 : frame == 2 ? kSky + 5 : kGreyDark;
    const uint8_t edge = frame == 1 ? kYellow + 2 : frame == 2 ? kWhite : kGrey;
    Canvas c(w, h, kClear);
    // A rectangle between two end discs of radius r - 1 makes the pill shape.
    const int32_t r = h / 2;
    c.rect(r, 0, w - 2 * r, h, face);
    c.disc(r, r, r - 1, face);
    c.disc(w - r - 1, r, r - 1, face);
    c.outline(edge);
    const uint8_t strong = frame == 1 ? kYellow + 7 : frame == 2 ? kWhite : kGrey;
    // The disabled frame has no soft ink, so only its well covered text pixels are drawn.
    const uint8_t soft = frame == 1 ? kYellow + 2 : frame == 2 ? kGreyLight : kClear;
    inkText(c, f, 18, (h - f.height) / 2, label, strong, soft);
    return c.pid();
}

void addButtons(RezWriter& rez, const std::string& dir, const std::vector<Button>& buttons, FontSize size = kMedium) {
    for (const Button& b : buttons)
        for (int frame = 1; frame <= 3; ++frame)
            rez.add(framePath(std::string(kMenu) + dir + "/" + b.name, frame), buttonPicture(b.label, frame, size));
}

// A screen title: large yellow letters with a dark outline and a clay underline.
void addTitle(RezWriter& rez, const std::string& set, const std::string& text) {
    const Font& f = font(kLarge);
    const int32_t w = textWidth(f, text) + 24, h = f.height + 16;
    Canvas c(w, h, kClear);
    // The black pass, shifted 2 pixels right and down, forms the shadow under the yellow pass.
    inkText(c, f, 12 + 2, 6 + 2, text, kBlack, kBlack);
    inkText(c, f, 12, 6, text, kYellow + 7, kYellow + 4);
    // The underline is 3 rows high, starts 5 rows above the bottom and spans the width without the
    // 12-pixel margins.
    c.rect(12, h - 5, w - 24, 3, kWood + 5);
    rez.add(framePath(std::string(kMenu) + set, 1), c.pid());
}

// The title pictures are also every menu screen's background (darkened), and
// the entries stand over their middle: the scenes keep their middle plain,
// and the name stays small in the top-left corner, where no entry goes.
void addTitlePictures(RezWriter& rez) {
    const Font& medium = font(kMedium);
    const std::string name = "clayforge";

    // One plane: the demo palette's sky and meadow.
    Canvas one(640, 480, kSky);
    // The sky darkens in 40-row bands, one palette step per band, up to kSky + 7 from row 280 on.
    for (int32_t y = 0; y < 480; ++y) one.rect(0, y, 640, 1, static_cast<uint8_t>(kSky + std::min(7, y / 40)));
    for (int32_t x = 0; x < 640; ++x) {
        // The meadow starts near row 300 on a gentle double wave, and each 12 rows below that top
        // it goes one grass shade further, up to kGrass + 7.
        const int32_t top = 300 + static_cast<int32_t>(std::sin(x * 0.013) * 24 + std::sin(x * 0.05) * 5);
        for (int32_t y = top; y < 480; ++y) one.set(x, y, static_cast<uint8_t>(kGrass + std::min(7, (y - top) / 12)));
    }
    for (int i = 0; i < 6; ++i) one.disc(60 + i * 104, 330 + (i % 2) * 30, 14 + (i % 3) * 4, kWood + 4);
    inkText(one, medium, 12 + 2, 10 + 2, name, kBlack, kBlack);
    inkText(one, medium, 12, 10, name, kYellow + 7, kYellow + 3);
    // TITLE1 holds the paletted version of the title and TITLE2 the full-colour evening version.
    rez.add("STATEZ/ATTRACT/SCREENZ/TITLE1.PCX", onePlanePcx(one));

    // Three planes: an evening over the hills.
    Surface three(640, 480);
    landscape(three, 0x2A1850, 0xF08850, 0x6A8C3C, 3);
    drawTextShadowed(three, medium, 12, 10, name, 0xFFD800, 2);
    rez.add("STATEZ/ATTRACT/SCREENZ/TITLE2.PCX", threePlanePcx(three));
}

void addMenuScreens(RezWriter& rez) {
    addButtons(rez, "MAINMENU", {{"SINGLEPLAYER", "Single Player"}, {"MULTIPLAYER", "Multiplayer"},
                                 {"OPTIONZ", "Optionz"}, {"MOVIEZ", "Moviez"}, {"HELP", "Help"}, {"QUIT", "Quit"}});
    addButtons(rez, "SINGLEPLAYER", {{"QUICKSTART", "Quick Start"}, {"QUESTZ", "Questz"}, {"BATTLEZ", "Battlez"},
                                     {"LOADGAME", "Load Game"}, {"CUSTOMLEVELZ", "Custom Levelz"}, {"BACK", "Back"}});
    // Ten entries on the quest screen: the smaller letters keep them in the frame.
    std::vector<Button> quests = {{"TRAINING", "Training"}};
    static const char* const areaLabels[8] = {"Area 1", "Area 2", "Area 3", "Area 4",
                                              "Area 5", "Area 6", "Area 7", "Area 8"};
    static const char* const areaNames[8] = {"AREA1", "AREA2", "AREA3", "AREA4", "AREA5", "AREA6", "AREA7", "AREA8"};
    for (int i = 0; i < 8; ++i) quests.push_back({areaNames[i], areaLabels[i]});
    quests.push_back({"BACK", "Back"});
    addButtons(rez, "QUESTZ", quests, kSmall);
    addButtons(rez, "AREAS", {{"STAGE1", "Stage 1"}, {"STAGE2", "Stage 2"}, {"STAGE3", "Stage 3"},
                              {"STAGE4", "Stage 4"}, {"BACK", "Back"}});
    addButtons(rez, "MULTIPLAYER", {{"HOST", "Host a Match"}, {"JOIN", "Join a Match"}, {"BACK", "Back"}});
    addButtons(rez, "MOVIEZ", {{"INTRO", "Intro"}, {"FINAL", "Finale"}, {"LOGO", "Logo"}, {"CREDITZ", "Creditz"},
                               {"BACK", "Back"}});

    addTitle(rez, "MAINMENU/TITLE", "Main Menu");
    addTitle(rez, "SINGLEPLAYER/TITLE", "Single Player");
    addTitle(rez, "QUESTZ/TITLE", "Questz");
    addTitle(rez, "AREAS/TRAININGTITLE", "Training");
    for (int n = 1; n <= 8; ++n) addTitle(rez, "AREAS/AREA" + std::to_string(n) + "TITLE", "Area " + std::to_string(n));
    addTitle(rez, "MULTIPLAYER/TITLE", "Multiplayer");
    addTitle(rez, "MOVIEZ/TITLE", "Moviez");

    // The pointer: an arrow that swings towards the entry and back.
    std::vector<std::pair<int, int>> frames;
    for (int n = 1; n <= 15; ++n) {
        Canvas c(32, 24, kClear);
        // d follows one sine period over the 15 frames with an amplitude of 4: 0 in frame 1, 4 in
        // frame 4 and -3 in frame 11.
        const int32_t d = static_cast<int32_t>(std::lround(std::sin((n - 1) * 3.14159265 * 2 / 15) * 4));
        c.triangle(6 + d, 3, 6 + d, 20, 24 + d, 12, kYellow + 6);
        c.rect(1 + d, 9, 6, 6, kYellow + 4);
        c.outline(kBlack);
        rez.add(framePath(std::string(kMenu) + "CURSOR", n), c.pid());
        frames.push_back({n, 60});
    }
    rez.add("STATEZ/MENU/ANIZ/CURSOR.ANI", simpleAni("STATEZ/MENU/IMAGEZ/CURSOR", frames));

    // Each toneWav note is a frequency and a length in milliseconds: one 880 Hz blip for SELECT
    // and a rising pair for ACTIVATE.
    rez.add("STATEZ/MENU/SOUNDZ/SELECT.WAV", toneWav({{880, 40}}));
    rez.add("STATEZ/MENU/SOUNDZ/ACTIVATE.WAV", toneWav({{660, 50}, {990, 70}}));
}

// --- loading ---------------------------------------------------------------------------------------

void addLoadingScreens(RezWriter& rez) {
    struct Area {
        const char* path;
        uint32_t skyTop, skyLow, hill;
    };
    for (const Area& a : {Area{"AREA1/SCREENZ/AREA1.PCX", 0x78B4F0, 0xE8F4FF, 0x5AA03C},
                          Area{"AREA1/SCREENZ/TRAINING.PCX", 0xA0D0FF, 0xFFF8E0, 0x8CB450},
                          Area{"AREA2/SCREENZ/AREA2.PCX", 0x8CC8E6, 0xFFF0D0, 0xA08C64}}) {
        Surface s(640, 480);
        // skyTop % 11 gives each loading screen its own seed and thus its own hills.
        landscape(s, a.skyTop, a.skyLow, a.hill, a.skyTop % 11);
        rez.add(a.path, threePlanePcx(s));
    }
    // The bar: a 24-pixel clay knob on the left, then the groove; 8-pixel
    // fill pieces and a rounded end.
    Canvas bar(400, 24, kClear);
    // The groove runs from x 20 to x 395, to the right of the knob, a disc of radius 10 centred at
    // (11, 11).
    bar.rect(20, 4, 376, 16, kHole + 1);
    bar.frame(20, 4, 376, 16, kWood + 6);
    bar.disc(11, 11, 10, kWood + 4);
    bar.outline(kBlack);
    rez.add(framePath("GAME/IMAGEZ/LOADINGBAR", 1), bar.pid());
    Canvas piece(8, 24, kClear);
    // The 8-pixel fill piece and the 12-pixel rounded end share the groove's rows 6 to 17.
    piece.rect(0, 6, 8, 12, kGrass + 5);
    piece.rect(0, 6, 8, 3, kGrass + 7);
    rez.add(framePath("GAME/IMAGEZ/LOADINGBAR", 2), piece.pid());
    Canvas end(12, 24, kClear);
    end.rect(0, 6, 6, 12, kGrass + 5);
    end.disc(5, 11, 5, kGrass + 6);
    rez.add(framePath("GAME/IMAGEZ/LOADINGBAR", 3), end.pid());
}

// --- result, credits, help ---------------------------------------------------------------------------

void addResultPages(RezWriter& rez) {
    struct Page {
        const char* path;
        uint32_t top, bottom;
    };
    for (const Page& p : {Page{"STATEZ/BOOTY/SCREENZ/BG.PCX", 0x3C1E0A, 0x140A28},
                          Page{"STATEZ/BOOTY/SCREENZ/CUSTOMLEVEL.PCX", 0x0A3C28, 0x0A1428},
                          Page{"STATEZ/BOOTY/SCREENZ/MULTI.PCX", 0x28143C, 0x0A0A14}}) {
        Surface s(640, 480);
        // Every result page gets the same panel, 580x150 at (30, 215).
        darkPage(s, p.top, p.bottom, 30, 215, 580, 150);
        // A ring for the pointer figure.
        for (int32_t y = -40; y <= 40; ++y)
            for (int32_t x = -40; x <= 40; ++x) {
                const int32_t d = x * x + y * y;
                // Points whose squared distance lies from 36 squared (1296) to 40 squared (1600)
                // form a 5-pixel ring of radius 36 to 40 around (497, 123).
                if (d <= 1600 && d >= 1296) s.setPixel(497 + x, 123 + y, 0xFFD800);
            }
        rez.add(p.path, threePlanePcx(s));
    }
    Canvas perfect(150, 44, kClear);
    perfect.rect(0, 0, 150, 44, kRed + 3);
    perfect.frame(0, 0, 150, 44, kGold + 7);
    // The word is centred vertically on the 44-row plate.
    inkText(perfect, font(kLarge), 10, (44 - font(kLarge).height) / 2, "PERFECT", kGold + 7, kGold + 4);
    rez.add("STATEZ/BOOTY/IMAGEZ/PERFECT/PERFECT.PID", perfect.pid());
    // Each letter: a dim stone first, then glowing pictures for a found one.
    for (const char letter : std::string("WARP")) {
        const std::string set = std::string("STATEZ/BOOTY/IMAGEZ/DIMSECRET") + letter;
        for (int n = 1; n <= 5; ++n) {
            Canvas c(40, 40, kClear);
            // Frame 1 is the dim grey stone; frames 2 to 5 cycle through shades by n % 4, giving
            // +4, +5, +2, +3 for the stone and the same steps for the ink.
            const uint8_t stone = n == 1 ? uint8_t{kGreyDark} : static_cast<uint8_t>(kPurple + 2 + (n % 4));
            c.disc(19, 19, 18, stone);
            c.outline(kBlack);
            const uint8_t ink = n == 1 ? uint8_t{kGrey} : static_cast<uint8_t>(kYellow + 4 + (n % 4));
            const std::string text(1, letter);
            // Half the letter's width and half the font height centre it on (20, 20), the same
            // point the picture's offset names.
            inkText(c, font(kLarge), 20 - textWidth(font(kLarge), text) / 2, 20 - font(kLarge).height / 2, text, ink,
                    kClear);
            rez.add(framePath(set, n), c.pid(20, 20));
        }
    }
    Canvas missed(40, 40, kClear);
    // Each stroke of the cross is two neighbouring lines, so it is 2 pixels thick.
    missed.line(6, 6, 33, 33, kRed + 6);
    missed.line(7, 6, 34, 33, kRed + 6);
    missed.line(33, 6, 6, 33, kRed + 6);
    missed.line(34, 6, 7, 33, kRed + 6);
    rez.add(framePath("STATEZ/BOOTY/IMAGEZ/MISSED", 1), missed.pid(20, 20));
    rez.add("STATEZ/BOOTY/SOUNDZ/PERFECT.WAV", toneWav({{523, 90}, {659, 90}, {784, 90}, {1047, 260}}));
    rez.add("STATEZ/BOOTY/SOUNDZ/FANFARE.WAV", toneWav({{392, 110}, {523, 110}, {659, 220}}));
}

// Plain credit text: a line per entry, a leading tab for the indented names, and empty lines
// between the groups.
const char* const kCredits =
    "clayforge\n"
    "\tplays Zorbit from your own copy\n"
    "\n"
    "Made by\n"
    "\tthe clayforge contributors\n"
    "\n"
    "Simulation and levels\n"
    "\tclayforge contributors\n"
    "\n"
    "Menus, fonts and pictures\n"
    "\tclayforge contributors\n"
    "\n"
    "Sound, music and movies\n"
    "\tclayforge contributors\n"
    "\n"
    "Network play\n"
    "\tclayforge contributors\n"
    "\n"
    "Demo artwork\n"
    "\tdrawn by the test kit in code\n"
    "\n"
    "Zorbit itself\n"
    "\tbelongs to its makers\n"
    "\tclayforge ships none of its data\n"
    "\n"
    "\n"
    "Thank you for playing!\n";

// The engine's controls, as the help page shows them.
const char* const kHelpLines[][2] = {
    {"Left click", "select a grunt (Shift: add)"},
    {"Drag", "select the grunts in a box"},
    {"Right click", "walk there, or use the tool"},
    {"T / Y", "use the tool / the toy"},
    {"Arrow keys", "scroll the view"},
    {"Tab / Space", "next exit / next bookmark"},
    {"P / R / F9", "pause / restart / checkpoint"},
    {"F2 F5 / F3 F8", "save / load the game"},
    {"M / S / V", "music, sounds, voices on/off"},
    {"Esc", "cancel, then leave the level"},
};

void addCreditsAndHelp(RezWriter& rez) {
    Surface credits(640, 480);
    darkPage(credits, 0x101830, 0x301010, 0, 0, 0, 0);
    rez.add("STATEZ/CREDITZ/SCREENZ/CREDITS.PCX", threePlanePcx(credits));
    rez.add("STATEZ/CREDITZ/CREDITZ.TXT", std::string(kCredits));

    Surface help(640, 480);
    darkPage(help, 0x14283C, 0x0A1420, 30, 90, 580, 340);
    drawTextCentred(help, font(kLarge), 320, 24, "How to play", 0xFFD800, 2);
    drawTextCentred(help, font(kSmall), 320, 64, "Bring the warpstone piece to the exit. Click to go on.", 0xFFFFFF, 1);
    int32_t y = 104;
    for (const auto& line : kHelpLines) {
        drawTextShadowed(help, font(kMedium), 50, y, line[0], 0xFFD800, 2);
        drawTextShadowed(help, font(kSmall), 250, y + 3, line[1], 0xFFFFFF, 1);
        y += 32;
    }
    rez.add("STATEZ/HELP/SCREENZ/HELP.PCX", threePlanePcx(help));
}

// --- levels --------------------------------------------------------------------------------------

// Area 2's levels use area 1's tiles: the demo draws only one area.
const std::vector<LevelText>& area2Levels() {
    // Each entry gives an archive path, a level title and the map rows that buildDemoLevel turns
    // into a level.
    static const std::vector<LevelText> levels = {
        {"AREA2/WORLDZ/LEVEL5.WWD", "Demo Area 2: First Bridge",
         {"################", "#.S....~~~.....#", "#.P....===..E..#", "#.S....~~~.....#", "################"}},
        {"AREA2/WORLDZ/LEVEL6.WWD", "Demo Area 2: Two Fords",
         {"################", "#.S..~~..~~....#", "#.P..==..==..E.#", "#....~~..~~..W.#", "################"}},
        {"AREA2/WORLDZ/LEVEL7.WWD", "Demo Area 2: The Long Walk",
         {"####################", "#.S,,,,,,,,,,,,,,,.#", "#.P..............E.#", "####################"}},
    };
    return levels;
}

// The second battle map: four corners around a lake.
const LevelText kCrossing = {"GAME/BATTLEZ/CROSSING.WWD", "Demo Battlez: The Crossing",
                             {"######################",
                              "#f.F..............F.f#",
                              "#.CCC..y......y..CCC.#",
                              "#.......~~~~~~.......#",
                              "#....##.~~~~~~.##....#",
                              "#.......======.......#",
                              "#....##.~~~~~~.##....#",
                              "#.......~~~~~~.......#",
                              "#.CCC..y......y..CCC.#",
                              "#f.F..............F.f#",
                              "######################"}};

// These names become file names in the Custom folder exactly as written, mixed case and spaces
// included.
const LevelText kCustom[2] = {
    {"Meadow Run.wwd", "My Meadow Run",
     {"##############", "#.S.,,,,,....#", "#.P......~~.E#", "#.S.,,,,,....#", "##############"}},
    {"RIVERBEND.WWD", "River Bend",
     {"############", "#.S..~~....#", "#.P..==..E.#", "#....~~....#", "############"}},
};

}  // namespace

std::vector<uint8_t> toneWav(const std::vector<std::pair<int, int>>& notes) {
    constexpr uint32_t rate = 22050;
    std::vector<uint8_t> samples;
    for (auto [hz, ms] : notes) {
        // A note's sample count is rate * ms / 1000: 40 ms gives 882 samples.
        const uint32_t count = rate * static_cast<uint32_t>(ms) / 1000;
        for (uint32_t i = 0; i < count; ++i) {
            // Each note fades linearly from full to silent, and its phase restarts because i
            // starts at zero for every note.
            const double fade = 1.0 - static_cast<double>(i) / count;
            const double v = std::sin(2 * 3.14159265358979 * hz * i / rate) * 90 * fade;
            // Samples swing at most 90 around 128, so they stay within 38 to 218 of the 8-bit
            // range.
            samples.push_back(static_cast<uint8_t>(128 + static_cast<int>(v)));
        }
    }
    std::vector<uint8_t> out;
    auto text = [&](const char* s) { out.insert(out.end(), s, s + 4); };
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint32_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    text("RIFF");
    // The RIFF size counts "WAVE" (4 bytes), the format chunk (24) and the data header (8) on top
    // of the samples.
    u32(36 + static_cast<uint32_t>(samples.size()));
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    // With one byte per sample and one channel, the byte rate equals the sample rate and a block
    // is one byte.
    u32(rate);
    u16(1);
    u16(8);
    text("data");
    u32(static_cast<uint32_t>(samples.size()));
    out.insert(out.end(), samples.begin(), samples.end());
    return out;
}

void addMenuPictures(RezWriter& rez) {
    addTitlePictures(rez);
    addMenuScreens(rez);
    addLoadingScreens(rez);
    addResultPages(rez);
    addCreditsAndHelp(rez);
}

void addMenuLevels(RezWriter& rez) {
    // demoMenuLevelPaths lists the same levels in the same order, so a level added here must be
    // added there too.
    for (const LevelText& l : area2Levels()) rez.add(l.path, writeWwd(buildDemoLevel(l)));
    rez.add(kCrossing.path, writeWwd(buildDemoLevel(kCrossing)));
}

const std::vector<std::string>& demoMenuLevelPaths() {
    static const std::vector<std::string> paths = [] {
        std::vector<std::string> p;
        for (const LevelText& l : area2Levels()) p.push_back(l.path);
        p.push_back(kCrossing.path);
        return p;
    }();
    return paths;
}

void writeDemoCustomFolder(const std::string& dest) {
    // "/" works on both systems; the folder is made before anything is written into it.
    const std::string folder = dest + "/Custom";
    // create_directories accepts a folder that already exists and throws if it cannot create one.
    std::filesystem::create_directories(folder);
    for (const LevelText& l : kCustom) writeFile(folder + "/" + l.path, writeWwd(buildDemoLevel(l)));
}

}  // namespace zorbit::testkit::demo
