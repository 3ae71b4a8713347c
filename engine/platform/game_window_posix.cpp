#include "engine/platform/headless_window.h"
#include "engine/platform/sdl_window.h"
#include "engine/shell/launch_options.h"

namespace zorbit {

// Background runs (tests, tools, scripted runs) show nothing natively and
// end by -quit, -shot or a script; every other run gets the SDL window.
std::unique_ptr<GameWindow> createGameWindow(const std::string& title, int32_t width, int32_t height) {
    if (isBackgroundRun()) return std::make_unique<HeadlessWindow>(width, height);
    return createSdlWindow(title, width, height, false);
}

}  // namespace zorbit
