#include <gtest/gtest.h>

#include <set>

#include "engine/anim/image_cache.h"
#include "engine/base/files.h"
#include "engine/data/rez_archive.h"
#include "engine/formats/pcx.h"
#include "engine/frontend/frontend.h"
#include "engine/level/wwd.h"
#include "engine/picture/surface.h"
#include "engine/base/log.h"
#include "testkit/demo/demo_art.h"
#include "testkit/demo/demo_folder.h"
#include "testkit/demo/demo_menus.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

// Every page of the menus finds what it draws in the demo folder: no
// button, picture or font is reported missing, and every list has entries.
TEST(DemoMenus, EveryPageFindsItsPicturesButtonsAndLevels) {
    test::ScratchDir dir;
    testkit::demo::writeDemoFolder(dir.path());
    openLog(dir.file("zorbit.log"));
    auto archives = GameArchives::open(dir.path());
    {
        ImageCache cache(*archives);
        Frontend f(*archives, cache, dir.path());
        f.setCustomFolder(joinPath(dir.path(), "Custom"));
        f.setMovies(true, true);
        EXPECT_EQ(f.customLevels().size(), 2u);
        EXPECT_EQ(f.battleMaps().size(), 2u);
        EXPECT_EQ(f.networkMaps().size(), 1u);
        Surface s(640, 480);
        for (const char* target : {"attract", "main", "single", "questz", "training", "area1", "area2", "multi",
                                   "moviez", "options", "custom", "battlez", "battlesetup", "host", "join", "help",
                                   "credits", "loading", "booty"}) {
            ASSERT_TRUE(f.openTarget(target));
            f.update(2000, FrameInput{});
            f.render(s);
        }
        EXPECT_GT(f.creditsHeight(), 0);
        // Area 2 has three of its four levels: the fourth entry stays closed.
        f.openTarget("area2");
        ASSERT_EQ(f.items().size(), 5u);
        EXPECT_TRUE(f.items()[2].enabled);
        EXPECT_FALSE(f.items()[3].enabled);
    }
    closeLog();
    std::string log;
    for (uint8_t c : readFile(dir.file("zorbit.log"))) log += static_cast<char>(c);
    for (const char* missing : {"fehlt", "nicht lesbar"}) EXPECT_EQ(log.find(missing), std::string::npos) << log;
}

TEST(DemoMenus, TitlePicturesComeInBothLayouts) {
    test::ScratchDir dir;
    testkit::demo::writeDemoFolder(dir.path());
    auto archives = GameArchives::open(dir.path());
    EXPECT_EQ(decodePcx(archives->read("STATEZ/ATTRACT/SCREENZ/TITLE1.PCX")).planes, 1);
    EXPECT_EQ(decodePcx(archives->read("STATEZ/ATTRACT/SCREENZ/TITLE2.PCX")).planes, 3);
    for (const std::string& path : testkit::demo::demoMenuLevelPaths()) {
        ByteView bytes = archives->read(path);
        EXPECT_FALSE(loadWwd(bytes.data(), bytes.size()).name.empty()) << path;
    }
}

// Every menu screen shows a title picture, darkened, behind its entries,
// its screen title and the area page's level title: those parts of the
// pictures carry no lettering of their own (the name keeps to the top-left
// corner, where no entry goes).
TEST(DemoMenus, TitlePicturesLeaveTheMenusMiddlePlain) {
    test::ScratchDir dir;
    testkit::demo::writeDemoFolder(dir.path());
    auto archives = GameArchives::open(dir.path());
    const Palette palette = testkit::demo::demoPalette();
    std::set<uint32_t> letters = {0xFFD800, 0x202020};  // the ink of drawn letters and their shadow
    for (int ink : {int(testkit::demo::kBlack), int(testkit::demo::kWhite)}) letters.insert(palette[ink].word());
    for (int i = 0; i < 8; ++i) letters.insert(palette[testkit::demo::kYellow + i].word());
    for (const char* path : {"STATEZ/ATTRACT/SCREENZ/TITLE1.PCX", "STATEZ/ATTRACT/SCREENZ/TITLE2.PCX"}) {
        const PcxPicture picture = decodePcx(archives->read(path));
        ASSERT_EQ(picture.width, 640);
        ASSERT_EQ(picture.height, 480);
        int32_t lettered = 0, corner = 0;
        for (int32_t y = 0; y < 480; ++y)
            for (int32_t x = 0; x < 640; ++x) {
                if (!letters.count(picture.pixels[static_cast<size_t>(y * 640 + x)])) continue;
                if (x < 160 && y < 60) ++corner;
                else ++lettered;
            }
        EXPECT_EQ(lettered, 0) << path;
        EXPECT_GT(corner, 0) << path << ": the name in the corner";
    }
}

}  // namespace
}  // namespace zorbit
