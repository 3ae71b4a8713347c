#pragma once
// The main loop's time arithmetic: real frame steps in whole milliseconds
// with the fractions carried, and the run's end and screenshot rules.

#include <cstdint>

#include "engine/shell/launch_options.h"

namespace zorbit {

// Frames that took longer than this (a dragged window, a debugger stop)
// advance the game by this much only; the rest is not made up.
constexpr uint32_t maxRealStepMs = 100;
// Game time per frame in scripted, screenshot and headless runs.
constexpr uint32_t fixedStepMs = 20;

class RealStepClock {
public:
    // elapsedMs: real time since the previous frame. Gives the whole
    // milliseconds of it plus the carried fraction.
    uint32_t step(double elapsedMs);
    double carry() const { return carry_; }

private:
    double carry_ = 0;
};

// A fixed-step run (a script, a screenshot or headless) advances exactly
// fixedStepMs of game time per frame; any other run follows the wall clock.
bool isFixedStepRun(const LaunchOptions& options);

// -quit measured on the wall clock: normal runs at speed 1.
bool wallClockQuitDue(const LaunchOptions& options, double wallSeconds);
// -quit measured on game time: headless runs and runs above speed 1. The
// run ends in the first step whose game time exceeds the limit.
bool gameTimeQuitDue(const LaunchOptions& options, uint32_t gameTimeMs);
// -shot is taken in the first step whose game time reaches shotAt.
bool shotDue(const LaunchOptions& options, uint32_t gameTimeMs);

}  // namespace zorbit
