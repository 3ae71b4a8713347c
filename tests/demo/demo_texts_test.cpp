/*
 * Writes the demo folder to a scratch directory and reads it back. Each of the four fonts must
 * have 256 glyphs, and the executable must report version 0.1.0.0. Every demo text must be stored
 * as Latin-1 at its id and be drawable in SMALL.FNT.
 */
#include <gtest/gtest.h>

#include "engine/base/files.h"
#include "engine/data/game_exe.h"
#include "engine/formats/font.h"
#include "testkit/demo/demo_exe.h"
#include "testkit/demo/demo_folder.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

TEST(DemoTexts, FolderHoldsFontsAndAnExecutableWithEveryText) {
    test::ScratchDir dir;
    testkit::demo::writeDemoFolder(dir.path());
    for (const char* name : {"LARGE.FNT", "MEDIUM.FNT", "SMALL.FNT", "TINY.FNT"})
        EXPECT_EQ(loadFont(joinPath(dir.path(), name)).glyphs.size(), 256u) << name;

    std::vector<uint8_t> exe = loadGameExe(dir.path());
    ASSERT_FALSE(exe.empty());
    ByteView v(exe.data(), static_cast<uint32_t>(exe.size()));
    EXPECT_EQ(exeVersion(v), (ExeVersion{0, 1, 0, 0}));
    Font small = loadFont(joinPath(dir.path(), "SMALL.FNT"));
    for (const auto& [id, text] : testkit::demo::demoExeTexts()) {
        std::string latin1;
        for (char16_t c : text) {
            // A char16_t of 256 or more has no single Latin-1 byte, so the test stops there.
            ASSERT_LT(c, 256) << id << ": the demo's texts stay in Latin-1";
            latin1 += static_cast<char>(c);
        }
        EXPECT_EQ(exeString(v, id), latin1) << id;
        // Each byte must have a drawable glyph in the small font.
        for (char c : latin1) EXPECT_TRUE(small.drawable(static_cast<uint8_t>(c))) << id << ": " << c;
    }
    // The texts that the loading screen, the pause, the menus and the
    // showcase level's help book read.
    for (uint32_t id : {33064u, 33068u, 33143u, 33147u, 33175u, 33179u, 33182u, 33184u, 33186u, 33198u,
                        testkit::demo::kDemoHelpTextFirst})
        EXPECT_FALSE(exeString(v, id).empty()) << id;
    EXPECT_TRUE(tileColours(v, 1).empty());
}

}  // namespace
}  // namespace zorbit
