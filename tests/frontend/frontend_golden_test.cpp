/*
 * Renders two frontend screens from the test kit's demo folder and compares them, reduced to a
 * quarter of their size, byte for byte against stored golden BMP files. When the rewrite flag is
 * set, each test saves its picture as the new golden and is skipped instead of compared.
 */
#include <gtest/gtest.h>

#include "engine/anim/image_cache.h"
#include "engine/base/files.h"
#include "engine/data/rez_archive.h"
#include "engine/frontend/frontend.h"
#include "engine/picture/surface.h"
#include "testkit/demo/demo_folder.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

// A quarter-size copy (each pixel the mean of a 4 × 4 block) keeps the
// golden files small while any change of a drawn element still shows.
Surface quarter(const Surface& s) {
    // Integer division drops any 1 to 3 leftover rows or columns; 640 × 480 becomes 160 × 120.
    Surface out(s.width() / 4, s.height() / 4);
    for (int32_t y = 0; y < out.height(); ++y)
        for (int32_t x = 0; x < out.width(); ++x) {
            uint32_t r = 0, g = 0, b = 0;
            for (int32_t dy = 0; dy < 4; ++dy)
                for (int32_t dx = 0; dx < 4; ++dx) {
                    const uint32_t p = s.pixel(x * 4 + dx, y * 4 + dy);
                    r += p >> 16 & 0xFF, g += p >> 8 & 0xFF, b += p & 0xFF;
                }
            // Each channel sum covers 16 pixels (at most 4080) and is rounded down; for example,
            // eight pixels of 255 and eight of 0 give 2040 / 16 = 127.
            out.setPixel(x, y, (r / 16) << 16 | (g / 16) << 8 | b / 16);
        }
    return out;
}

void compareGolden(const Surface& picture, const std::string& name) {
    const std::string golden = test::goldenPath(name);
    if (test::rewriteGolden) {
        picture.saveBmp(golden);
        GTEST_SKIP() << "rewrote " << golden;
    }
    // The ASSERT ends the test here when the golden file is absent, rather than comparing against
    // an empty read.
    ASSERT_TRUE(fileExists(golden)) << golden << " missing: run with --rewrite-golden";
    EXPECT_TRUE(readFile(golden) == picture.bmpBytes()) << "differs from " << golden;
}

class FrontendGolden : public ::testing::Test {
protected:
    // The archives are created before the cache and the frontend, which are both built on them;
    // members are destroyed in reverse order, so the frontend goes first.
    void SetUp() override {
        testkit::demo::writeDemoFolder(dir_.path());
        archives_ = GameArchives::open(dir_.path());
        cache_ = std::make_unique<ImageCache>(*archives_);
        frontend_ = std::make_unique<Frontend>(*archives_, *cache_, dir_.path());
    }
    Surface shot() {
        Surface s(640, 480);
        frontend_->render(s);
        return quarter(s);
    }
    test::ScratchDir dir_;
    std::unique_ptr<GameArchives> archives_;
    std::unique_ptr<ImageCache> cache_;
    std::unique_ptr<Frontend> frontend_;
};

TEST_F(FrontendGolden, TheMainMenuWithItsSecondEntryHovered) {
    frontend_->openTarget("main");
    FrameInput in;
    // In the menu tests, a first down press on a fresh main menu hovers its first entry; the
    // second update here moves the hover on to the second entry.
    in.pressed = {vk::down};
    frontend_->update(20, in);
    frontend_->update(20, in);
    compareGolden(shot(), "menu-main.bmp");
}

TEST_F(FrontendGolden, TheSampleResult) {
    frontend_->openTarget("booty");
    compareGolden(shot(), "menu-booty.bmp");
}

}  // namespace
}  // namespace zorbit
