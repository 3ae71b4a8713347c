#include "engine/platform/headless_window.h"

#include "engine/shell/launch_options.h"

namespace zorbit {

void HeadlessWindow::setMode(int32_t mode) {
    if (mode != windowMode && isBackgroundRun()) return;
    // There is no display to change: exclusive mode falls back as it does
    // when a display driver refuses the resolution.
    mode_ = mode == exclusiveMode ? borderlessMode : mode;
}

void HeadlessWindow::toggleMode() {
    if (!isBackgroundRun()) setMode(toggledDisplayMode(mode_, fullscreenKind_));
}

bool HeadlessWindow::pumpMessages() {
    if (onPump) onPump(*this);
    if (escCloses_ && input_.down(vk::esc)) closeRequested_ = true;
    return !closeRequested_;
}

void HeadlessWindow::present(PixelView picture, int32_t, int32_t, int32_t, int32_t) {
    ++presented_;
    lastPicture_ = picture;
}

}  // namespace zorbit
