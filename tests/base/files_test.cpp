/*
 * Exercises the engine's file helpers: joining paths with this system's separator, whole-file
 * writes and reads, failure messages that carry the path, memory mapping, pattern listing and the
 * executable's folder. On systems other than Windows it also checks that game paths resolve
 * whatever their case or separator. Each test that touches the disk builds its paths inside its
 * own ScratchDir.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/files.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

using test::messageOf;
using test::ScratchDir;

TEST(JoinPath, AddsThisSystemsSeparatorOnlyWhenNeeded) {
    // Messages show joined paths, so they must read as the system writes them.
#if defined(_WIN32)
    const std::string sep = "\\";
#else
    const std::string sep = "/";
#endif
    // The expected joins below are built from sep, so this check ties them to the engine's
    // pathSeparator.
    EXPECT_EQ(std::string(1, pathSeparator), sep);
    struct Case {
        std::string dir, name, joined;
    } cases[] = {
        {"", "zorbit.ini", "zorbit.ini"},
        {"C:\\Games\\", "zorbit.ini", "C:\\Games\\zorbit.ini"},
        {"/home/p/", "zorbit.ini", "/home/p/zorbit.ini"},
        {"C:\\Games", "zorbit.ini", "C:\\Games" + sep + "zorbit.ini"},
        {"/home/p", "zorbit.ini", "/home/p" + sep + "zorbit.ini"},
        {"/home/p", "MOVIEZ/ZORBIT.FEC", "/home/p" + sep + "MOVIEZ/ZORBIT.FEC"},
    };
    // An empty dir gives the name alone. A dir that already ends in either separator gets nothing
    // added, even on a system that does not use that separator. Otherwise the system's separator
    // goes between, and slashes inside the name are left as they are.
    for (const Case& c : cases) EXPECT_EQ(joinPath(c.dir, c.name), c.joined) << c.dir;
}

TEST(Files, WriteThenReadRoundTripsAndReplacesWhole) {
    ScratchDir dir;
    std::string p = dir.file("data.bin");
    writeFile(p, std::vector<uint8_t>(1000, 7));
    // Writing 3 bytes over 1000 must leave exactly those 3, so a write replaces the whole file and
    // does not overwrite it in place.
    writeFile(p, std::vector<uint8_t>{1, 2, 3});
    EXPECT_EQ(readFile(p), (std::vector<uint8_t>{1, 2, 3}));
    // An empty vector still writes a file, one of zero bytes.
    writeFile(p, std::vector<uint8_t>{});
    EXPECT_TRUE(readFile(p).empty());
    // No temporary file is left beside the target.
    EXPECT_EQ(listFiles(dir.path(), "*"), std::vector<std::string>{"data.bin"});
}

TEST(Files, FailuresNameThePath) {
    ScratchDir dir;
    std::string missing = dir.file("missing.bin");
    EXPECT_EQ(messageOf([&] { readFile(missing); }), "Datei nicht lesbar: " + missing);
    // A directory is as unreadable as a missing file and gives the same message.
    EXPECT_EQ(messageOf([&] { readFile(dir.path()); }), "Datei nicht lesbar: " + dir.path());
    EXPECT_EQ(messageOf([&] { MappedFile m(missing); }), "Datei nicht lesbar: " + missing);
    std::string inMissingDir = dir.file("no/such/dir/f.bin");
    // writeFile does not create missing parent folders.
    EXPECT_EQ(messageOf([&] { writeFile(inMissingDir, std::vector<uint8_t>{1}); }),
              "Datei nicht schreibbar: " + inMissingDir);
    // fileExists is false for a directory.
    EXPECT_FALSE(fileExists(dir.path()));
    EXPECT_FALSE(fileExists(missing));
}

TEST(MappedFile, MapsContentsAndEmptyFiles) {
    ScratchDir dir;
    dir.write("a.bin", {9, 8, 7});
    dir.write("empty.bin", {});
    {
        MappedFile m(dir.file("a.bin"));
        EXPECT_EQ(m.view().size(), 3u);
        EXPECT_EQ(m.view().u8(2), 7);
    }
    // An empty file maps to an empty view rather than failing.
    MappedFile e(dir.file("empty.bin"));
    EXPECT_EQ(e.view().size(), 0u);
}

TEST(ListFiles, MatchesPatternSortedFilesOnly) {
    ScratchDir dir;
    dir.write("b.WWD", {});
    dir.write("a.wwd", {});
    dir.write("c.txt", {});
    std::filesystem::create_directory(dir.file("d.wwd"));
    // Matching ignores case ("b.WWD" matches "*.wwd"), a directory named like a match is left out,
    // and names come sorted ("a.wwd" before "b.WWD").
    EXPECT_EQ(listFiles(dir.path(), "*.wwd"), (std::vector<std::string>{"a.wwd", "b.WWD"}));
    // A folder that does not exist lists as empty rather than failing.
    EXPECT_TRUE(listFiles(dir.file("nope"), "*").empty());
    EXPECT_TRUE(matchesPattern("LEVEL12.WWD", "LEVEL??.*"));
    // Each ? takes exactly one character, so "LEVEL1" with a single digit does not match.
    EXPECT_FALSE(matchesPattern("LEVEL1.WWD", "LEVEL??.*"));
}

TEST(Files, ExecutableDirectoryHasNoTrailingSeparator) {
    std::string d = executableDirectory();
    ASSERT_FALSE(d.empty());
    EXPECT_NE(d.back(), '/');
    EXPECT_NE(d.back(), '\\');
}

#if !defined(_WIN32)
// Folders copied from a CD keep any case; Windows paths use backslashes.
TEST(Files, GameFolderNamesResolveWithoutRegardToCase) {
    ScratchDir dir;
    std::filesystem::create_directories(dir.file("Game/Data"));
    std::string real = dir.file("Game/Data/ZORBIT.rez");
    writeFile(real, std::vector<uint8_t>{5});
    // Wrong case in every part and backslashes still reach Game/Data/ZORBIT.rez.
    EXPECT_EQ(readFile(dir.path() + "\\game\\DATA\\zorbit.REZ"), std::vector<uint8_t>{5});
    EXPECT_TRUE(fileExists(dir.path() + "/GAME/data/Zorbit.Rez"));
    MappedFile m(dir.path() + "/game/data/zorbit.rez");
    EXPECT_EQ(m.view().u8(0), 5);
}
#endif

}  // namespace
}  // namespace zorbit
