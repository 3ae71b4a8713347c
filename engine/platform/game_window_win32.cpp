/*
 * Implements the engine window on Win32. The constructor registers the class and creates the
 * window, and the static dispatch routes each message to the object stored in the window's user
 * data. handle() turns messages into RawInput state, display-mode changes and cursor confinement,
 * and pumpMessages drains the queue once per frame and samples the button latches into RawInput.
 * setMode switches between the framed window, a popup covering the monitor, and an exclusive mode
 * that changes the display resolution. restoreDisplay undoes that change when the window leaves
 * exclusive mode, when it loses activation there, and when it is destroyed.
 */
#include <windows.h>

#include <cstring>
#include <stdexcept>

#include "engine/platform/button_latch.h"
#include "engine/platform/game_window.h"
#include "engine/shell/launch_options.h"

namespace zorbit {

namespace {

const char* const windowClassName = "ZorbitEngineWindow";
// Posted to the window itself from WM_ACTIVATEAPP, so exclusive mode is re-entered later from the
// queue rather than inside that message's handling.
constexpr UINT reenterExclusiveMessage = WM_APP + 1;

class Win32Window : public GameWindow {
public:
    Win32Window(const std::string& title, int32_t width, int32_t height);
    ~Win32Window() override;

    void setMode(int32_t mode) override;
    int32_t mode() const override { return mode_; }
    int32_t fullscreenKind() const override { return fullscreenKind_; }
    void setFullscreenKind(int32_t kind) override { fullscreenKind_ = kind; }
    void setEscCloses(bool on) override { escCloses_ = on; }
    void setConfineWanted(bool on) override;
    void setSystemCursor(bool on) override { systemCursor_ = on; }
    bool pumpMessages() override;
    void present(const Surface& surface, int32_t x, int32_t y, int32_t width, int32_t height) override;
    int32_t clientWidth() const override { return clientWidth_; }
    int32_t clientHeight() const override { return clientHeight_; }
    bool isForeground() const override { return handle_ && GetForegroundWindow() == handle_; }
    RawInput& input() override { return input_; }

private:
    static LRESULT CALLBACK dispatch(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);
    void restoreDisplay();
    void disarmConfinement();
    void updateConfinement();

    HWND handle_ = nullptr;
    int32_t clientWidth_ = 0, clientHeight_ = 0;
    bool closeRequested_ = false;
    RawInput input_;
    // The buttons' events, handed to the frame by pumpMessages.
    ButtonLatch leftButton_, rightButton_;
    bool escCloses_ = true;
    int32_t mode_ = windowMode;
    int32_t fullscreenKind_ = borderlessMode;
    bool shown_ = true;  // the engine's window is always shown and interactive
    bool userToggled_ = false;
    // The resolution that exclusive mode asks the display for.
    int32_t exclusiveWidth_ = 640, exclusiveHeight_ = 480;
    bool displayChanged_ = false;
    // Names the monitor whose resolution was changed, so restoreDisplay resets that same device
    // even after the window has moved. The extra char keeps the name terminated.
    char deviceName_[CCHDEVICENAME + 1] = {};
    bool hasSavedPlacement_ = false;
    WINDOWPLACEMENT savedPlacement_{};
    // confineWanted_ is the screen's wish. confineArmed_ is set by a click and cleared by
    // minimizing, deactivation, focus loss and moving or sizing. The cursor is clipped only while
    // both hold, and confined_ records whether a clip is in effect.
    bool confineWanted_ = true, systemCursor_ = true;
    bool confineArmed_ = false, confined_ = false;
};

void declareDpiAware() {
    HMODULE user32 = GetModuleHandleA("user32.dll");
    if (!user32) return;
    using SetAware = BOOL(WINAPI*)();
    // Looked up at run time, so the program still starts when user32 does not export the function;
    // the call is then skipped.
    auto fn = reinterpret_cast<SetAware>(reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDPIAware")));
    if (fn) fn();
}

Win32Window::Win32Window(const std::string& title, int32_t width, int32_t height) {
    declareDpiAware();
    HDC screen = GetDC(nullptr);
    int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    // Scales the requested client size by the DPI over 96, so 640x480 at 144 DPI becomes 960x720.
    // At 96 DPI or below the size stays as given.
    if (dpi > 96) {
        width = width * dpi / 96;
        height = height * dpi / 96;
    }

    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &Win32Window::dispatch;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(1));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = windowClassName;
    RegisterClassExA(&wc);  // a second window of the same process finds the class registered

    RECT r{0, 0, width, height};
    // Grows the rectangle by the frame and caption, so the client area, not the outer window, gets
    // the requested size.
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
    // this is passed as the creation parameter, which dispatch picks up in WM_NCCREATE.
    handle_ = CreateWindowExA(0, windowClassName, title.c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                              r.right - r.left, r.bottom - r.top, nullptr, nullptr, instance, this);
    if (!handle_) throw std::runtime_error("Fenster ließ sich nicht anlegen");
    clientWidth_ = width;
    clientHeight_ = height;

    if (shown_) {
        if (isBackgroundRun()) {
            // Test runs never take the focus from the person at the machine.
            SetWindowPos(handle_, HWND_BOTTOM, -32000, -32000, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
            ShowWindow(handle_, SW_SHOWNOACTIVATE);
        } else {
            ShowWindow(handle_, SW_SHOWNORMAL);
        }
        UpdateWindow(handle_);
    }
}

Win32Window::~Win32Window() {
    // Releases the clip and any changed resolution before the window goes, so neither one outlives
    // it.
    if (confined_) ClipCursor(nullptr);
    confined_ = false;
    restoreDisplay();
    if (handle_) {
        // With the user data cleared, dispatch sends the messages that DestroyWindow triggers to
        // DefWindowProcA instead of into this object.
        SetWindowLongPtrA(handle_, GWLP_USERDATA, 0);
        DestroyWindow(handle_);
    }
}

LRESULT CALLBACK Win32Window::dispatch(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // WM_NCCREATE carries the creation parameters. Messages that arrive before it find no user
    // data and get the default procedure.
    if (msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lp);
        auto* self = static_cast<Win32Window*>(create->lpCreateParams);
        self->handle_ = hwnd;
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcA(hwnd, msg, wp, lp);
    return self->handle(msg, wp, lp);
}

void Win32Window::restoreDisplay() {
    if (!displayChanged_) return;
    // Passing no mode puts the changed device back to its registry settings.
    ChangeDisplaySettingsExA(deviceName_[0] ? deviceName_ : nullptr, nullptr, nullptr, 0, nullptr);
    displayChanged_ = false;
}

void Win32Window::setMode(int32_t type) {
    // Background runs can only stay windowed: full-screen requests are dropped and mode_ stays
    // unchanged.
    if (type != windowMode && isBackgroundRun()) return;
    // Placement is saved only when leaving window mode, so switching between the two full-screen
    // modes keeps the windowed placement for the way back.
    if (mode_ == windowMode && type != windowMode) {
        savedPlacement_.length = sizeof savedPlacement_;
        hasSavedPlacement_ = GetWindowPlacement(handle_, &savedPlacement_) != FALSE;
    }
    HMONITOR monitor = MonitorFromWindow(handle_, MONITOR_DEFAULTTONEAREST);
    MONITORINFOEXA info{};
    info.cbSize = sizeof info;
    GetMonitorInfoA(monitor, &info);

    // When the resolution is already changed, a repeated exclusive request skips the change and
    // only covers the monitor again.
    if (type == exclusiveMode && !displayChanged_) {
        DEVMODEA dm{};
        dm.dmSize = sizeof dm;
        dm.dmPelsWidth = exclusiveWidth_;
        dm.dmPelsHeight = exclusiveHeight_;
        dm.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
        if (ChangeDisplaySettingsExA(info.szDevice, &dm, nullptr, CDS_FULLSCREEN, nullptr) == DISP_CHANGE_SUCCESSFUL) {
            displayChanged_ = true;
            std::strncpy(deviceName_, info.szDevice, CCHDEVICENAME);
            deviceName_[CCHDEVICENAME] = '\0';
            // The monitor's rectangle follows the new resolution.
            GetMonitorInfoA(monitor, &info);
        } else {
            // A refused resolution falls back to borderless, and mode_ records borderless.
            type = borderlessMode;
        }
    }
    // Going from exclusive to borderless puts the desktop resolution back first.
    if (type == borderlessMode) restoreDisplay();

    if (type != windowMode) {
        SetWindowLongPtrA(handle_, GWL_STYLE, WS_POPUP | (shown_ ? WS_VISIBLE : 0));
        const RECT& m = info.rcMonitor;  // the whole monitor, not the work area
        SetWindowPos(handle_, HWND_TOPMOST, m.left, m.top, m.right - m.left, m.bottom - m.top,
                     SWP_FRAMECHANGED | (shown_ ? SWP_SHOWWINDOW : SWP_NOACTIVATE));
    } else {
        restoreDisplay();
        SetWindowLongPtrA(handle_, GWL_STYLE, WS_OVERLAPPEDWINDOW | (shown_ ? WS_VISIBLE : 0));
        // The saved placement brings back the position, size and maximized state from before full
        // screen.
        if (hasSavedPlacement_) SetWindowPlacement(handle_, &savedPlacement_);
        // SWP_FRAMECHANGED applies the restored frame style, and HWND_NOTOPMOST drops the topmost
        // flag set for full screen.
        SetWindowPos(handle_, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED);
    }
    mode_ = type;
}

void Win32Window::setConfineWanted(bool on) {
    confineWanted_ = on;
    updateConfinement();
}

void Win32Window::disarmConfinement() {
    confineArmed_ = false;
    updateConfinement();
}

void Win32Window::updateConfinement() {
    // The clip needs every condition: wanted by the screen, armed by a click, not a background
    // run, and a window that exists, is not minimized and is in front. Otherwise any active clip
    // is released.
    bool want = confineWanted_ && confineArmed_ && !isBackgroundRun() && handle_ && !IsIconic(handle_) &&
                GetForegroundWindow() == handle_;
    if (want) {
        RECT r;
        GetClientRect(handle_, &r);
        // ClipCursor takes screen coordinates, so both corners are converted from client
        // coordinates. Every call clips again, which keeps the rectangle following WM_MOVE and
        // WM_SIZE.
        POINT topLeft{r.left, r.top}, bottomRight{r.right, r.bottom};
        ClientToScreen(handle_, &topLeft);
        ClientToScreen(handle_, &bottomRight);
        RECT screen{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
        ClipCursor(&screen);
        confined_ = true;
    } else if (confined_) {
        ClipCursor(nullptr);
        confined_ = false;
    }
}

LRESULT Win32Window::handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_SIZE:
        if (wp == SIZE_MINIMIZED) {
            confineArmed_ = false;
        } else if (LOWORD(lp) != 0 && HIWORD(lp) != 0) {
            clientWidth_ = LOWORD(lp);
            clientHeight_ = HIWORD(lp);
        }
        updateConfinement();
        return 0;
    case WM_ACTIVATE:
        // Deactivation disarms the clip so it does not carry over to another window, and the
        // default procedure still runs.
        if (LOWORD(wp) == WA_INACTIVE) disarmConfinement();
        return DefWindowProcA(handle_, msg, wp, lp);
    case WM_KILLFOCUS:
        disarmConfinement();
        input_.releaseAll();  // no key sticks after Alt+Tab
        leftButton_.reset();
        rightButton_.reset();
        return 0;
    case WM_CLOSE:
        closeRequested_ = true;  // destroyed by the owner, not here
        return 0;
    case WM_ACTIVATEAPP:
        // In exclusive mode, deactivation restores the desktop resolution and minimizes the
        // window. Reactivation with the desktop resolution in place posts the re-enter message.
        // Other modes ignore activation here.
        if (mode_ == exclusiveMode) {
            if (!wp && displayChanged_) {
                restoreDisplay();
                ShowWindow(handle_, SW_MINIMIZE);
            } else if (wp && !displayChanged_) {
                PostMessageA(handle_, reenterExclusiveMessage, 0, 0);
            }
        }
        return 0;
    case reenterExclusiveMessage:
        // Checked again, because the mode or the display may have changed between posting and
        // delivery.
        if (mode_ == exclusiveMode && !displayChanged_) {
            ShowWindow(handle_, SW_RESTORE);
            setMode(exclusiveMode);
        }
        return 0;
    case WM_SETCURSOR:
        // Hides the cursor over the client area only. Returning TRUE keeps the default procedure
        // from setting the class arrow again, while over the frame the default still runs.
        if (LOWORD(lp) == HTCLIENT && !systemCursor_) {
            SetCursor(nullptr);
            return TRUE;
        }
        break;
    case WM_ERASEBKGND:
        // Nonzero reports the background as erased, so the black class brush never paints between
        // presents.
        return 1;
    case WM_KEYDOWN:
        // wp & 0xFF keeps the index within keyDown's 256 entries.
        input_.keyDown[wp & 0xFF] = 1;
        // Esc is still recorded as held before the close request.
        if (wp == VK_ESCAPE && escCloses_) closeRequested_ = true;
        return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        input_.keyDown[wp & 0xFF] = 0;
        break;
    case WM_CHAR:
        // Only the five characters that takePressedKeys maps to key codes are kept.
        if (!(lp & (1 << 30))) {  // bit 30: the key was down before (auto-repeat)
            char c = static_cast<char>(wp);
            if (c == '+' || c == '-' || c == '=' || c == '[' || c == ']') input_.typed += c;
        }
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+Enter returns before keyDown is set, so takePressedKeys never sees an Enter for it.
        if (wp == VK_RETURN) {
            if (lp & (1 << 30)) return 0;  // held down: toggle once per press
            userToggled_ = true;
            if (!isBackgroundRun()) setMode(toggledDisplayMode(mode_, fullscreenKind_));
            return 0;
        }
        // Other keys that arrive with Alt, Alt itself among them, are recorded and still passed to
        // the default procedure.
        input_.keyDown[wp & 0xFF] = 1;
        break;
    case WM_SYSCHAR:
        if (wp == '\r') return 0;  // no beep for Alt+Enter
        break;
    case WM_MOUSEMOVE:
        // The cast to int16_t keeps positions left of or above the client area negative, as they
        // can be while the mouse is captured.
        input_.mouseX = static_cast<int16_t>(LOWORD(lp));
        input_.mouseY = static_cast<int16_t>(HIWORD(lp));
        input_.mouseSeen = true;
        return 0;
    case WM_LBUTTONDOWN:
        leftButton_.press();
        // Capture keeps the button-up arriving even if the pointer leaves the window while the
        // button is held.
        if (shown_) SetCapture(handle_);
        // A click arms confinement; the right button does the same below, without capture.
        confineArmed_ = true;
        updateConfinement();
        return 0;
    case WM_LBUTTONUP:
        leftButton_.release();
        if (shown_) ReleaseCapture();
        return 0;
    case WM_RBUTTONDOWN:
        rightButton_.press();
        confineArmed_ = true;
        updateConfinement();
        return 0;
    case WM_RBUTTONUP:
        rightButton_.release();
        return 0;
    case WM_MOUSEWHEEL:
        // Adds up the signed wheel steps from the high word of wp, which is 120 for one notch
        // forward.
        input_.wheel += static_cast<int16_t>(HIWORD(wp));
        return 0;
    case WM_ENTERSIZEMOVE:
        // Disarmed while the window is dragged or sized, so the clip does not hold the pointer
        // during the move.
        confineArmed_ = false;
        updateConfinement();
        break;
    case WM_MOVE:
        updateConfinement();
        break;
    default:
        break;
    }
    return DefWindowProcA(handle_, msg, wp, lp);
}

bool Win32Window::pumpMessages() {
    MSG msg;
    // Drains every queued message without blocking. WM_QUIT only sets closeRequested_ while the
    // loop keeps draining.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            closeRequested_ = true;
            continue;
        }
        // TranslateMessage produces the WM_CHAR and WM_SYSCHAR messages that handle() reads.
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // The main loop pumps once per frame, so this is the frame's sample: a
    // click that went down and up since the last pump still shows.
    input_.leftDown = leftButton_.sample();
    input_.rightDown = rightButton_.sample();
    return !closeRequested_;
}

void Win32Window::present(const Surface& surface, int32_t x, int32_t y, int32_t width, int32_t height) {
    // A width of 0, for example, fills the whole client area from its top-left corner.
    if (width <= 0 || height <= 0) {
        x = y = 0;
        width = clientWidth_;
        height = clientHeight_;
    }
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = surface.width();
    bmi.bmiHeader.biHeight = -surface.height();  // top-down rows, as the surface keeps them
    bmi.bmiHeader.biPlanes = 1;
    // With 32 bits and BI_RGB, GDI reads the surface as 4-byte pixels in blue, green, red order,
    // with the fourth byte unused.
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    HDC dc = GetDC(handle_);
    // Without a device context the frame is skipped.
    if (!dc) return;
    // COLORONCOLOR drops rows and columns instead of blending them, which gives the unsmoothed
    // stretch that present promises.
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, x, y, width, height, 0, 0, surface.width(), surface.height(), surface.data(), &bmi, DIB_RGB_COLORS,
                  SRCCOPY);
    ReleaseDC(handle_, dc);
}

}  // namespace

std::unique_ptr<GameWindow> createGameWindow(const std::string& title, int32_t width, int32_t height) {
    return std::make_unique<Win32Window>(title, width, height);
}

}  // namespace zorbit
