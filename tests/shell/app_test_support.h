#pragma once
// Shared by the application tests: the pointer with the left button, a
// menu entry clicked as a script's "button" step does it, and the log of a
// test read back while it goes on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/shell/zorbit_app.h"
#include "tests/test_support.h"

namespace zorbit::test {

inline FrameInput at(int32_t x, int32_t y, bool left) {
    FrameInput in;
    in.pointerX = x;
    in.pointerY = y;
    in.leftDown = left;
    return in;
}

// Pointer on the entry, button down, button up: three steps of 20 ms.
inline void clickEntry(ZorbitApp& app, const std::string& name) {
    ScriptStep step;
    step.kind = ScriptKind::button;
    step.text = name;
    auto p = app.locate(step);
    ASSERT_TRUE(p) << name;
    for (bool down : {false, true, false}) app.update(20, at(p->first, p->second, down));
}

// The log opened on a file for the test's life.
class LogFile {
public:
    explicit LogFile(std::string path) : path_(std::move(path)) { openLog(path_); }
    ~LogFile() { closeLog(); }
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;
    // The lines so far; the log goes on.
    std::vector<std::string> lines() {
        closeLog();
        std::vector<std::string> l = linesOf(path_);
        openLog(path_);
        return l;
    }

private:
    std::string path_;
};

}  // namespace zorbit::test
