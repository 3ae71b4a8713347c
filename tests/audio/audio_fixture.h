#pragma once
// Shared by the sound output, sink and music tests: a game folder of
// test-kit sounds and music, the log read back, and a clock the test moves.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/base/files.h"
#include "engine/data/rez_archive.h"
#include "engine/platform/clock.h"
#include "engine/base/log.h"
#include "testkit/rez_writer.h"
#include "tests/test_support.h"

namespace zorbit::test {

class ManualClock : public Clock {
public:
    explicit ManualClock(std::shared_ptr<std::atomic<double>> now) : now_(std::move(now)) {}
    double seconds() override { return now_->load(); }
    void sleepMilliseconds(uint32_t) override {}

private:
    std::shared_ptr<std::atomic<double>> now_;
};

// Polls until f holds or two seconds pass (the audio threads turn every
// few milliseconds).
inline bool eventually(const std::function<bool()>& f) {
    for (int i = 0; i < 400; ++i) {
        if (f()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return f();
}

class AudioFolder : public ::testing::Test {
protected:
    void open(testkit::RezWriter& w) {
        dir_.write("ZORBIT.REZ", w.build());
        archives_ = GameArchives::open(dir_.path());
        openLog(dir_.file("zorbit.log"));
    }
    void TearDown() override { closeLog(); }

    std::string log() {
        closeLog();
        std::string text;
        for (uint8_t c : readFile(dir_.file("zorbit.log")))
            if (c != '\r') text += static_cast<char>(c);
        logText_ += text;
        openLog(dir_.file("zorbit.log"));
        return logText_;
    }
    std::unique_ptr<Clock> clock() { return std::make_unique<ManualClock>(now_); }

    ScratchDir dir_;
    std::unique_ptr<GameArchives> archives_;
    std::string logText_;
    std::shared_ptr<std::atomic<double>> now_ = std::make_shared<std::atomic<double>>(100.0);
};

}  // namespace zorbit::test
