#pragma once
// A window without a screen: it keeps the modes and the input state, shows
// nothing, and closes only when asked. Headless runs, the native build and
// the tests use it.

#include <functional>

#include "engine/platform/game_window.h"

namespace zorbit {

class HeadlessWindow : public GameWindow {
public:
    // A background window keeps to window mode, as the platform's does.
    HeadlessWindow(int32_t width, int32_t height, bool background)
        : width_(width), height_(height), background_(background) {}

    void setMode(int32_t mode) override;
    int32_t mode() const override { return mode_; }
    int32_t fullscreenKind() const override { return fullscreenKind_; }
    void setFullscreenKind(int32_t kind) override { fullscreenKind_ = kind; }
    void setEscCloses(bool on) override { escCloses_ = on; }
    void setConfineWanted(bool on) override { confineWanted_ = on; }
    void setSystemCursor(bool on) override { systemCursor_ = on; }
    bool pumpMessages() override;
    void present(const Surface& surface, int32_t x, int32_t y, int32_t width, int32_t height) override;
    int32_t clientWidth() const override { return width_; }
    int32_t clientHeight() const override { return height_; }
    bool isForeground() const override { return foreground_; }
    RawInput& input() override { return input_; }

    void requestClose() { closeRequested_ = true; }
    // Alt+Enter as the Win32 window handles it.
    void toggleMode();
    void resizeClient(int32_t width, int32_t height) { width_ = width, height_ = height; }
    void setForeground(bool on) { foreground_ = on; }

    // Called at every pump, so a test can play the user at a given frame.
    std::function<void(HeadlessWindow&)> onPump;

    int32_t presentedFrames() const { return presented_; }
    // The size of the last presented surface and the rectangle it went to.
    struct Presented {
        int32_t surfaceWidth = 0, surfaceHeight = 0, x = 0, y = 0, width = 0, height = 0;
    };
    const Presented& lastPresented() const { return lastPresented_; }
    bool confineWanted() const { return confineWanted_; }
    bool systemCursor() const { return systemCursor_; }
    bool escCloses() const { return escCloses_; }

private:
    int32_t width_, height_;
    bool background_;
    int32_t mode_ = windowMode, fullscreenKind_ = borderlessMode;
    bool escCloses_ = true, confineWanted_ = true, systemCursor_ = true;
    bool closeRequested_ = false, foreground_ = false;
    RawInput input_;
    int32_t presented_ = 0;
    Presented lastPresented_;
};

}  // namespace zorbit
