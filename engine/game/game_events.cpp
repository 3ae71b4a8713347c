// Dispatch of timed events. Grunt events find the first grunt with the id
// that is not removed, and action events are dropped once the grunt's action
// serial has moved on.

#include "engine/game/game.h"

namespace zorbit {

void Game::handleEvent(const TimedEvent& e) {
    Impl& s = *impl_;
    auto actionGrunt = [&]() -> Grunt* {
        Grunt* g = s.grunt(e.target);
        return g && g->actionSerial == e.serial ? g : nullptr;
    };
    switch (e.kind) {
        case 0:
            if (Grunt* g = actionGrunt()) stepEnds(*g, e);
            return;
        case 1:
        case 5:
            if (Grunt* g = actionGrunt()) {
                if (g->activity == kActivityEntering) g->animationVariant.clear();
                g->activity = kActivityReady;
                g->activityStart = s.time;
                decide(*g);
            }
            return;
        case 9:
        case 10:
            if (Grunt* g = actionGrunt()) decide(*g);
            return;
        case 13:
            if (Grunt* g = actionGrunt()) {
                if (g->activity == kActivityStruck) {
                    g->activity = kActivityReady;
                    g->activityStart = s.time;
                }
                if (!g->moving) decide(*g);
            }
            return;
        case 22:
            // The slide of a knock-back lands whatever the grunt does meanwhile.
            if (Grunt* g = s.grunt(e.target)) {
                if (g->dead || !g->moving || !g->linearMotion) return;
                g->column = g->nextColumn;
                g->row = g->nextRow;
                g->moving = 0;
                g->linearMotion = 0;
                slideLanded(*g);
            }
            return;
        case 69:
            requestSound("GAME/SOUNDZ/FINISHLEVEL", e.p * 32 + 16, e.q * 32 + 16);
            return;
        default:
            handleLaterEvent(e);
            return;
    }
}

}  // namespace zorbit
