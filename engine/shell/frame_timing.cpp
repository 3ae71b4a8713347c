/*
 * Turns real frame times into whole-millisecond game steps and decides when a run quits or takes
 * its screenshot.
 */
#include "engine/shell/frame_timing.h"

#include <cmath>

namespace zorbit {

uint32_t RealStepClock::step(double elapsedMs) {
    double total = elapsedMs + carry_;
    if (!(total > 0)) {  // a clock that went backwards, or NaN
        carry_ = 0;
        return 0;
    }
    // The tiny addend keeps 16.4 + 0.6 from landing just below 17.
    double whole = std::floor(total + 0.000001);
    if (whole > maxRealStepMs) {
        carry_ = 0;
        return maxRealStepMs;
    }
    // The fraction waits for the next frame: two 16.7 ms frames give 16 and then 17, with 0.4
    // carried.
    carry_ = total - whole;
    return static_cast<uint32_t>(whole);
}

bool isFixedStepRun(const LaunchOptions& o) { return !o.scriptPath.empty() || !o.shotPath.empty() || o.headless; }

bool wallClockQuitDue(const LaunchOptions& o, double wallSeconds) {
    return o.quitAfter > 0 && !o.headless && o.speed == 1 && wallSeconds > o.quitAfter;
}

bool gameTimeQuitDue(const LaunchOptions& o, uint32_t gameTimeMs) {
    // The test is strictly greater: with quitAfter 5, a step at 5000 ms plays on and one at 5020
    // ms quits.
    return (o.headless || o.speed > 1) && o.quitAfter > 0 && o.quitAfter < gameTimeMs / 1000.0;
}

bool shotDue(const LaunchOptions& o, uint32_t gameTimeMs) {
    return !o.shotPath.empty() && gameTimeMs / 1000.0 >= o.shotAt;
}

}  // namespace zorbit
