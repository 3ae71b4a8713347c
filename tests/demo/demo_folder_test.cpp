/*
 * Checks the generated demo folder through the archives opened once by DemoArchivesTest.
 * Generation must give the same bytes each time, and the ZZZ archive must replace one REZ entry.
 * Each demo level must load with the pictures for its tiles and objects, a start, one exit and one
 * piece. The grunt animations must have a picture for every frame in every facing. The helpers
 * build frame paths and check that a picture exists and decodes with a palette.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "engine/data/rez_archive.h"
#include "engine/formats/ani.h"
#include "engine/formats/pid_image.h"
#include "engine/level/tile_rules.h"
#include "engine/level/wwd.h"
#include "testkit/demo/demo_folder.h"
#include "tests/demo/demo_archives.h"

namespace zorbit {
namespace {

class DemoFolderTest : public test::DemoArchivesTest {
protected:
    // For example, frame("X", 1) gives "X/FRAME001.PID".
    static std::string frame(const std::string& dir, int n) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "/FRAME%03d.PID", n);
        return dir + buf;
    }
    // A picture that exists and decodes to a non-empty image.
    static void expectPicture(const std::string& path) {
        const RezEntry* e = archives->find(path);
        ASSERT_NE(e, nullptr) << path;
        PidImage p = decodePid(archives->view(*e));
        EXPECT_GT(p.width, 0) << path;
        EXPECT_GT(p.height, 0) << path;
        EXPECT_TRUE(p.hasPalette) << path;
    }
};

// A second run must produce byte-identical REZ and ZZZ archives.
TEST_F(DemoFolderTest, IsTheSameOnEveryRun) {
    testkit::demo::DemoFolder again = testkit::demo::makeDemoFolder();
    EXPECT_TRUE(again.rez == folder->rez);
    EXPECT_TRUE(again.zzz == folder->zzz);
}

TEST_F(DemoFolderTest, OverlayReplacesOneFile) {
    const RezEntry* e = archives->find("AREA1/TILEZ/BACK/001.PID");
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(archives->sourceOf(*e), "ZZZ");
    // A neighbouring tile is still served from REZ, so the overlay replaces only the one file.
    EXPECT_STREQ(archives->sourceOf(*archives->find("AREA1/TILEZ/BACK/002.PID")), "REZ");
}

TEST_F(DemoFolderTest, EveryLevelLoadsWithItsTilesObjectsAndPiece) {
    ASSERT_EQ(testkit::demo::demoLevelPaths().size(), 5u);
    for (const std::string& path : testkit::demo::demoLevelPaths()) {
        SCOPED_TRACE(path);
        WwdLevel level = loadWwd(archives->read(path).data(), archives->read(path).size());
        EXPECT_EQ(areaOfLevel(level), 1);
        for (const WwdPlane& plane : level.planes) {
            // The set removes repeated tile numbers, so each picture is checked once. Tile 7
            // becomes "/007.PID" in the plane's first image set.
            std::set<int32_t> numbers(plane.tiles.begin(), plane.tiles.end());
            for (int32_t n : numbers) {
                char name[16];
                std::snprintf(name, sizeof name, "/%03d.PID", n);
                expectPicture(level.imageDir + "/" + plane.imageSets.at(0) + name);
            }
        }
        int starts = 0, pieces = 0, exits = 0;
        for (const WwdObject& o : level.mainPlane().objects) {
            // Each comparison adds 1 when it matches, so these are counts.
            starts += o.logic == "GruntStartingPoint";
            exits += o.logic == "ExitTrigger";
            pieces += o.imageSet == "GAME_INGAMEICONZ_WARPSTONEZ";
            // Objects without an image set have no picture to check.
            if (o.imageSet.empty()) continue;
            std::string r = level.resolveImageSet(o.imageSet);
            ASSERT_FALSE(r.empty()) << o.imageSet;
            // Only frame 1 of each object's resolved set is checked.
            expectPicture(frame(r, 1));
        }
        EXPECT_GE(starts, 1);
        EXPECT_EQ(pieces, 1);
        EXPECT_EQ(exits, 1);
    }
}

TEST_F(DemoFolderTest, GruntsHaveEveryFacingStandingAndWalking) {
    const char* facings[] = {"NORTH", "NORTHEAST", "EAST", "SOUTHEAST", "SOUTH", "SOUTHWEST", "WEST", "NORTHWEST"};
    for (std::string set : {"NORMAL", "SHOVEL", "CLUB", "GAUNTLETZ", "WARPSTONE"}) {
        for (std::string ani : {"IDLE1", "WALK"}) {
            std::string path = "ZORBIT/ANIZ/" + set + "GRUNT/" + ani + ".ANI";
            const RezEntry* e = archives->find(path);
            ASSERT_NE(e, nullptr) << path;
            AniFile file = decodeAni(archives->view(*e));
            ASSERT_FALSE(file.frames.empty());
            // Each frame's picture number is checked under every facing, in the WALK or IDLE
            // folder that matches the animation.
            for (const char* f : facings)
                for (const AniFrame& fr : file.frames)
                    expectPicture(frame("ZORBIT/IMAGEZ/" + set + "GRUNT/" + f + (ani == "WALK" ? "/WALK" : "/IDLE"),
                                        fr.picture));
        }
    }
    for (const char* colour : {"GREEN", "ORANGE", "RED", "BLUE", "YELLOW", "PURPLE"})
        EXPECT_NE(archives->find(std::string("ZORBIT/PALETTEZ/") + colour + "TOOL.PAL"), nullptr) << colour;
}

}  // namespace
}  // namespace zorbit
