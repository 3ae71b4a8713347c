#include <gtest/gtest.h>

#include "engine/platform/game_window.h"

namespace zorbit {
namespace {

// The window's client size is the picture times -scale for any values the
// command line can give, held to what window systems can show.
TEST(ClientSize, ScaledSidesNeverOverflow) {
    struct Case {
        int32_t side, scale, want;
    };
    const Case cases[] = {
        {640, 1, 640},           {320, 2, 640},     {640, 0, 640}, {640, -3, 640},
        {2147483647, 2147483647, kMaxClientSide}, {20000, 1, kMaxClientSide}, {8, 1000000000, kMaxClientSide},
        {0, 5, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(scaledClientSide(c.side, c.scale), c.want) << c.side << " x " << c.scale;
}

}  // namespace
}  // namespace zorbit
