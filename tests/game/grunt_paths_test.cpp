// The routes grunts plan on real tiles: the engine's search, with its own
// way of asking the map, against the plain search asking Game::passable at
// every step, on random maps that change between searches.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game/game.h"
#include "engine/level/tile_rules.h"
#include "tests/game/game_test_support.h"
#include "tests/game/plain_path_search.h"

namespace zorbit {
namespace {

using test::route;

// Game::passable and friends, asked afresh every time.
class RulesAsked : public PathRules {
public:
    RulesAsked(const Game& game, const Grunt& grunt, bool breakBricks)
        : game_(game), grunt_(grunt), breakBricks_(breakBricks) {}
    bool passable(int32_t column, int32_t row, bool strict, int64_t& extraCost) const override {
        return game_.passable(grunt_, column, row, strict, breakBricks_, &extraCost);
    }
    bool blocksCorner(int32_t column, int32_t row) const override {
        return !game_.diagonalAllowed(column, row, column, row);
    }
    bool canJump() const override { return grunt_.tool == "SPRING"; }
    bool jumpOver(int32_t column, int32_t row) const override { return game_.isJumpOver(column, row); }

private:
    const Game& game_;
    const Grunt& grunt_;
    bool breakBricks_;
};

TEST(GruntPaths, FollowTheRulesOnChangingMaps) {
    const auto rules = std::make_shared<const TileRules>(1);
    // Ground of every kind the rules tell apart, and numbers outside the
    // table (nothing, and the attributes of DEATH).
    const std::vector<int32_t> ground = {
        rules->firstTileNamed("DEF"),   rules->firstTileNamed("METAL"),  rules->firstTileNamed("WATER"),
        rules->firstTileNamed("HOLE"),  rules->firstTileNamed("DEATH"),  rules->firstTileNamed("SPIKEZ"),
        rules->firstTileNamed("ROCK"),  rules->firstTileNamed("BRICKZ_N"), 204, 201, 0, 700, -1};
    const char* const tools[] = {"", "TOOB", "WINGZ", "SPRING", "GAUNTLETZ"};
    uint32_t x = 12345;
    auto draw = [&](uint32_t n) {
        x = x * 1664525u + 1013904223u;
        return (x >> 8) % n;
    };
    struct Asked {
        int32_t grunt = 0;
        TilePoint from, to;
    };
    int found = 0, searches = 0;
    uint64_t reused = 0;
    for (int map = 0; map < 12; ++map) {
        const int32_t size = 10 + static_cast<int32_t>(draw(30));
        Game game;
        test::makeOpenFloor(game, size, size);
        Game::Impl& s = game.state();
        s.tileRules = rules;
        // Mostly floor, walls in lines that leave pockets, the rest scattered.
        for (int32_t& t : s.tiles) t = draw(4) != 0 ? ground[0] : ground[draw(static_cast<uint32_t>(ground.size()))];
        for (int32_t r = 3; r < size; r += 7)
            for (int32_t c = 0; c < size; ++c)
                if (draw(6) != 0) s.tiles[static_cast<size_t>(s.index(c, r))] = ground[1];
        for (int32_t id = 1; id <= 12; ++id) {
            Grunt& g = test::placeGrunt(game, id, draw(3), static_cast<int32_t>(draw(uint32_t(size))),
                                        static_cast<int32_t>(draw(uint32_t(size))));
            g.orderPending = draw(3) == 0;
            g.dead = draw(8) == 0;
        }
        s.bricks.push_back({1, 1, "NY"});
        s.bricks.push_back({2, 1, "N"});
        Asked last;
        for (int round = 0; round < 25; ++round) {
            // The map changes under the grunts: tiles and grunts move.
            for (int k = 0; k < 4; ++k)
                game.setTile(static_cast<int32_t>(draw(uint32_t(size))), static_cast<int32_t>(draw(uint32_t(size))),
                             ground[draw(static_cast<uint32_t>(ground.size()))]);
            Grunt& mover = s.grunts[draw(static_cast<uint32_t>(s.grunts.size()))];
            const int32_t c = static_cast<int32_t>(draw(uint32_t(size))), r = static_cast<int32_t>(draw(uint32_t(size)));
            if (s.occupant(c, r) == 0) {
                s.occupancy[static_cast<size_t>(s.index(mover.column, mover.row))] = 0;
                mover.column = c;
                mover.row = r;
                s.occupancy[static_cast<size_t>(s.index(c, r))] = mover.id;
            }
            Grunt& g = s.grunts[draw(static_cast<uint32_t>(s.grunts.size()))];
            g.tool = tools[draw(5)];
            g.wingTime = static_cast<int32_t>(draw(2)) * 1000;
            const TilePoint from{g.column, g.row};
            const TilePoint to{static_cast<int32_t>(draw(uint32_t(size))), static_cast<int32_t>(draw(uint32_t(size)))};
            // This round's searches, and last round's again on the changed map:
            // remembered answers must be handed out only where they still hold.
            const Asked now{g.id, from, to};
            for (const Asked& a : {now, last}) {
                if (a.grunt == 0) continue;
                const Grunt& who = *game.state().grunt(a.grunt);
                for (int mode = 0; mode < 8; ++mode) {
                    const bool nextTo = mode & 1, strict = mode & 2, breakBricks = mode & 4;
                    const PathResult got = game.findPath(who, a.from, a.to, nextTo, strict, breakBricks);
                    const PathResult want = test::plainSearch(RulesAsked(game, who, breakBricks), size, size, a.from,
                                                              a.to, nextTo, strict);
                    EXPECT_EQ(route(got), route(want)) << "map " << map << " round " << round << " mode " << mode
                                                       << " tool '" << who.tool << "'";
                    ++searches;
                    found += want.found && !want.steps.empty();
                }
            }
            last = now;
        }
        reused += game.pathSearchesReused();
    }
    EXPECT_GT(found, searches / 4) << "the maps must leave many pairs connected";
    // Some repeated searches survive the changes, others do not.
    EXPECT_GT(reused, 0u);
    EXPECT_LT(reused, static_cast<uint64_t>(searches / 2));
}

}  // namespace
}  // namespace zorbit
