#include <gtest/gtest.h>

#include "engine/base/files.h"
#include "engine/play/autopilot.h"
#include "engine/play/level_run.h"
#include "engine/base/log.h"
#include "testkit/game_levels.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

constexpr const char* levelPath = "AREA1/WORLDZ/LEVEL1.WWD";

// An open level of 20 × 12 tiles with grunts at the start points and the
// exit triggers given.
WwdLevel levelWith(const std::vector<std::pair<int, int>>& starts, const std::vector<std::pair<int, int>>& exits) {
    WwdLevel level = testkit::gridLevel(std::vector<std::string>(12, std::string(20, '.')));
    std::vector<WwdObject>& objects = level.planes[0].objects;
    for (auto [c, r] : starts) objects.push_back(testkit::startPoint(c, r));
    for (auto [c, r] : exits) objects.push_back(testkit::objectAt("ExitTrigger", c, r));
    for (size_t i = 0; i < objects.size(); ++i) objects[i].id = static_cast<int32_t>(i + 1);
    if (!starts.empty()) level.startX = starts[0].first * 32 + 16, level.startY = starts[0].second * 32 + 16;
    return level;
}

struct Played {
    AutopilotResult result;
    uint64_t levelTime = 0;
};

Played autopilot(const WwdLevel& level, uint32_t limit) {
    test::ScratchDir dir;
    dir.write("ZORBIT.REZ", testkit::gameArchive({{levelPath, level}}));
    auto archives = GameArchives::open(dir.path());
    openLog(dir.file("zorbit.log"));
    LevelSounds silent;
    LevelRun run(*archives, levelPath, 640, 480, silent, LevelSettings{}, LevelResources{});
    Played p{runAutopilot(run, limit), run.levelTime()};
    closeLog();
    return p;
}

TEST(Autopilot, WinsByCarryingTheWarpstoneToTheLastFort) {
    // The first exit is walled in by nothing but distance; the autopilot goes to the last one.
    const Played p = autopilot(levelWith({{2, 2}}, {{18, 1}, {15, 9}}), 60000);
    EXPECT_TRUE(p.result.won);
    EXPECT_EQ(p.result.note, "");
    EXPECT_EQ(p.result.timeUsed, p.levelTime);
    EXPECT_GT(p.result.timeUsed, 12000u);
    EXPECT_LT(p.result.timeUsed, 12000u + 60000u);
}

TEST(Autopilot, ReportsWhyALevelWasNotWon) {
    constexpr uint32_t anyTime = UINT32_MAX;
    struct Case {
        const char* name;
        WwdLevel level;
        uint32_t limit;
        const char* note;
        uint32_t timeUsed;
    } cases[] = {
        {"no fort", levelWith({{2, 2}}, {}), 60000, "kein Fort (ExitTrigger) im Level", 0},
        // Without grunts the level may be lost before the 12 s are over.
        {"no grunt", levelWith({}, {{15, 9}}), 60000, "kein lebender eigener Grunt nach 12 s", anyTime},
        // The fort in the corner: its four tiles on the map are held by
        // other grunts; 20 sweeps with 500 ms between them.
        {"no place at the fort", levelWith({{8, 8}, {0, 0}, {1, 0}, {0, 1}, {1, 1}}, {{0, 0}}), 60000,
         "kein Platz am Fort", 12000 + 20 * 500},
        // The level is won only 4960 ms after the fort is reached.
        {"won too late", levelWith({{2, 2}}, {{15, 9}}), 2000, "nach 2 s nicht gewonnen", 12000 + 2000},
    };
    for (const Case& c : cases) {
        const Played p = autopilot(c.level, c.limit);
        EXPECT_FALSE(p.result.won) << c.name;
        EXPECT_EQ(p.result.note, c.note) << c.name;
        if (c.timeUsed != anyTime) {
            EXPECT_EQ(p.result.timeUsed, c.timeUsed) << c.name;
        }
    }
}

TEST(Autopilot, AdvancingWithoutInputCountsItsSlices) {
    test::ScratchDir dir;
    dir.write("ZORBIT.REZ", testkit::gameArchive({{levelPath, levelWith({{2, 2}}, {{15, 9}})}}));
    auto archives = GameArchives::open(dir.path());
    openLog(dir.file("zorbit.log"));
    LevelSounds silent;
    LevelRun run(*archives, levelPath, 640, 480, silent, LevelSettings{}, LevelResources{});
    EXPECT_EQ(advanceWithoutInput(run, 1000), 10u);
    EXPECT_EQ(run.levelTime(), 1000u);
    EXPECT_EQ(advanceWithoutInput(run, 50), 1u);  // a part of a slice is a whole slice
    run.setPaused(true);
    EXPECT_EQ(advanceWithoutInput(run, 1000), 10u);
    closeLog();
}

}  // namespace
}  // namespace zorbit
