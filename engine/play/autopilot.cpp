/*
 * Plays a level unattended: advanceWithoutInput steps it in 100 ms slices with empty input, and
 * runAutopilot uses that to test whether the level can be won. It finds the fort from the
 * ExitTrigger, lets the level settle for 12 s, gives the first own grunt the warpstone, teleports
 * it beside the fort, then runs the level up to the limit and reports win, note and level time
 * used.
 */
#include "engine/play/autopilot.h"

#include <algorithm>

#include "engine/platform/frame_input.h"
#include "engine/play/level_run.h"
#include "engine/play/script_actions.h"

namespace zorbit {

namespace {

constexpr uint32_t settleMs = 12000;      // the level's opening, before the grunt is chosen
constexpr uint32_t sweepPauseMs = 500;    // waiting for a place beside the fort to clear
constexpr int32_t sweeps = 20;
constexpr uint32_t chunkMs = 1000;
const char* const warpstoneTool = "WARPSTONEZ1";

// Floor division by 32 for tile numbers: 31 gives 0, -1 and -32 give -1, -33 gives -2.
int32_t floor32(int32_t v) { return v >= 0 ? v / 32 : -((-v + 31) / 32); }

// The tiles beside the fort in the order they are tried: the row below,
// then the fort's own row, then the row above, each from left to right.
bool teleportBesideFort(LevelRun& run, int32_t fortX, int32_t fortY) {
    const Game::Impl& s = run.game().state();
    const Grunt* grunt = playerFirstGrunt(run.game());
    for (int32_t dy : {1, 0, -1})
        for (int32_t dx = -1; dx <= 1; ++dx) {
            const int32_t x = fortX + dx, y = fortY + dy;
            if (!s.inside(x, y)) continue;
            const int32_t there = s.occupant(x, y);
            // A tile held by the first own grunt counts as free, so it may be teleported to where
            // it already stands.
            if (there != 0 && (!grunt || there != grunt->id)) continue;
            if (teleportFirstGrunt(run, x, y)) return true;
        }
    return false;
}

}  // namespace

uint32_t advanceWithoutInput(LevelRun& run, uint32_t ms) {
    FrameInput none;
    // -1, -1 is the same no-position value that PicturePoint defaults to.
    none.pointerX = none.pointerY = -1;
    uint32_t slices = 0;
    // Whole slices are run, so 250 ms asked for gives 3 slices (300 ms).
    for (uint32_t done = 0; done < ms && run.outcome() == 0; done += unattendedSliceMs) {
        run.cancelSomething();
        run.step(unattendedSliceMs, none);
        ++slices;
    }
    return slices;
}

AutopilotResult runAutopilot(LevelRun& run, uint32_t limitMs) {
    AutopilotResult result;
    const uint64_t start = run.levelTime();
    // timeUsed comes from the level clock, not from the slices run, so pauses do not count.
    auto finish = [&](std::string note) {
        result.won = run.outcome() == 1;
        result.note = result.won ? "" : std::move(note);
        result.timeUsed = static_cast<uint32_t>(run.levelTime() - start);
        return result;
    };

    bool fort = false;
    int32_t fortX = 0, fortY = 0;
    for (const WwdObject& o : run.level().mainPlane().objects)
        if (o.logic == "ExitTrigger") fort = true, fortX = floor32(o.x), fortY = floor32(o.y);
    if (!fort) return finish("kein Fort (ExitTrigger) im Level");

    advanceWithoutInput(run, settleMs);
    if (!playerFirstGrunt(run.game())) return finish("kein lebender eigener Grunt nach 12 s");
    if (!giveFirstGrunt(run, warpstoneTool)) return finish("Werkzeug Warpstein nicht vergeben");

    bool placed = false;
    // Up to 20 tries, each failure followed by 500 ms, so about 10 s at most.
    for (int32_t sweep = 0; sweep < sweeps && !placed; ++sweep) {
        placed = teleportBesideFort(run, fortX, fortY);
        if (!placed) advanceWithoutInput(run, sweepPauseMs);
    }
    if (!placed) return finish("kein Platz am Fort");

    // The last chunk is the remainder: 2500 ms runs as 1000, 1000 and 500.
    for (uint32_t done = 0; done < limitMs && run.outcome() == 0; done += chunkMs)
        advanceWithoutInput(run, std::min(chunkMs, limitMs - done));
    return finish("nach " + std::to_string(limitMs / 1000) + " s nicht gewonnen");
}

}  // namespace zorbit
