#pragma once
// The native game window on SDL2: the three display modes, Alt+Enter,
// pointer confinement, the hidden cursor, presentation stretched without
// smoothing, resizing, focus, and the input as the Win32 window gathers it.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/game_window.h"

namespace zorbit {

// Opens and shows the window with the client size given. background: the
// run is a background run (no full-screen modes, no confinement, and the
// window does not take the focus). Without a display (SDL finds none, or
// only its invisible stand-in drivers that nobody asked for) raises
// "Fenster ließ sich nicht anlegen: ..." with the advice to run -headless.
std::unique_ptr<GameWindow> createSdlWindow(const std::string& title, int32_t width, int32_t height, bool background);

}  // namespace zorbit
