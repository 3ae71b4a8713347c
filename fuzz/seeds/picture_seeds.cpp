/*
 * Registers three harnesses' seeds. "pid" gets pictures with or without transparent runs and with
 * or without their own palette, plus an empty raw one. "palette" gets the ramp palette, once more
 * with ten extra trailing bytes. "ani" gets an animation with three frames, one with no frames,
 * and one whose frames carry large, high-bit and multi-word values.
 */
#include "fuzz/seeds/seed_registry.h"
#include "testkit/ani_writer.h"
#include "testkit/pal_writer.h"
#include "testkit/pid_writer.h"

namespace zorbit::fuzzseeds {
namespace {

testkit::PidPicture picture(int32_t w, int32_t h, bool transparent, bool ownPalette) {
    testkit::PidPicture p;
    p.width = w;
    p.height = h;
    // The offsets follow the size; a 17 × 9 picture gets offsetX 17 / 3 = 5 and offsetY -9 / 4 =
    // -2, as integer division truncates toward zero.
    p.offsetX = w / 3;
    p.offsetY = -h / 4;
    p.transparentRuns = transparent;
    for (int32_t i = 0; i < w * h; ++i) {
        // Every seventh pixel is index 250 and the rest i / 3 cut to a byte. The mask is false
        // where i % 11 is 0, 1 or 2, giving gaps in the transparent seeds.
        p.pixels.push_back(static_cast<uint8_t>(i % 7 == 0 ? 250 : i / 3));
        p.mask.push_back(i % 11 > 2);
    }
    if (ownPalette) {
        Palette pal = testkit::rampPalette();
        // Changing entry 0 makes the own palette differ from the ramp it starts from.
        pal[0] = Rgb{255, 0, 132};
        p.palette = pal;
    }
    return p;
}

SeedSet pid("pid", [] {
    Seeds s;
    s.push_back({"transparent", testkit::writePid(picture(17, 9, true, false))});
    s.push_back({"transparent-palette", testkit::writePid(picture(40, 6, true, true))});
    s.push_back({"opaque", testkit::writePid(picture(13, 13, false, false))});
    s.push_back({"opaque-palette", testkit::writePid(picture(5, 30, false, true))});
    s.push_back({"empty", testkit::rawPid(0, 0, 0, {})});
    return s;
});

SeedSet palette("palette", [] {
    Seeds s;
    s.push_back({"ramp", testkit::writePal(testkit::rampPalette())});
    std::vector<uint8_t> longer = testkit::writePal(testkit::rampPalette());
    longer.insert(longer.end(), 10, 0xEE);
    s.push_back({"trailing", longer});
    return s;
});

SeedSet ani("ani", [] {
    Seeds s;
    s.push_back({"walk", testkit::writeAni("GAME/IMAGEZ/WALK", {{0, 1, 100, ""}, {2, 2, 80, "GAME_STEP"}, {0, 0, 0, ""}})});
    s.push_back({"empty", testkit::writeAni("", {})});
    s.push_back({"events", testkit::writeAni("S", {{3, 9, 1, "A B C"}, {2, 0, 65535, ""}, {0x8002, 65535, 7, "x"}})});
    return s;
});

}  // namespace
}  // namespace zorbit::fuzzseeds
