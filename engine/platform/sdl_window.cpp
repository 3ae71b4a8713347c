#include "engine/platform/sdl_window.h"

#include <SDL2/SDL.h>

#include <stdexcept>

#include "engine/platform/button_latch.h"
#include "engine/platform/sdl_keys.h"

// The sanitizer build's leak check stops at what the libraries keep for the
// whole process (SDL, X11, D-Bus, GLib under FluidSynth): none of it is the
// engine's to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libSDL2\nleak:libfluidsynth\nleak:libglib\nleak:libdbus\nleak:libX11\n";
}

namespace zorbit {

namespace {

// Windows reports the wheel in steps of 120 per notch.
constexpr int32_t kWheelDelta = 120;
// Exclusive full screen asks the display for the game's own resolution.
constexpr int32_t kExclusiveWidth = 640, kExclusiveHeight = 480;
// Milliseconds after a display mode switch, and after the focus that comes
// back with it, in which Alt+Enter is the same press.
constexpr Uint32 kTogglePause = 500;

std::runtime_error noWindow(const std::string& why) {
    return std::runtime_error("Fenster ließ sich nicht anlegen: " + why);
}

std::runtime_error noDisplay(const std::string& why) {
    return noWindow("keine Anzeige (" + why + "); ohne Anzeige läuft das Spiel mit -headless");
}

// SDL falls back to drivers that show nothing ("offscreen", "dummy") when
// it finds no display, and says nothing; they count only when asked for.
bool invisibleDriverNobodyAskedFor(const char* driver) {
    if (!driver || (SDL_strcasecmp(driver, "offscreen") != 0 && SDL_strcasecmp(driver, "dummy") != 0)) return false;
    const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
    return !wanted || SDL_strcasecmp(wanted, driver) != 0;
}

class SdlWindow final : public GameWindow {
public:
    SdlWindow(const std::string& title, int32_t width, int32_t height, bool background);
    ~SdlWindow() override;

    void setMode(int32_t mode) override;
    int32_t mode() const override { return mode_; }
    int32_t fullscreenKind() const override { return fullscreenKind_; }
    void setFullscreenKind(int32_t kind) override { fullscreenKind_ = kind; }
    void setEscCloses(bool on) override { escCloses_ = on; }
    void setConfineWanted(bool on) override;
    void setSystemCursor(bool on) override;
    bool pumpMessages() override;
    void present(const Surface& surface, int32_t x, int32_t y, int32_t width, int32_t height) override;
    int32_t clientWidth() const override { return clientWidth_; }
    int32_t clientHeight() const override { return clientHeight_; }
    bool isForeground() const override { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0; }
    RawInput& input() override { return input_; }

private:
    void handle(const SDL_Event& e);
    void handleKey(const SDL_KeyboardEvent& key, bool down);
    void loseFocus();
    void updateConfinement();
    void readClientSize();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int32_t textureWidth_ = 0, textureHeight_ = 0;
    int32_t clientWidth_ = 0, clientHeight_ = 0;
    const bool background_;
    bool closeRequested_ = false;
    bool escCloses_ = true;
    int32_t mode_ = windowMode;
    int32_t fullscreenKind_ = borderlessMode;
    int savedX_ = 0, savedY_ = 0, savedWidth_ = 0, savedHeight_ = 0;  // the window's place before full screen
    bool confineWanted_ = true, confineArmed_ = false, confined_ = false;
    bool systemCursor_ = true;
    // Characters typed by a key's auto-repeat do not count, as on Windows.
    bool lastKeyRepeated_ = false;
    Uint32 toggledAt_ = 0;    // SDL's ticks at the last Alt+Enter switch, 0 before the first
    Uint32 focusBackAt_ = 0;  // SDL's ticks when the focus came back just after a switch
    RawInput input_;
    ButtonLatch leftButton_, rightButton_;
};

SdlWindow::SdlWindow(const std::string& title, int32_t width, int32_t height, bool background)
    : background_(background) {
    // The picture is stretched by whole pixels as on Windows, never smoothed.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // A click that activates the window also reaches the game, as on Windows.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (background_) SDL_SetHint(SDL_HINT_WINDOW_NO_ACTIVATION_WHEN_SHOWN, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw noDisplay(std::string("SDL: ") + SDL_GetError());
    const char* driver = SDL_GetCurrentVideoDriver();
    if (invisibleDriverNobodyAskedFor(driver)) {
        const std::string name = driver;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw noDisplay("SDL fand nur den unsichtbaren Treiber " + name + ", DISPLAY oder WAYLAND_DISPLAY fehlt");
    }

    width = scaledClientSide(width, 1);
    height = scaledClientSide(height, 1);
    // Test runs never take the focus from the person at the machine.
    const int position = background_ ? -32000 : int(SDL_WINDOWPOS_CENTERED);
    window_ = SDL_CreateWindow(title.c_str(), position, position, width, height,
                               SDL_WINDOW_RESIZABLE | (background_ ? SDL_WINDOW_SKIP_TASKBAR : 0));
    if (window_) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        const std::string why = std::string("SDL: ") + SDL_GetError();
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw noWindow(why);
    }
    clientWidth_ = width;
    clientHeight_ = height;
    readClientSize();
    SDL_StartTextInput();
    // The first picture comes a frame later: show black until then.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
}

SdlWindow::~SdlWindow() {
    SDL_SetWindowGrab(window_, SDL_FALSE);
    SDL_ShowCursor(SDL_ENABLE);
    if (texture_) SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    // Destroying a full-screen window gives the display its own mode back.
    // SDL's video stays up until the process ends: quitting it would unload
    // the display libraries SDL loaded (X11 and its kin) with their caches,
    // for nothing, as a process has one window for its whole run.
    SDL_DestroyWindow(window_);
}

void SdlWindow::setMode(int32_t type) {
    if (type != windowMode && background_) return;
    if (mode_ == windowMode && type != windowMode) {
        SDL_GetWindowPosition(window_, &savedX_, &savedY_);
        SDL_GetWindowSize(window_, &savedWidth_, &savedHeight_);
    }
    if (type == exclusiveMode) {
        // Only the game's own resolution counts as exclusive; a display that
        // offers no such mode, or refuses it, gets borderless full screen.
        const int display = SDL_GetWindowDisplayIndex(window_);
        SDL_DisplayMode want{0, kExclusiveWidth, kExclusiveHeight, 0, nullptr}, found{};
        const bool switched = display >= 0 && SDL_GetClosestDisplayMode(display, &want, &found) &&
                              found.w == kExclusiveWidth && found.h == kExclusiveHeight &&
                              SDL_SetWindowDisplayMode(window_, &found) == 0 &&
                              SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) == 0;
        if (!switched) type = borderlessMode;
    }
    if (type == borderlessMode) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (type == windowMode) {
        SDL_SetWindowFullscreen(window_, 0);
        // Back to the place and size the window had, as the system's own
        // window placement does on Windows; not every video driver keeps it.
        if (savedWidth_ > 0 && savedHeight_ > 0) {
            SDL_SetWindowSize(window_, savedWidth_, savedHeight_);
            SDL_SetWindowPosition(window_, savedX_, savedY_);
        }
    }
    mode_ = type;
    readClientSize();
    updateConfinement();
}

void SdlWindow::setConfineWanted(bool on) {
    confineWanted_ = on;
    updateConfinement();
}

void SdlWindow::setSystemCursor(bool on) {
    if (on == systemCursor_) return;
    systemCursor_ = on;
    // SDL hides the cursor only while it is over this window.
    SDL_ShowCursor(on ? SDL_ENABLE : SDL_DISABLE);
}

void SdlWindow::updateConfinement() {
    const Uint32 flags = SDL_GetWindowFlags(window_);
    const bool want = confineWanted_ && confineArmed_ && !background_ && !(flags & SDL_WINDOW_MINIMIZED) &&
                      (flags & SDL_WINDOW_INPUT_FOCUS);
    if (want == confined_) return;
    SDL_SetWindowGrab(window_, want ? SDL_TRUE : SDL_FALSE);
    confined_ = want;
}

void SdlWindow::readClientSize() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w > 0 && h > 0) {
        clientWidth_ = w;
        clientHeight_ = h;
    }
}

void SdlWindow::loseFocus() {
    confineArmed_ = false;
    updateConfinement();
    input_.releaseAll();  // no key sticks after Alt+Tab
    leftButton_.reset();
    rightButton_.reset();
}

void SdlWindow::handleKey(const SDL_KeyboardEvent& key, bool down) {
    const SDL_Keycode sym = key.keysym.sym;
    const Uint16 mod = key.keysym.mod;
    if (down) lastKeyRepeated_ = key.repeat != 0;
    // AltGr is Ctrl+Alt on Windows: the engine then takes its keys as
    // characters, not as commands.
    if (sym == SDLK_MODE) {
        input_.keyDown[vk::ctrl] = input_.keyDown[vk::alt] = down ? 1 : 0;
        return;
    }
    const bool alt = (mod & KMOD_ALT) && !(mod & KMOD_CTRL) && !(mod & KMOD_MODE);
    if (down && alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER)) {
        // Held down: toggle once per press. Switching modes can take the
        // focus away and give it back, and SDL then reports the keys still
        // held as pressed anew: that is the same press.
        if (key.repeat || (focusBackAt_ != 0 && SDL_GetTicks() - focusBackAt_ < kTogglePause)) return;
        if (!background_) setMode(toggledDisplayMode(mode_, fullscreenKind_));
        toggledAt_ = SDL_GetTicks() | 1;
        return;
    }
    const int32_t code = virtualKeyForSdl(sym, key.keysym.scancode);
    if (code <= 0 || code > 255) return;
    input_.keyDown[code] = down ? 1 : 0;
    if (!down) return;
    if (code == vk::esc && escCloses_) closeRequested_ = true;
    if (code == 115 && alt) closeRequested_ = true;  // Alt+F4 closes, as the system menu does
}

void SdlWindow::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        closeRequested_ = true;
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: closeRequested_ = true; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            if (e.window.data1 > 0 && e.window.data2 > 0) {
                clientWidth_ = e.window.data1;
                clientHeight_ = e.window.data2;
            }
            updateConfinement();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            confineArmed_ = false;
            updateConfinement();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST: loseFocus(); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // The focus that comes back with a new display mode brings the
            // held Alt+Enter back as a new press.
            if (toggledAt_ != 0 && SDL_GetTicks() - toggledAt_ < kTogglePause) focusBackAt_ = SDL_GetTicks() | 1;
            updateConfinement();
            break;
        case SDL_WINDOWEVENT_MOVED: updateConfinement(); break;
        default: break;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        handleKey(e.key, e.type == SDL_KEYDOWN);
        break;
    case SDL_TEXTINPUT:
        if (!lastKeyRepeated_)
            for (const char* c = e.text.text; *c; ++c)
                if (*c == '+' || *c == '-' || *c == '=' || *c == '[' || *c == ']') input_.typed += *c;
        break;
    case SDL_MOUSEMOTION:
        // Client pixels kept in 16 bits, as Windows reports them.
        input_.mouseX = static_cast<int16_t>(e.motion.x);
        input_.mouseY = static_cast<int16_t>(e.motion.y);
        input_.mouseSeen = true;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        input_.mouseX = static_cast<int16_t>(e.button.x);
        input_.mouseY = static_cast<int16_t>(e.button.y);
        input_.mouseSeen = true;
        // Every press is a press: the second of a double click comes as a
        // button down as well, as in a window class without double clicks.
        ButtonLatch* latch = e.button.button == SDL_BUTTON_LEFT    ? &leftButton_
                             : e.button.button == SDL_BUTTON_RIGHT ? &rightButton_
                                                                   : nullptr;
        if (!latch) break;
        if (e.type == SDL_MOUSEBUTTONUP) {
            latch->release();
            break;
        }
        latch->press();
        confineArmed_ = true;
        updateConfinement();
        break;
    }
    case SDL_MOUSEWHEEL: {
        const int32_t notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        input_.wheel += notches * kWheelDelta;
        break;
    }
    default:
        break;
    }
}

bool SdlWindow::pumpMessages() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    // The main loop pumps once per frame, so this is the frame's sample: a
    // click that went down and up since the last pump still shows.
    input_.leftDown = leftButton_.sample();
    input_.rightDown = rightButton_.sample();
    return !closeRequested_;
}

void SdlWindow::present(const Surface& surface, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) {
        x = y = 0;
        width = clientWidth_;
        height = clientHeight_;
    }
    if (!texture_ || textureWidth_ != surface.width() || textureHeight_ != surface.height()) {
        if (texture_) SDL_DestroyTexture(texture_);
        // 32-bit words 0x00RRGGBB, exactly as the surface keeps its pixels.
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, surface.width(),
                                     surface.height());
        textureWidth_ = texture_ ? surface.width() : 0;
        textureHeight_ = texture_ ? surface.height() : 0;
        if (!texture_) return;
    }
    SDL_UpdateTexture(texture_, nullptr, surface.data(), surface.width() * 4);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect target{x, y, width, height};
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);
}

}  // namespace

std::unique_ptr<GameWindow> createSdlWindow(const std::string& title, int32_t width, int32_t height, bool background) {
    return std::make_unique<SdlWindow>(title, width, height, background);
}

}  // namespace zorbit
