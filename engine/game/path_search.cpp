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

}  // namespace

int64_t pathHeuristic(TilePoint from, TilePoint target, bool nextTo) {
    return heuristic(from.column, from.row, target, nextTo);
}

PathResult searchPath(const PathRules& rules, int32_t width, int32_t height, TilePoint start, TilePoint target,
                      bool stopNextTo, bool strict, PathScratch& scratch) {
    PathResult result;
    bool nextTo = stopNextTo;
    if (!nextTo) {
        int64_t extra = 0;
        if (!rules.passable(target.column, target.row, false, extra)) nextTo = true;
    }
    auto isGoal = [&](int32_t column, int32_t row) {
        return nextTo ? chebyshev({column, row}, target) == 1 : column == target.column && row == target.row;
    };
    if (isGoal(start.column, start.row)) {
        result.found = true;
        return result;
    }
    if (width <= 0 || height <= 0 || start.column < 0 || start.row < 0 || start.column >= width ||
        start.row >= height)
        return result;

    const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
    auto& nodes = scratch.nodes;
    if (nodes.size() != cells) {
        nodes.assign(cells, PathScratch::Node{});
        scratch.generation = 0;
    }
    if (++scratch.generation == 0) {
        for (PathScratch::Node& n : nodes) n.stamp = 0;
        scratch.generation = 1;
    }
    const uint32_t gen = scratch.generation;
    constexpr int64_t kUnreached = std::numeric_limits<int64_t>::max();
    auto touch = [&](int32_t i) -> PathScratch::Node& {
        PathScratch::Node& n = nodes[static_cast<size_t>(i)];
        if (n.stamp != gen) {
            n.stamp = gen;
            n.cost = kUnreached;
            n.tie = 0;
            n.parent = -1;
            n.slot = -1;
            n.asked = 0;
            n.cornerAsked = 0;
            n.behind = 0;
        }
        return n;
    };
    // Outside the map nothing is passable, so only tiles inside are asked.
    auto passableTile = [&](int32_t column, int32_t row, PathScratch::Node& n) {
        if (!n.asked) {
            int64_t extra = 0;
            n.passable = rules.passable(column, row, strict, extra) ? 1 : 0;
            n.extra = extra;
            n.asked = 1;
        }
        return n.passable != 0;
    };
    auto blocksCorner = [&](int32_t column, int32_t row) {
        PathScratch::Node& n = touch(row * width + column);
        if (!n.cornerAsked) {
            n.corner = rules.blocksCorner(column, row) ? 1 : 0;
            n.cornerAsked = 1;
        }
        return n.corner != 0;
    };
    const bool spring = rules.canJump();
    const int32_t startIndex = start.row * width + start.column;

    // The open list keeps one entry per tile: an improved tile's entry takes
    // its new, smaller key in place. An older entry would only be skipped when
    // popped, so tiles come off in the same order as with one entry per push.
    using Entry = PathScratch::Entry;
    auto& heap = scratch.heap;
    heap.clear();
    auto place = [&](size_t i, const Entry& x) {
        heap[i] = x;
        nodes[static_cast<size_t>(x.tile)].slot = static_cast<int32_t>(i);
    };
    auto siftUp = [&](size_t i, const Entry& x) {
        while (i > 0) {
            const size_t p = (i - 1) / 2;
            if (!Later{}(heap[p], x)) break;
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
            if (child + 1 < n && Later{}(heap[child], heap[child + 1])) ++child;
            if (!Later{}(x, heap[child])) break;
            place(i, heap[child]);
            i = child;
        }
        place(i, x);
    };
    auto offer = [&](PathScratch::Node& node, const Entry& x) {
        if (node.slot >= 0) {
            siftUp(static_cast<size_t>(node.slot), x);
        } else {
            heap.push_back(x);
            siftUp(heap.size() - 1, x);
        }
    };
    // A search that cannot succeed would otherwise visit every tile it can
    // reach. Alongside it, a walk back from the goal tiles collects every
    // tile from which a goal can be reached; when that walk runs out without
    // meeting the start, no path exists and the search ends early with the
    // same answer. The walk gets as many steps as the search has taken, so
    // it never more than doubles the work.
    auto& back = scratch.backQueue;
    back.clear();
    size_t backHead = 0;
    bool backSeeded = false, startBehind = false;
    auto reachBack = [&](int32_t column, int32_t row) {
        if (column == start.column && row == start.row) {
            startBehind = true;
            return;
        }
        PathScratch::Node& n = touch(row * width + column);
        if (n.behind || !passableTile(column, row, n)) return;
        n.behind = 1;
        back.push_back(row * width + column);
    };
    auto inside = [&](int32_t column, int32_t row) { return column >= 0 && row >= 0 && column < width && row < height; };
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
                if (inside(pc, pr) && !(spring && rules.jumpOver(column, row)) &&
                    !(dx != 0 && dy != 0 && (blocksCorner(pc, row) || blocksCorner(column, pr))))
                    reachBack(pc, pr);
                // ...or a jump over that tile from two tiles back.
                const int32_t jc = column - 2 * dx, jr = row - 2 * dy;
                if (spring && inside(jc, jr) && rules.jumpOver(pc, pr)) reachBack(jc, jr);
            }
        }
        return !startBehind && backHead == back.size();
    };
    uint64_t popped = 0, nextCheck = 32;

    uint64_t order = 0;
    PathScratch::Node& first = touch(startIndex);
    first.cost = 0;
    offer(first, {heuristic(start.column, start.row, target, nextTo), 0, order++, startIndex});

    while (!heap.empty()) {
        if (++popped == nextCheck) {
            if (!startBehind && goalCutOff(nextCheck / 2)) return result;
            nextCheck *= 2;
        }
        const Entry e = heap.front();
        PathScratch::Node& here = touch(e.tile);
        here.slot = -1;
        const Entry last = heap.back();
        heap.pop_back();
        if (!heap.empty()) siftDown(0, last);
        const int32_t column = e.tile % width, row = e.tile / width;
        if (here.cost + heuristic(column, row, target, nextTo) < e.f || here.tie < e.tie) continue;
        if (isGoal(column, row)) {
            for (int32_t i = e.tile; i != startIndex; i = nodes[static_cast<size_t>(i)].parent)
                result.steps.push_back({i % width, i / width});
            std::reverse(result.steps.begin(), result.steps.end());
            result.found = true;
            return result;
        }
        const int64_t hereCost = here.cost, hereTie = here.tie;
        for (int k = 0; k < 8; ++k) {
            const int32_t dx = kSearchDx[k], dy = kSearchDy[k];
            const bool diagonal = dx != 0 && dy != 0;
            int64_t step = diagonal ? kDiagonalCost : kStraightCost;
            int32_t nc = column + dx, nr = row + dy;
            if (spring && rules.jumpOver(nc, nr)) {
                nc = column + 2 * dx;
                nr = row + 2 * dy;
                step *= 2;
                if (nc < 0 || nr < 0 || nc >= width || nr >= height) continue;
                if (!passableTile(nc, nr, touch(nr * width + nc))) continue;
            } else {
                if (nc < 0 || nr < 0 || nc >= width || nr >= height) continue;
                if (!passableTile(nc, nr, touch(nr * width + nc))) continue;
                if (diagonal && (blocksCorner(column, nr) || blocksCorner(nc, row))) continue;
            }
            const int32_t ni = nr * width + nc;
            PathScratch::Node& next = nodes[static_cast<size_t>(ni)];
            const int64_t newCost = step + next.extra + hereCost;
            const int64_t dc = nc - target.column, dr = nr - target.row;
            const int64_t newTie = dc * dc + dr * dr + hereTie;
            if (next.cost > newCost || (next.cost == newCost && next.tie > newTie)) {
                next.cost = newCost;
                next.tie = newTie;
                next.parent = e.tile;
                offer(next, {newCost + heuristic(nc, nr, target, nextTo), newTie, order++, ni});
            }
        }
    }
    return result;
}

}  // namespace zorbit
