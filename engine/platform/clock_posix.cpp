/*
 * Gives the main loop a Clock backed by std::chrono::steady_clock, counting seconds from that
 * clock's epoch and sleeping through std::this_thread::sleep_for.
 */
#include <chrono>
#include <thread>

#include "engine/platform/clock.h"

namespace zorbit {

namespace {
class SteadyClock : public Clock {
public:
    double seconds() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    void sleepMilliseconds(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};
}  // namespace

std::unique_ptr<Clock> createSystemClock() { return std::make_unique<SteadyClock>(); }

}  // namespace zorbit
