/*
 * Drives the SDL back end of GameWindow on SDL's offscreen video driver. Events are pushed
 * straight into SDL's queue, and the tests check what RawInput, the window mode, the client size
 * and the drawn pixels make of them. SetUp gives each test a fresh 64 × 48 window, and each
 * pumpMessages call drains the queued events into the window's state.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <vector>

#include "engine/platform/sdl_window.h"
#include "tests/platform/scoped_env.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

using test::ScopedEnv;

// The window on SDL's offscreen driver, asked for by name as a test may:
// events are put into SDL's queue as the system would deliver them.
class SdlWindowTest : public ::testing::Test {
protected:
    // With the last argument false the window starts in windowMode, as the first test checks.
    void SetUp() override { window_ = createSdlWindow("Zorbit (clayforge)", 64, 48, false); }

    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }
    static void key(SDL_Keycode sym, SDL_Scancode scancode, bool down, Uint16 mod = KMOD_NONE, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = scancode;
        e.key.keysym.mod = mod;
        push(e);
    }
    static void text(const char* typed) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, typed, sizeof e.text.text);
        push(e);
    }
    // clicks is SDL's click count: 1 for a single click, 2 for the second press of a double click.
    // The default point (10, 10) lies inside the 64 × 48 window.
    static void button(Uint8 which, bool down, int x = 10, int y = 10, Uint8 clicks = 1) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = which;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = clicks;
        e.button.x = x;
        e.button.y = y;
        push(e);
    }
    static void windowEvent(Uint8 what, int data1 = 0, int data2 = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.data1 = data1;
        e.window.data2 = data2;
        push(e);
    }
    // The SDL window of this test: the newest one.
    static SDL_Window* sdlWindow() {
        // Keeps the last window found while walking IDs 1 to 4095, so the window with the highest
        // ID below 4096 wins.
        SDL_Window* newest = nullptr;
        for (Uint32 id = 1; id < 4096; ++id)
            if (SDL_Window* w = SDL_GetWindowFromID(id)) newest = w;
        return newest;
    }

    // These members are built before SetUp creates the window and destroyed after window_, which
    // is declared last. So the window lives and dies under the test's settings, and the caller's
    // variables come back only once it is gone.
    ScopedEnv driver_{"SDL_VIDEODRIVER", "offscreen"};
    // The software renderer, and no EGL behind the offscreen driver: no GL
    // driver is loaded (and unloaded again, which would hide its own
    // allocations from the leak check).
    ScopedEnv renderer_{"SDL_RENDER_DRIVER", "software"};
    ScopedEnv egl_{"SDL_VIDEO_EGL_DRIVER", "/nonexistent/libEGL.so.1"};
    std::unique_ptr<GameWindow> window_;
};

TEST_F(SdlWindowTest, OpensAtTheClientSizeAsked) {
    EXPECT_EQ(window_->clientWidth(), 64);
    EXPECT_EQ(window_->clientHeight(), 48);
    EXPECT_EQ(window_->mode(), windowMode);
    EXPECT_STREQ(SDL_GetWindowTitle(sdlWindow()), "Zorbit (clayforge)");
    EXPECT_TRUE(window_->pumpMessages());
}

TEST_F(SdlWindowTest, KeysArriveAsTheWindowsWindowsDo) {
    key(SDLK_a, SDL_SCANCODE_A, true);
    key(SDLK_F2, SDL_SCANCODE_F2, true);
    ASSERT_TRUE(window_->pumpMessages());
    RawInput& in = window_->input();
    EXPECT_TRUE(in.down('A'));
    EXPECT_TRUE(in.down(113));
    EXPECT_EQ(in.takePressedKeys(), (std::vector<int32_t>{'A', 113}));
    // Held: reported once; the auto-repeat's characters are not typed again.
    key(SDLK_a, SDL_SCANCODE_A, true, KMOD_NONE, true);
    key(SDLK_EQUALS, SDL_SCANCODE_EQUALS, true, KMOD_SHIFT);
    text("+");
    key(SDLK_EQUALS, SDL_SCANCODE_EQUALS, true, KMOD_SHIFT, true);
    text("+");
    window_->pumpMessages();
    EXPECT_EQ(in.typed, "+");
    EXPECT_EQ(in.takePressedKeys(), (std::vector<int32_t>{vk::neutral, vk::oemPlus}));
    key(SDLK_a, SDL_SCANCODE_A, false);
    window_->pumpMessages();
    EXPECT_FALSE(in.down('A'));

    // AltGr is Ctrl+Alt, as on Windows: its keys are characters, not commands.
    key(SDLK_MODE, SDL_SCANCODE_RALT, true);
    // KMOD_MODE marks the Q as pressed with AltGr held; its character '@' arrives as a separate
    // text event.
    key(SDLK_q, SDL_SCANCODE_Q, true, KMOD_MODE);
    text("@");
    window_->pumpMessages();
    EXPECT_TRUE(in.down(vk::ctrl) && in.down(vk::alt));
    // The previous takePressedKeys emptied the list, so empty here means neither the AltGr press
    // nor the Q counted as a press.
    EXPECT_TRUE(in.takePressedKeys().empty());
    key(SDLK_MODE, SDL_SCANCODE_RALT, false);
    window_->pumpMessages();
    EXPECT_FALSE(in.down(vk::ctrl) || in.down(vk::alt));

    // Losing the focus lets go of everything.
    key(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, true);
    button(SDL_BUTTON_LEFT, true);
    window_->pumpMessages();
    EXPECT_TRUE(in.down(vk::shift) && in.leftDown);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    window_->pumpMessages();
    EXPECT_FALSE(in.down(vk::shift) || in.leftDown);
}

TEST_F(SdlWindowTest, AltEnterTogglesOncePerPressAndIsNoKey) {
    key(SDLK_LALT, SDL_SCANCODE_LALT, true);
    key(SDLK_RETURN, SDL_SCANCODE_RETURN, true, KMOD_LALT);
    // The auto-repeat of Enter with Alt held must not toggle a second time, so one pump leaves the
    // window borderless. Neither the Enter nor even the Alt press shows up as a key.
    key(SDLK_RETURN, SDL_SCANCODE_RETURN, true, KMOD_LALT, true);
    window_->pumpMessages();
    EXPECT_EQ(window_->mode(), borderlessMode);
    EXPECT_FALSE(window_->input().down(vk::enter));
    EXPECT_TRUE(window_->input().takePressedKeys().empty());
    key(SDLK_RETURN, SDL_SCANCODE_RETURN, false, KMOD_LALT);
    // Only a release followed by a new press toggles again, back to windowMode.
    key(SDLK_RETURN, SDL_SCANCODE_RETURN, true, KMOD_LALT);
    window_->pumpMessages();
    EXPECT_EQ(window_->mode(), windowMode);
    // The client size changes only when the system's size events are pumped, so a second pump is
    // needed before it reads 64 × 48 again.
    window_->pumpMessages();  // the size follows as the system reports it
    EXPECT_EQ(window_->clientWidth(), 64);
    EXPECT_EQ(window_->clientHeight(), 48);
}

TEST_F(SdlWindowTest, ButtonsWheelAndPointer) {
    RawInput& in = window_->input();
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 33;
    motion.motion.y = 21;
    push(motion);
    window_->pumpMessages();
    EXPECT_TRUE(in.mouseSeen);
    EXPECT_EQ(in.mouseX, 33);
    EXPECT_EQ(in.mouseY, 21);

    // A click within one frame still shows as down for a frame, then up.
    button(SDL_BUTTON_LEFT, true);
    button(SDL_BUTTON_LEFT, false);
    window_->pumpMessages();
    EXPECT_TRUE(in.leftDown);
    window_->pumpMessages();
    EXPECT_FALSE(in.leftDown);

    // A double click is two clicks, frame by frame.
    button(SDL_BUTTON_RIGHT, true, 10, 10, 1);
    button(SDL_BUTTON_RIGHT, false, 10, 10, 1);
    button(SDL_BUTTON_RIGHT, true, 10, 10, 2);
    button(SDL_BUTTON_RIGHT, false, 10, 10, 2);
    // Four events are queued at once and show one per pump: down, up, the double click's down, up,
    // then nothing. That gives the five frames true, false, true, false, false.
    std::vector<bool> frames;
    for (int i = 0; i < 5; ++i) {
        window_->pumpMessages();
        frames.push_back(in.rightDown);
    }
    EXPECT_EQ(frames, (std::vector<bool>{true, false, true, false, false}));

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    push(wheel);
    wheel.wheel.y = 1;
    // SDL_MOUSEWHEEL_FLIPPED turns this y of 1 into one notch down. Two up minus one down leaves
    // one notch, and wheel counts 120 per notch.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    push(wheel);
    window_->pumpMessages();
    EXPECT_EQ(in.wheel, 120);  // 2 notches up, 1 down on a flipped device
}

TEST_F(SdlWindowTest, ClosingEndsThePump) {
    struct Case {
        const char* what;
        bool escCloses;
        std::function<void()> send;
        bool open;
    };
    const Case cases[] = {
        {"Esc while it closes (the preview)", true, [] { key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, true); }, false},
        {"Esc in the game", false, [] { key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, true); }, true},
        {"the close box", false, [] { windowEvent(SDL_WINDOWEVENT_CLOSE); }, false},
        {"the system's quit", false, [] {
             SDL_Event e{};
             e.type = SDL_QUIT;
             push(e);
         }, false},
        {"Alt+F4", false, [] { key(SDLK_F4, SDL_SCANCODE_F4, true, KMOD_LALT); }, false},
    };
    for (const Case& c : cases) {
        // A fresh window replaces the previous case's one, which may already be closed, so each
        // case starts open with only its own event queued. pumpMessages returns false once that
        // event closes the window.
        window_ = createSdlWindow("Zorbit (clayforge)", 64, 48, false);
        window_->setEscCloses(c.escCloses);
        c.send();
        EXPECT_EQ(window_->pumpMessages(), c.open) << c.what;
    }
}

TEST_F(SdlWindowTest, ResizingFollowsTheClientArea) {
    windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 200, 150);
    window_->pumpMessages();
    EXPECT_EQ(window_->clientWidth(), 200);
    EXPECT_EQ(window_->clientHeight(), 150);
    windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 0, 0);  // minimised on some systems
    window_->pumpMessages();
    EXPECT_EQ(window_->clientWidth(), 200);
}

// The picture goes to the rectangle given, each pixel a block of whole
// pixels (no smoothing), and black around it.
TEST_F(SdlWindowTest, PresentStretchesWithoutSmoothing) {
    // Gives the 4 × 3 picture twelve distinct colours: pixel (x, y) is 0x00102030 times its index
    // 1 + x + 4y, masked to 24 bits. So (1, 0) is 0x204060, and the largest, 12 × 0x102030 =
    // 0xC18240, still fits.
    Surface picture(4, 3);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 4; ++x) picture.setPixel(x, y, 0x00102030u * uint32_t(1 + x + 4 * y) & 0x00FFFFFFu);
    window_->present(picture, 8, 6, 16, 9);
    SDL_Renderer* renderer = SDL_GetRenderer(sdlWindow());
    ASSERT_NE(renderer, nullptr);
    std::vector<uint32_t> shown(64 * 48);
    // RGB888 leaves the top byte of each read pixel unused, so the comparison below masks it off.
    ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, shown.data(), 64 * 4), 0)
        << SDL_GetError();
    int32_t wrong = 0;
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            const bool inside = x >= 8 && x < 24 && y >= 6 && y < 15;
            // The rectangle at (8, 6), 16 × 9, turns each picture pixel into a 4 × 3 block. Window
            // pixel (13, 10) lies at (5, 4) within it and so shows picture pixel (1, 1).
            const uint32_t want = inside ? picture.pixel((x - 8) / 4, (y - 6) / 3) : 0u;
            if ((shown[y * 64 + x] & 0x00FFFFFFu) != want) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
}

TEST(SdlWindowWithoutDisplay, IsRefusedWithAdviceToRunHeadless) {
    ScopedEnv display("DISPLAY", std::nullopt), wayland("WAYLAND_DISPLAY", std::nullopt),
        driver("SDL_VIDEODRIVER", std::nullopt);
    const std::string message = test::messageOf([] { createSdlWindow("Zorbit (clayforge)", 640, 480, false); });
    // rfind from position 0 matches only at the start, so 0 means the message begins with this
    // text.
    EXPECT_EQ(message.rfind("Fenster ließ sich nicht anlegen: keine Anzeige (", 0), 0u) << message;
    EXPECT_NE(message.find("-headless"), std::string::npos) << message;
}

}  // namespace
}  // namespace zorbit
