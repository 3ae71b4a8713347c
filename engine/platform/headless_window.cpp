#include "engine/platform/headless_window.h"

namespace zorbit {

void HeadlessWindow::setMode(int32_t mode) {
    if (mode != windowMode && background_) return;
    // There is no display to change: exclusive mode falls back as it does
    // when a display driver refuses the resolution.
    mode_ = mode == exclusiveMode ? borderlessMode : mode;
}

void HeadlessWindow::toggleMode() {
    if (!background_) setMode(toggledDisplayMode(mode_, fullscreenKind_));
}

bool HeadlessWindow::pumpMessages() {
    if (onPump) onPump(*this);
    if (escCloses_ && input_.down(vk::esc)) closeRequested_ = true;
    return !closeRequested_;
}

void HeadlessWindow::present(const Surface& surface, int32_t x, int32_t y, int32_t width, int32_t height) {
    ++presented_;
    if (width <= 0 || height <= 0) {
        x = y = 0;
        width = width_;
        height = height_;
    }
    lastPresented_ = {surface.width(), surface.height(), x, y, width, height};
}

}  // namespace zorbit
