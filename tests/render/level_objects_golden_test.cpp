// What a level shows after its objects changed during play: a giant rock
// broken (its break effect running, then its replacement tiles) and a
// grunt's fresh puddle beside it, frozen as a golden picture.
// `clayforge_tests --rewrite-golden` rewrites it.

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>

#include "engine/anim/image_cache.h"
#include "engine/data/rez_archive.h"
#include "engine/game/game.h"
#include "engine/render/level_view.h"
#include "engine/render/scene_updates.h"
#include "testkit/ani_writer.h"
#include "testkit/game_levels.h"
#include "testkit/pid_writer.h"
#include "testkit/rez_writer.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

Palette artPalette() {
    Palette p;
    const Rgb colours[] = {{0, 0, 0},       {70, 130, 60},  {90, 150, 70},  {110, 170, 80}, {120, 120, 128},
                           {150, 150, 160}, {80, 80, 90},   {230, 210, 90}, {250, 240, 200}, {200, 90, 30},
                           {240, 140, 40},  {160, 60, 20}};
    for (size_t i = 0; i < std::size(colours); ++i) p[i] = colours[i];
    return p;
}

// A picture drawn by a rule over its pixels (index 0 stays transparent).
template <typename F>
std::vector<uint8_t> picture(int32_t w, int32_t h, F colourAt) {
    testkit::PidPicture p;
    p.width = w;
    p.height = h;
    p.palette = artPalette();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) p.pixels.push_back(static_cast<uint8_t>(colourAt(x, y)));
    for (uint8_t index : p.pixels) p.mask.push_back(index != 0);
    return testkit::writePid(p);
}

std::string tilePath(int32_t n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "AREA1/TILEZ/ACTION/%03d.PID", n);
    return buf;
}

std::vector<uint8_t> levelArt() {
    testkit::RezWriter w;
    // Ground 1 chequered, ground 3 striped; the rock's nine tiles grey with
    // a dark rim on the block's outer edges.
    w.add(tilePath(1), picture(32, 32, [](int32_t x, int32_t y) { return ((x / 8 + y / 8) % 2) ? 1 : 2; }));
    w.add(tilePath(3), picture(32, 32, [](int32_t, int32_t y) { return (y / 4) % 2 ? 3 : 2; }));
    for (int32_t part = 0; part < 9; ++part) {
        const int32_t column = part % 3, row = part / 3;
        w.add(tilePath(286 + part), picture(32, 32, [&](int32_t x, int32_t y) {
                  const bool rim = (column == 0 && x < 3) || (column == 2 && x > 28) || (row == 0 && y < 3) ||
                                   (row == 2 && y > 28);
                  return rim ? 6 : ((x * 7 + y * 3) % 11 < 3 ? 5 : 4);
              }));
    }
    // The break: a ring of dust that grows over two frames.
    for (int32_t frame = 1; frame <= 2; ++frame) {
        char name[64];
        std::snprintf(name, sizeof name, "AREA1/IMAGEZ/ROCKBREAK/FRAME%03d.PID", frame);
        const int32_t r = 6 * frame;
        w.add(name, picture(32, 32, [r](int32_t x, int32_t y) {
                  const int32_t d = (x - 16) * (x - 16) + (y - 16) * (y - 16);
                  return d <= r * r && d >= (r - 4) * (r - 4) ? 8 : 0;
              }));
    }
    w.add("AREA1/ANIZ/ROCKBREAK.ANI", testkit::writeAni("ROCKBREAK", {{0, 1, 100, ""}, {0, 2, 100, ""}}));
    // The puddle: a flat blob.
    w.add("ZORBIT/IMAGEZ/GRUNTPUDDLE/FRAME001.PID", picture(24, 12, [](int32_t x, int32_t y) {
              const int32_t d = (x - 12) * (x - 12) + 4 * (y - 6) * (y - 6);
              return d < 100 ? 10 : (d < 144 ? 11 : 0);
          }));
    w.add("ZORBIT/ANIZ/GRUNTPUDDLE/GRUNTPUDDLE2.ANI", testkit::writeAni("GRUNTPUDDLE", {{0, 1, 200, ""}}));
    return w.build();
}

TEST(LevelObjectsPicture, ABrokenRockAndAFreshPuddle) {
    test::ScratchDir dir;
    dir.write("ZORBIT.REZ", levelArt());
    auto archives = GameArchives::open(dir.path());
    ImageCache cache(*archives);

    WwdLevel level = testkit::gridLevel({".....", ".....", "....."});
    level.mainPlane().imageSets = {"ACTION"};
    level.mainPlane().objects = {testkit::giantRock(level, 1, 1, {0, 3, 0, 3, 0, 3, 0, 3, 0}),
                                 testkit::startPoint(4, 1)};
    Game game;
    game.setUpLevel(std::make_shared<const std::set<std::string>>(), {}, level, 1, 3000);
    LevelView view(cache, level);
    Game::Impl& s = game.state();
    s.sceneChanges.clear();

    game.advance(1000);
    game.kill(s.grunts[0], "DEATH");
    game.advance(3500);  // the ordinary death ends: the grunt is removed and leaves its puddle
    ASSERT_EQ(s.puddles.size(), 1u);
    game.breakTile(2, 1, nullptr);  // a blow on the rock's right edge
    applySimulationOutputs(view, s.tileChanges, s.sceneChanges, 0, s.time);
    for (const GameNotice& n : s.notices)
        if (n.kind == kNoticeEffect) view.addEffect(n.animation, n.picture, n.x, n.y, n.time, "", n.flag != 0);

    // Above: 150 ms into the break; below: after it, the ground the rock left.
    Surface both(160, 192);
    for (const uint32_t now : {s.time + 150, s.time + 1000}) {
        Surface one(160, 96);
        view.draw(one, 0, 0, now, {});
        const int32_t top = now == s.time + 150 ? 0 : 96;
        for (int32_t y = 0; y < 96; ++y)
            for (int32_t x = 0; x < 160; ++x) both.setPixel(x, top + y, one.pixel(x, y));
    }
    EXPECT_EQ(both.pixel(1 * 32 + 16, 96 + 1 * 32 + 16), both.pixel(0 * 32 + 16, 96 + 0 * 32 + 16))
        << "the rock's centre became ground 1, as its corners did";
    EXPECT_NE(both.pixel(4 * 32 + 16, 96 + 1 * 32 + 16), both.pixel(4 * 32 + 16, 96 + 0 * 32 + 16))
        << "the puddle lies on its tile";

    const std::string golden = test::goldenPath("level-objects.bmp");
    if (test::rewriteGolden) {
        both.saveBmp(golden);
        GTEST_SKIP() << "rewrote " << golden;
    }
    ASSERT_TRUE(fileExists(golden)) << golden << " missing: run with --rewrite-golden";
    EXPECT_TRUE(readFile(golden) == both.bmpBytes()) << "differs from " << golden;
}

}  // namespace
}  // namespace zorbit
