#include "engine/platform/headless_window.h"

namespace zorbit {

// The native build has no window system of its own: its runs are the
// headless ones, which show nothing and end by -quit, -shot or a script.
std::unique_ptr<GameWindow> createGameWindow(const std::string&, int32_t width, int32_t height, bool background) {
    return std::make_unique<HeadlessWindow>(width, height, background);
}

}  // namespace zorbit
