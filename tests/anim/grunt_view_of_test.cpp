/*
 * Tests gruntViewOf, which turns a grunt held in the game state into a GruntView. The checks cover
 * the animation set chosen from tool and powerup, pixel position, selection, the ghost flag,
 * blinking while the grunt is protected, and gruntViewsOf skipping removed grunts. The fixture
 * sets up a 6 × 3 grid level with two start points and makes player 1 the local player.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/anim/grunt_view_of.h"
#include "engine/game/game_state.h"
#include "testkit/game_levels.h"

namespace zorbit {
namespace {

class GruntViewOfTest : public ::testing::Test {
protected:
    void SetUp() override {
        WwdLevel level = testkit::gridLevel({"......", "......", "......"});
        level.mainPlane().objects = {testkit::startPoint(1, 1, 1, 0, 20), testkit::startPoint(3, 1, 1, 0, 13)};
        game.setUpLevel(std::make_shared<std::set<std::string>>(), {}, level, 6, 0);
        game.setLocalPlayer(1);
    }
    // Throws rather than returning a bad reference, so an unknown id fails the test cleanly.
    Grunt& grunt(int32_t id) {
        for (Grunt& g : game.state().grunts)
            if (g.id == id) return g;
        throw std::runtime_error("no grunt");
    }
    Game game;
};

TEST_F(GruntViewOfTest, SetPositionAndSelection) {
    ASSERT_TRUE(game.select(1, false));
    GruntView warp = gruntViewOf(game, grunt(1));
    EXPECT_EQ(warp.animationSet, "WARPSTONE");  // whatever piece number it holds
    EXPECT_EQ(warp.x, 48);
    EXPECT_EQ(warp.y, 48);
    EXPECT_TRUE(warp.selected);
    GruntView shovel = gruntViewOf(game, grunt(2));
    EXPECT_EQ(shovel.animationSet, "SHOVEL");
    EXPECT_FALSE(shovel.selected);
    // The DEATHTOUCH powerup outranks the shovel tool; with neither a tool nor a powerup the set
    // is NORMAL.
    grunt(2).powerup = "DEATHTOUCH";
    EXPECT_EQ(gruntViewOf(game, grunt(2)).animationSet, "REAPER");
    grunt(2).powerup = "GHOST";
    EXPECT_TRUE(gruntViewOf(game, grunt(2)).ghost);
    grunt(2).tool.clear();
    grunt(2).powerup.clear();
    EXPECT_EQ(gruntViewOf(game, grunt(2)).animationSet, "NORMAL");
}

// The view is hidden in alternating 150 ms halves: 0–149 shown, 150–299 hidden, 300–449 shown, 450
// hidden again. 10050 would fall in a hidden half (10050 / 150 = 67, odd), so seeing it shown
// proves blinking stops once time passes dropTime 10000.
TEST_F(GruntViewOfTest, BlinkingWhileProtected) {
    Grunt& g = grunt(1);
    g.dropTime = 10000;
    struct Case {
        uint32_t time;
        bool hidden;
    } cases[] = {{0, false}, {149, false}, {150, true}, {299, true}, {300, false}, {449, false}, {450, true}, {10050, false}};
    for (const Case& c : cases) {
        game.state().time = c.time;
        EXPECT_EQ(gruntViewOf(game, g).hidden, c.hidden) << c.time;
    }
}

// Any nonzero removed value drops the grunt from the list.
TEST_F(GruntViewOfTest, RemovedGruntsAreNotDrawn) {
    grunt(2).removed = 1;
    auto views = gruntViewsOf(game);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].id, 1);
}

}  // namespace
}  // namespace zorbit
