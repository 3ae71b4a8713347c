/*
 * Binds the templated search in path_search_core.h to the virtual PathRules: both functions here
 * only forward, so searchPath shares all the remembered-search logic of searchPathWith.
 */
#include "engine/game/path_search.h"

#include "engine/game/path_search_core.h"

namespace zorbit {

int64_t pathHeuristic(TilePoint from, TilePoint target, bool nextTo) {
    return path_detail::heuristic(from.column, from.row, target, nextTo);
}

PathResult searchPath(const PathRules& rules, int32_t width, int32_t height, TilePoint start, TilePoint target,
                      bool stopNextTo, bool strict, PathScratch& scratch) {
    return searchPathWith(rules, width, height, start, target, stopNextTo, strict, scratch);
}

}  // namespace zorbit
