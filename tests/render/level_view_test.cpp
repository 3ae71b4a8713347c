/*
 * Exercises LevelView against a scratch archive in which every picture is a solid block of one
 * palette index. The palette makes index i the colour 0x0000ii, so a sampled surface pixel names
 * what drew it. The fixture builds one main plane of 10 by 2 tiles plus sprite and animation
 * pictures. Each test edits the plane, its objects or extra planes and then constructs a view. It
 * then draws with a camera and a level time and probes single pixels, items, statistics or drift
 * positions, some after changes are passed through applySimulationOutputs.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/anim/image_cache.h"
#include "engine/data/rez_archive.h"
#include "engine/render/level_view.h"
#include "testkit/ani_writer.h"
#include "testkit/pid_writer.h"
#include "testkit/rez_writer.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

// Palette entry i is the colour 0x0000ii, so a pixel tells which picture
// drew it.
Palette indexPalette() {
    Palette p;
    // The blue channel equals the index, so pixel values compare directly with the indices used
    // throughout these tests.
    for (int i = 0; i < 256; ++i) p[i] = Rgb{0, 0, static_cast<uint8_t>(i)};
    return p;
}

std::vector<uint8_t> solid(int32_t w, int32_t h, uint8_t index, int32_t offsetX = 0, int32_t offsetY = 0) {
    testkit::PidPicture p;
    p.width = w;
    p.height = h;
    p.offsetX = offsetX;
    p.offsetY = offsetY;
    p.pixels.assign(static_cast<size_t>(w * h), index);
    p.palette = indexPalette();
    return testkit::writePid(p);
}

std::string tilePath(int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "AREA1/TILEZ/ACTION/%03d.PID", n);
    return buf;
}

WwdObject object(const char* logic, const char* imageSet, int32_t x, int32_t y, int32_t z = 0) {
    WwdObject o;
    o.logic = logic;
    o.imageSet = imageSet;
    o.x = x;
    o.y = y;
    o.z = z;
    return o;
}

class LevelViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        testkit::RezWriter w;
        // Tile n is filled with index n, so a pixel read from a plane equals the number of the
        // tile drawn there.
        for (int n = 1; n <= 12; ++n) w.add(tilePath(n), solid(32, 32, static_cast<uint8_t>(n)));
        w.add("GAME/IMAGEZ/BOX/FRAME001.PID", solid(8, 8, 100));
        w.add("GAME/IMAGEZ/OTHER/FRAME001.PID", solid(8, 8, 101));
        w.add("GAME/IMAGEZ/BLINK/FRAME001.PID", solid(8, 8, 102));
        w.add("GAME/ANIZ/BLINK.ANI", testkit::writeAni("BLINK", {{0, 1, 300, ""}}));
        w.add("GAME/IMAGEZ/WORMHOLE/FRAME001.PID", solid(4, 4, 103));
        w.add("GAME/ANIZ/TELEPORTER.ANI", testkit::writeAni("WORMHOLE", {{0, 1, 100, ""}}));
        w.add("AREA8/IMAGEZ/SPOTLIGHT/FRAME001.PID", solid(4, 4, 104));
        dir_.write("ZORBIT.REZ", w.build());
        archives_ = GameArchives::open(dir_.path());
        cache_ = std::make_unique<ImageCache>(*archives_);

        level_.imageDir = "AREA1/TILEZ";
        // Only the first image-set slot is filled: an object image set named GAME_X draws from
        // GAME/IMAGEZ/X, which is how GAME_BOX yields colour 100 below.
        level_.imageSetDirs = {"GAME/IMAGEZ", "", "", ""};
        level_.imageSetPrefixes = {"GAME", "", "", ""};
        WwdPlane main;
        main.name = "Action";
        main.flags = 1;
        main.tileWidth = main.tileHeight = 32;
        main.width = 10;
        main.height = 2;
        main.pixelWidth = 320;
        main.pixelHeight = 64;
        main.moveX = main.moveY = 100;
        main.imageSets = {"ACTION"};
        // Each row holds tiles 1 to 10, so column c (pixels 32c to 32c + 31) shows tile c + 1 in
        // both rows.
        for (int i = 0; i < 20; ++i) main.tiles.push_back(1 + i % 10);
        level_.planes = {main};
    }
    WwdPlane& main() { return level_.planes[0]; }

    test::ScratchDir dir_;
    std::unique_ptr<GameArchives> archives_;
    std::unique_ptr<ImageCache> cache_;
    WwdLevel level_;
};

TEST_F(LevelViewTest, PlanesScrollWrapAndSkip) {
    struct Case {
        const char* what;
        uint32_t flags;
        int32_t moveX, cameraX;
        int32_t probeX;     // surface column looked at (row 0)
        uint32_t expected;  // 0: nothing drawn there
    } cases[] = {
        {"camera at 0 shows tile 1", 1, 100, 0, 0, 1},
        {"movement 50 at camera 200 shows pixel 100 (tile 4)", 1, 50, 200, 0, 4},
        {"without wrapping column -1 stays empty", 1, 100, -32, 0, 0},
        {"without wrapping column 10 stays empty", 1, 100, 0, 320, 0},
        {"wrapping repeats column 9 left of the plane", 1 | 4, 100, -32, 0, 10},
        {"wrapping repeats column 0 right of the plane", 1 | 4, 100, 0, 320, 1},
        {"far wrapping is still exact", 1 | 4, 100, 32 * 1000 + 96, 0, 4},
        {"flag bit 1 is never drawn", 1 | 2, 100, 0, 0, 0},
    };
    // With movement 50 and camera 200 the plane is at pixel 100, which is column 3 and tile 4.
    // Flag 4 turns on wrapping over the 320-pixel width, so camera 32 × 1000 + 96 lands on pixel
    // 96, again tile 4. Camera −32 puts column 9 (tile 10) at surface column 0.
    for (const Case& c : cases) {
        main().flags = c.flags;
        main().moveX = c.moveX;
        // A fresh view per case is built after the flags and movement were edited.
        LevelView view(*cache_, level_);
        Surface s(400, 64);
        view.draw(s, c.cameraX, 0, 0, {});
        EXPECT_EQ(s.pixel(c.probeX, 0), c.expected) << c.what;
    }
}

TEST_F(LevelViewTest, EmptyPlanesAndNegativeTilesDrawNothing) {
    // A negative tile index leaves its cell empty while the next cell still draws tile 2; a plane
    // of width 0 with no tiles draws nothing at all.
    main().tiles[0] = -1;
    LevelView view(*cache_, level_);
    Surface s(64, 32);
    view.draw(s, 0, 0, 0, {});
    EXPECT_EQ(s.pixel(0, 0), 0u);
    EXPECT_EQ(s.pixel(32, 0), 2u);
    main().width = 0;
    main().tiles.clear();
    LevelView empty(*cache_, level_);
    Surface t(64, 32);
    empty.draw(t, 0, 0, 0, {});
    EXPECT_EQ(t.pixel(0, 0), 0u);
}

TEST_F(LevelViewTest, SpritesSortByLayerKeyDepthThenObjectOrder) {
    // Two objects at the same place, same z: the later one is drawn last.
    main().objects = {object("DoNothingElse", "GAME_BOX", 50, 40, 5), object("DoNothingElse", "GAME_OTHER", 50, 40, 5)};
    {
        LevelView view(*cache_, level_);
        Surface s(100, 64);
        view.draw(s, 0, 0, 0, {});
        // 101 is GAME_OTHER's index, the second of the two objects.
        EXPECT_EQ(s.pixel(50, 40), 101u);
    }
    // A "BehindCandy" (fixed key 10, layer 0) stays behind any object whose
    // layer comes from z, whatever the z.
    main().objects = {object("DoNothingElse", "GAME_BOX", 50, 40, -1000), object("BehindCandy", "GAME_OTHER", 50, 40, 99999)};
    // Layer decides before depth: z 99999 against −1000 still leaves the BehindCandy's 101 under
    // the box's 100.
    LevelView view(*cache_, level_);
    Surface s(100, 64);
    view.draw(s, 0, 0, 0, {});
    EXPECT_EQ(s.pixel(50, 40), 100u);
}

TEST_F(LevelViewTest, ObjectStatisticsAndTeleporterSnapping) {
    // The counts expect two hidden objects, one without a picture and one animated; of the four
    // objects only the teleporter becomes a view item.
    WwdObject hiddenObject = object("DoNothingElse", "GAME_BOX", 10, 10);
    hiddenObject.flags3 = 1;
    main().objects = {hiddenObject, object("DoNothingElse", "GAME_MISSING", 10, 10),
                      object("Teleporter", "GAME_ANY", 100, 40), object("GruntStartingPoint", "", 10, 10)};
    LevelView view(*cache_, level_);
    EXPECT_EQ(view.stats().hidden, 2u);
    EXPECT_EQ(view.stats().withoutPicture, 1u);
    EXPECT_EQ(view.stats().animated, 1u);
    ASSERT_EQ(view.items().size(), 1u);
    // Object (100, 40) lies in column 3 (pixels 96–127) and row 1 (32–63), whose centres are 112
    // and 48.
    EXPECT_EQ(view.items()[0].x, 112);  // the centre of its tile
    EXPECT_EQ(view.items()[0].y, 48);
    EXPECT_EQ(view.items()[0].key, 80);
}

TEST_F(LevelViewTest, EffectsLiveForTheirAnimation) {
    LevelView view(*cache_, level_);
    ASSERT_TRUE(view.addEffect("GAME/ANIZ/BLINK", "GAME/IMAGEZ/BLINK", 20, 20, 1000, "", false));
    // addEffect returns false for an animation that is not in the archive.
    EXPECT_FALSE(view.addEffect("GAME/ANIZ/NOPE", "GAME/IMAGEZ/BLINK", 20, 20, 1000, "", false));
    struct Case {
        uint32_t now;
        uint32_t pixel;
    } cases[] = {{1000, 102}, {1299, 102}, {1300, 1}};
    // BLINK's single frame lasts 300 ms from the start at 1000. At 1299 index 102 still shows; at
    // 1300 the effect has ended, tile 1 shows through, and the effect has left effects()
    // afterwards.
    for (const Case& c : cases) {
        Surface s(64, 32);
        view.draw(s, 0, 0, c.now, {});
        EXPECT_EQ(s.pixel(20, 20), c.pixel) << c.now;
    }
    EXPECT_TRUE(view.effects().empty());
}

TEST_F(LevelViewTest, BackgroundDriftSteps) {
    // The background is copied from the main plane and inserted in front of it, so planes[1] is
    // then the main plane, resized below to 2000 pixels.
    WwdPlane back = main();
    back.name = "back";
    back.flags = 4 | 8;
    back.width = back.height = 100;
    back.tiles.assign(10000, 1);
    level_.planes.insert(level_.planes.begin(), back);
    level_.planes[1].pixelWidth = 2000;
    level_.planes[1].pixelHeight = 2000;
    level_.startX = 100;
    level_.startY = 1000;
    LevelView view(*cache_, level_);
    view.driftBackground(0, 0, 0, 640, 480, true);
    EXPECT_EQ(view.backgroundX(), 108);  // truncate(100 + 0.05 * 159) + 1
    // Calls 59 ms apart step on every second call.
    std::vector<int32_t> xs;
    // Calls at 59, 118, 177 and 236 give 108, 109, 109 and 110.
    for (uint32_t t = 59; t <= 59 * 4; t += 59) {
        view.driftBackground(0, 0, t, 640, 480, true);
        xs.push_back(view.backgroundX());
    }
    EXPECT_EQ(xs, (std::vector<int32_t>{108, 109, 109, 110}));
    // A time before the last step neither steps nor moves the background back.
    view.driftBackground(0, 0, 10, 640, 480, true);  // earlier than the last step
    EXPECT_EQ(view.backgroundX(), 110);
}

// Sizes and positions of a damaged level file anywhere in 32 bits: the
// view is built and drawn, pixel sizes and positions are kept within 32 bits.
TEST_F(LevelViewTest, DamagedSizesAndPositionsStayWithin32Bits) {
    // A background plane of 4 x 3 tiles of 2^30 pixels: 2^32 by 3 x 2^30 pixels.
    WwdPlane back = main();
    back.name = "BACK";
    back.flags = 4 | 8;
    back.width = 4;
    back.height = 3;
    // 4 × 2^30 is 2^32, beyond the range of int32.
    back.tileWidth = back.tileHeight = 1 << 30;
    back.tiles.assign(12, 1);
    level_.planes.insert(level_.planes.begin(), back);
    level_.startX = level_.startY = -100;
    // A UFO near the far corner: its spotlights lie 64 pixels either side.
    level_.planes[1].objects = {object("UFO", "GAME_BOX", INT32_MAX - 10, INT32_MAX)};
    LevelView view(*cache_, level_);

    // The first drift step wraps into the background (kept at INT32_MAX pixels).
    view.driftBackground(0, 0, 0, 640, 480, true);
    EXPECT_EQ(view.backgroundX(), INT32_MAX - 91);   // truncate(-100 + 0.05 * 159) + 1 = -91
    EXPECT_EQ(view.backgroundY(), INT32_MAX - 108);  // truncate(-100 + 0.05 * (64 - 240)) = -108

    // The UFO adds two spotlights: +64 clamps to INT32_MAX and −64 gives INT32_MAX − 74. Every
    // item's depth stays at the clamped y.
    ASSERT_EQ(view.items().size(), 3u);
    std::vector<int32_t> xs;
    for (const ViewItem& i : view.items()) {
        xs.push_back(i.x);
        EXPECT_EQ(i.depth, INT32_MAX);
    }
    EXPECT_EQ(xs, (std::vector<int32_t>{INT32_MAX - 10, INT32_MAX, INT32_MAX - 74}));
    Surface s(100, 64);
    // A camera at (INT32_MAX − 100, INT32_MAX − 50) puts the UFO at surface (90, 50).
    view.draw(s, INT32_MAX - 100, INT32_MAX - 50, 0, {});
    EXPECT_NE(s.pixel(90, 50), 0u);  // the UFO, drawn at its 60 % opacity

    // A sprite moved from one end of the range to the other.
    view.addItem(77, "GAME/IMAGEZ/OTHER", 0, INT32_MIN, "", "", 0);
    view.moveItems(77, 0, INT32_MAX);
    EXPECT_EQ(view.items().back().y, INT32_MAX);
    EXPECT_EQ(view.items().back().depth, INT32_MAX);
}

TEST_F(LevelViewTest, ItemsFollowSceneChanges) {
    main().objects = {object("DoNothingElse", "GAME_BOX", 50, 40, 5)};
    LevelView view(*cache_, level_);
    // Sprite 77 is appended after the one level object with layer 2, so items()[1] is this sprite.
    view.addItem(77, "GAME/IMAGEZ/OTHER", 10, 10, "", "", 2);
    ASSERT_EQ(view.items().size(), 2u);
    EXPECT_EQ(view.items()[1].layer, 2);
    view.moveItems(77, 30, 20);
    EXPECT_EQ(view.items()[1].x, 30);
    // hideItems takes object index 0. The sprite at (30, 20) still draws, while the hidden box at
    // (50, 40) leaves tile 2 of column 1 visible.
    view.hideItems(0, true);
    Surface s(100, 64);
    view.draw(s, 0, 0, 0, {});
    EXPECT_EQ(s.pixel(50, 40), 2u);  // the tile shows through the hidden object
    EXPECT_EQ(s.pixel(30, 20), 101u);
    // The box then takes OTHER's picture and is shown again, and sprite 77 is removed. Now (50,
    // 40) reads 101 and (30, 20) falls back to tile 1.
    view.replacePicture(0, "GAME/IMAGEZ/OTHER", "");
    view.hideItems(0, false);
    view.removeItems(77);
    Surface t(100, 64);
    view.draw(t, 0, 0, 0, {});
    EXPECT_EQ(t.pixel(50, 40), 101u);
    EXPECT_EQ(t.pixel(30, 20), 1u);
    // setTile writes column 1 of row 0. tileAt returns −1 outside the 10-column plane.
    // meanTileColour gives 12 for the solid tile 12 and 0 for tile 200, which has no picture.
    view.setTile(1, 0, 12);
    EXPECT_EQ(view.tileAt(1, 0), 12);
    EXPECT_EQ(view.tileAt(10, 0), -1);
    EXPECT_EQ(view.meanTileColour(12), 12u);
    EXPECT_EQ(view.meanTileColour(200), 0u);
}

}  // namespace
}  // namespace zorbit

#include "engine/render/scene_updates.h"

namespace zorbit {
namespace {

TEST_F(LevelViewTest, SimulationOutputsReachTheView) {
    main().objects = {object("DoNothingElse", "GAME_BOX", 50, 40, 5)};
    LevelView view(*cache_, level_);
    std::vector<TileChange> tiles = {{2, 0, 12}, {99, 99, 1}};
    // The kinds used here: 1 adds sprite 9, 2 moves it, 0 hides object 0, and a further kind 1 is
    // marked for player 2.
    std::vector<SceneChange> scenes(4);
    scenes[0].kind = 1;  // a sprite of id 9
    scenes[0].spriteId = 9;
    scenes[0].picture = "GAME/IMAGEZ/OTHER";
    scenes[0].x = 10;
    scenes[0].y = 10;
    scenes[1].kind = 2;  // moved
    scenes[1].spriteId = 9;
    scenes[1].x = 20;
    scenes[1].y = 12;
    scenes[2].kind = 0;  // hides object 0
    scenes[2].objectIndex = 0;
    scenes[3].kind = 1;  // meant for another player
    scenes[3].spriteId = 10;
    scenes[3].picture = "GAME/IMAGEZ/BOX";
    scenes[3].player = 2;
    applySimulationOutputs(view, tiles, scenes, 0, 0);
    EXPECT_EQ(view.tileAt(2, 0), 12);
    // Only two items remain: the box and sprite 9 at its moved x. The change for player 2 added
    // nothing.
    ASSERT_EQ(view.items().size(), 2u);
    EXPECT_EQ(view.items()[1].x, 20);
    EXPECT_TRUE(view.items()[0].hidden);
}

}  // namespace
}  // namespace zorbit

namespace zorbit {
namespace {

// A picture change that carries an animation (a checkpoint's flag going up)
// plays it once on the object's own sprite from the level time it arrives
// and then keeps showing the last picture.
TEST_F(LevelViewTest, APictureChangeWithAnAnimationPlaysOnceAndHoldsItsLastPicture) {
    // A separate archive adds a pole picture and a two-frame FLAG animation of 100 ms per frame.
    testkit::RezWriter w;
    for (int n = 1; n <= 12; ++n) w.add(tilePath(n), solid(32, 32, static_cast<uint8_t>(n)));
    w.add("GAME/IMAGEZ/POLE/FRAME001.PID", solid(8, 8, 110));
    w.add("GAME/IMAGEZ/FLAG/FRAME001.PID", solid(8, 8, 111));
    w.add("GAME/IMAGEZ/FLAG/FRAME002.PID", solid(8, 8, 112));
    w.add("GAME/ANIZ/FLAGSET.ANI", testkit::writeAni("FLAG", {{0, 1, 100, ""}, {0, 2, 100, ""}}));
    test::ScratchDir dir;
    dir.write("ZORBIT.REZ", w.build());
    auto archives = GameArchives::open(dir.path());
    ImageCache cache(*archives);
    main().objects = {object("CheckpointTrigger", "GAME_POLE", 50, 40)};
    LevelView view(cache, level_);

    SceneChange flag;
    flag.kind = 3;
    flag.objectIndex = 0;
    flag.picture = "GAME/IMAGEZ/FLAG";
    flag.animation = "GAME/ANIZ/FLAGSET.ANI";
    // Applied at level time 1000, the animation's first frame covers 1000–1099 and its second
    // starts at 1100. At 9000 it still holds frame 2 (112).
    applySimulationOutputs(view, {}, {flag}, 0, 1000);
    struct Case {
        uint32_t now;
        uint32_t colour;
    };
    for (const Case c : {Case{1050, 111}, Case{1150, 112}, Case{9000, 112}}) {
        Surface s(100, 64);
        view.draw(s, 0, 0, c.now, {});
        EXPECT_EQ(s.pixel(50, 40), c.colour) << c.now;
    }
    // Without an animation the change stays a still picture, as for icons.
    LevelView still(cache, level_);
    // With the animation cleared, the same change shows FLAG's first frame (111) however late the
    // view is drawn.
    flag.animation.clear();
    applySimulationOutputs(still, {}, {flag}, 0, 1000);
    Surface s(100, 64);
    still.draw(s, 0, 0, 5000, {});
    EXPECT_EQ(s.pixel(50, 40), 111u);
}

}  // namespace
}  // namespace zorbit
