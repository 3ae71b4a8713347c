#pragma once
// What a level run of the demo shows besides the level: the status bar,
// inventory chips, cursors and markers, the level objects of the play
// levels, and the play levels themselves (a showcase level, its secret
// level and a battle map).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/level/wwd.h"
#include "testkit/demo/demo_art.h"
#include "testkit/demo/demo_exe.h"
#include "testkit/rez_writer.h"

namespace zorbit::testkit::demo {

// A demo level drawn as text rows, one character per tile (the legend is
// in demo_folder.cpp).
struct LevelText {
    const char* path;
    const char* name;
    std::vector<const char*> rows;
};
WwdLevel buildDemoLevel(const LevelText& text);

// Area 1's checkpoint switch, raised and pressed.
constexpr int kTileCheckpointSwitch = 215;         // SWITCH_CHECK
constexpr int kTileCheckpointSwitchPressed = 216;  // SWITCH_CHECK_LO

// Every picture of the in-level status bar, its folded sprite, and the
// normal, grey and highlighted inventory chip of every item code.
void addStatusBarPictures(RezWriter& rez);
// Cursors, the action menu, the camera sprite, the pause message, the
// target marker, and the pictures of the play levels' objects and tiles.
void addPlayPictures(RezWriter& rez);
// The play levels at their archive paths.
void addPlayLevels(RezWriter& rez);

struct PlayLevel {
    const char* path;
    bool battle;
    const char* contents;  // one line for people who look at the folder
};
// Showcase level first, then its secret level and the battle map.
const std::vector<PlayLevel>& demoPlayLevels();

// The text number the showcase level's help book shows: the first help
// text of the demo executable.
constexpr int32_t kDemoHelpText = static_cast<int32_t>(kDemoHelpTextFirst);

// Capital letters, digits and a few signs in a 3 × 5 pixel font, each
// pixel scale × scale; (x, y) is the top-left corner of the first letter.
void drawLabel(Canvas& canvas, int32_t x, int32_t y, const std::string& text, uint8_t ink, int32_t scale = 1);
int32_t labelWidth(const std::string& text, int32_t scale = 1);

}  // namespace zorbit::testkit::demo
