#pragma once
// A manual-reset event for the audio threads: they wait on it with a time
// out between turns, and the owner sets it once to end them.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace zorbit {

class StopEvent {
public:
    void set() {
        std::lock_guard<std::mutex> guard(lock_);
        set_ = true;
        changed_.notify_all();
    }
    // True when the event is set, false when the time ran out.
    bool wait(uint32_t milliseconds) {
        std::unique_lock<std::mutex> guard(lock_);
        return changed_.wait_for(guard, std::chrono::milliseconds(milliseconds), [this] { return set_; });
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    bool set_ = false;
};

}  // namespace zorbit
