#pragma once
// Helpers shared by the tests: scratch folders and exception messages.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zorbit::test {

extern bool rewriteGolden;

// A fresh, empty folder for one test, removed again at the end.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) const;

private:
    std::string path_;
};

// The message of the exception that f raises, or "(keine Ausnahme)".
std::string messageOf(const std::function<void()>& f);

}  // namespace zorbit::test
