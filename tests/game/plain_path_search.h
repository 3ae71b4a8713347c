/*
 * Turns a search result into text and runs a straightforward A* search over a width by height grid
 * of tiles indexed row * width + column. plainSearch asks PathRules about passability, jumping and
 * corner blocking at every expansion. It keeps a cost, a tie score and a parent for each tile, and
 * pushes a fresh heap entry whenever a tile improves; outdated entries are discarded when they are
 * popped. route renders both searches' answers so they can be compared as strings.
 */
#pragma once
// The path search written the plain way, as the reference that the engine's
// search must agree with route for route.

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/game/path_search.h"

namespace zorbit::test {

// A search's answer written out: "none", or the steps as "(c,r)(c,r)...".
inline std::string route(const PathResult& r) {
    // An unfound result prints "none" whatever its steps hold.
    if (!r.found) return "none";
    std::string s;
    // A found result with no steps gives the empty string; steps (1,2) then (2,3) give
    // "(1,2)(2,3)".
    for (const TilePoint& p : r.steps) s += "(" + std::to_string(p.column) + "," + std::to_string(p.row) + ")";
    return s;
}

// The search written the plain way: every rule asked at every expansion and
// one heap entry per push, stale ones skipped when popped. The engine's
// search keeps one entry per tile and asks the rules once per tile; both
// must walk the same routes.
inline PathResult plainSearch(const PathRules& rules, int32_t width, int32_t height, TilePoint start, TilePoint target,
                       bool nextTo, bool strict) {
    // Entries compare by f, then tie, then push order, so std::greater makes a min-heap whose
    // equal entries pop first-pushed first.
    struct Entry {
        int64_t f, tie;
        uint64_t order;
        int32_t tile;
        bool operator>(const Entry& o) const {
            if (f != o.f) return f > o.f;
            if (tie != o.tie) return tie > o.tie;
            return order > o.order;
        }
    };
    PathResult result;
    int64_t unused = 0;
    // An impassable target makes any tile beside it the goal; passable's extra cost is not needed
    // here.
    if (!nextTo && !rules.passable(target.column, target.row, false, unused)) nextTo = true;
    auto goal = [&](int32_t c, int32_t r) {
        // Chebyshev distance: with target (5,5), tile (6,4) has d = 1, a goal only when nextTo is
        // set.
        const int32_t d = std::max(std::abs(c - target.column), std::abs(r - target.row));
        return nextTo ? d == 1 : d == 0;
    };
    // A start that is already a goal succeeds with no steps.
    if (goal(start.column, start.row)) {
        result.found = true;
        return result;
    }
    const size_t cells = static_cast<size_t>(width * height);
    std::vector<int64_t> cost(cells, std::numeric_limits<int64_t>::max()), tie(cells, 0);
    std::vector<int32_t> parent(cells, -1);
    std::vector<Entry> heap;
    uint64_t order = 0;
    const int32_t s = start.row * width + start.column;
    cost[static_cast<size_t>(s)] = 0;
    heap.push_back({pathHeuristic(start, target, nextTo), 0, order++, s});
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), std::greater<Entry>{});
        const Entry e = heap.back();
        heap.pop_back();
        const size_t u = static_cast<size_t>(e.tile);
        const TilePoint here{e.tile % width, e.tile / width};
        // A later, better push has replaced this entry, either through a lower cost or an equal
        // cost with a smaller tie.
        if (cost[u] + pathHeuristic(here, target, nextTo) < e.f || tie[u] < e.tie) continue;
        if (goal(here.column, here.row)) {
            // The walk stops before the start, so steps run from the first move to the goal.
            for (int32_t i = e.tile; i != s; i = parent[static_cast<size_t>(i)])
                result.steps.push_back({i % width, i / width});
            std::reverse(result.steps.begin(), result.steps.end());
            result.found = true;
            return result;
        }
        for (int k = 0; k < 8; ++k) {
            const int32_t dx = kSearchDx[k], dy = kSearchDy[k];
            int64_t step = dx != 0 && dy != 0 ? kDiagonalCost : kStraightCost;
            TilePoint next{here.column + dx, here.row + dy};
            int64_t extra = 0;
            // A jump lands two tiles away at double step cost and skips the corner check.
            if (rules.canJump() && rules.jumpOver(next.column, next.row)) {
                next = {here.column + 2 * dx, here.row + 2 * dy};
                step *= 2;
                if (!rules.passable(next.column, next.row, strict, extra)) continue;
            } else {
                if (!rules.passable(next.column, next.row, strict, extra)) continue;
                // A diagonal is refused if either tile it cuts past blocks corners.
                if (dx != 0 && dy != 0 &&
                    (rules.blocksCorner(here.column, next.row) || rules.blocksCorner(next.column, here.row)))
                    continue;
            }
            const size_t v = static_cast<size_t>(next.row * width + next.column);
            const int64_t newCost = step + extra + cost[u];
            const int64_t dc = next.column - target.column, dr = next.row - target.row;
            // The tie adds each route tile's squared distance to the target; next (3,4) with
            // target (0,0) adds 25.
            const int64_t newTie = dc * dc + dr * dr + tie[u];
            // If both cost and tie are equal, nothing is pushed, so the first parent found stays.
            if (cost[v] > newCost || (cost[v] == newCost && tie[v] > newTie)) {
                cost[v] = newCost;
                tie[v] = newTie;
                parent[v] = e.tile;
                heap.push_back({newCost + pathHeuristic(next, target, nextTo), newTie, order++, static_cast<int32_t>(v)});
                std::push_heap(heap.begin(), heap.end(), std::greater<Entry>{});
            }
        }
    }
    // The heap emptied without reaching a goal, so found stays false.
    return result;
}

}  // namespace zorbit::test
