#pragma once
// What the demo shows outside a level: title pictures, the menu screens'
// buttons and titles, the pointer, the loading screens and bar, the result,
// credits and help pages with their sounds, a few area 2 levels, a second
// battle map, and the "Custom" folder beside the archives.

#include <string>
#include <vector>

#include "testkit/rez_writer.h"

namespace zorbit::testkit::demo {

void addMenuPictures(RezWriter& rez);
// Area 2's first three levels (the fourth is missing, so its entry stays
// closed) and the battle map "GAME/BATTLEZ/CROSSING.WWD".
void addMenuLevels(RezWriter& rez);
const std::vector<std::string>& demoMenuLevelPaths();
// "Custom" in dest with two levels of our own.
void writeDemoCustomFolder(const std::string& dest);

// A mono 8-bit WAV of 22050 Hz: notes of (frequency in Hz, milliseconds).
std::vector<uint8_t> toneWav(const std::vector<std::pair<int, int>>& notes);

}  // namespace zorbit::testkit::demo
