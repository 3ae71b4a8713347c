#pragma once
// Unattended play of a running level: advancing it without input, and the
// autopilot that checks a level can be won by carrying the warpstone to its
// fort.

#include <cstdint>
#include <string>

namespace zorbit {

class LevelRun;

struct AutopilotResult {
    bool won = false;
    std::string note;        // empty when won
    uint32_t timeUsed = 0;  // level milliseconds
};

// The slice in which a level advances without input.
constexpr uint32_t unattendedSliceMs = 100;

// Advances the level in 100 ms slices, each first cancelling the selection
// and any help text as Esc would, until it has an outcome or `ms` have been
// asked for. The slices are counted, not the level's time, so a level that
// does not advance (paused) still ends the call. Gives the slices run.
uint32_t advanceWithoutInput(LevelRun& run, uint32_t ms);

// limitMs: how long the level may run after the warpstone reached the fort.
AutopilotResult runAutopilot(LevelRun& run, uint32_t limitMs);

}  // namespace zorbit
