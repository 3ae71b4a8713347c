#include <gtest/gtest.h>

#include "engine/shell/app_state.h"

namespace zorbit {
namespace {

// The precedence the step, the drawing and the screen id all follow.
TEST(AppState, AMovieCoversAllAndAChosenLevelLoadsBeforeThePages) {
    struct Case {
        bool movie, chosen, level, page;
        AppState state;
    };
    const Case cases[] = {
        {false, false, false, false, AppState::menus},
        {false, false, false, true, AppState::menus},  // a page without a level is a plain page
        {false, false, true, false, AppState::level},
        {false, false, true, true, AppState::pageOverLevel},
        {false, true, false, false, AppState::levelLoading},
        {false, true, true, true, AppState::levelLoading},
        {true, false, false, false, AppState::movie},
        {true, true, true, true, AppState::movie},
    };
    for (const Case& c : cases)
        EXPECT_EQ(appStateOf(c.movie, c.chosen, c.level, c.page), c.state)
            << c.movie << c.chosen << c.level << c.page;
}

}  // namespace
}  // namespace zorbit
