#pragma once
// The status bar's fixed tables: the tab strip, the game tab's buttons and
// warpstone pieces, and the map colours of grunt colour names.

#include <array>
#include <cstdint>

namespace zorbit::bar {

struct TabEntry {
    const char* name;  // picture name, and behind "TABZ/" the hot spot "TAB:" + name
    int32_t dx;        // from the bar's centre
};
extern const std::array<TabEntry, 5> kTabs;  // in tab order

struct ButtonEntry {
    const char* picture;  // under "TABZ/GAMETAB/"
    const char* hotSpot;
    int32_t dy;           // from the picture's middle row 240
    int32_t code;
};
// PAUSE first: it is shown as "RESUME" while the game is paused.
extern const std::array<ButtonEntry, 6> kButtons;

struct PiecePlace {
    int32_t dx, dy;
};
// Where the warpstone's pieces sit on the game tab, first piece first.
extern const std::array<PiecePlace, 4> kPieces;

struct MapColour {
    const char* name;
    uint32_t normal, selected;
};
extern const std::array<MapColour, 17> kMapColours;  // "ORANGE" first: the fallback

}  // namespace zorbit::bar
