// The search on a plain grid: '#' walls, '$' passable at extra cost, 'o'
// jump-over tiles for a springing grunt, '.' floor.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/game/path_search.h"
#include "tests/game/plain_path_search.h"

namespace zorbit {
namespace {

using test::route;

class GridRules : public PathRules {
public:
    explicit GridRules(std::vector<std::string> rows, bool spring = false) : rows_(std::move(rows)), spring_(spring) {}
    int32_t width() const { return static_cast<int32_t>(rows_[0].size()); }
    int32_t height() const { return static_cast<int32_t>(rows_.size()); }
    char at(int32_t c, int32_t r) const {
        return c < 0 || r < 0 || c >= width() || r >= height() ? '#' : rows_[static_cast<size_t>(r)][static_cast<size_t>(c)];
    }
    bool passable(int32_t c, int32_t r, bool, int64_t& extra) const override {
        const char t = at(c, r);
        if (t == '$') extra = 20000;
        return t != '#' && t != 'o';
    }
    bool blocksCorner(int32_t c, int32_t r) const override { return at(c, r) == '#'; }
    bool canJump() const override { return spring_; }
    bool jumpOver(int32_t c, int32_t r) const override { return at(c, r) == 'o'; }
    bool extraCostsNeverNegative() const override { return true; }
    void set(int32_t c, int32_t r, char t) { rows_[static_cast<size_t>(r)][static_cast<size_t>(c)] = t; }
    const std::vector<std::string>& rows() const { return rows_; }

private:
    std::vector<std::string> rows_;
    bool spring_;
};

TEST(PathSearch, RoutesFollowCostsTiesAndTheNeighbourOrder) {
    struct Case {
        const char* what;
        std::vector<std::string> grid;
        TilePoint start, target;
        bool nextTo;
        bool spring;
        std::string expected;
    };
    const Case cases[] = {
        {"start on the target", {"...", "...", "..."}, {1, 1}, {1, 1}, false, false, ""},
        {"straight line east", {"....."}, {0, 0}, {4, 0}, false, false, "(1,0)(2,0)(3,0)(4,0)"},
        {"diagonal is cheaper than two straight steps", {"...", "...", "..."}, {0, 0}, {2, 2}, false, false,
         "(1,1)(2,2)"},
        // East then south-east and south-east then east both cost 2001; the
        // second passes nearer the target (sum of squared distances 1 vs 2).
        {"equal cost: the route nearer the target wins", {"...", "..."}, {0, 0}, {2, 1}, false, false,
         "(1,1)(2,1)"},
        {"no corner cutting past walls", {".#", ".."}, {0, 0}, {1, 1}, false, false, "(0,1)(1,1)"},
        {"walled in", {".#.", "##.", "..."}, {0, 0}, {2, 2}, false, false, "none"},
        {"next to the target", {"....."}, {0, 0}, {4, 0}, true, false, "(1,0)(2,0)(3,0)"},
        {"impassable target switches to next to", {"....#"}, {0, 0}, {4, 0}, false, false, "(1,0)(2,0)(3,0)"},
        {"an extra cost tile is avoided when a detour is cheaper", {"...", ".$.", "..."}, {1, 0}, {1, 2}, false,
         false, "(0,1)(1,2)"},
        {"a spring jumps a jump-over tile", {".o."}, {0, 0}, {2, 0}, false, true, "(2,0)"},
        {"without a spring a jump-over tile blocks", {".o."}, {0, 0}, {2, 0}, false, false, "none"},
    };
    for (const Case& c : cases) {
        GridRules rules(c.grid, c.spring);
        PathScratch scratch;
        PathResult r = searchPath(rules, rules.width(), rules.height(), c.start, c.target, c.nextTo, false, scratch);
        EXPECT_EQ(route(r), c.expected) << c.what;
    }
}

TEST(PathSearch, EqualRoutesWithEqualTiesTakeTheOnePushedFirst) {
    // Around a pillar both ways cost 4000 with equal sums of squared
    // distances; east is pushed before west, so the east side wins.
    GridRules rules({"...", ".#.", "..."});
    PathScratch scratch;
    PathResult up = searchPath(rules, 3, 3, {1, 0}, {1, 2}, false, false, scratch);
    EXPECT_EQ(route(up), "(2,0)(2,1)(2,2)(1,2)");
    PathResult again = searchPath(rules, 3, 3, {1, 0}, {1, 2}, false, false, scratch);
    EXPECT_EQ(route(again), route(up)) << "reused buffers must not change the result";
}

TEST(PathSearch, ARepeatedSearchIsAnsweredFromMemoryOnlyWhileEveryAnswerHolds) {
    // A short search in the corner of a large field, asked again after
    // changes: a change to a tile it asked about (a wall, an extra cost, a
    // jump-over tile) makes it search afresh; a change far away does not.
    std::vector<std::string> field(40, std::string(40, '.'));
    for (int32_t c = 0; c < 8; ++c) field[3][static_cast<size_t>(c)] = '#';
    GridRules rules(field);
    PathScratch scratch;
    const TilePoint from{1, 1}, to{2, 6};
    auto search = [&](const GridRules& r, bool nextTo = false, bool strict = false) {
        return searchPath(r, 40, 40, from, to, nextTo, strict, scratch);
    };
    const PathResult first = search(rules);
    EXPECT_EQ(scratch.reused, 0u);
    EXPECT_EQ(route(search(rules)), route(first));
    EXPECT_EQ(scratch.reused, 1u);

    struct Change {
        const char* what;
        int32_t column, row;
        char tile;
        bool reused;
    };
    const Change changes[] = {
        {"a wall far away", 35, 35, '#', true},
        {"the gap closes", 8, 3, '#', false},
        {"the same map again", 35, 35, '#', true},
        {"an extra cost on the way", 9, 4, '$', false},
        {"a jump-over tile on the way", 9, 2, 'o', false},
        {"the far wall goes", 35, 35, '.', true},
    };
    for (const Change& c : changes) {
        rules.set(c.column, c.row, c.tile);
        const uint64_t before = scratch.reused;
        const PathResult got = search(rules);
        EXPECT_EQ(route(got), route(test::plainSearch(rules, 40, 40, from, to, false, false))) << c.what;
        EXPECT_EQ(scratch.reused - before, c.reused ? 1u : 0u) << c.what;
    }
    // Another kind of search between the same tiles is a search of its own.
    const uint64_t before = scratch.reused;
    EXPECT_EQ(route(search(rules, true)), route(test::plainSearch(rules, 40, 40, from, to, true, false)));
    EXPECT_EQ(route(search(rules, false, true)), route(test::plainSearch(rules, 40, 40, from, to, false, true)));
    GridRules springing(rules.rows(), true);
    EXPECT_EQ(route(search(springing)), route(test::plainSearch(springing, 40, 40, from, to, false, false)));
    EXPECT_EQ(scratch.reused, before);
    // A target that becomes a wall turns the search into "next to".
    rules.set(to.column, to.row, '#');
    EXPECT_EQ(route(search(rules)), route(test::plainSearch(rules, 40, 40, from, to, false, false)));
    EXPECT_EQ(scratch.reused, before);
}

TEST(PathSearch, GruntsFollowingTheirRoutesGetThePlainSearchesAnswerAtEveryStep) {
    // A route is searched and then searched again from every tile along it,
    // as a grunt does step by step, while the map sometimes changes next to
    // the route, on it or far away. Open fields with pillars give routes of
    // equal cost and tie, which must not be followed from memory.
    struct Case {
        int32_t size, wallEvery, seed;
        bool spring;
    };
    const Case cases[] = {{12, 40, 1, false}, {24, 6, 2, false}, {24, 5, 3, true},
                          {40, 9, 4, false},  {40, 4, 5, true},  {48, 1000, 6, false}};
    PathScratch scratch;
    uint64_t steps = 0;
    for (const Case& c : cases) {
        std::vector<std::string> grid(static_cast<size_t>(c.size), std::string(static_cast<size_t>(c.size), '.'));
        uint32_t x = static_cast<uint32_t>(c.seed);
        auto draw = [&](uint32_t n) {
            x = x * 1664525u + 1013904223u;
            return (x >> 8) % n;
        };
        for (auto& row : grid)
            for (char& t : row) {
                const uint32_t d = draw(static_cast<uint32_t>(c.wallEvery * 3));
                t = d < 2 ? '#' : d == 2 ? '$' : d == 3 ? 'o' : '.';
            }
        for (int32_t p = 4; p + 2 < c.size; p += 9) grid[static_cast<size_t>(p)][static_cast<size_t>(p)] = '#';
        GridRules rules(grid, c.spring);
        for (int i = 0; i < 30; ++i) {
            TilePoint at{int32_t(draw(uint32_t(c.size))), int32_t(draw(uint32_t(c.size)))};
            const TilePoint to{int32_t(draw(uint32_t(c.size))), int32_t(draw(uint32_t(c.size)))};
            for (int step = 0; step < 3 * c.size; ++step) {
                const PathResult want = test::plainSearch(rules, c.size, c.size, at, to, false, false);
                const PathResult got = searchPath(rules, c.size, c.size, at, to, false, false, scratch);
                ASSERT_EQ(route(got), route(want)) << "size " << c.size << " seed " << c.seed << " from " << at.column
                                                   << "," << at.row << " to " << to.column << "," << to.row;
                if (!want.found || want.steps.empty()) break;
                ++steps;
                // Now and then a tile changes: beside the way, on it, or anywhere.
                const uint32_t change = draw(8);
                const TilePoint next = want.steps.front();
                if (change == 0 && want.steps.size() > 2) {
                    const TilePoint on = want.steps[1 + draw(uint32_t(want.steps.size() - 1))];
                    rules.set(on.column, on.row, draw(2) ? '$' : '#');
                } else if (change == 1) {
                    const int32_t cc = std::clamp<int32_t>(next.column + int32_t(draw(3)) - 1, 0, c.size - 1);
                    const int32_t rr = std::clamp<int32_t>(next.row + int32_t(draw(3)) - 1, 0, c.size - 1);
                    rules.set(cc, rr, ".$#o"[draw(4)]);
                } else if (change == 2) {
                    rules.set(int32_t(draw(uint32_t(c.size))), int32_t(draw(uint32_t(c.size))), ".$#o"[draw(4)]);
                }
                at = next;
            }
        }
    }
    EXPECT_GT(steps, 1000u);
    EXPECT_GT(scratch.followed, steps / 4) << "routes must mostly be followed from memory";
    EXPECT_LT(scratch.followed, steps) << "changes and equal routes must make some steps search afresh";
}

TEST(PathSearch, TheMemoryOfSearchesKeepsToItsBudget) {
    // Searches across a winding 64 x 64 maze each touch thousands of tiles;
    // with a budget of 64 KiB the oldest are forgotten, the answers stay
    // those of the plain search, and a search too big for a quarter of the
    // budget is not remembered at all.
    std::vector<std::string> maze(64, std::string(64, '.'));
    for (int32_t r = 2; r < 64; r += 4)
        for (int32_t c = 0; c < 64; ++c)
            if ((r / 4) % 2 ? c != 1 : c != 62) maze[static_cast<size_t>(r)][static_cast<size_t>(c)] = '#';
    GridRules rules(maze);
    PathScratch scratch;
    scratch.rememberedBytes = 64 << 10;
    for (int32_t i = 0; i < 12; ++i) {
        const TilePoint from{i, 0}, to{63 - i, 63};
        EXPECT_EQ(route(searchPath(rules, 64, 64, from, to, false, false, scratch)),
                  route(test::plainSearch(rules, 64, 64, from, to, false, false)));
        EXPECT_LE(scratch.rememberedBytesInUse(), scratch.rememberedBytes);
    }
    EXPECT_GT(scratch.rememberedBytesInUse(), 0u);
    scratch.rememberedBytes = 4 << 10;
    scratch.forget();
    EXPECT_EQ(route(searchPath(rules, 64, 64, {0, 0}, {63, 63}, false, false, scratch)),
              route(test::plainSearch(rules, 64, 64, {0, 0}, {63, 63}, false, false)));
    EXPECT_EQ(scratch.rememberedBytesInUse(), 0u);
}

TEST(PathSearch, CostsBeyondThirtyTwoBitsStillCompare) {
    // 120000 tiles at 21000 each add up to more than 2^31: with 32-bit costs
    // the sums overflow (which the sanitizer build traps).
    const int32_t length = 120000;
    std::vector<std::string> grid{std::string(static_cast<size_t>(length), '$')};
    grid[0][0] = '.';
    grid[0][static_cast<size_t>(length - 1)] = '.';
    GridRules rules(grid);
    PathScratch scratch;
    PathResult r = searchPath(rules, length, 1, {0, 0}, {length - 1, 0}, false, false, scratch);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.steps.size(), static_cast<size_t>(length - 1));
}

TEST(PathSearch, WalksTheSameRoutesAsThePlainSearch) {
    // Grids with walls, extra-cost and jump-over tiles, searched between many
    // pairs with and without "next to", with and without a spring, with one
    // scratch reused throughout.
    struct Case {
        int32_t size, wallEvery, seed;
    };
    // Two grids of one size in a row: answers kept for one map must not
    // leak into the search of the next.
    // The dense grids break into pockets, so that many searches between
    // large regions have no answer and end early.
    const Case cases[] = {{7, 3, 1}, {16, 4, 2}, {16, 3, 5}, {23, 5, 3}, {40, 7, 4}, {48, 2, 6}, {64, 3, 7}};
    PathScratch scratch;
    int routes = 0;
    for (const Case& c : cases) {
        std::vector<std::string> grid(static_cast<size_t>(c.size), std::string(static_cast<size_t>(c.size), '.'));
        uint32_t x = static_cast<uint32_t>(c.seed);
        auto draw = [&](uint32_t n) { x = x * 1664525u + 1013904223u; return (x >> 8) % n; };
        for (auto& row : grid)
            for (char& t : row) {
                const uint32_t d = draw(static_cast<uint32_t>(c.wallEvery * 3));
                t = d < 2 ? '#' : d == 2 ? '$' : d == 3 ? 'o' : '.';
            }
        for (int spring = 0; spring < 2; ++spring) {
            GridRules rules(grid, spring != 0);
            for (int i = 0; i < 40; ++i) {
                const TilePoint a{int32_t(draw(uint32_t(c.size))), int32_t(draw(uint32_t(c.size)))};
                const TilePoint b{int32_t(draw(uint32_t(c.size))), int32_t(draw(uint32_t(c.size)))};
                for (int nextTo = 0; nextTo < 2; ++nextTo) {
                    const PathResult want = test::plainSearch(rules, c.size, c.size, a, b, nextTo != 0, false);
                    const PathResult got = searchPath(rules, c.size, c.size, a, b, nextTo != 0, false, scratch);
                    EXPECT_EQ(route(got), route(want)) << c.size << " spring " << spring << " from " << a.column << ","
                                                       << a.row << " to " << b.column << "," << b.row;
                    routes += want.found && !want.steps.empty();
                }
            }
        }
    }
    EXPECT_GT(routes, 200) << "the grids must leave most pairs connected";
}

TEST(PathSearch, AGoalThatCannotBeReachedIsRefused) {
    // A wide open field with a walled pocket: searches into the pocket and
    // out of it have no answer; a spring jumps the ring of jump-over tiles.
    std::vector<std::string> grid(48, std::string(48, '.'));
    for (int32_t i = 30; i <= 36; ++i) grid[30][i] = grid[36][i] = grid[i][30] = grid[i][36] = '#';
    std::vector<std::string> ringed = grid;
    for (int32_t i = 30; i <= 36; ++i) ringed[30][i] = ringed[36][i] = ringed[i][30] = ringed[i][36] = 'o';
    struct Case {
        const char* name;
        const std::vector<std::string>* rows;
        bool spring, nextTo;
        TilePoint from, to;
        bool found;
    };
    const std::vector<Case> cases = {
        {"into the pocket", &grid, false, false, {2, 2}, {33, 33}, false},
        {"next to a tile in the pocket", &grid, false, true, {2, 2}, {33, 33}, false},
        {"next to the pocket's wall from outside", &grid, false, true, {2, 2}, {30, 33}, true},
        {"out of the pocket", &grid, false, false, {33, 33}, {2, 2}, false},
        {"a spring jumps into the pocket", &ringed, true, false, {2, 2}, {33, 33}, true},
        {"without a spring the ring holds", &ringed, false, false, {2, 2}, {33, 33}, false},
    };
    PathScratch scratch;
    for (const Case& c : cases) {
        GridRules rules(*c.rows, c.spring);
        const PathResult want = test::plainSearch(rules, 48, 48, c.from, c.to, c.nextTo, false);
        const PathResult got = searchPath(rules, 48, 48, c.from, c.to, c.nextTo, false, scratch);
        EXPECT_EQ(got.found, c.found) << c.name;
        EXPECT_EQ(route(got), route(want)) << c.name;
    }
}

TEST(PathSearch, HeuristicCountsDiagonalsAndOneStepLessNextTo) {
    struct Case {
        TilePoint from, target;
        bool nextTo;
        int64_t h;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}, false, 0},    {{0, 0}, {3, 0}, false, 3000}, {{0, 0}, {2, 2}, false, 2002},
        {{0, 0}, {3, 1}, false, 3001}, {{0, 0}, {3, 0}, true, 2000},  {{0, 0}, {2, 2}, true, 1001},
        {{0, 0}, {0, 0}, true, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pathHeuristic(c.from, c.target, c.nextTo), c.h)
            << c.from.column << "," << c.from.row << " -> " << c.target.column << "," << c.target.row;
}

}  // namespace
}  // namespace zorbit
