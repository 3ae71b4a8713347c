#include "engine/platform/headless_window.h"
#include "engine/platform/sdl_window.h"

namespace zorbit {

// Background runs (tests, tools, scripted runs) show nothing natively and
// end by -quit, -shot or a script; every other run gets the SDL window.
std::unique_ptr<GameWindow> createGameWindow(const std::string& title, int32_t width, int32_t height, bool background) {
    if (background) return std::make_unique<HeadlessWindow>(width, height, background);
    return createSdlWindow(title, width, height, background);
}

}  // namespace zorbit
