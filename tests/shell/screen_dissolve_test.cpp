#include <gtest/gtest.h>

#include <algorithm>

#include "engine/shell/screen_dissolve.h"

namespace zorbit {
namespace {

constexpr int32_t W = 40, H = 30;

// Shows a frame of one colour with a screen id; gives how many pixels show
// the new colour afterwards.
struct Screen {
    ScreenDissolve dissolve;
    Surface surface{W, H};
    int shown(uint32_t colour, int32_t id, uint32_t stepMs, int32_t w = W, int32_t h = H) {
        if (w != surface.width() || h != surface.height()) surface = Surface(w, h);
        surface.fill(colour);
        dissolve.apply(surface, id, stepMs);
        return int(std::count(surface.pixels().begin(), surface.pixels().end(), colour));
    }
    uint32_t pixel(int i) const { return surface.pixels()[i]; }
};

TEST(ScreenDissolve, MenuScreensDissolveOver300Ms) {
    Screen s;
    EXPECT_EQ(s.shown(1, 1000, 20), W * H);  // the first frame has nothing to dissolve from
    int revealed20 = s.shown(2, 2000, 20);
    EXPECT_GT(revealed20, 0);
    EXPECT_LT(revealed20, W * H / 5);
    for (int i = 0; i < W * H; ++i)
        EXPECT_EQ(s.pixel(i), ScreenDissolve::revealTime(i) < 20 ? 2u : 1u) << i;
    int revealed40 = s.shown(2, 2000, 20);
    EXPECT_GT(revealed40, revealed20);
    EXPECT_EQ(s.dissolve.elapsedMs(), 40u);
    for (int f = 0; f < 12; ++f) s.shown(2, 2000, 20);
    EXPECT_EQ(s.dissolve.elapsedMs(), 280u);
    EXPECT_LT(s.shown(2, 2000, 0), W * H);
    EXPECT_EQ(s.shown(2, 2000, 100), W * H);  // capped at 300: done
    EXPECT_EQ(s.dissolve.elapsedMs(), 300u);
}

TEST(ScreenDissolve, OtherChangesCut) {
    struct Case {
        const char* name;
        int32_t fromId, toId, toWidth;
    } cases[] = {
        {"entering a level", 1000, -1, W},
        {"leaving a level", -1, 1000, W},
        {"a new picture size", 1000, 2000, W + 1},
    };
    for (const Case& c : cases) {
        Screen s;
        s.shown(1, c.fromId, 20);
        EXPECT_EQ(s.shown(2, c.toId, 20, c.toWidth, H), c.toWidth * H) << c.name;
    }
    Screen restart;  // a change in the middle of a dissolve starts it again
    restart.shown(1, 1000, 20);
    restart.shown(2, 2000, 100);
    restart.shown(3, 3000, 20);
    EXPECT_EQ(restart.dissolve.elapsedMs(), 20u);
}

}  // namespace
}  // namespace zorbit
