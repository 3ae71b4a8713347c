/*
 * Turns launch options into a StartPlan without side effects. The preview, script and solve flags
 * come first, then the first opening that applies among host, join, replay, level and menu page,
 * and last whether the opening movies play.
 */
#include "engine/shell/start_plan.h"

namespace zorbit {

StartPlan planStart(const LaunchOptions& o, bool background) {
    StartPlan plan;
    plan.preview = o.grunts || o.gruntGallery || !o.musicName.empty() || !o.soundName.empty();
    plan.script = !o.scriptPath.empty();
    // A run ends by itself with a script, a screenshot path or a positive quit time. A headless
    // run with none of these is refused unless it solves, and then it ends after the solve.
    const bool ends = plan.script || !o.shotPath.empty() || o.quitAfter > 0;
    if (o.headless && !ends && !o.solve)
        plan.refusal = "-headless braucht -script, -shot, -quit oder -solve, sonst endet der Lauf nie";
    plan.solve = o.solve;
    plan.endAfterSolve = o.solve && o.headless && !ends;

    if (o.host) {
        plan.opening = StartPlan::Opening::hostMatch;
        plan.level = o.level;
    } else if (!o.joinAddress.empty()) {
        plan.opening = StartPlan::Opening::joinMatch;
        plan.address = o.joinAddress;
    } else if (!o.replayPath.empty()) {
        plan.opening = StartPlan::Opening::replay;
        plan.replayPath = o.replayPath;
    } else if (!o.level.empty()) {
        plan.opening = StartPlan::Opening::level;
        plan.level = o.level;
    } else if (o.menu && !o.menuTarget.empty()) {
        plan.opening = StartPlan::Opening::menuPage;
        // Example: "options:sound" gives page "options" and item "sound"; "options" alone gives an
        // empty item.
        const size_t colon = o.menuTarget.find(':');
        plan.menuName = o.menuTarget.substr(0, colon);
        plan.menuItem = colon == std::string::npos ? "" : o.menuTarget.substr(colon + 1);
    }

    // The logo and the intro greet a player who starts the game plainly; any
    // run that is told where to go, or runs unattended, goes there at once.
    const bool toldWhere = o.host || !o.joinAddress.empty() || !o.level.empty() || !o.replayPath.empty() ||
                           !o.menuTarget.empty();
    // intro 0 gives always, -1 gives unlessSkipped, and any other value gives none.
    if (!background && !toldWhere)
        plan.movies = o.intro == 0    ? StartPlan::Movies::always
                      : o.intro == -1 ? StartPlan::Movies::unlessSkipped
                                      : StartPlan::Movies::none;
    return plan;
}

}  // namespace zorbit
