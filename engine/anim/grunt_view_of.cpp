/*
 * Builds a GruntView from one simulation grunt as the local player sees it. It copies position,
 * facing and activity, picks the animation set from the powerup, tool or toy, and may swap the
 * colour under the battle curse. It also works out selection and blinking. gruntViewsOf does the
 * same for each grunt that is not removed.
 */
#include "engine/anim/grunt_view_of.h"

#include <algorithm>

#include "engine/game/game_state.h"

namespace zorbit {

namespace {
// Curse slot whose timer recolours other players' grunts.
constexpr size_t kRandomColoursCurse = 2;
}  // namespace

GruntView gruntViewOf(const Game& game, const Grunt& g) {
    const Game::Impl& s = game.state();
    // The & 3 limits player numbers to 0..3, both here and in the owner comparison below.
    const uint32_t local = game.localPlayer() & 3;
    GruntView v;
    v.id = g.id;
    auto [x, y] = game.pixelPosition(g);
    v.x = x;
    v.y = y;
    v.facing = g.facing;
    v.activity = g.activity;
    v.variant = std::max<int32_t>(g.activityFlag, 1);

    // A powerup outranks the tool, and during activity 10 a toy outranks both.
    if (g.powerup == "DEATHTOUCH") v.animationSet = "REAPER";
    else if (g.powerup == "CONVERSION") v.animationSet = "HAREKRISHNA";
    else if (g.tool.rfind("WARPSTONE", 0) == 0) v.animationSet = "WARPSTONE";
    else v.animationSet = g.tool.empty() ? "NORMAL" : g.tool;
    if (g.activity == 10 && !g.toy.empty()) v.animationSet = g.toy;

    v.colour = g.colour;
    if (s.isBattle && (g.owner & 3) != local && s.time < s.battlePlayers[local].curseUntil[kRandomColoursCurse])
        v.colour = cursedGruntColour(g.id);
    if (g.activity == 7) v.deathKind = g.specialAnimation;
    if (g.activity == 8) v.entranceKind = g.animationVariant;
    // Subtracts as signed 64-bit values, so a start later than now gives a negative age instead of
    // wrapping around.
    v.timeInActivity = int64_t(s.time) - int64_t(g.activityStart);
    const std::vector<int32_t>& selection = s.selection[local];
    v.selected = std::find(selection.begin(), selection.end(), g.id) != selection.end();
    v.health = g.health;
    v.stamina = g.stamina;
    if (g.activity == 10 && !g.toy.empty()) v.toyTimer = g.toyCounter;
    v.ghost = g.powerup == "GHOST";
    // Grunts dropped into a battle blink while their protection lasts.
    v.hidden = s.time < g.dropTime && !g.dead && (s.time / 150) % 2 == 1;
    return v;
}

std::vector<GruntView> gruntViewsOf(const Game& game) {
    std::vector<GruntView> out;
    for (const Grunt& g : game.state().grunts)
        if (!g.removed) out.push_back(gruntViewOf(game, g));
    return out;
}

}  // namespace zorbit
