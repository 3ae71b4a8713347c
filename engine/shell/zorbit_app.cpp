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

ZorbitApp::~ZorbitApp() = default;

void ZorbitApp::startLevel(const std::string& level) {
    std::string path = level;
    try {
        path = locateLevel(archives_, level);
        ByteView bytes = archives_.read(path);
        auto loaded = std::make_unique<WwdLevel>(loadWwd(bytes.data(), bytes.size()));
        auto cache = std::make_unique<ImageCache>(archives_);
        auto view = std::make_unique<LevelView>(*cache, *loaded);
        view_.reset();
        level_ = std::move(loaded);
        cache_ = std::move(cache);
        view_ = std::move(view);
        levelTime_ = 0;
        setCamera(level_->startX - width_ / 2, level_->startY - height_ / 2);
        logMessage("zorbit: Level %s gezeigt; gespielt wird er noch nicht", path.c_str());
    } catch (const std::exception& e) {
        logMessage("Level %s nicht ladbar: %s", path.c_str(), e.what());
    }
}

void ZorbitApp::setCamera(int32_t x, int32_t y) {
    cameraX_ = x;
    cameraY_ = y;
}

bool ZorbitApp::openMenuTarget(const std::string& name, const std::string& item) {
    if (std::find(std::begin(menuTargets), std::end(menuTargets), name) == std::end(menuTargets)) return false;
    logMessage("zorbit: Menüziel %s angefordert; die Menüs fehlen noch", name.c_str());
    return true;
}

void ZorbitApp::update(uint32_t stepMs, const FrameInput& input) {
    if (view_) levelTime_ += stepMs;
    // Until the menus take the input, presses are logged, so that a run can
    // show that clicks and keys arrive where they should.
    if (input.leftDown && !leftBefore_ && input.pointerX >= 0)
        logMessage("zorbit: Mausklick bei %d/%d", input.pointerX, input.pointerY);
    leftBefore_ = input.leftDown;
    for (int32_t code : input.pressed) logMessage("zorbit: Taste %d", code);
}

void ZorbitApp::render(Surface& surface) {
    surface.fill(0);
    if (view_) {
        view_->draw(surface, cameraX_, cameraY_, levelTime_, {});
        return;
    }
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
