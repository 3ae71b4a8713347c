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

// The lines of a text file (a log), without line ends; none when it is missing.
std::vector<std::string> linesOf(const std::string& path);

// The message of the exception that f raises, or "(keine Ausnahme)".
std::string messageOf(const std::function<void()>& f);

// The checkout the tests were built from, and a golden picture in it. Only
// test_support.cpp knows the path, so the other test files compile the same
// in every checkout and share the compiler cache.
std::string sourceDir();
std::string goldenPath(const std::string& name);

}  // namespace zorbit::test
