/*
 * Supplies the engine's Clock on Windows from the performance counter. The constructor reads the
 * counter's frequency and a starting count once, seconds() divides the counts elapsed since then
 * by that frequency, and sleeping goes straight to the system Sleep.
 */
#include <windows.h>

#include "engine/platform/clock.h"

namespace zorbit {

namespace {
class PerformanceClock : public Clock {
public:
    PerformanceClock() {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        // A reported frequency of zero or less becomes 1.0, so the division in seconds() can never
        // be by zero.
        frequency_ = f.QuadPart > 0 ? double(f.QuadPart) : 1.0;
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        start_ = now.QuadPart;
    }
    double seconds() override {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        // Counting from the clock's creation keeps the double exact.
        return double(now.QuadPart - start_) / frequency_;
    }
    void sleepMilliseconds(uint32_t ms) override { Sleep(ms); }

private:
    double frequency_ = 1;
    LONGLONG start_ = 0;
};
}  // namespace

std::unique_ptr<Clock> createSystemClock() { return std::make_unique<PerformanceClock>(); }

}  // namespace zorbit
