#include "engine/game/path_search.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace zorbit {
namespace {

int32_t chebyshev(TilePoint a, TilePoint b) { return std::max(std::abs(a.column - b.column), std::abs(a.row - b.row)); }

// Min-heap order: f, then tie, then insertion.
struct Later {
    bool operator()(const PathScratch::Entry& x, const PathScratch::Entry& y) const {
        if (x.f != y.f) return x.f > y.f;
        if (x.tie != y.tie) return x.tie > y.tie;
        return x.order > y.order;
    }
};

}  // namespace

int64_t pathHeuristic(TilePoint from, TilePoint target, bool nextTo) {
    int64_t dx = std::abs(int64_t{from.column} - target.column);
    int64_t dy = std::abs(int64_t{from.row} - target.row);
    int64_t most = std::max(dx, dy);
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

PathResult searchPath(const PathRules& rules, int32_t width, int32_t height, TilePoint start, TilePoint target,
                      bool stopNextTo, bool strict, PathScratch& scratch) {
    PathResult result;
    bool nextTo = stopNextTo;
    if (!nextTo) {
        int64_t extra = 0;
        if (!rules.passable(target.column, target.row, false, extra)) nextTo = true;
    }
    auto isGoal = [&](TilePoint p) { return nextTo ? chebyshev(p, target) == 1 : p == target; };
    if (isGoal(start)) {
        result.found = true;
        return result;
    }
    if (width <= 0 || height <= 0 || start.column < 0 || start.row < 0 || start.column >= width ||
        start.row >= height)
        return result;

    const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (scratch.stamp.size() != cells) {
        scratch.cost.assign(cells, 0);
        scratch.tie.assign(cells, 0);
        scratch.parent.assign(cells, -1);
        scratch.stamp.assign(cells, 0);
        scratch.generation = 0;
    }
    if (++scratch.generation == 0) {
        std::fill(scratch.stamp.begin(), scratch.stamp.end(), 0u);
        scratch.generation = 1;
    }
    const uint32_t gen = scratch.generation;
    constexpr int64_t kUnreached = std::numeric_limits<int64_t>::max();
    auto touch = [&](int32_t i) {
        size_t u = static_cast<size_t>(i);
        if (scratch.stamp[u] != gen) {
            scratch.stamp[u] = gen;
            scratch.cost[u] = kUnreached;
            scratch.tie[u] = 0;
            scratch.parent[u] = -1;
        }
        return u;
    };
    auto indexOf = [&](TilePoint p) { return p.row * width + p.column; };

    auto& heap = scratch.heap;
    heap.clear();
    uint64_t order = 0;
    size_t s0 = touch(indexOf(start));
    scratch.cost[s0] = 0;
    heap.push_back({pathHeuristic(start, target, nextTo), 0, order++, indexOf(start)});

    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), Later{});
        PathScratch::Entry e = heap.back();
        heap.pop_back();
        size_t u = touch(e.tile);
        TilePoint here{e.tile % width, e.tile / width};
        if (scratch.cost[u] + pathHeuristic(here, target, nextTo) < e.f || scratch.tie[u] < e.tie) continue;
        if (isGoal(here)) {
            for (int32_t i = e.tile; i != indexOf(start); i = scratch.parent[static_cast<size_t>(i)])
                result.steps.push_back({i % width, i / width});
            std::reverse(result.steps.begin(), result.steps.end());
            result.found = true;
            return result;
        }
        for (int k = 0; k < 8; ++k) {
            const int32_t dx = kSearchDx[k], dy = kSearchDy[k];
            const bool diagonal = dx != 0 && dy != 0;
            int64_t step = diagonal ? kDiagonalCost : kStraightCost;
            TilePoint next{here.column + dx, here.row + dy};
            int64_t extra = 0;
            if (rules.canJump() && rules.jumpOver(next.column, next.row)) {
                next = {here.column + 2 * dx, here.row + 2 * dy};
                step *= 2;
                if (!rules.passable(next.column, next.row, strict, extra)) continue;
            } else {
                if (!rules.passable(next.column, next.row, strict, extra)) continue;
                if (diagonal && !rules.diagonalAllowed(here.column, here.row, next.column, next.row)) continue;
            }
            if (next.column < 0 || next.row < 0 || next.column >= width || next.row >= height) continue;
            const int64_t newCost = step + extra + scratch.cost[u];
            const int64_t dc = next.column - target.column, dr = next.row - target.row;
            const int64_t newTie = dc * dc + dr * dr + scratch.tie[u];
            size_t v = touch(indexOf(next));
            if (scratch.cost[v] > newCost || (scratch.cost[v] == newCost && scratch.tie[v] > newTie)) {
                scratch.cost[v] = newCost;
                scratch.tie[v] = newTie;
                scratch.parent[v] = e.tile;
                heap.push_back({newCost + pathHeuristic(next, target, nextTo), newTie, order++, indexOf(next)});
                std::push_heap(heap.begin(), heap.end(), Later{});
            }
        }
    }
    return result;
}

}  // namespace zorbit
