#include "engine/shell/zorbit_app.h"

#include <algorithm>
#include <iterator>

#include "engine/shell/log.h"

namespace zorbit {

namespace {
const char* const menuTargets[] = {"attract", "main",    "single", "questz",      "training", "area1", "area2",
                                   "area3",   "area4",   "area5",  "area6",       "area7",    "area8", "multi",
                                   "moviez",  "options", "custom", "battlez",     "host",     "join",  "battlesetup",
                                   "help",    "credits", "loading", "booty"};
constexpr int32_t menuWidth = 640, menuHeight = 480;
}  // namespace

ZorbitApp::ZorbitApp(const GameArchives& archives, int32_t width, int32_t height)
    : archives_(archives), width_(width), height_(height) {}

void ZorbitApp::startLevel(const std::string& level) {
    logMessage("zorbit: Level %s angefordert; Level laufen noch nicht, das Bild bleibt schwarz", level.c_str());
}

bool ZorbitApp::openMenuTarget(const std::string& name, const std::string& item) {
    if (std::find(std::begin(menuTargets), std::end(menuTargets), name) == std::end(menuTargets)) return false;
    logMessage("zorbit: Menüziel %s angefordert; die Menüs fehlen noch", name.c_str());
    return true;
}

void ZorbitApp::update(uint32_t, const FrameInput& input) {
    // Until the menus take the input, presses are logged, so that a run can
    // show that clicks and keys arrive where they should.
    if (input.leftDown && !leftBefore_ && input.pointerX >= 0)
        logMessage("zorbit: Mausklick bei %d/%d", input.pointerX, input.pointerY);
    leftBefore_ = input.leftDown;
    for (int32_t code : input.pressed) logMessage("zorbit: Taste %d", code);
}

void ZorbitApp::render(Surface& surface) {
    surface.fill(0);
    // The menus draw a 640 x 480 picture in the middle; with blurred borders
    // the area around it shows a dark blur of it.
    if (blurBorders_)
        surface.frameWithBackdrop((surface.width() - menuWidth) / 2, (surface.height() - menuHeight) / 2, menuWidth,
                                  menuHeight);
}

void ZorbitApp::resize(int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
}

}  // namespace zorbit
