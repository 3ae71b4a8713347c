#pragma once
// The wall clock of the main loop and its sleep.

#include <cstdint>
#include <memory>

namespace zorbit {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds on a monotonic clock from an arbitrary start.
    virtual double seconds() = 0;
    virtual void sleepMilliseconds(uint32_t ms) = 0;
};

// The performance counter and Sleep on Windows, the steady clock elsewhere.
std::unique_ptr<Clock> createSystemClock();

}  // namespace zorbit
