// Regression scenarios: levels from the test kit and save records, run
// exactly as loading a save game does, with frozen final checksums. The
// same program runs natively and as the Windows build under Wine, so the
// values prove that both builds simulate alike.

#include <gtest/gtest.h>

#include "engine/game/game.h"
#include "engine/play/save_record.h"
#include "testkit/game_levels.h"

namespace zorbit {
namespace {

using testkit::gridLevel;
using testkit::objectAt;
using testkit::startPoint;

struct Scenario {
    const char* name;
    std::vector<std::string> rows;
    std::vector<WwdObject> objects;
    const char* record;  // the save record's text after its header line
    uint32_t checksum;
};

const std::vector<std::string> kMaze = {
    "................",
    ".######.#######.",
    ".#............#.",
    ".#.####.#####.#.",
    ".#.#........#.#.",
    ".#.#.######.#.#.",
    "...#........#...",
    "####.######.####",
    "................",
};

std::vector<Scenario> scenarios() {
    return {
        {"four grunts cross a maze",
         kMaze,
         {startPoint(0, 0), startPoint(1, 0), startPoint(0, 8), startPoint(15, 8)},
         "level AREA1/WORLDZ/LEVEL1.WWD\ntime 30000\ncamera 0 0\n"
         "6400 R 0 0 600 600 0\n6400 M 240 144 0 0 0\n"
         "12000 S 4 0 0 0 0\n12010 M 16 16 0 0 0\n"
         "15000 R -10 -10 1000 1000 0\n15000 M 500 272 0 0 0\n",
         1492784025u},
        {"orders while entering, stop and a skipped command",
         {"..........", "..######..", "..........", ".........."},
         {startPoint(0, 0), startPoint(0, 3), startPoint(9, 3, 1)},
         "level AREA2/WORLDZ/LEVEL5.WWD\ntime 20000\ncamera 0 0\n"
         "100 S 1 0 0 0 0\n100 S 2 0 0 0 1\n100 M 300 48 0 0 0\n"
         "7000 S 0 0 0 0 0\n"  // id 0: refused by validation
         "7600 Z 0 0 0 0 0\n9000 M 16 112 0 0 0\n9000 X 1 0 0 0 0\n",
         3973897101u},
        {"arrows push a walker",
         {"........", "...>....", "........", "...A...."},
         {startPoint(0, 1), startPoint(0, 3)},
         "level AREA3/WORLDZ/LEVEL9.WWD\ntime 16000\ncamera 0 0\n"
         "6500 R 0 0 255 127 0\n6500 M 112 48 0 0 0\n9000 R 0 96 255 127 0\n9000 M 112 112 0 0 0\n",
         3249431724u},
        {"blocked grunt gives up after its retries",
         {"#####", "....#", "#####"},
         {startPoint(0, 1), startPoint(1, 1)},
         "level AREA4/WORLDZ/LEVEL13.WWD\ntime 12000\ncamera 0 0\n"
         "6400 S 1 0 0 0 0\n6400 M 112 48 0 0 0\n",
         939889883u},
    };
}

uint32_t run(const Scenario& sc) {
    SaveRecord record;
    const std::string text = std::string("clayforge save 1\n") + sc.record;
    EXPECT_TRUE(parseSaveRecord(text, record)) << sc.name;
    WwdLevel level = gridLevel(sc.rows, 1);
    // The area follows the record's level path, as the level files would.
    level.imageDir = record.levelPath.substr(0, 5) + "\\TILEZ";
    level.mainPlane().objects = sc.objects;
    Game game;
    auto sounds = std::make_shared<const std::set<std::string>>(std::set<std::string>{
        "VOICES/ACKNOWLEDGE/SELECTGRUNT1A", "VOICES/ACKNOWLEDGE/GOODCOMMANDC", "VOICES/ENTRANCEZ/TWOG"});
    game.setUpLevel(sounds, {}, level, 0, 3000);
    replayCommands(game, record, record.time);
    EXPECT_EQ(game.state().time, record.time) << sc.name;
    return game.checksum();
}

TEST(Scenarios, FinalChecksumsAreFrozen) {
    for (const Scenario& sc : scenarios()) EXPECT_EQ(run(sc), sc.checksum) << sc.name;
}

TEST(Scenarios, ReplayingTwiceGivesTheSameChecksum) {
    for (const Scenario& sc : scenarios()) EXPECT_EQ(run(sc), run(sc)) << sc.name;
}

}  // namespace
}  // namespace zorbit
