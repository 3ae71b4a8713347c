/*
 * Checks how level paths map to title slots, stage paths and areas, and what LevelTitles returns.
 * Numbered training and area levels get fixed numbered titles; other levels get the name stored in
 * the level, or the file name when that name is empty or the file can't be read.
 */
#include <gtest/gtest.h>

#include "engine/data/rez_archive.h"
#include "engine/frontend/level_titles.h"
#include "testkit/game_levels.h"
#include "testkit/rez_writer.h"
#include "testkit/wwd_writer.h"
#include "tests/test_support.h"

namespace zorbit::test {
namespace {

TEST(LevelTitles, NumberedLevelsHaveTitleNumbers) {
    struct Case {
        const char* path;
        int32_t index;
    };
    // Worked: TRAINING1 to TRAINING4 take 0 to 3, and LEVEL n of any area takes 3 + n, so LEVEL1
    // is 4 and LEVEL32 is 35. Letter case doesn't matter, and TRAINING5 and LEVEL33 fall outside
    // the range and give -1.
    const Case cases[] = {{"AREA1/WORLDZ/TRAINING1.WWD", 0}, {"AREA1/WORLDZ/TRAINING4.WWD", 3},
                          {"AREA1/WORLDZ/TRAINING5.WWD", -1}, {"AREA1/WORLDZ/LEVEL1.WWD", 4},
                          {"area8/worldz/level32.wwd", 35},  {"AREA8/WORLDZ/LEVEL33.WWD", -1},
                          {"GAME/BATTLEZ/LEVEL.WWD", -1},    {"Custom/mine.wwd", -1}};
    for (const Case& c : cases) EXPECT_EQ(levelTitleIndex(c.path), c.index) << c.path;
    // Area a holds levels 4(a−1)+1 to 4a, so stage 3 of area 2 is LEVEL7; area 0 stands for the
    // training levels.
    EXPECT_EQ(stageLevelPath(2, 3), "AREA2/WORLDZ/LEVEL7.WWD");
    EXPECT_EQ(stageLevelPath(0, 2), "AREA1/WORLDZ/TRAINING2.WWD");
    EXPECT_EQ(areaOfLevelPath("area3/worldz/level9.wwd"), 3);
    // Training paths belong to area 0, and a path outside the numbered folders falls back to area
    // 1.
    EXPECT_EQ(areaOfLevelPath("AREA1/WORLDZ/TRAINING2.WWD"), 0);
    EXPECT_EQ(areaOfLevelPath("C:/Custom/x.wwd"), 1);
}

TEST(LevelTitles, OthersAreNamedByTheirFileOrTheirFileName) {
    testkit::RezWriter rez;
    rez.add("GAME/BATTLEZ/PIT.WWD", testkit::writeWwd(testkit::gridLevel({"..."}, 1, "The Pit")));
    rez.add("GAME/BATTLEZ/NONAME.WWD", testkit::writeWwd(testkit::gridLevel({"..."}, 1, "")));
    rez.add("GAME/BATTLEZ/BAD.WWD", std::vector<uint8_t>{1, 2});
    ScratchDir dir;
    dir.write("ZORBIT.REZ", rez.build());
    dir.write("loose.wwd", testkit::writeWwd(testkit::gridLevel({"..."}, 1, "Loose One")));
    auto archives = GameArchives::open(dir.path());
    LevelTitles titles(*archives, ByteView());
    EXPECT_EQ(titles.title("GAME/BATTLEZ/PIT.WWD"), "The Pit");
    // An empty level name and an unreadable file both fall back to the file name without its
    // extension.
    EXPECT_EQ(titles.title("GAME/BATTLEZ/NONAME.WWD"), "NONAME");
    EXPECT_EQ(titles.title("GAME/BATTLEZ/BAD.WWD"), "BAD");
    // A level outside the archive is read from disk by its full path.
    EXPECT_EQ(titles.title(dir.file("loose.wwd")), "Loose One");
    EXPECT_EQ(titles.title("AREA1/WORLDZ/TRAINING2.WWD"), "Training Ground 2");
    // LEVEL12 of area 3 is its fourth stage, since area 3 starts at LEVEL9.
    EXPECT_EQ(titles.title("AREA3/WORLDZ/LEVEL12.WWD"), "Area 3, Stage 4");
    EXPECT_EQ(titles.title("X.W"), "X.W");
}

}  // namespace
}  // namespace zorbit::test
