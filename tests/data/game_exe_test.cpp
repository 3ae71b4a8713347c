/*
 * Exercises reading resources from a Windows PE executable that testkit's writePe builds: string
 * tables (type 6), the version resource (type 16), the colour table keyed by a hash over chosen
 * bytes, and loading Zorbit.exe from the game folder. Most tests feed a ByteView over the built
 * bytes to exeString, exeVersion, findResource or tileColours, and damaged layouts are made by
 * patching fields at their PE header offsets.
 */
#include "engine/data/game_exe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "testkit/pe_writer.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

using testkit::PeFile;
using testkit::PeOptions;
using testkit::PeResource;
using testkit::stringTables;
using testkit::writePe;

// Wraps the vector's bytes in a view without copying, with the size narrowed to 32 bits.
ByteView viewOf(const std::vector<uint8_t>& b) { return ByteView(b.data(), static_cast<uint32_t>(b.size())); }

// Writes v little-endian, as PE fields are stored.
void put32(std::vector<uint8_t>& b, uint32_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void put16(std::vector<uint8_t>& b, uint32_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

std::vector<PeResource> sampleResources() {
    // A string table block holds 16 IDs, block id/16 + 1, so 5 and 15 share block 1, which covers
    // IDs 0 to 15.
    std::vector<PeResource> r = stringTables({
        {33064, u"Click to start"},
        {33068, u"PAUSED"},
        {33071, u"Gr\u00FCnt \u20AC5"},  // a Latin-1 letter and one beyond it
        {33079, u""},
        {5, u"five"},
        {15, u"fifteen"},
    });
    r.push_back(testkit::versionResource(testkit::versionInfo(1, 2, 3, 4, {{u"ProductName", u"Test"}})));
    return r;
}

TEST(GameExeStrings, ReadsEverySlotOfABlock) {
    // Both the 32-bit and the 64-bit optional header layouts must give the same results.
    for (bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "PE32+" : "PE32");
        PeFile pe = writePe(sampleResources(), PeOptions{.wide = wide});
        ByteView v = viewOf(pe.bytes);
        struct Case {
            uint32_t id;
            std::string text;
        };
        Case cases[] = {
            {33064, "Click to start"},
            {33068, "PAUSED"},
            {33071, "Gr\xFCnt ?5"},
            {33079, ""},       // empty slot at the end of its block
            {33070, ""},       // empty slot between texts
            {33080, ""},       // no such block
            {5, "five"},
            {15, "fifteen"},   // last slot of block 1
            {0, ""},
            {16, ""},
            {0xFFFFFFFFu, ""},
        };
        // IDs in an empty slot or in a block that is absent give an empty string, from ID 0 up to
        // 0xFFFFFFFF.
        for (const Case& c : cases) EXPECT_EQ(exeString(v, c.id), c.text) << c.id;
        EXPECT_EQ(exeVersion(v), (ExeVersion{1, 2, 3, 4}));
        // Another version than the known one: texts and version, no colours.
        EXPECT_TRUE(tileColours(v, 1).empty());
    }
}

TEST(GameExeResources, ChoosesTheFirstLanguageAndSkipsNamedEntries) {
    std::vector<PeResource> r;
    // Each block's data is a 16-bit length and then that many UTF-16 units, so {1, 0, 'D', 0} is
    // slot 0 holding "D".
    r.push_back({6u, 3u, 0x407, {1, 0, 'D', 0}});                           // block 3 in German first
    r.push_back({6u, 3u, 0x409, {1, 0, 'E', 0}});
    // Entries with a name instead of a number, as a block or as a type, must not answer numeric
    // lookups.
    r.push_back({6u, std::u16string(u"NAMED"), 0x409, {9, 9, 9, 9}});      // a named block
    r.push_back({std::u16string(u"TEXTS"), 3u, 0x409, {7, 7}});            // a named type
    r.push_back({99u, 7u, 0x409, {1, 2, 3, 4, 5}});
    PeFile pe = writePe(r);
    ByteView v = viewOf(pe.bytes);
    // ID 32 is slot 0 of block 3 (32 / 16 + 1); of its two languages the lookup takes 0x407.
    EXPECT_EQ(exeString(v, 32), "D");  // 0x407 sorts before 0x409
    std::optional<ResourceSpan> s = findResource(v, 99, 7);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->size, 5u);
    // ResourceSpan::offset is an offset into the file, so byte 4 of the type 99 data is 5.
    EXPECT_EQ(pe.bytes[s->offset + 4], 5);
    EXPECT_FALSE(findResource(v, 99, 8));
    EXPECT_FALSE(findResource(v, 98, 7));
    // "any" takes the first entry, which is the named one.
    std::optional<ResourceSpan> any = findResource(v, 6, std::nullopt);
    ASSERT_TRUE(any);
    // Size 4 and a first byte of 9 show the span is the named block's data.
    EXPECT_EQ(any->size, 4u);
    EXPECT_EQ(pe.bytes[any->offset], 9);
    // No type 16 entry, so no version.
    EXPECT_FALSE(exeVersion(v));
}

TEST(GameExeResources, SectionReachIsTheLargerOfItsTwoSizes) {
    // With a virtual size of 0 the section still reaches as far as its raw size, so the strings
    // remain readable.
    PeFile pe = writePe(sampleResources(), PeOptions{.resourceVirtualSize = 0});
    EXPECT_EQ(exeString(viewOf(pe.bytes), 33068), "PAUSED");
}

// Every damage makes the lookup fail softly; none reads outside the file.
TEST(GameExeResources, DamagedFilesGiveNothing) {
    PeFile base = writePe(sampleResources());
    PeFile wide = writePe(sampleResources(), PeOptions{.wide = true});
    struct Case {
        const char* what;
        std::function<std::vector<uint8_t>()> make;
    };
    // Each case copies the intact PE and applies its change only when called, so no damage leaks
    // into the next case.
    auto patched = [](const PeFile& pe, std::function<void(std::vector<uint8_t>&, const PeFile&)> f) {
        return [pe, f] {
            std::vector<uint8_t> b = pe.bytes;
            f(b, pe);
            return b;
        };
    };
    // Section table entries are 40 bytes each, so this is the second entry, the section holding
    // the resources.
    const uint32_t rsrcSection = base.sectionTable + 40;
    // Offset 60 holds the PE header's offset. In a 32-bit optional header, +92 is the data
    // directory count and +112 the resource directory's address; the 64-bit header has them at
    // +108 and +128. headerOffset + 6 is the section count, headerOffset + 20 the optional header
    // size, and a section entry's +8, +12 and +20 are its virtual size, address and raw offset. A
    // resource directory has its entry counts at +12 and +14 and its entries from +16.
    Case cases[] = {
        {"empty", [] { return std::vector<uint8_t>{}; }},
        {"no MZ", patched(base, [](auto& b, auto&) { b[0] = 'Z'; })},
        {"header offset past the end", patched(base, [](auto& b, auto&) { put32(b, 60, 0xFFFFFFF0u); })},
        {"header offset near the end", patched(base, [](auto& b, auto&) { put32(b, 60, uint32_t(b.size() - 10)); })},
        {"no PE signature", patched(base, [](auto& b, auto& pe) { b[pe.headerOffset + 2] = 1; })},
        {"cut inside the PE header", [&] { return std::vector<uint8_t>(base.bytes.begin(), base.bytes.begin() + 0x90); }},
        {"no resource directory", patched(base, [](auto& b, auto& pe) { put32(b, pe.optionalHeader + 112, 0); })},
        {"two data directories", [] { return writePe(sampleResources(), PeOptions{.directoryCount = 2}).bytes; }},
        {"directory count says two",
         patched(base, [](auto& b, auto& pe) { put32(b, pe.optionalHeader + 92, 2); })},
        {"optional header too short for the directory",
         patched(base, [](auto& b, auto& pe) { put16(b, pe.headerOffset + 20, 112 + 4); })},
        {"64-bit directory count says two",
         patched(wide, [](auto& b, auto& pe) { put32(b, pe.optionalHeader + 108, 2); })},
        {"64-bit optional header too short",
         patched(wide, [](auto& b, auto& pe) { put16(b, pe.headerOffset + 20, 128 + 7); })},
        {"resources in no section", patched(base, [](auto& b, auto& pe) { put32(b, pe.optionalHeader + 112, 0x900000); })},
        {"section table past the end", patched(base, [](auto& b, auto& pe) { put16(b, pe.headerOffset + 20, 0xFFF0); })},
        {"many sections, table cut", [&] {
             std::vector<uint8_t> b = base.bytes;
             put16(b, base.headerOffset + 6, 0xFFFF);
             put32(b, base.sectionTable + 12, 0xF0000000u);  // neither real section holds the resources
             put32(b, base.sectionTable + 40 + 12, 0xF0000000u);
             // The cut ends 39 bytes into the third entry of a table that claims 65535 sections,
             // so the search for a section must stop at the file's end.
             b.resize(base.sectionTable + 80 + 39);
             return b;
         }},
        {"section raw offset wraps", patched(base, [=](auto& b, auto&) { put32(b, rsrcSection + 20, 0xFFFFFF00u); })},
        {"section sizes wrap", patched(base, [=](auto& b, auto&) { put32(b, rsrcSection + 8, 0xFFFFFFFFu); put32(b, rsrcSection + 20, 0xFFFFF000u); })},
        {"entry counts beyond the file", patched(base, [](auto& b, auto& pe) { put16(b, pe.resources + 14, 0xFFFF); put32(b, pe.resources + 16, 1); })},
        {"type entry is no directory", patched(base, [](auto& b, auto& pe) { put32(b, pe.resources + 16 + 4, 16); })},
        {"type directory offset wild", patched(base, [](auto& b, auto& pe) { put32(b, pe.resources + 16 + 4, 0xFFFFFFF0u); })},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> b = c.make();
        ByteView v = viewOf(b);
        // Every damaged file gives an empty text, no resource and no colours for areas 0 to 9, and
        // none of these calls may throw.
        EXPECT_EQ(exeString(v, 33068), "") << c.what;
        // 33068 / 16 + 1 is the number of the block that holds ID 33068.
        EXPECT_FALSE(findResource(v, 6, 33068 / 16 + 1)) << c.what;
        for (int32_t area = 0; area <= 9; ++area) EXPECT_TRUE(tileColours(v, area).empty());
    }
}

TEST(GameExeResources, DataEntryMustLieInsideTheFile) {
    PeFile pe = writePe(stringTables({{1, u"one"}}));
    // The single chain: root → type 6 → block 1 → the one language → data entry.
    auto entryOf = [&](uint32_t dir) { return pe.resources + (ByteView(pe.bytes.data(), uint32_t(pe.bytes.size())).u32(dir + 16 + 4) & 0x7FFFFFFF); };
    uint32_t typeDir = entryOf(pe.resources), nameDir = entryOf(typeDir), data = entryOf(nameDir);
    struct Case {
        const char* what;
        uint32_t at, value;
        bool found;
    };
    uint32_t fileSize = static_cast<uint32_t>(pe.bytes.size());
    // A data entry starts with the data's address in memory (RVA), followed by its size at +4.
    uint32_t rva = ByteView(pe.bytes.data(), fileSize).u32(data);
    // Converts that RVA to a file offset through the resource section's address and file position.
    uint32_t fileOffset = rva - pe.resourceRva + pe.resources;
    // A size that ends exactly at the file's last byte is accepted; one byte more, or a size that
    // wraps around 32 bits, is refused.
    Case cases[] = {
        {"as written", data + 4, 40, true},
        {"size to the last byte", data + 4, fileSize - fileOffset, true},
        {"size one past the end", data + 4, fileSize - fileOffset + 1, false},
        {"size that wraps", data + 4, 0xFFFFFFFFu, false},
        {"data outside every section", data, 0x10, false},
        {"language entry is a directory", nameDir + 16 + 4, 0x80000000u | (data - pe.resources), false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> b = pe.bytes;
        put32(b, c.at, c.value);
        EXPECT_EQ(findResource(viewOf(b), 6, 1).has_value(), c.found) << c.what;
    }
}

TEST(GameExeStrings, TruncatedBlocksGiveEmptyTexts) {
    std::vector<PeResource> r = stringTables({{0, u"zero"}, {1, u"one"}, {2, u"two"}});
    // Keeps 16 bytes: slot 0's length and the 4 units of "zero", then slot 1's length and 2 of its
    // 3 units.
    r[0].data.resize(2 + 8 + 2 + 4);  // "zero" whole, "one" cut after its first unit
    PeFile pe = writePe(r);
    ByteView v = viewOf(pe.bytes);
    EXPECT_EQ(exeString(v, 0), "zero");
    // A text that would run past the block's end reads as empty, as does a slot that lies wholly
    // beyond it.
    EXPECT_EQ(exeString(v, 1), "");
    EXPECT_EQ(exeString(v, 2), "");
}

TEST(GameExeVersion, SignatureAtFourByteStepsWithTwentyBytesLeft) {
    auto withVersionData = [](std::vector<uint8_t> data) {
        return writePe({PeResource{16u, 1u, 0x409, std::move(data)}}).bytes;
    };
    auto fixedAt = [](uint32_t at, uint32_t total) {
        std::vector<uint8_t> d(total, 0);
        // 0xFEEF04BD is the signature of the fixed version information. The two words after it at
        // +8 and +12 hold the four parts, high part first, so 0x00050006 gives 5 and 6.
        put32(d, at, 0xFEEF04BDu);
        put32(d, at + 8, 0x00050006);
        put32(d, at + 12, 0x00070008);
        return d;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        std::optional<ExeVersion> version;
    };
    // The signature counts only at a multiple of 4 from the data's start and with 20 bytes left
    // from it: at 40, a total of 60 leaves 20 and works, and 59 leaves 19 and fails.
    Case cases[] = {
        {"at the start", fixedAt(0, 20), ExeVersion{5, 6, 7, 8}},
        {"at 40", fixedAt(40, 60), ExeVersion{5, 6, 7, 8}},
        {"only 19 bytes from it", fixedAt(40, 59), std::nullopt},
        {"not on a 4-byte step", fixedAt(6, 40), std::nullopt},
        {"no signature", std::vector<uint8_t>(100, 1), std::nullopt},
        {"shorter than 20", std::vector<uint8_t>(4, 0), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(exeVersion(viewOf(withVersionData(c.data))), c.version) << c.what;
}

// A colour description of our own (not the game's): it checks the rule
// that the known version's table follows.
TEST(GameExeColours, KnownFileGivesTheRunsColours) {
    std::vector<uint8_t> exe(64);
    // Byte i is i * 3, so byte 10 is 30 and byte 20 is 60.
    for (uint32_t i = 0; i < exe.size(); ++i) exe[i] = static_cast<uint8_t>(i * 3);
    ExeColourTable table;
    // Each pair is a start and a length: the hash covers bytes 0 to 7 and 60 to 63.
    table.hashed = {{0, 8}, {60, 4}};
    uint64_t h = 0xCBF29CE484222325ull;
    // FNV-1a 64 over the hashed bytes in table order, starting from the offset basis; the file's
    // hash must equal this for any colours to come out.
    for (uint32_t i : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 60u, 61u, 62u, 63u}) h = (h ^ exe[i]) * 0x100000001B3ull;
    table.hash = h;
    // slots and runs at index 1 serve area 2. Each slot holds three byte offsets into the file for
    // red, green and blue.
    table.slots[1] = {{10, 11, 12}, {20, 21, 5000}};
    // Each run gives a first tile, a last tile and a slot.
    table.runs[1] = {{1, 3, 0}, {3, 4, 1}, {498, 600, 0}, {7, 7, 9}};
    ByteView v = viewOf(exe);
    TileColours c = tileColours(v, 2, table);
    // The result always has 500 tiles, so the run from 498 to 600 stops at 499.
    ASSERT_EQ(c.size(), 500u);
    EXPECT_EQ(c[0], 0u);
    EXPECT_EQ(c[1], 0x1E2124u);  // bytes 30, 33, 36
    EXPECT_EQ(c[3], 0x3C3F00u);  // the later run wins; offset 5000 reads 0
    EXPECT_EQ(c[4], 0x3C3F00u);
    // Run {7, 7, 9} names slot 9, and the area has only two slots.
    EXPECT_EQ(c[7], 0u);         // a slot that does not exist
    EXPECT_EQ(c[499], 0x1E2124u);
    EXPECT_TRUE(tileColours(v, 1, table).size() == 500u);  // an area without runs is all 0
    EXPECT_TRUE(tileColours(v, 0, table).empty());
    // Area 0 and area 9 give nothing even with a matching file.
    EXPECT_TRUE(tileColours(v, 9, table).empty());

    std::vector<uint8_t> other = exe;
    other[61] ^= 1;
    // Changing one hashed byte changes the hash, so nothing comes out.
    EXPECT_TRUE(tileColours(viewOf(other), 2, table).empty());
    std::vector<uint8_t> shorter(exe.begin(), exe.begin() + 63);
    // A file one byte short of the last hashed byte gives nothing either.
    EXPECT_TRUE(tileColours(viewOf(shorter), 2, table).empty());
    // The built-in table holds no data of the game: every file gives nothing.
    EXPECT_TRUE(knownExeColours().hashed.empty());
    EXPECT_TRUE(tileColours(v, 2).empty());
}

TEST(GameExeLoad, ReadsTheFileOrLogsWhyNot) {
    test::ScratchDir dir;
    std::string log = dir.file("zorbit.log");
    openLog(log);
    std::vector<uint8_t> pe = writePe(sampleResources()).bytes;
    dir.write("Zorbit.exe", pe);
    // loadGameExe reads Zorbit.exe from the folder given and returns its bytes unchanged.
    EXPECT_EQ(loadGameExe(dir.path()), pe);

    test::ScratchDir empty;
    // A missing file gives an empty result and a line in the log.
    EXPECT_TRUE(loadGameExe(empty.path()).empty());

    test::ScratchDir big;
    std::filesystem::path huge = std::filesystem::path(big.path()) / "Zorbit.exe";
    { std::ofstream(huge, std::ios::binary) << "MZ"; }
    // One byte over kGameExeMaxBytes must be refused before the contents are read.
    std::filesystem::resize_file(huge, uint64_t{kGameExeMaxBytes} + 1);  // sparse, nothing to read
    EXPECT_TRUE(loadGameExe(big.path()).empty());
    closeLog();

    std::ifstream in(log);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(first.rfind("Texte aus Zorbit.exe nicht lesbar: ", 0), 0u) << first;
    // The first line, for the missing file, carries the joined path; the second, for the large
    // file, carries it with the size reason.
    EXPECT_NE(first.find(joinPath(empty.path(), "Zorbit.exe")), std::string::npos) << first;
    EXPECT_EQ(second, "Texte aus Zorbit.exe nicht lesbar: " + joinPath(big.path(), "Zorbit.exe") + ": größer als 64 MiB");
}

}  // namespace
}  // namespace zorbit
