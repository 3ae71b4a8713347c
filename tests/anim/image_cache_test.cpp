/*
 * Tests ImageCache, which loads pictures from the game archives by path and variant, frames of
 * image sets, tiles by number, and animations that pair an ANI with an image set. Each result is
 * kept, so repeated calls return the same object. The fixture writes one archive with good,
 * palette-less and unreadable pictures, the GREEN and RED team palettes, image sets mixed with
 * text files, two ANIs and three tiles. It opens the log in the scratch folder so tests can
 * compare its exact text.
 */
#include <gtest/gtest.h>

#include "engine/anim/image_cache.h"
#include "engine/base/files.h"
#include "engine/data/rez_archive.h"
#include "engine/base/log.h"
#include "testkit/ani_writer.h"
#include "testkit/pal_writer.h"
#include "testkit/pid_writer.h"
#include "testkit/rez_writer.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

// A 2 × 1 picture, indices 1 and 200; its offset x tells the files apart.
std::vector<uint8_t> pid(int32_t id, bool ownPalette = true) {
    testkit::PidPicture p;
    p.width = 2;
    p.height = 1;
    p.offsetX = id;
    p.pixels = {1, 200};
    // Without its own palette the picture turns grey by index: the GREY case maps index 1 to
    // 0x010101 and index 200 to 0xC8C8C8.
    if (ownPalette) p.palette = testkit::rampPalette();
    return testkit::writePid(p);
}

// Differs from the ramp only at index 1, so the RED variant turns index 1 into 0xFA0000 and leaves
// index 200 as it was.
Palette redTool() {
    Palette p = testkit::rampPalette();
    p[1] = Rgb{250, 0, 0};
    return p;
}

// A game folder with pictures, an image set, animations, tiles and the
// palettes of the team colour RED; the log goes to a file of the folder.
class ImageCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        testkit::RezWriter w;
        w.add("ZORBIT/IMAGEZ/SPRITE.PID", pid(1));
        w.add("ZORBIT/IMAGEZ/GREY.PID", pid(2, false));
        // Ten zero bytes cannot be read as a picture; this file drives the logged-failure cases.
        w.add("ZORBIT/IMAGEZ/BAD.PID", std::vector<uint8_t>(10, 0));
        w.add("ZORBIT/PALETTEZ/GREENTOOL.PAL", testkit::writePal(testkit::rampPalette()));
        w.add("ZORBIT/PALETTEZ/REDTOOL.PAL", testkit::writePal(redTool()));
        w.add("GAME/IMAGEZ/SET/FRAME001.PID", pid(11));
        w.add("GAME/IMAGEZ/SET/FRAME002.PID", pid(12));
        // FRAME1000 checks that frame numbers are not limited to three digits.
        w.add("GAME/IMAGEZ/SET/FRAME1000.PID", pid(1000));
        w.add("GAME/IMAGEZ/SET/NOTES.TXT", "x");
        w.add("GAME/IMAGEZ/LOOSE/ZED.PID", pid(26));
        w.add("GAME/IMAGEZ/LOOSE/BEE.PID", pid(2));
        w.add("GAME/IMAGEZ/LOOSE/A.TXT", "x");
        w.add("GAME/IMAGEZ/TEXTONLY/A.TXT", "x");
        w.add("GAME/IMAGEZ/SINGLE.PID", pid(99));
        // Asks for pictures 1, 0, 7 (which does not exist), 2 and 1000 of SET, with durations 100,
        // 50, 30, 20 and 10.
        w.add("GAME/ANIZ/WALK.ANI", testkit::writeAni("SET", {{0, 1, 100, ""}, {0, 0, 50, ""}, {2, 7, 30, "STEP"},
                                                              {0, 2, 20, ""}, {0, 1000, 10, ""}}));
        // The last argument of 10001 makes the cache reject this ANI with its
        // implausible-picture-count message.
        w.add("GAME/ANIZ/BAD.ANI", testkit::writeAni("", {}, 10001));
        w.add("LEVEL/TILEZ/A/000.PID", pid(500));
        w.add("LEVEL/TILEZ/A/012.PID", pid(512));
        w.add("LEVEL/TILEZ/A/70000.PID", pid(570));
        dir_.write("ZORBIT.REZ", w.build());
        archives_ = GameArchives::open(dir_.path());
        openLog(dir_.file("zorbit.log"));
    }
    void TearDown() override { closeLog(); }

    // Closes the log so everything written so far reaches the file, adds the text without CRs to
    // logText_, and reopens the log so later lines are still recorded.
    std::string log() {
        closeLog();
        std::vector<uint8_t> b = readFile(dir_.file("zorbit.log"));
        for (uint8_t c : b)
            if (c != '\r') logText_ += static_cast<char>(c);  // Windows writes the log with CRLF
        openLog(dir_.file("zorbit.log"));
        return logText_;
    }

    test::ScratchDir dir_;
    std::unique_ptr<GameArchives> archives_;
    std::string logText_;
};

TEST_F(ImageCacheTest, EveryVariantGivesItsOwnPictureOnce) {
    ImageCache cache(*archives_);
    // c1 and c200 are the ramp colours of indices 1 and 200, which is what the unvaried picture
    // shows.
    const uint32_t c1 = testkit::rampPalette()[1].word(), c200 = testkit::rampPalette()[200].word();
    struct Case {
        const char* path;
        const char* variant;
        std::vector<uint32_t> pixels;
        std::vector<uint8_t> opacity;
        bool brighten;
    } cases[] = {
        {"ZORBIT/IMAGEZ/SPRITE.PID", "", {c1, c200}, {}, false},
        {"zorbit\\imagez\\sprite.pid", "RED", {0xFA0000, c200}, {}, false},
        {"ZORBIT/IMAGEZ/SPRITE.PID", "@50", {c1, c200}, {127, 127}, false},
        {"ZORBIT/IMAGEZ/SPRITE.PID", "brighten", {0, 0}, {1, 200}, true},
        {"ZORBIT/IMAGEZ/SPRITE.PID", "#00FF00@60", {0x00FF00, 0x00FF00}, {0, 120}, false},
        {"ZORBIT/IMAGEZ/SPRITE.PID", "#a0b0c0", {0xA0B0C0, 0xA0B0C0}, {1, 200}, false},
        {"ZORBIT/IMAGEZ/SPRITE.PID", "@100", {c1, c200}, {}, false},
        {"ZORBIT/IMAGEZ/SPRITE.PID", "@250x", {c1, c200}, {}, false},
        {"ZORBIT/IMAGEZ/SPRITE.PID", "@x", {c1, c200}, {0, 0}, false},
        {"ZORBIT/IMAGEZ/SPRITE.PID", "RED@20", {0xFA0000, c200}, {51, 51}, false},
        {"ZORBIT/IMAGEZ/SPRITE.PID", "BLUE", {c1, c200}, {}, false},
        {"ZORBIT/IMAGEZ/GREY.PID", "RED", {0x010101, 0xC8C8C8}, {}, false},
    };
    std::vector<const Image*> seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.variant);
        const Image* im = cache.image(c.path, c.variant);
        ASSERT_NE(im, nullptr);
        EXPECT_EQ(im->pixels, c.pixels);
        EXPECT_EQ(im->opacity, c.opacity);
        EXPECT_EQ(im->brighten, c.brighten);
        // Every case must give a different Image, even when the pixels match. "", "@100", "@250x"
        // and "BLUE" all show c1 and c200 with no opacity, yet each is a separate object.
        for (const Image* other : seen) EXPECT_NE(im, other);
        seen.push_back(im);
    }
    // A second pass returns the very same pointers, so each path and variant pair is loaded once.
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cache.image(cases[i].path, cases[i].variant), seen[i]);
    EXPECT_NE(cache.teamColours("RED"), nullptr);
    EXPECT_EQ(cache.teamColours("BLUE"), nullptr);
    // BLUE is asked for twice, by the variant and by teamColours, but is logged only once. A
    // missing team colour is not counted as a failure.
    EXPECT_EQ(log(), "Teamfarbe BLUE nicht verfügbar: Teamfarbe: ZORBIT/PALETTEZ/BLUETOOL.PAL fehlt\n");
    EXPECT_EQ(cache.failures(), 0);
}

// Both rounds make the same requests. Missing files return null without logging. BAD.PID is logged
// once for its plain variant and once for RED. BAD.ANI is logged once under a key that joins the
// upper-cased ANI path, the set and the variant. Failures are 3 however often they are asked for.
TEST_F(ImageCacheTest, MissesAreSilentAndFailuresLoggedOnce) {
    ImageCache cache(*archives_);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(cache.image("ZORBIT/IMAGEZ/NONE.PID"), nullptr);
        EXPECT_EQ(cache.image("ZORBIT/IMAGEZ/BAD.PID"), nullptr);
        EXPECT_EQ(cache.image("ZORBIT/IMAGEZ/BAD.PID", "RED"), nullptr);
        EXPECT_EQ(cache.animation("GAME/IMAGEZ/SET", "GAME/ANIZ/NONE.ANI"), nullptr);
        EXPECT_EQ(cache.animation("GAME/IMAGEZ/SET", "game/aniz/bad.ani", "RED"), nullptr);
    }
    EXPECT_EQ(log(),
              "Bild nicht lesbar: ZORBIT/IMAGEZ/BAD.PID (ByteView::read außerhalb des Bereichs)\n"
              "Bild nicht lesbar: ZORBIT/IMAGEZ/BAD.PID (ByteView::read außerhalb des Bereichs)\n"
              "Animation nicht lesbar: GAME/ANIZ/BAD.ANI|GAME/IMAGEZ/SET#RED (ANI: unplausible Bildanzahl)\n");
    EXPECT_EQ(cache.failures(), 3);
    ImageCache::Stats s = cache.stats();
    EXPECT_EQ(s.images, 0u);
    EXPECT_EQ(s.misses, 3u);
}

// frame(directory, n) reads FRAMEnnn.PID. When n ≤ 0 or the frame is missing (3), it gives the
// first frame (id 11). A directory without FRAME files gives its first PID by name, so BEE has id
// 2. A directory of text files gives null. SINGLE has no folder but a SINGLE.PID beside it, which
// answers for every n.
TEST_F(ImageCacheTest, FramePicturesOfImageSets) {
    ImageCache cache(*archives_);
    struct Case {
        const char* directory;
        int32_t n;
        int32_t id;  // offset x of the picture, 0 for nothing
    } cases[] = {
        {"GAME/IMAGEZ/SET", 1, 11},      {"GAME/IMAGEZ/SET", 0, 11},     {"GAME/IMAGEZ/SET", -4, 11},
        {"game/imagez/set/", 2, 12},     {"GAME/IMAGEZ/SET", 1000, 1000}, {"GAME/IMAGEZ/SET", 3, 11},
        {"GAME/IMAGEZ/LOOSE", 1, 2},     {"GAME/IMAGEZ/TEXTONLY", 1, 0}, {"GAME/IMAGEZ/SINGLE", 5, 99},
        {"GAME/IMAGEZ/NOWHERE", 1, 0},
    };
    for (const Case& c : cases) {
        const Image* im = cache.frame(c.directory, c.n);
        EXPECT_EQ(im ? im->offsetX : 0, c.id) << c.directory << " " << c.n;
    }
    // frame passes the variant on and hands back the same object as a direct image call for the
    // frame's file.
    EXPECT_EQ(cache.frame("GAME/IMAGEZ/SET", 2, "brighten"), cache.image("GAME/IMAGEZ/SET/FRAME002.PID", "brighten"));
}

TEST_F(ImageCacheTest, AnimationsPairAnAniWithAnImageSet) {
    ImageCache cache(*archives_);
    // Animations are keyed on set, ANI path and variant. The lower-case set and the backslash path
    // find the same entry, while dropping the variant gives another.
    const Animation* a = cache.animation("game/imagez/set", "GAME/ANIZ/WALK.ANI", "RED");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(cache.animation("GAME/IMAGEZ/SET", "GAME\\ANIZ\\WALK.ANI", "RED"), a);
    EXPECT_NE(cache.animation("GAME/IMAGEZ/SET", "GAME/ANIZ/WALK.ANI"), a);
    ASSERT_EQ(a->pictures.size(), 5u);
    EXPECT_EQ(a->pictures[0], cache.image("GAME/IMAGEZ/SET/FRAME001.PID", "RED"));
    EXPECT_EQ(a->pictures[1], nullptr);  // picture 0: nothing asked for
    EXPECT_EQ(a->pictures[2], nullptr);  // FRAME007 is missing
    EXPECT_EQ(a->pictures[3], cache.image("GAME/IMAGEZ/SET/FRAME002.PID", "RED"));
    // Picture number 1000 resolves to FRAME1000.PID.
    EXPECT_EQ(a->pictures[4]->offsetX, 1000);
    // Only picture 7 counts as missing; picture 0 asks for nothing.
    EXPECT_EQ(a->missing, 1);
    ASSERT_EQ(a->timing.size(), 5u);
    EXPECT_EQ(a->timing[1].duration, 50);
    EXPECT_FALSE(a->timing[1].visible);
    EXPECT_TRUE(a->timing[2].visible);
    // firstPicture gives the first non-null picture, here picture 0.
    EXPECT_EQ(ImageCache::firstPicture(*a), a->pictures[0]);

    // Without an ANI: every PID of the directory, 100 ms each, in name order.
    const Animation* loose = cache.animation("GAME/IMAGEZ/LOOSE", "");
    ASSERT_NE(loose, nullptr);
    ASSERT_EQ(loose->pictures.size(), 2u);
    // Name order puts BEE (id 2) before ZED (id 26), and A.TXT is skipped.
    EXPECT_EQ(loose->pictures[0]->offsetX, 2);
    EXPECT_EQ(loose->pictures[1]->offsetX, 26);
    for (const FrameTiming& t : loose->timing) {
        EXPECT_EQ(t.duration, 100);
        EXPECT_TRUE(t.visible);
    }
    EXPECT_EQ(cache.animation("GAME/IMAGEZ/TEXTONLY", ""), nullptr);
    Animation none;
    none.pictures = {nullptr, nullptr};
    EXPECT_EQ(ImageCache::firstPicture(none), nullptr);
    // Neither the missing FRAME007 nor the empty TEXTONLY folder is logged.
    EXPECT_EQ(log(), "");
}

// Tile n is read from a file with n padded to three digits, so 12 reads 012.PID, while 70000 reads
// 70000.PID. Missing 5, negative -1 and INT32_MAX give null. Asking 12 again changes nothing.
TEST_F(ImageCacheTest, TileImagesAreLoadedOncePerNumber) {
    ImageCache cache(*archives_);
    TileSet tiles("LEVEL/TILEZ/A");
    struct Case {
        int32_t n, id;
    } cases[] = {{12, 512}, {0, 500}, {5, 0}, {-1, 0}, {70000, 570}, {INT32_MAX, 0}, {12, 512}};
    for (const Case& c : cases) {
        const Image* im = cache.tileImage(tiles, c.n);
        EXPECT_EQ(im ? im->offsetX : 0, c.id) << c.n;
    }
    // The images vector reaches 13 slots, enough for number 12. asked marks 5 as tried but not 6.
    // Asking 70000 and INT32_MAX leaves far with two entries.
    EXPECT_EQ(tiles.images.size(), 13u);
    EXPECT_TRUE(tiles.asked[5]);
    EXPECT_FALSE(tiles.asked[6]);
    EXPECT_EQ(tiles.far.size(), 2u);
}

}  // namespace
}  // namespace zorbit
