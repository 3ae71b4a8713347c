#pragma once
// Best-first path search on the tile grid. The costs, the tie values and the
// heap order are part of the simulation's behaviour: two engines must pick
// the same route among equal ones.

#include <cstdint>
#include <vector>

#include "engine/game/game_state.h"

namespace zorbit {

// What the search asks about the map on behalf of one grunt.
class PathRules {
public:
    virtual ~PathRules() = default;
    // A tile outside the map must be impassable. extraCost starts at 0.
    virtual bool passable(int32_t column, int32_t row, bool strict, int64_t& extraCost) const = 0;
    // A diagonal move may not cut the corner of such a tile: from (c, r) to
    // (c2, r2) it is allowed only when neither (c, r2) nor (c2, r) blocks.
    virtual bool blocksCorner(int32_t column, int32_t row) const = 0;
    virtual bool canJump() const { return false; }
    virtual bool jumpOver(int32_t column, int32_t row) const { return false; }
    // True when passable() never gives a negative extra cost, anywhere: then
    // a route found to an exact target can be followed step by step from
    // memory (see RememberedSearch).
    virtual bool extraCostsNeverNegative() const { return false; }
};

struct PathResult {
    bool found = false;
    std::vector<TilePoint> steps;  // first step first, without the start
};

// A finished search, kept with every question it asked the rules and the
// answer it got. The search is a plain function of its arguments and those
// answers: when the same search is asked again and the rules still give
// every recorded answer, running it would ask the same questions in the
// same order and end with the same result, so the result is handed out.
//
// A route to an exact target is also handed out from any tile along it
// (the rest of it), when the search showed it to be the only best route:
// with costs of at least 1000 a step the estimate never overestimates a
// step, so the search takes tiles in order of (cost + estimate, tie) with
// every tile at its best (cost, tie), and both add up along a route. If no
// tile on the route was reached as well by another tile at the same (cost,
// tie), and no other open entry had the goal's (cost + estimate, tie) when
// the goal was taken, every other walk to the goal through tiles the search
// judged is strictly worse; with every answer the same, a search from a
// tile of the route finds the rest of the route as the only best one.
struct RememberedSearch {
    // Per tile asked: tile << kTileShift | the Node answer flags | kHasExtra
    // when the tile was passable at an extra cost, which then follows in
    // extras. Maps of 2^25 tiles or more are not remembered.
    static constexpr uint32_t kHasExtra = 64;
    static constexpr int kTileShift = 7;
    static constexpr int64_t kMostTiles = int64_t{1} << 25;
    struct OutsideJump {
        int32_t column, row;
        bool yes;
    };
    int32_t width = 0, height = 0;
    TilePoint start, target;
    bool stopNextTo = false, strict = false, spring = false;
    bool targetPassable = false;  // the question whether "next to" applies, when it was asked
    bool onlyBestRoute = false;   // the route may be followed from any of its tiles (see above)
    PathResult result;
    std::vector<uint32_t> answers;
    std::vector<int64_t> extras;
    std::vector<OutsideJump> outsideJumps;
    uint64_t lastUse = 0;

    size_t bytes() const {
        return answers.capacity() * sizeof(uint32_t) + extras.capacity() * sizeof(int64_t) +
               result.steps.capacity() * sizeof(TilePoint) + outsideJumps.capacity() * sizeof(OutsideJump);
    }
};

// Working buffers reused between searches. Stamped per search, so nothing in
// them outlives one search or feeds a result, except the remembered searches,
// which are handed out only after every answer has been asked again.
struct PathScratch {
    struct Entry {
        int64_t f, tie;
        uint64_t order;
        int32_t tile;
    };
    // Everything the search keeps per tile, side by side. The rules answer
    // for a tile only once per search: the map cannot change during it.
    struct Node {
        enum : uint8_t {
            kAsked = 1, kPassable = 2, kCornerAsked = 4, kCorner = 8, kJumpAsked = 16, kJump = 32,
            kAnswers = 63,  // the bits above
            kBehind = 64,   // reached by the walk back from the goal
            kTied = 128,    // reached from another tile at its present (cost, tie) too
        };
        int64_t cost, tie, extra;
        int32_t parent;
        int32_t slot;  // its entry's place in the heap, -1 when it has none
        uint32_t stamp;
        uint8_t flags;
    };
    std::vector<Node> nodes;
    uint32_t generation = 0;
    std::vector<Entry> heap;
    std::vector<int32_t> backQueue;
    std::vector<int32_t> touched;  // the tiles this search has set up, in order
    std::vector<RememberedSearch::OutsideJump> outsideJumps;
    bool onlyBestRoute = false;  // of the last search, see RememberedSearch

    static constexpr size_t kRemembered = 128;
    size_t rememberedBytes = size_t{32} << 20;  // the memory's budget
    std::vector<RememberedSearch> remembered;
    std::vector<uint64_t> rememberedKeys;  // a digest of each one's arguments, to find it quickly
    std::vector<uint64_t> rememberedGoals;  // the same without the start
    uint64_t uses = 0;
    uint64_t reused = 0;  // searches answered from memory (for tests and benchmarks)
    uint64_t followed = 0;  // of these, answered with the rest of a remembered route

    // What the remembered searches hold.
    size_t rememberedBytesInUse() const {
        size_t total = 0;
        for (const RememberedSearch& m : remembered) total += m.bytes();
        return total;
    }
    void forget() {
        remembered.clear();
        rememberedKeys.clear();
        rememberedGoals.clear();
    }
};

// The neighbour order of the search: N, S, E, W, NW, NE, SW, SE.
inline constexpr int32_t kSearchDx[8] = {0, 0, 1, -1, -1, 1, -1, 1};
inline constexpr int32_t kSearchDy[8] = {-1, 1, 0, 0, -1, -1, 1, 1};

constexpr int64_t kStraightCost = 1000;
constexpr int64_t kDiagonalCost = 1001;

PathResult searchPath(const PathRules& rules, int32_t width, int32_t height, TilePoint start, TilePoint target,
                      bool stopNextTo, bool strict, PathScratch& scratch);

// The estimate towards the target; one step less in "next to" mode.
int64_t pathHeuristic(TilePoint from, TilePoint target, bool nextTo);

}  // namespace zorbit
