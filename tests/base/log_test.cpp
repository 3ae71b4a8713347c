/*
 * Exercises the log: opening truncates the file, each message is on disk as soon as it is logged,
 * long messages are cut, lines from several threads stay whole, and a log whose file cannot be
 * opened still accepts messages.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

using test::linesOf;

TEST(Log, TruncatesOnOpenFlushesEachLineAndCutsLongLines) {
    test::ScratchDir dir;
    std::string p = dir.file("zorbit.log");
    openLog(p);
    logMessage("old run");
    // Opening the same path again discards "old run", so the file holds only what was logged since
    // the last open.
    openLog(p);
    logMessage("Netz: %s %d", "Port", 28800);
    EXPECT_EQ(linesOf(p), std::vector<std::string>{"Netz: Port 28800"});  // flushed at once
    logMessage("%s", std::string(5000, 'x').c_str());
    closeLog();
    auto lines = linesOf(p);
    ASSERT_EQ(lines.size(), 2u);
    // The 5000-character message arrives cut to 2047 characters, on a single line.
    EXPECT_EQ(lines[1].size(), 2047u);
}

TEST(Log, LinesFromSeveralThreadsNeverInterleave) {
    test::ScratchDir dir;
    std::string p = dir.file("zorbit.log");
    openLog(p);
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) logMessage("thread %d line %03d %s", t, i, std::string(100, 'a' + t).c_str());
        });
    for (auto& th : threads) th.join();
    closeLog();
    auto lines = linesOf(p);
    ASSERT_EQ(lines.size(), 600u);
    for (const auto& l : lines) {
        ASSERT_EQ(l.size(), std::string("thread 0 line 000 ").size() + 100) << l;
        // l[7] is the thread digit in "thread N"; it is mapped back to the letter that thread
        // repeats, so a line mixing two threads' text fails.
        char c = static_cast<char>('a' + (l[7] - '0'));
        EXPECT_EQ(l.substr(18), std::string(100, c));
    }
}

TEST(Log, UnopenableFileLeavesTheLogWithoutFile) {
    test::ScratchDir dir;
    openLog(dir.file("missing/dir/zorbit.log"));
    logMessage("still goes to the debugger output");
    closeLog();
    // Opening the log does not create the missing folders.
    EXPECT_FALSE(fileExists(dir.file("missing/dir/zorbit.log")));
}

}  // namespace
}  // namespace zorbit
