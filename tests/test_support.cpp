/*
 * Test helpers shared by the suites: scratch folders named after the running test and removed on
 * destruction, reading a file as lines without carriage returns, catching an exception's message,
 * and paths into the source tree for golden files. Each ScratchDir takes a name from the test
 * suite and test name, a number drawn once per process and a process-wide counter, so folders
 * never collide within a run.
 */
#include "tests/test_support.h"

#include <atomic>
#include <exception>
#include <fstream>
#include <random>

namespace zorbit::test {

namespace {
// Two scratch folders in one test still get different names.
std::atomic<int> counter{0};
// Test programs of several checkouts may run the same test at the same
// time on one machine; a number drawn once per program keeps their folders apart.
const unsigned run = std::random_device{}();
}

ScratchDir::ScratchDir() {
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Outside a running test the folder is named "scratch"; slashes, as parameterised test names
    // contain, would otherwise make subfolders.
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "scratch";
    for (char& c : name)
        if (c == '/' || c == '\\') c = '_';
    auto base = std::filesystem::temp_directory_path() / ("clayforge-test-" + name + "-" + std::to_string(run) + "-" +
                                                            std::to_string(counter++));
    // A leftover folder of the same name is cleared first.
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    path_ = base.string();
}

ScratchDir::~ScratchDir() {
    // The error_code overload keeps a failed removal from throwing in the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void ScratchDir::write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(file(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) {
        // Only one trailing '\r' is removed, so CRLF files read like LF files.
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
    }
    return lines;
}

// Returns what() of a std::exception thrown by f, or a fixed text if f throws nothing; exceptions
// of other types pass through.
std::string messageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(keine Ausnahme)";
}

// ZORBIT_SOURCE_DIR must be defined when this file is compiled.
std::string sourceDir() { return ZORBIT_SOURCE_DIR; }

std::string goldenPath(const std::string& name) { return sourceDir() + "/tests/golden/" + name; }

}  // namespace zorbit::test
