/*
 * Fixed data for the status bar: the five tab pictures, the game tab's six buttons, the four
 * warpstone piece places and the seventeen grunt colour names with their map colours. The bar and
 * mapColour read these tables.
 */
#include "engine/play/status_bar_tables.h"

#include "engine/play/status_bar.h"

namespace zorbit::bar {

// Offsets are measured from the bar's centre, so the strip runs from 60 pixels left of it to 62
// pixels right of it, in tab order.
const std::array<TabEntry, 5> kTabs = {{
    {"TABZ/ZORBITTAB", -60},
    {"TABZ/RESOURCETAB", -28},
    {"TABZ/STATZTAB", 2},
    {"TABZ/MULTIPLAYERTAB", 32},
    {"TABZ/GAMETAB", 62},
}};

// The codes are the bar:: button codes that handlePointer returns. dy counts from row 240, so
// PAUSE sits at row 225 and QUIT at row 425.
const std::array<ButtonEntry, 6> kButtons = {{
    {"PAUSE", "PAUSE", -15, pause},
    {"SAVE", "SAVE", 25, save},
    {"LOAD", "LOAD", 65, load},
    {"SETTINGS", "OPTIONZ", 105, settings},
    {"HELP", "HELP", 145, help},
    {"QUIT", "QUIT", 185, quit},
}};

const std::array<PiecePlace, 4> kPieces = {{{-27, -199}, {26, -201}, {-25, -154}, {26, -156}}};

// The names are in the same order as level_view's puddle colour list, so one index names the same
// colour in both.
const std::array<MapColour, 17> kMapColours = {{
    {"ORANGE", 0xC06000, 0xFF8000},
    {"GREEN", 0x00C000, 0x00FF00},
    {"BLUE", 0x0000C0, 0x0000FF},
    {"RED", 0xC00000, 0xFF0000},
    {"PURPLE", 0x600060, 0x800080},
    {"YELLOW", 0xC0C000, 0xFFFF00},
    {"HOTPINK", 0xC00060, 0xFF0080},
    {"BLACK", 0x202020, 0x404040},
    {"DKBLUE", 0x000060, 0x000080},
    {"DKGREEN", 0x006000, 0x008000},
    {"TURQ", 0x006060, 0x008080},
    {"DKRED", 0x600000, 0x800000},
    {"PINK", 0xC000C0, 0xFF00FF},
    {"DKYELLOW", 0x606000, 0x808000},
    {"GREY", 0x606060, 0x808080},
    {"CYAN", 0x00C0C0, 0x00FFFF},
    {"WHITE", 0xC0C0C0, 0xFFFFFF},
}};

}  // namespace zorbit::bar
