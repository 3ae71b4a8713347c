/*
 * Exercises REZ archives: path normalisation, walking nested directory blocks, header and layout
 * checks each with its message, repeated paths, and GameArchives, which combines ZORBIT.REZ with
 * the overlay ZORBIT.ZZZ and the extra ZORBIT.VRZ. Archives come from testkit writers, either
 * RezWriter from paths or raw directory blocks for malformed layouts, and are written into a
 * ScratchDir before opening.
 */
#include <gtest/gtest.h>

#include "engine/base/files.h"
#include "engine/data/rez_archive.h"
#include "testkit/le_writer.h"
#include "testkit/rez_writer.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

using test::messageOf;
using test::ScratchDir;
using testkit::RawRezEntry;
using testkit::RezWriter;

// The messages ByteView raises when a read or a sub-view leaves its range; archives with cut or
// misplaced blocks fail with these rather than with a REZ message.
const std::string kRead = "ByteView::read außerhalb des Bereichs";
const std::string kSub = "ByteView::sub außerhalb des Bereichs";

TEST(RezPath, NormalisesCaseAndSeparators) {
    struct Case {
        const char *in, *out;
    } cases[] = {
        {"zorbit/palettez/main.pal", "ZORBIT/PALETTEZ/MAIN.PAL"},
        {"\\Area1\\\\Worldz\\", "AREA1/WORLDZ"},
        {"//a//b/", "A/B"},
        {"", ""},
        {"/", ""},
        {"\xE4x", "\xE4X"},  // bytes above 127 stay
    };
    // Letters a to z go upper case, backslashes become slashes, runs of separators collapse, and
    // separators at either end are dropped.
    for (const Case& c : cases) EXPECT_EQ(normalizeRezPath(c.in), c.out) << c.in;
}

TEST(RezArchive, ReadsNestedDirectoriesExtensionsAndWord16) {
    ScratchDir dir;
    RezWriter w;
    // The last argument is the entry's 16-bit word, read back below as word16.
    w.add("ZORBIT/PALETTEZ/MAIN.PAL", "palette", 42);
    w.add("ZORBIT/IMAGEZ/A.PID", "aa");
    w.add("ZORBIT/IMAGEZ/B.PID", "bbb");
    w.add("NOEXT", "x");
    w.addDirectory("EMPTY/DIR");
    dir.write("t.rez", w.build());

    auto a = RezArchive::open(dir.file("t.rez"));
    // find normalises its argument first, so backslashes and lower case still match.
    const RezEntry* pal = a->find("zorbit\\palettez\\main.pal");
    ASSERT_NE(pal, nullptr);
    EXPECT_EQ(pal->path, "ZORBIT/PALETTEZ/MAIN.PAL");
    EXPECT_EQ(pal->name, "MAIN.PAL");
    EXPECT_EQ(pal->word16, 42u);
    ByteView v = a->view(*pal);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(v.data()), v.size()), "palette");
    ASSERT_NE(a->find("/NoExt"), nullptr);
    EXPECT_EQ(a->find("NOEXT")->name, "NOEXT");

    // list takes the directory in any form and returns the files directly in it, sorted by name.
    auto listed = a->list("zorbit/imagez/");
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0]->name, "A.PID");
    EXPECT_EQ(listed[1]->size, 3u);
    EXPECT_TRUE(a->hasDirectory("empty/dir"));
    // The root, given as "", always counts as a directory.
    EXPECT_TRUE(a->hasDirectory(""));
    // A file's path is not a directory.
    EXPECT_FALSE(a->hasDirectory("ZORBIT/PALETTEZ/MAIN.PAL"));
    // A directory that holds no files lists as empty.
    EXPECT_TRUE(a->list("EMPTY/DIR").empty());
    EXPECT_TRUE(a->list("NOWHERE").empty());
}

TEST(RezArchive, ExtensionWordIsReadMostSignificantByteFirst) {
    ScratchDir dir;
    // The bytes "D", "I", "P", 0 in the file give the extension "PID".
    RawRezEntry e{0, 0, 0, "PICTURE", 0, "PID"};
    dir.write("t.rez", testkit::rawRezArchive({}, testkit::rawRezDirectoryBlock({e})));
    auto bytes = readFile(dir.file("t.rez"));
    // The root block starts right after the 139-byte header. At entry offset 20 the extension lies
    // as a little-endian word, so its bytes run D, I, P, 0.
    EXPECT_EQ(bytes[139 + 20], 'D');
    EXPECT_EQ(bytes[139 + 22], 'P');
    // Read from its most significant byte down, that word spells "PID", so the entry is found as
    // PICTURE.PID.
    EXPECT_NE(RezArchive::open(dir.file("t.rez"))->find("PICTURE.PID"), nullptr);
}

TEST(RezArchive, RepeatedPathPointsToTheLaterEntry) {
    ScratchDir dir;
    RezWriter w;
    w.add("D/F.TXT", "first");
    w.add("D/F.TXT", "second!");
    dir.write("t.rez", w.build());
    auto a = RezArchive::open(dir.file("t.rez"));
    // find gives the later entry, 7 bytes of "second!", while list still returns both.
    EXPECT_EQ(a->find("D/F.TXT")->size, 7u);
    EXPECT_EQ(a->list("D").size(), 2u);
}

TEST(RezArchive, MinimalArchiveOpensEmpty) {
    ScratchDir dir;
    dir.write("t.rez", testkit::rawRezArchive({}, {}));
    // 139 bytes is the header alone; one byte less is refused as too short.
    ASSERT_EQ(readFile(dir.file("t.rez")).size(), 139u);
    auto a = RezArchive::open(dir.file("t.rez"));
    EXPECT_TRUE(a->entries().empty());
}

// Puts one file levels directories deep, D0/D1/... Sixteen levels open, seventeen are refused.
std::vector<uint8_t> nestedArchive(int levels) {
    RezWriter w;
    std::string p;
    for (int i = 0; i < levels; ++i) p += "D" + std::to_string(i) + "/";
    w.add(p + "LEAF.TXT", "x");
    return w.build();
}

TEST(RezArchive, RefusesEveryMalformedLayoutWithItsMessage) {
    ScratchDir dir;
    std::string path = dir.file("bad.rez");
    RezWriter good;
    good.add("A/B.TXT", "hello");

    auto shortFile = std::vector<uint8_t>(138, 0);
    // Options{2} writes version 2 into the header.
    auto version2 = good.build(RezWriter::Options{2});
    RezWriter::Options slack;
    // Leaves a byte after the root block; the root must end exactly at the file's end.
    slack.rootEndSlack = 1;
    RezWriter::Options noExtra;
    noExtra.dropLastExtraByte = true;
    RezWriter rootFile;
    rootFile.add("ROOT.TXT", "r");

    // A block that lists itself as a sub-directory.
    auto selfListing = [] {
        // The first block is built only for its size. The rebuilt entry then points at its own
        // block, at 139 with that size, making a cycle.
        std::vector<uint8_t> block = testkit::rawRezDirectoryBlock({{1, 139, 0, "LOOP"}});
        block = testkit::rawRezDirectoryBlock({{1, 139, static_cast<uint32_t>(block.size()), "LOOP"}});
        return testkit::rawRezArchive({}, block);
    }();
    // A block listing the same child many times, each listing a grandchild
    // many times: exponential unless the walk notices.
    auto fanOut = [] {
        std::vector<uint8_t> data;
        std::vector<RawRezEntry> level;
        uint32_t at = 139;
        std::vector<uint8_t> leaf = testkit::rawRezDirectoryBlock({{0, 0, 0, "F", 0, "TXT"}});
        uint32_t childAt = at, childSize = static_cast<uint32_t>(leaf.size());
        data = leaf;
        // Twelve levels of 8 entries, each pointing at the same block below, give 8^12 paths to
        // the leaf if every entry is walked.
        for (int depth = 0; depth < 12; ++depth) {
            std::vector<RawRezEntry> entries;
            for (int k = 0; k < 8; ++k) entries.push_back({1, childAt, childSize, "S" + std::to_string(k)});
            auto block = testkit::rawRezDirectoryBlock(entries);
            childAt = at + static_cast<uint32_t>(data.size());
            childSize = static_cast<uint32_t>(block.size());
            data.insert(data.end(), block.begin(), block.end());
        }
        // The root is the last block written: move it to the end as the root.
        std::vector<uint8_t> root(data.end() - childSize, data.end());
        data.resize(data.size() - childSize);
        return testkit::rawRezArchive(data, root);
    }();
    auto fileOutside = testkit::rawRezArchive({}, testkit::rawRezDirectoryBlock({{0, 100, 1000, "F", 0, "TXT"}}));
    auto dirOutside = testkit::rawRezArchive({}, testkit::rawRezDirectoryBlock({{1, 5000, 10, "D"}}));
    // A 12-byte root block is too short for an entry's fixed words.
    auto truncatedWords = testkit::rawRezArchive({}, std::vector<uint8_t>(12, 0));
    auto nameWithoutNul = testkit::rawRezArchive({}, [] {
        testkit::LeWriter b;
        // An entry whose name runs to the block's end with no NUL.
        b.u32(1).u32(0).u32(0).u32(0).text("NAME");
        return b.bytes();
    }());

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::string message;
    } cases[] = {
        {"138 bytes", shortFile, "REZ zu kurz: " + path},
        {"version 2", version2, "REZ-Version nicht 1: " + path},
        {"root ends a byte early", good.build(slack), "REZ-Wurzelverzeichnis nicht am Dateiende: " + path},
        {"17 levels", nestedArchive(17), "REZ: Verzeichnisse zu tief verschachtelt: " + path},
        {"self-listing block", selfListing, "REZ: Verzeichnisse zu tief verschachtelt: " + path},
        {"exponential fan-out", fanOut, "REZ: Verzeichnisse zu tief verschachtelt: " + path},
        {"name NUL is the block's last byte", rootFile.build(noExtra), kRead},
        {"entry words cut", truncatedWords, kRead},
        {"name without NUL", nameWithoutNul, kRead},
        {"file data outside", fileOutside, kSub},
        {"directory block outside", dirOutside, kSub},
    };
    for (const Case& c : cases) {
        dir.write("bad.rez", c.bytes);
        // Each layout fails on open with its message; the REZ messages carry the archive's path.
        EXPECT_EQ(messageOf([&] { RezArchive::open(path); }), c.message) << c.what;
    }
    dir.write("ok.rez", nestedArchive(16));
    EXPECT_NE(RezArchive::open(dir.file("ok.rez"))->find(
                  "D0/D1/D2/D3/D4/D5/D6/D7/D8/D9/D10/D11/D12/D13/D14/D15/LEAF.TXT"),
              nullptr);
}

class GameArchivesTest : public ::testing::Test {
protected:
    // ZORBIT.REZ, ZORBIT.ZZZ and ZORBIT.VRZ share some paths, so which archive serves each one
    // shows the order of precedence.
    void SetUp() override {
        RezWriter rez;
        rez.add("AREA1/WORLDZ/LEVEL1.WWD", "rez level 1");
        rez.add("AREA1/WORLDZ/LEVEL2.WWD", "rez level 2");
        rez.add("SHARED/ONLY_REZ.TXT", "r");
        dir.write("ZORBIT.REZ", rez.build());
        RezWriter zzz;
        zzz.add("AREA1/WORLDZ/LEVEL1.WWD", "zzz level one, longer");
        zzz.add("AREA1/WORLDZ/LEVEL0.WWD", "zzz only");
        dir.write("ZORBIT.ZZZ", zzz.build());
        RezWriter vrz;
        vrz.add("VOICEZ/A.WAV", "voice");
        vrz.add("SHARED/ONLY_VRZ.TXT", "v");
        vrz.add("AREA1/WORLDZ/LEVEL2.WWD", "vrz level 2");
        dir.write("ZORBIT.VRZ", vrz.build());
    }
    ScratchDir dir;
};

TEST_F(GameArchivesTest, OverlayShadowsAndExtraArchiveOnlyFills) {
    auto g = GameArchives::open(dir.path());
    const RezEntry* l1 = g->find("area1/worldz/level1.wwd");
    ASSERT_NE(l1, nullptr);
    // The ZZZ entry shadows the REZ one for LEVEL1.
    EXPECT_STREQ(g->sourceOf(*l1), "ZZZ");
    // LEVEL2 is in REZ and VRZ; REZ keeps it, as VRZ only fills paths the others lack.
    EXPECT_STREQ(g->sourceOf(*g->find("AREA1/WORLDZ/LEVEL2.WWD")), "REZ");
    EXPECT_STREQ(g->sourceOf(*g->find("VOICEZ/A.WAV")), "VRZ");

    auto listed = g->list("AREA1/WORLDZ");
    // REZ and ZZZ merge: LEVEL0 and LEVEL1 from ZZZ, LEVEL2 from REZ; VRZ's LEVEL2 adds nothing.
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0]->name, "LEVEL0.WWD");
    EXPECT_EQ(listed[1]->name, "LEVEL1.WWD");
    EXPECT_EQ(listed[1]->size, 21u);  // the ZZZ entry's size
    // A directory with files in REZ ignores VRZ's files entirely.
    ASSERT_EQ(g->list("SHARED").size(), 1u);
    EXPECT_EQ(g->list("SHARED")[0]->name, "ONLY_REZ.TXT");
    // A directory only VRZ has is listed from VRZ.
    ASSERT_EQ(g->list("VOICEZ").size(), 1u);
    EXPECT_TRUE(g->hasDirectory("voicez"));

    ByteView v = g->read("Area1\\Worldz\\Level1.wwd");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(v.data()), v.size()), "zzz level one, longer");
    // The message repeats the path as given, not normalised.
    EXPECT_EQ(messageOf([&] { g->read("area1/nope.wwd"); }), "Datei fehlt in den Spieldaten: area1/nope.wwd");
    RezEntry stranger;
    // A RezEntry that no archive produced cannot be viewed.
    EXPECT_EQ(messageOf([&] { g->view(stranger); }), "RezEntry gehört zu keinem Archiv");
}

TEST_F(GameArchivesTest, OptionalArchivesMayBeMissingButTheMainOneMayNot) {
    std::filesystem::remove(dir.file("ZORBIT.ZZZ"));
    std::filesystem::remove(dir.file("ZORBIT.VRZ"));
    // Without ZZZ and VRZ the game opens on ZORBIT.REZ alone.
    auto g = GameArchives::open(dir.path());
    EXPECT_STREQ(g->sourceOf(*g->find("AREA1/WORLDZ/LEVEL1.WWD")), "REZ");
    EXPECT_TRUE(g->list("VOICEZ").empty());

    ScratchDir empty;
    std::string expected = "Datei nicht lesbar: " + joinPath(empty.path(), "ZORBIT.REZ");
    // Without ZORBIT.REZ, open fails with the read error for that file.
    EXPECT_EQ(messageOf([&] { GameArchives::open(empty.path()); }), expected);
}

// Entries whose names were blanked name no file: no lookup or listing
// serves them; the files of a directory without a name belong to its parent.
TEST(RezArchive, EntriesWithoutANameAreSkippedByEveryListing) {
    ScratchDir dir;
    dir.write("ZORBIT.REZ", testkit::blankNamedRezArchive());
    auto g = GameArchives::open(dir.path());
    // main() is the RezArchive opened from ZORBIT.REZ.
    const RezArchive& a = g->main();
    EXPECT_EQ(a.entries().size(), 6u);  // the walk still meets every entry
    auto names = [](const std::vector<const RezEntry*>& entries) {
        std::vector<std::string> out;
        for (const RezEntry* e : entries) out.push_back(e->path);
        return out;
    };
    using Paths = std::vector<std::string>;
    // Only A/KEEP.TXT is listed in A; the entries without a name are left out.
    EXPECT_EQ(names(a.list("A")), (Paths{"A/KEEP.TXT"}));
    EXPECT_EQ(names(g->list("")), (Paths{"KEEP.TXT", "TOP"}));
    EXPECT_EQ(names(g->allEntries()), (Paths{"A/KEEP.TXT", "KEEP.TXT", "TOP"}));
    // find returns files only: the empty path and the directory A find nothing.
    for (const char* path : {"", "A/", "A"}) EXPECT_EQ(g->find(path), nullptr) << path;
    EXPECT_EQ(g->view(*g->find("A/KEEP.TXT")).size(), 5u);
}

TEST_F(GameArchivesTest, ABrokenOptionalArchiveIsFatal) {
    // Ten bytes is shorter than a REZ header.
    dir.write("ZORBIT.ZZZ", std::vector<uint8_t>(10, 0));
    // An optional archive that exists must be valid: its error ends the open, naming the ZZZ path.
    EXPECT_EQ(messageOf([&] { GameArchives::open(dir.path()); }),
              "REZ zu kurz: " + joinPath(dir.path(), "ZORBIT.ZZZ"));
}

}  // namespace
}  // namespace zorbit
