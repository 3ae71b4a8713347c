/*
 * Tests how a GruntView becomes image-set and animation paths, how GruntAnimations picks an
 * animation, falls back and counts fallbacks, when a health bar is drawn, and how the demo gallery
 * is laid out. The fixture writes one archive with a shovel-grunt walk that lacks a picture, a
 * complete idle, and 21 health-bar frames, then opens an ImageCache over it. Each health-bar frame
 * has its own palette index, so a drawn bar can be matched to one exact file.
 */
#include <gtest/gtest.h>

#include "engine/anim/grunt_graphics.h"
#include "engine/data/rez_archive.h"
#include "testkit/ani_writer.h"
#include "testkit/pal_writer.h"
#include "testkit/pid_writer.h"
#include "testkit/rez_writer.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

// Builds a 4 × 4 picture filled with a single palette index, so pictures built with different
// indices are distinct files.
std::vector<uint8_t> pid(uint8_t index) {
    testkit::PidPicture p;
    p.width = 4;
    p.height = 4;
    p.pixels.assign(16, index);
    p.palette = testkit::rampPalette();
    return testkit::writePid(p);
}

// With set WARPSTONEZ2, facing 2 and activity 1, the first candidate is the EAST/WALK folder. The
// last candidate falls back to the normal grunt's idle in the same facing.
TEST(GruntCandidates, SetNamesAndDeathDirectories) {
    GruntView v;
    v.animationSet = "WARPSTONEZ2";
    v.activity = 1;
    v.facing = 2;
    auto c = gruntCandidates(v);
    ASSERT_GE(c.size(), 2u);
    EXPECT_EQ(c[0].imageSet, "ZORBIT/IMAGEZ/WARPSTONEGRUNT/EAST/WALK");
    EXPECT_EQ(c[0].animation, "ZORBIT/ANIZ/WARPSTONEGRUNT/WALK");
    EXPECT_EQ(c.back().imageSet, "ZORBIT/IMAGEZ/NORMALGRUNT/EAST/IDLE");

    // With no set, activity 7 and death kind SHATTER, the FREEZE death images are paired with the
    // SHATTER animation and played once. The normal grunt's DEATH folder comes next.
    v.animationSet = "";
    v.activity = 7;
    v.deathKind = "SHATTER";
    c = gruntCandidates(v);
    EXPECT_EQ(c[0].imageSet, "ZORBIT/IMAGEZ/DEATHZ/FREEZE");
    EXPECT_EQ(c[0].animation, "ZORBIT/ANIZ/DEATHZ/SHATTER");
    EXPECT_TRUE(c[0].once);
    EXPECT_EQ(c[1].imageSet, "ZORBIT/IMAGEZ/NORMALGRUNT/DEATH");
    EXPECT_EQ(gruntSetName(""), "NORMAL");
}

class GruntSpritesTest : public ::testing::Test {
protected:
    void SetUp() override {
        testkit::RezWriter w;
        // The shovel grunt's walk lacks picture 2; its idle is complete.
        w.add("ZORBIT/IMAGEZ/SHOVELGRUNT/SOUTH/WALK/FRAME001.PID", pid(10));
        // The ANI asks for pictures 1 and 2 at 100 ms each, but only FRAME001 exists, so this
        // animation is incomplete.
        w.add("ZORBIT/ANIZ/SHOVELGRUNT/WALK.ANI", testkit::writeAni("", {{0, 1, 100, ""}, {0, 2, 100, ""}}));
        w.add("ZORBIT/IMAGEZ/SHOVELGRUNT/SOUTH/IDLE/FRAME001.PID", pid(20));
        w.add("ZORBIT/ANIZ/SHOVELGRUNT/IDLE1.ANI", testkit::writeAni("", {{0, 1, 100, ""}}));
        // Frames 1 to 21 get indices 101 to 121.
        for (int n = 1; n <= 21; ++n) {
            char name[64];
            std::snprintf(name, sizeof name, "GAME/IMAGEZ/GRUNTHEALTHSPRITE/FRAME%03d.PID", n);
            w.add(name, pid(static_cast<uint8_t>(100 + n)));
        }
        // The archive must be written before it is opened, and the cache holds a reference into
        // archives_, so archives_ has to outlive cache_.
        dir_.write("ZORBIT.REZ", w.build());
        archives_ = GameArchives::open(dir_.path());
        cache_ = std::make_unique<ImageCache>(*archives_);
    }
    test::ScratchDir dir_;
    std::unique_ptr<GameArchives> archives_;
    std::unique_ptr<ImageCache> cache_;
};

TEST_F(GruntSpritesTest, IncompleteAnimationFallsBackAndIsCounted) {
    GruntAnimations animations;
    GruntView v;
    v.animationSet = "SHOVEL";
    v.activity = 1;
    const GruntChoice& c = animations.choose(*cache_, v);
    ASSERT_NE(c.animation, nullptr);
    EXPECT_TRUE(c.fallback);
    EXPECT_EQ(c.animationPath, "ZORBIT/ANIZ/SHOVELGRUNT/IDLE1.ANI");
    EXPECT_EQ(animations.fallbacks(), 1u);
    animations.choose(*cache_, v);  // cached: not counted again
    EXPECT_EQ(animations.fallbacks(), 1u);
}

// The cases fit frame = 21 − health. Health 19 gives frame 2, 7 gives 14, and full health 20 gives
// frame 1, but only when the grunt is selected. Zero or negative health draws no bar even when
// selected.
TEST_F(GruntSpritesTest, HealthBarOnlyWhenHurtOrSelected) {
    struct Case {
        int32_t health;
        bool selected;
        int expectedFrame;  // 0: no bar
    } cases[] = {{20, false, 0}, {19, false, 2}, {20, true, 1}, {0, true, 0}, {-5, false, 0}, {7, false, 14}};
    for (const Case& c : cases) {
        GruntAnimations animations;
        GruntView v;
        v.animationSet = "SHOVEL";
        v.health = c.health;
        v.selected = c.selected;
        std::vector<DrawEntry> out;
        uint64_t seq = 0;
        animations.addSprites(*cache_, v, 0, seq, out);
        const Image* bar = nullptr;
        // The bar is the entry on layer 2; if several were there, the last one would win.
        for (const DrawEntry& e : out)
            if (e.layer == 2) bar = e.picture;
        if (c.expectedFrame == 0) {
            EXPECT_EQ(bar, nullptr) << c.health;
        } else {
            char name[64];
            std::snprintf(name, sizeof name, "GAME/IMAGEZ/GRUNTHEALTHSPRITE/FRAME%03d.PID", c.expectedFrame);
            // This compares pointers, so it relies on the cache handing out the same Image for the
            // same path.
            EXPECT_EQ(bar, cache_->image(name)) << c.health;
        }
    }
}

// 48 views are 6 rows of 8 facings from origin (100, 200). The first view sits at (124, 232), and
// rows are 56 apart, so the last row's y is 200 + 280 + 32. Only view 0 is selected, and it has
// health 10.
TEST(GruntGallery, SixRowsOfEightFacings) {
    auto g = gruntGallery(100, 200);
    ASSERT_EQ(g.size(), 48u);
    EXPECT_EQ(g[0].x, 124);
    EXPECT_EQ(g[0].y, 232);
    EXPECT_TRUE(g[0].selected);
    EXPECT_EQ(g[0].health, 10);
    EXPECT_EQ(g[47].facing, 7);
    EXPECT_EQ(g[47].animationSet, "BABYWALKER");
    EXPECT_EQ(g[47].y, 200 + 56 * 5 + 32);
    EXPECT_FALSE(g[8].selected);
}

}  // namespace
}  // namespace zorbit
