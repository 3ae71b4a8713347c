#pragma once
// The demo folder, written once per test suite and opened as the engine
// opens a game folder.

#include <gtest/gtest.h>

#include "engine/data/rez_archive.h"
#include "testkit/demo/demo_folder.h"
#include "tests/test_support.h"

namespace zorbit::test {

class DemoArchivesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new testkit::demo::DemoFolder(testkit::demo::makeDemoFolder());
        dir = new ScratchDir();
        dir->write("ZORBIT.REZ", folder->rez);
        dir->write("ZORBIT.ZZZ", folder->zzz);
        archives = GameArchives::open(dir->path()).release();
    }
    static void TearDownTestSuite() {
        delete archives;
        delete dir;
        delete folder;
        archives = nullptr;
        dir = nullptr;
        folder = nullptr;
    }

    static inline testkit::demo::DemoFolder* folder = nullptr;
    static inline ScratchDir* dir = nullptr;
    static inline GameArchives* archives = nullptr;
};

}  // namespace zorbit::test
