/*
 * Acts on a running level outside the player's commands. Both functions first pick the first grunt
 * in grunt order that has owner 0 and is not dead, removed or leaving. teleportFirstGrunt then
 * moves it by rewriting the occupancy grid and its position; giveFirstGrunt sets its tool once the
 * name checks out as a tool item.
 */
#include "engine/play/script_actions.h"

#include "engine/game/item_tables.h"
#include "engine/play/level_run.h"

namespace zorbit {

namespace {

Grunt* firstGrunt(Game& game) {
    for (Grunt& g : game.state().grunts)
        if (g.owner == 0 && !g.dead && !g.removed && !g.leaving) return &g;
    return nullptr;
}

}  // namespace

bool teleportFirstGrunt(LevelRun& run, int32_t column, int32_t row) {
    Game& game = run.game();
    Game::Impl& s = game.state();
    Grunt* g = firstGrunt(game);
    // A grunt that is moving is refused, so only a grunt standing on its tile is ever teleported.
    if (!g || g->moving || !s.inside(column, row)) return false;
    const int32_t there = s.occupant(column, row);
    // The target cell must be empty or already hold this grunt; the old cell is cleared only while
    // it still names this grunt, so another grunt's claim there is left alone.
    if (there != 0 && there != g->id) return false;
    int32_t& mine = s.occupancy[static_cast<size_t>(s.index(g->column, g->row))];
    if (mine == g->id) mine = 0;
    s.occupancy[static_cast<size_t>(s.index(column, row))] = g->id;
    // Setting the next tile equal to the tile leaves no step in progress at the new place.
    g->column = g->nextColumn = column;
    g->row = g->nextRow = row;
    g->orderPending = 0;
    // What the grunt finds where it lands (pickups, switches, the exit) happens at once.
    game.decide(*g);
    // For column 10 the camera x is 336 minus half the play width, which puts the tile's middle in
    // the centre; the view's top edge sits seven rows above the tile.
    run.setCamera(column * 32 + 16 - run.playWidth() / 2, (row - 7) * 32);
    return true;
}

bool giveFirstGrunt(LevelRun& run, const std::string& tool) {
    Grunt* g = firstGrunt(run.game());
    if (!g || itemKind(tool) != kItemTool) return false;
    g->tool = tool;
    return true;
}

}  // namespace zorbit
