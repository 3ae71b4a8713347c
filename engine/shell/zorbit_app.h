#pragma once
// The application of the main program: what one logic step does and what
// a frame shows. It grows with the engine; for now it knows the game data,
// the picture size and the borders setting, and shows a black picture.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/image_cache.h"
#include "engine/data/rez_archive.h"
#include "engine/level/wwd.h"
#include "engine/platform/frame_input.h"
#include "engine/render/level_view.h"
#include "engine/render/surface.h"

namespace zorbit {

class ZorbitApp {
public:
    ZorbitApp(const GameArchives& archives, int32_t width, int32_t height);
    ~ZorbitApp();
    ZorbitApp(const ZorbitApp&) = delete;
    ZorbitApp& operator=(const ZorbitApp&) = delete;

    void setBlurBorders(bool on) { blurBorders_ = on; }

    // Start actions.
    // Loads the level and shows it at its start position; a level that does
    // not load is logged and the run goes on without it.
    void startLevel(const std::string& level);
    // The level pixel at the picture's top-left corner.
    void setCamera(int32_t x, int32_t y);
    // False for a name that is no menu target.
    bool openMenuTarget(const std::string& name, const std::string& item);

    // One logic step of stepMs milliseconds.
    void update(uint32_t stepMs, const FrameInput& input);
    void render(Surface& surface);
    void resize(int32_t width, int32_t height);

    // -1 while a level or a movie is shown; otherwise a number that differs
    // between menu screens (a change dissolves).
    int32_t screenId() const { return levelRunning() ? -1 : 0; }
    bool quitRequested() const { return quit_; }
    bool levelRunning() const { return view_ != nullptr; }
    // The menus shown over a running level (the pointer is free then).
    bool frontendOverLevel() const { return false; }

private:
    const GameArchives& archives_;
    int32_t width_, height_;
    bool blurBorders_ = true;
    bool quit_ = false;
    bool leftBefore_ = false;
    // The level shown (played once the level run exists).
    std::unique_ptr<WwdLevel> level_;
    std::unique_ptr<ImageCache> cache_;
    std::unique_ptr<LevelView> view_;
    int32_t cameraX_ = 0, cameraY_ = 0;
    uint32_t levelTime_ = 0;
};

}  // namespace zorbit
