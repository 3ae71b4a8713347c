#pragma once
// The path search itself, written once for any rules type. Game code passes
// its own final rules class, so the questions about tiles are plain inlined
// calls; searchPath instantiates it for the virtual PathRules.

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "engine/game/path_search.h"

// The search's small helpers are lambdas; the compiler must not turn them
// into calls in the inner loop.
#if defined(__GNUC__)
#define ZORBIT_INLINE __attribute__((always_inline))
#else
#define ZORBIT_INLINE
#endif

namespace zorbit {
namespace path_detail {

// Steps between two tiles when diagonals count as one.
inline int64_t chebyshev(int32_t column, int32_t row, TilePoint t) {
    return std::max(std::abs(int64_t{column} - t.column), std::abs(int64_t{row} - t.row));
}

inline int64_t heuristic(int32_t column, int32_t row, TilePoint target, bool nextTo) {
    const int64_t dx = std::abs(int64_t{column} - target.column);
    const int64_t dy = std::abs(int64_t{row} - target.row);
    const int64_t most = std::max(dx, dy);
    int64_t d = std::min(dx, dy);
    int64_t s = most - d;
    if (nextTo && most > 0) {
        if (s == 0)
            --d;
        else
            --s;
    }
    return kDiagonalCost * d + kStraightCost * s;
}

// Min-heap order: f, then tie, then insertion. No two entries share an
// insertion number, so this is a total order and any correct heap pops
// entries in the same sequence.
struct Later {
    bool operator()(const PathScratch::Entry& x, const PathScratch::Entry& y) const {
        if (x.f != y.f) return x.f > y.f;
        if (x.tie != y.tie) return x.tie > y.tie;
        return x.order > y.order;
    }
};

// Rules that can also answer by a tile's index (for tiles inside the map),
// with the same answers, spare the search the arithmetic.
template <class Rules>
constexpr bool kByIndex = requires(const Rules& rules, int64_t& cost) {
    rules.passableAt(0, false, cost);
    rules.blocksCornerAt(0);
    rules.jumpOverAt(0);
};

// The three questions about a tile inside the map, at (column, row) = index.
template <class Rules>
ZORBIT_INLINE inline bool askPassable(const Rules& rules, int32_t column, int32_t row, int32_t index, bool strict,
                                      int64_t& extra) {
    if constexpr (kByIndex<Rules>)
        return rules.passableAt(index, strict, extra);
    else
        return rules.passable(column, row, strict, extra);
}
// Whether the tile blocks diagonals past its corner (corner), or whether a
// springing grunt jumps over it (!corner).
template <class Rules>
ZORBIT_INLINE inline bool askCornerOrJump(const Rules& rules, bool corner, int32_t column, int32_t row, int32_t index) {
    if constexpr (kByIndex<Rules>)
        return corner ? rules.blocksCornerAt(index) : rules.jumpOverAt(index);
    else
        return corner ? rules.blocksCorner(column, row) : rules.jumpOver(column, row);
}

// The search proper, from a start inside the map that is no goal. Every tile
// it sets up is listed in scratch.touched, every question about a tile
// outside the map in scratch.outsideJumps.
template <class Rules>
PathResult runSearch(const Rules& rules, int32_t width, int32_t height, TilePoint start, TilePoint target,
                     bool nextTo, bool strict, PathScratch& scratch) {
    using Entry = PathScratch::Entry;
    using Node = PathScratch::Node;
    PathResult result;
    auto isGoal = [&](int32_t column, int32_t row) {
        const int64_t d = chebyshev(column, row, target);
        return nextTo ? d == 1 : d == 0;
    };
    scratch.touched.clear();
    scratch.outsideJumps.clear();
    scratch.onlyBestRoute = false;
    const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
    auto& nodes = scratch.nodes;
    if (nodes.size() != cells) {
        nodes.assign(cells, Node{});
        scratch.generation = 0;
    }
    if (++scratch.generation == 0) {
        for (Node& n : nodes) n.stamp = 0;
        scratch.generation = 1;
    }
    const uint32_t gen = scratch.generation;
    constexpr int64_t kUnreached = std::numeric_limits<int64_t>::max();
    Node* const node = nodes.data();
    auto& touched = scratch.touched;
    auto setUp = [&](Node& n, int32_t i) {
        touched.push_back(i);
        n.stamp = gen;
        n.cost = kUnreached;
        n.tie = 0;
        n.parent = -1;
        n.slot = -1;
        n.flags = 0;
    };
    auto touch = [&](int32_t i) ZORBIT_INLINE -> Node& {
        Node& n = node[i];
        if (n.stamp != gen) setUp(n, i);
        return n;
    };
    // Outside the map nothing is passable, so only tiles inside are asked.
    // The map cannot change during a search, so every answer is kept.
    // Every question is asked once per tile; its answer is kept in the tile's flags.
    auto passableTile = [&](int32_t column, int32_t row, Node& n) ZORBIT_INLINE {
        if (!(n.flags & Node::kAsked)) {
            int64_t extra = 0;
            const bool yes = askPassable(rules, column, row, static_cast<int32_t>(&n - node), strict, extra);
            n.extra = extra;
            n.flags |= yes ? Node::kAsked | Node::kPassable : Node::kAsked;
        }
        return (n.flags & Node::kPassable) != 0;
    };
    auto cornerOrJump = [&](bool corner, int32_t column, int32_t row) ZORBIT_INLINE {
        const int32_t i = row * width + column;
        Node& n = touch(i);
        const uint8_t asked = corner ? Node::kCornerAsked : Node::kJumpAsked;
        const uint8_t yes = corner ? Node::kCorner : Node::kJump;
        if (!(n.flags & asked)) n.flags |= askCornerOrJump(rules, corner, column, row, i) ? asked | yes : asked;
        return (n.flags & yes) != 0;
    };
    auto blocksCorner = [&](int32_t column, int32_t row) ZORBIT_INLINE { return cornerOrJump(true, column, row); };
    auto inside = [&](int32_t column, int32_t row) ZORBIT_INLINE { return column >= 0 && row >= 0 && column < width && row < height; };
    auto jumpOver = [&](int32_t column, int32_t row) ZORBIT_INLINE {
        if (!inside(column, row)) {
            const bool yes = rules.jumpOver(column, row);
            scratch.outsideJumps.push_back({column, row, yes});
            return yes;
        }
        return cornerOrJump(false, column, row);
    };
    const bool spring = rules.canJump();
    const int32_t startIndex = start.row * width + start.column;

    // The open list keeps one entry per tile: an improved tile's entry takes
    // its new, smaller key in place. An older entry would only be skipped when
    // popped, so tiles come off in the same order as with one entry per push.
    auto& heap = scratch.heap;
    heap.clear();
    const path_detail::Later later;
    auto place = [&](size_t i, const Entry& x) {
        heap[i] = x;
        node[x.tile].slot = static_cast<int32_t>(i);
    };
    auto siftUp = [&](size_t i, const Entry& x) {
        while (i > 0) {
            const size_t p = (i - 1) / 2;
            if (!later(heap[p], x)) break;
            place(i, heap[p]);
            i = p;
        }
        place(i, x);
    };
    auto siftDown = [&](size_t i, const Entry& x) {
        const size_t n = heap.size();
        for (;;) {
            size_t child = 2 * i + 1;
            if (child >= n) break;
            if (child + 1 < n && later(heap[child], heap[child + 1])) ++child;
            if (!later(x, heap[child])) break;
            place(i, heap[child]);
            i = child;
        }
        place(i, x);
    };
    auto offer = [&](Node& n, int32_t tile, int64_t f, int64_t tie, uint64_t order) {
        const Entry x{f, tie, order, tile};
        if (n.slot >= 0) {
            siftUp(static_cast<size_t>(n.slot), x);
        } else {
            heap.push_back(x);
            siftUp(heap.size() - 1, x);
        }
    };
    // A search that cannot succeed would otherwise visit every tile it can
    // reach. Alongside it, a walk back from the goal tiles collects every
    // tile from which a goal can be reached; when that walk runs out without
    // meeting the start, no path exists and the search ends early with the
    // same answer. The walk gets an eighth of the steps the search has
    // taken, so it adds little to a search that succeeds, and it starts late
    // (see walkFrom).
    auto& back = scratch.backQueue;
    back.clear();
    size_t backHead = 0;
    bool backSeeded = false, startBehind = false;
    auto reachBack = [&](int32_t column, int32_t row) {
        if (column == start.column && row == start.row) {
            startBehind = true;
            return;
        }
        const int32_t i = row * width + column;
        Node& n = touch(i);
        if ((n.flags & Node::kBehind) || !passableTile(column, row, n)) return;
        n.flags |= Node::kBehind;
        back.push_back(i);
    };
    // true when the walk back has shown that no goal tile can be reached.
    auto goalCutOff = [&](uint64_t steps) {
        if (!backSeeded) {
            backSeeded = true;
            if (nextTo) {
                for (int k = 0; k < 8; ++k)
                    if (inside(target.column + kSearchDx[k], target.row + kSearchDy[k]))
                        reachBack(target.column + kSearchDx[k], target.row + kSearchDy[k]);
            } else {
                reachBack(target.column, target.row);
            }
        }
        for (; steps > 0 && !startBehind && backHead < back.size(); --steps) {
            const int32_t tile = back[backHead++];
            const int32_t column = tile % width, row = tile / width;
            for (int k = 0; k < 8 && !startBehind; ++k) {
                const int32_t dx = kSearchDx[k], dy = kSearchDy[k];
                // A plain step into this tile from the tile before it...
                const int32_t pc = column - dx, pr = row - dy;
                if (inside(pc, pr) && !(spring && jumpOver(column, row)) &&
                    !(dx != 0 && dy != 0 && (blocksCorner(pc, row) || blocksCorner(column, pr))))
                    reachBack(pc, pr);
                // ...or a jump over that tile from two tiles back.
                const int32_t jc = column - 2 * dx, jr = row - 2 * dy;
                if (spring && inside(jc, jr) && jumpOver(pc, pr)) reachBack(jc, jr);
            }
        }
        return !startBehind && backHead == back.size();
    };
    uint64_t popped = 0, nextCheck = 32;
    // A search that finds its goal takes a few tiles per step of the way;
    // the walk back starts only once the search has taken clearly more.
    const uint64_t walkFrom = 8 * static_cast<uint64_t>(chebyshev(start.column, start.row, target));

    uint64_t order = 0;
    Node& first = touch(startIndex);
    first.cost = 0;
    offer(first, startIndex, path_detail::heuristic(start.column, start.row, target, nextTo), 0, order++);

    while (!heap.empty()) {
        const Entry e = heap.front();
        Node& here = node[e.tile];
        here.slot = -1;
        const Entry last = heap.back();
        heap.pop_back();
        if (!heap.empty()) siftDown(0, last);
        if (++popped == nextCheck) {
            if (!startBehind && popped >= walkFrom && goalCutOff(nextCheck / 8)) return result;
            nextCheck *= 2;
        }
        const int32_t column = e.tile % width, row = e.tile / width;
        if (isGoal(column, row)) {
            // The only best route when no other open entry is as good as the
            // goal's and no tile on it was tied.
            bool alone = !nextTo && (heap.empty() || heap.front().f != e.f || heap.front().tie != e.tie);
            for (int32_t i = e.tile; i != startIndex; i = node[i].parent) {
                alone = alone && !(node[i].flags & Node::kTied);
                result.steps.push_back({i % width, i / width});
            }
            scratch.onlyBestRoute = alone;
            std::reverse(result.steps.begin(), result.steps.end());
            result.found = true;
            return result;
        }
        const int64_t hereCost = here.cost, hereTie = here.tie;
        // Diagonal moves may not cut the corner of the straight neighbours:
        // their answers are looked up once for the four diagonals.
        bool cornersKnown = false;
        bool cornerN = false, cornerS = false, cornerE = false, cornerW = false;
        // One neighbour, written out per direction so that the offsets are constants.
        auto visit = [&]<int K>() ZORBIT_INLINE {
            constexpr int32_t dx = kSearchDx[K], dy = kSearchDy[K];
            constexpr bool diagonal = dx != 0 && dy != 0;
            int64_t step = diagonal ? kDiagonalCost : kStraightCost;
            int32_t nc = column + dx, nr = row + dy;
            if (spring && jumpOver(nc, nr)) {
                nc = column + 2 * dx;
                nr = row + 2 * dy;
                step *= 2;
                if (!inside(nc, nr)) return;
                if (!passableTile(nc, nr, touch(nr * width + nc))) return;
            } else {
                if ((dx < 0 && column == 0) || (dx > 0 && nc >= width) || (dy < 0 && row == 0) ||
                    (dy > 0 && nr >= height))
                    return;
                if (!passableTile(nc, nr, touch(nr * width + nc))) return;
                if constexpr (diagonal) {
                    // Both corners are inside the map whenever the diagonal is.
                    if (!cornersKnown) {
                        cornersKnown = true;
                        if (row > 0) cornerN = blocksCorner(column, row - 1);
                        if (row + 1 < height) cornerS = blocksCorner(column, row + 1);
                        if (column + 1 < width) cornerE = blocksCorner(column + 1, row);
                        if (column > 0) cornerW = blocksCorner(column - 1, row);
                    }
                    if ((dy < 0 ? cornerN : cornerS) || (dx < 0 ? cornerW : cornerE)) return;
                }
            }
            const int32_t ni = nr * width + nc;
            Node& next = node[ni];
            const int64_t newCost = step + next.extra + hereCost;
            if (next.cost < newCost) return;
            const int64_t dc = nc - target.column, dr = nr - target.row;
            const int64_t newTie = dc * dc + dr * dr + hereTie;
            if (next.cost > newCost || next.tie > newTie) {
                next.cost = newCost;
                next.tie = newTie;
                next.parent = e.tile;
                next.flags &= static_cast<uint8_t>(~Node::kTied);
                offer(next, ni, newCost + path_detail::heuristic(nc, nr, target, nextTo), newTie, order++);
            } else if (next.tie == newTie && next.parent != e.tile) {
                next.flags |= Node::kTied;
            }
        };
        visit.template operator()<0>();
        visit.template operator()<1>();
        visit.template operator()<2>();
        visit.template operator()<3>();
        visit.template operator()<4>();
        visit.template operator()<5>();
        visit.template operator()<6>();
        visit.template operator()<7>();
    }
    return result;
}

// Asks every recorded question again; true when every answer is the same.
template <class Rules>
bool answersHold(const Rules& rules, const RememberedSearch& memory) {
    using Node = PathScratch::Node;
    const int32_t width = memory.width;
    const bool strict = memory.strict;
    const int64_t* extras = memory.extras.data();
    for (const uint32_t a : memory.answers) {
        const int32_t tile = static_cast<int32_t>(a >> RememberedSearch::kTileShift);
        const int32_t column = kByIndex<Rules> ? 0 : tile % width, row = kByIndex<Rules> ? 0 : tile / width;
        if (a & Node::kAsked) {
            int64_t cost = 0;
            const bool yes = askPassable(rules, column, row, tile, strict, cost);
            if (yes != ((a & Node::kPassable) != 0)) return false;
            if (yes && cost != ((a & RememberedSearch::kHasExtra) ? *extras++ : 0)) return false;
        }
        if ((a & Node::kCornerAsked) && askCornerOrJump(rules, true, column, row, tile) != ((a & Node::kCorner) != 0))
            return false;
        if ((a & Node::kJumpAsked) && askCornerOrJump(rules, false, column, row, tile) != ((a & Node::kJump) != 0))
            return false;
    }
    for (const RememberedSearch::OutsideJump& j : memory.outsideJumps)
        if (rules.jumpOver(j.column, j.row) != j.yes) return false;
    return true;
}

inline uint64_t goalKey(int32_t width, int32_t height, TilePoint target, bool stopNextTo, bool strict, bool spring) {
    uint64_t h = 1469598103934665603ull;
    for (const int32_t v : {width, height, target.column, target.row,
                            int32_t{stopNextTo} | int32_t{strict} << 1 | int32_t{spring} << 2})
        h = (h ^ static_cast<uint32_t>(v)) * 1099511628211ull;
    return h;
}

inline uint64_t searchKey(uint64_t goal, TilePoint start) {
    for (const int32_t v : {start.column, start.row}) goal = (goal ^ static_cast<uint32_t>(v)) * 1099511628211ull;
    return goal;
}

}  // namespace path_detail

template <class Rules>
PathResult searchPathWith(const Rules& rules, int32_t width, int32_t height, TilePoint start, TilePoint target,
                          bool stopNextTo, bool strict, PathScratch& scratch) {
    PathResult result;
    bool nextTo = stopNextTo;
    bool targetPassable = false;
    if (!nextTo) {
        int64_t extra = 0;
        targetPassable = rules.passable(target.column, target.row, false, extra);
        nextTo = !targetPassable;
    }
    const int64_t d = path_detail::chebyshev(start.column, start.row, target);
    if (nextTo ? d == 1 : d == 0) {
        result.found = true;
        return result;
    }
    if (width <= 0 || height <= 0 || start.column < 0 || start.row < 0 || start.column >= width ||
        start.row >= height)
        return result;

    const bool spring = rules.canJump();
    auto& remembered = scratch.remembered;
    auto& keys = scratch.rememberedKeys;
    const uint64_t goal = path_detail::goalKey(width, height, target, stopNextTo, strict, spring);
    const uint64_t key = path_detail::searchKey(goal, start);
    auto sameGoal = [&](const RememberedSearch& m) {
        return m.width == width && m.height == height && m.target == target && m.stopNextTo == stopNextTo &&
               m.strict == strict && m.spring == spring;
    };
    // The first question, whether "next to" applies, must have its answer too.
    auto sameMode = [&](const RememberedSearch& m) { return stopNextTo || m.targetPassable == targetPassable; };
    RememberedSearch* slot = nullptr;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] != key) continue;
        RememberedSearch& m = remembered[i];
        if (m.start == start && sameGoal(m)) {
            slot = &m;
            break;
        }
    }
    if (slot && sameMode(*slot) && path_detail::answersHold(rules, *slot)) {
        slot->lastUse = ++scratch.uses;
        ++scratch.reused;
        return slot->result;
    }
    // The rest of a route that passes the start.
    if (!nextTo && rules.extraCostsNeverNegative()) {
        auto& goals = scratch.rememberedGoals;
        for (size_t i = 0; i < goals.size(); ++i) {
            if (goals[i] != goal) continue;
            RememberedSearch& m = remembered[i];
            if (!m.onlyBestRoute || !sameGoal(m) || !sameMode(m)) continue;
            const auto& steps = m.result.steps;
            const auto at = std::find(steps.begin(), steps.end(), start);
            if (at == steps.end()) continue;
            if (!path_detail::answersHold(rules, m)) {
                // The map has changed under this route: it is tried no more.
                m.width = 0;
                m.lastUse = 0;
                continue;
            }
            m.lastUse = ++scratch.uses;
            ++scratch.reused;
            ++scratch.followed;
            result.found = true;
            result.steps.assign(at + 1, steps.end());
            return result;
        }
    }

    result = path_detail::runSearch(rules, width, height, start, target, nextTo, strict, scratch);
    if (static_cast<int64_t>(width) * height >= RememberedSearch::kMostTiles ||
        scratch.touched.size() * sizeof(uint32_t) > scratch.rememberedBytes / 4) {
        if (slot) *slot = RememberedSearch{};  // its answers no longer hold
        return result;
    }

    if (!slot) {
        if (remembered.size() < PathScratch::kRemembered) {
            slot = &remembered.emplace_back();
            keys.push_back(key);
            scratch.rememberedGoals.push_back(goal);
        } else {
            slot = &remembered.front();
            for (RememberedSearch& m : remembered)
                if (m.lastUse < slot->lastUse) slot = &m;
            keys[static_cast<size_t>(slot - remembered.data())] = key;
            scratch.rememberedGoals[static_cast<size_t>(slot - remembered.data())] = goal;
        }
    }
    slot->width = width;
    slot->height = height;
    slot->start = start;
    slot->target = target;
    slot->stopNextTo = stopNextTo;
    slot->strict = strict;
    slot->spring = spring;
    slot->targetPassable = targetPassable;
    slot->onlyBestRoute = scratch.onlyBestRoute && result.found && rules.extraCostsNeverNegative();
    slot->result = result;
    slot->lastUse = ++scratch.uses;
    slot->answers.clear();
    slot->extras.clear();
    const PathScratch::Node* const node = scratch.nodes.data();
    for (const int32_t i : scratch.touched) {
        const PathScratch::Node& n = node[i];
        uint32_t a = n.flags & PathScratch::Node::kAnswers;
        if (a == 0) continue;
        if ((a & PathScratch::Node::kPassable) && n.extra != 0) {
            a |= RememberedSearch::kHasExtra;
            slot->extras.push_back(n.extra);
        }
        slot->answers.push_back(static_cast<uint32_t>(i) << RememberedSearch::kTileShift | a);
    }
    slot->outsideJumps = scratch.outsideJumps;
    // Searches that touched a great part of a large map are big: the oldest
    // others are forgotten while the memory is over its budget.
    for (;;) {
        size_t total = 0;
        RememberedSearch* oldest = nullptr;
        for (RememberedSearch& m : remembered) {
            const size_t b = m.bytes();
            total += b;
            if (&m != slot && b > 0 && (!oldest || m.lastUse < oldest->lastUse)) oldest = &m;
        }
        if (total <= scratch.rememberedBytes || !oldest) break;
        *oldest = RememberedSearch{};
    }
    return result;
}

}  // namespace zorbit
