#pragma once
// The engine's one window: display modes, presentation of the picture and
// the raw input it collects. The Win32 window lives in game_window_win32.cpp,
// the native one on SDL2 in sdl_window.cpp; the headless window
// (headless_window.h) stands in for them in headless runs (and natively in
// every background run).

#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/frame_input.h"
#include "engine/picture/surface.h"

namespace zorbit {

enum DisplayMode : int32_t { windowMode = 0, borderlessMode = 1, exclusiveMode = 2 };

class GameWindow {
public:
    virtual ~GameWindow() = default;

    // Window, borderless full screen or exclusive full screen. Background
    // runs ignore the full-screen modes; exclusive mode refused by the
    // display becomes borderless.
    virtual void setMode(int32_t mode) = 0;
    virtual int32_t mode() const = 0;
    // The full-screen mode (1 or 2) that Alt+Enter switches to.
    virtual int32_t fullscreenKind() const = 0;
    virtual void setFullscreenKind(int32_t kind) = 0;
    virtual void setEscCloses(bool on) = 0;
    // Whether the current screen wants the pointer held inside the window,
    // and whether the system cursor shows over the client area.
    virtual void setConfineWanted(bool on) = 0;
    virtual void setSystemCursor(bool on) = 0;

    // Dispatches every waiting message without waiting; false once the
    // window was asked to close.
    virtual bool pumpMessages() = 0;
    // Stretches the surface onto the client rectangle, without smoothing; a
    // width or height of 0 or less means the whole client area.
    virtual void present(const Surface& surface, int32_t x, int32_t y, int32_t width, int32_t height) = 0;

    virtual int32_t clientWidth() const = 0;
    virtual int32_t clientHeight() const = 0;
    virtual bool isForeground() const = 0;
    virtual RawInput& input() = 0;
};

// Alt+Enter: from the window to the full-screen kind, from any full-screen
// mode back to the window.
inline int32_t toggledDisplayMode(int32_t mode, int32_t fullscreenKind) {
    return mode != windowMode ? windowMode : fullscreenKind;
}

// One side of the client area: the picture's side times -scale, computed in
// 64 bits and held to what window systems can show (X11 and Win32 keep
// window sides in 16 bits), so that no -res or -scale can overflow it.
constexpr int32_t kMaxClientSide = 16384;
inline int32_t scaledClientSide(int32_t side, int32_t scale) {
    const int64_t wanted = int64_t(side) * int64_t(scale < 1 ? 1 : scale);
    return static_cast<int32_t>(wanted < 1 ? 1 : wanted > kMaxClientSide ? kMaxClientSide : wanted);
}

// The window of this platform, shown with the client size given (times the
// screen's DPI over 96). A background run's window never takes the focus,
// the pointer or the screen: it stays a window. Raises "Fenster ließ sich
// nicht anlegen".
std::unique_ptr<GameWindow> createGameWindow(const std::string& title, int32_t width, int32_t height,
                                             bool background);

}  // namespace zorbit
