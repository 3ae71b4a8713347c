/*
 * Tests loadWwd on level files built by the testkit writers. Good levels are written and read
 * back, plainly and compressed, and bytes are then patched at known offsets to prove each limit
 * and each broken form fails with its message. put32 and get32 patch and read little-endian words,
 * and planeField addresses a field in a plane's header. Further tests cover the choice of main
 * plane, image set lookup through the prefix slots, and finding a level in an archive.
 */
#include <gtest/gtest.h>

#include "engine/base/files.h"
#include "engine/data/rez_archive.h"
#include "engine/level/wwd.h"
#include "testkit/le_writer.h"
#include "testkit/rez_writer.h"
#include "testkit/wwd_writer.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

using test::messageOf;
using Bytes = std::vector<uint8_t>;

// Message for a read past the end of the data, shared by several broken-file cases.
const std::string kRead = "ByteView::read außerhalb des Bereichs";

WwdLevel load(const Bytes& b) { return loadWwd(b.data(), static_cast<uint32_t>(b.size())); }

// Little-endian, lowest byte first: 0x11223344 is stored as 44 33 22 11. There is no bounds check,
// so at + 3 must lie inside b.
void put32(Bytes& b, uint32_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t get32(const Bytes& b, uint32_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
// Plane headers are 160 bytes each and follow the fixed header, so planeField(1, 140) lies 160 +
// 140 bytes past kWwdPlaneHeader. Field 140 is read as the offset of the plane's objects.
uint32_t planeField(uint32_t plane, uint32_t offset) { return testkit::kWwdPlaneHeader + 160 * plane + offset; }

TEST(Wwd, RoundTripsPlainAndCompressedLevels) {
    WwdLevel level = testkit::sampleLevel(2, 9, 7, 5);
    // Byte 0xF6 must come back unchanged rather than converted to another encoding.
    level.author = "J\xF6rg";  // Latin-1 bytes stay bytes
    struct Case {
        const char* what;
        testkit::WwdWriteOptions options;
    } cases[] = {{"plain", {false}},
                 {"stored blocks", {true, testkit::Deflate::kStored}},
                 {"fixed codes", {true, testkit::Deflate::kFixed}}};
    for (const Case& c : cases) {
        WwdLevel expected = level;
        // The loaded level carries the compressed flag of the file it came from, so the
        // expectation gets it too.
        if (c.options.compressed) expected.flags |= kWwdCompressed;
        EXPECT_EQ(load(testkit::writeWwd(level, c.options)), expected) << c.what;
    }
}

// Each object field gets its own distinct value, so a word read into the wrong field shows up both
// in the raw words and in the loaded object.
TEST(Wwd, KeepsEveryObjectWordInItsField) {
    WwdLevel level = testkit::sampleLevel(1, 4, 4, 1);
    WwdObject& o = level.planes[1].objects[0];
    o.value2 = 0x11223344;
    o.rect4 = {-1, -2, -3, -4};
    o.user8 = 77;
    o.extra13 = -13;
    o.flags3 = 3;
    Bytes file = testkit::writeWwd(level);
    // The fixed part is 71 words: id, four lengths, x y z w, flags, values,
    // rects, user, extra. extra13 is word 71 - 20 + 12.
    uint32_t at = get32(file, planeField(1, 140));
    // Word 71 - 20 + 12 = 63, byte 252 past the object start; flags3 is word 11 (byte 44) and
    // value2 word 14 (byte 56).
    EXPECT_EQ(static_cast<int32_t>(get32(file, at + 4 * (71 - 20 + 12))), -13);
    EXPECT_EQ(get32(file, at + 4 * (1 + 4 + 4 + 2)), 3u);                    // flags3
    EXPECT_EQ(get32(file, at + 4 * (1 + 4 + 4 + 4 + 1)), 0x11223344u);       // value2
    EXPECT_EQ(load(file).planes[1].objects[0], o);
}

TEST(Wwd, FieldsAndEdgesOfTheFormat) {
    WwdLevel level = testkit::sampleLevel(1, 3, 2, 2);
    // Strings that fill their fixed field with no terminator come back at full length: 64, 256,
    // 128 and 32 bytes.
    level.name = std::string(64, 'N');  // no NUL: all 64 bytes
    level.archivePath = std::string(256, 'P');
    level.imageDir = std::string(128, 'I');
    level.imageSetPrefixes[3] = std::string(32, 'X');
    level.planes[1].objects[1].name = "";
    level.planes[1].objects[1].animation = "";
    level.planes[0].width = 0;
    level.planes[0].tiles.clear();
    WwdLevel back = load(testkit::writeWwd(level));
    EXPECT_EQ(back, level);
    EXPECT_EQ(back.name.size(), 64u);
    EXPECT_EQ(back.archivePath.size(), 256u);
    EXPECT_EQ(back.imageSetPrefixes[3].size(), 32u);
    EXPECT_TRUE(back.planes[0].tiles.empty());
    // Type 1 descriptions occupy 20 bytes and have no outside or rectangle;
    // any other type 40.
    Bytes file = testkit::writeWwd(level);
    // The description section runs to the end of the file. It is a 32-byte header, then
    // descriptions of 20, 40 and 20 bytes, 112 in all.
    EXPECT_EQ(file.size() - testkit::wwdTileDescriptionOffset(file), 32u + 20 + 40 + 20);
    EXPECT_EQ(back.tileDescriptions[0].outside, 0);
    EXPECT_EQ(back.tileDescriptions[0].rect, WwdRect{});
    EXPECT_EQ(back.tileDescriptions[1].rect, (WwdRect{1, 2, 30, 31}));
}

// Up to 16 planes and up to 4096 tiles across or down load; one more, or a negative width, is
// refused.
TEST(Wwd, PlaneAndTileCountLimits) {
    struct Case {
        const char* what;
        int planes;
        int32_t width, height;
        std::string message;  // empty: loads
    } cases[] = {
        {"16 planes", 16, 2, 2, ""},
        {"17 planes", 17, 2, 2, "WWD: unplausible Ebenenzahl"},
        {"4096 wide", 1, 4096, 1, ""},
        {"4096 high, none wide", 1, 0, 4096, ""},
        {"4097 wide", 1, 4097, 1, "WWD: unplausible Kachelanzahl"},
        {"4097 high", 1, 1, 4097, "WWD: unplausible Kachelanzahl"},
        {"negative width", 1, -1, 1, "WWD: unplausible Kachelanzahl"},
    };
    for (const Case& c : cases) {
        WwdLevel level = testkit::sampleLevel(1, 2, 2, 0);
        WwdPlane plane = level.planes[1];
        plane.width = c.width;
        plane.height = c.height;
        // A negative size counts as zero here, so the negative-width case writes no tiles and the
        // loader must refuse it on the width alone.
        plane.tiles.assign(size_t(std::max(c.width, 0)) * size_t(std::max(c.height, 0)), 5);
        level.planes.assign(c.planes, plane);
        Bytes file = testkit::writeWwd(level);
        if (c.message.empty())
            EXPECT_EQ(load(file), level) << c.what;
        else
            EXPECT_EQ(messageOf([&] { load(file); }), c.message) << c.what;
    }
}

TEST(Wwd, TileDescriptionLimit) {
    WwdLevel level = testkit::sampleLevel(1, 1, 1, 0);
    level.tileDescriptions.assign(100000, WwdTileDescription{1, 32, 32, 4, 0, {}});
    Bytes file = testkit::writeWwd(level);
    EXPECT_EQ(load(file).tileDescriptions.size(), 100000u);
    // The count 8 bytes into the description header is raised past 100000. This fails the
    // plausibility check, not a read past the end.
    put32(file, testkit::wwdTileDescriptionOffset(file) + 8, 100001);
    EXPECT_EQ(messageOf([&] { load(file); }), "WWD: unplausible Zahl Kachelbeschreibungen");
}

// Each broken form, made from a good plain file, is refused with its message
// whether the main block is plain or compressed.
TEST(Wwd, BrokenFilesAreRefusedWithTheirMessage) {
    const Bytes good = testkit::writeWwd(testkit::sampleLevel(1, 4, 3, 2));
    const uint32_t descriptions = testkit::wwdTileDescriptionOffset(good);
    struct Case {
        const char* what;
        std::function<void(Bytes&)> breakIt;
        std::string message;
        bool inMainBlock;  // the fault lies behind the header: compress after breaking
    } cases[] = {
        {"header size", [](Bytes& b) { put32(b, 0, 1523); }, "WWD: Kopfgröße nicht 1524", false},
        {"plane offset", [](Bytes& b) { put32(b, 736, 1684); }, "WWD: Ebenen nicht direkt hinter dem Kopf", false},
        {"no planes", [](Bytes& b) { put32(b, 732, 0); }, "WWD: unplausible Ebenenzahl", false},
        {"plane header size", [](Bytes& b) { put32(b, planeField(1, 0), 161); }, "WWD: Ebenenkopf nicht 160 Byte", true},
        {"tile offset outside", [](Bytes& b) { put32(b, planeField(1, 132), 0x7FFFFFFF); },
         "ByteReader::seek außerhalb des Bereichs", true},
        {"object count beyond the data", [](Bytes& b) { put32(b, planeField(1, 128), 0x40000000); }, kRead, true},
        {"image set count beyond the data", [](Bytes& b) { put32(b, planeField(1, 124), 0xFFFFFFFF); }, kRead, true},
        {"object text beyond the data",
         [](Bytes& b) { put32(b, get32(b, planeField(1, 140)) + 4, 0x10000000); },
         "ByteView::sub außerhalb des Bereichs", true},
        {"descriptions header cut", [&](Bytes& b) { b.resize(descriptions + 20); }, "ByteReader::skip außerhalb des Bereichs", true},
        {"last description cut", [](Bytes& b) { b.resize(b.size() - 2); }, kRead, true},
        {"image set name without NUL",
         [](Bytes& b) {
             // The image set names of the last plane run to the end of the data.
             uint32_t at = get32(b, planeField(1, 136));
             // Three names are announced, but the data is cut 2 bytes past the start of the first,
             // so reading a name runs off the end.
             put32(b, planeField(1, 124), 3);
             b.resize(at + 2);
             put32(b, 740, 0);
         },
         kRead, true},
    };
    for (const Case& c : cases) {
        Bytes plain = good;
        c.breakIt(plain);
        EXPECT_EQ(messageOf([&] { load(plain); }), c.message) << c.what;
        // Header faults are only tested plain; compressWwd packs the part after the header, so
        // those cases gain nothing from compression.
        if (!c.inMainBlock) continue;
        Bytes packed = testkit::compressWwd(plain);
        EXPECT_EQ(messageOf([&] { load(packed); }), c.message) << c.what << " (compressed)";
    }
    // The three bytes begin a header-size word of 1524, but a 4-byte word cannot be read from
    // them.
    EXPECT_EQ(messageOf([&] { load(Bytes{0xF4, 0x05, 0}); }), kRead);
    // 1000 bytes are fewer than the 1524-byte header, so taking the header as a sub-view fails.
    EXPECT_EQ(messageOf([&] { load(Bytes(good.begin(), good.begin() + 1000)); }),
              "ByteView::sub außerhalb des Bereichs");
}

// The main-block length announced at byte 744 of a compressed file must equal the inflated size
// exactly, whether larger, smaller, zero or huge.
TEST(Wwd, AnnouncedMainBlockLengthMustMatch) {
    const Bytes packed = testkit::writeWwd(testkit::sampleLevel(1, 6, 6, 2), {true});
    const uint32_t real = get32(packed, 744);
    const std::string wrong = "WWD: entpackter Hauptblock hat falsche Länge";
    struct Case {
        const char* what;
        uint32_t announced;
    } cases[] = {
        {"one more", real + 1},
        {"one less: the decoder stops there", real - 1},
        {"zero", 0},
        {"negative", 0xFFFFFFFF},
        {"more than the stream can hold", 0x7FFFFFFF},
    };
    for (const Case& c : cases) {
        Bytes b = packed;
        put32(b, 744, c.announced);
        EXPECT_EQ(messageOf([&] { load(b); }), wrong) << c.what;
    }
    Bytes broken = packed;
    // Cutting 30 bytes ends the deflate data early.
    broken.resize(broken.size() - 30);
    EXPECT_EQ(messageOf([&] { load(broken); }), "inflate: Eingabe zu kurz");
    Bytes badSum = packed;
    // Flipping the last byte spoils the stream's Adler-32 trailer, so inflating succeeds but the
    // checksum fails.
    badSum.back() ^= 0xFF;
    EXPECT_EQ(messageOf([&] { load(badSum); }), "zlib: Adler-32 stimmt nicht");
}

// The main plane is the first whose flags hold bit 0. {0, 2, 4} has none, so the last, index 2, is
// chosen. A single plane is main either way.
TEST(Wwd, MainPlaneIsTheFirstFlaggedElseTheLast) {
    struct Case {
        std::vector<uint32_t> flags;
        size_t main;
    } cases[] = {{{0, 1, 1}, 1}, {{1, 0}, 0}, {{0, 2, 4}, 2}, {{8}, 0}};
    for (const Case& c : cases) {
        WwdLevel level;
        for (uint32_t f : c.flags) level.planes.push_back(WwdPlane{.flags = f});
        EXPECT_EQ(level.mainPlaneIndex(), c.main);
        EXPECT_EQ(&level.mainPlane(), &level.planes[c.main]);
    }
}

// A name matches a slot when it starts with the slot's prefix followed by "_". The slot's
// directory is upper-cased, given forward slashes and stripped of a trailing separator. The rest
// of the name then follows with "_" as "/", so GAME_GRUNTZ_NORMAL gives GAME/IMAGEZ/GRUNTZ/NORMAL.
TEST(Wwd, ResolvesImageSetsThroughThePrefixSlots) {
    WwdLevel level;
    level.imageSetDirs = {"Area1\\Imagez", "game\\imagez\\", "SLOT3", "SLOT4"};
    level.imageSetPrefixes = {"AREA", "GAME", "", "G"};
    struct Case {
        const char *name, *dir;
    } cases[] = {
        {"GAME_GRUNTZ_NORMAL", "GAME/IMAGEZ/GRUNTZ/NORMAL"},
        {"AREA_TILES", "AREA1/IMAGEZ/TILES"},
        {"G_X", "SLOT4/X"},
        {"GAME", ""},        // a prefix equal to the whole name
        {"GAMEX_Y", ""},     // followed by something other than "_": slot 4's "G" sees "A"
        {"area_tiles", ""},  // prefixes compare exactly
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(level.resolveImageSet(c.name), c.dir) << c.name;
    level.imageSetPrefixes = {"GAME", "GAME", "", ""};
    // With two slots holding the same prefix, the first slot's directory is used.
    EXPECT_EQ(level.resolveImageSet("GAME_A"), "AREA1/IMAGEZ/A");  // slot 1 wins
}

TEST(Wwd, LocatesLevelsInTheArchives) {
    test::ScratchDir dir;
    testkit::RezWriter rez;
    rez.add("AREA3/WORLDZ/LEVEL9.WWD", "x");
    rez.add("AREA5/WORLDZ/LEVEL9.WWD", "x");
    rez.add("AREA2/WORLDZ/LEVEL5.WWD", "x");
    rez.add("CUSTOM/MY LEVEL.WWD", "x");
    rez.add("CUSTOM/MY_OTHER.WWD", "x");
    dir.write("ZORBIT.REZ", rez.build());
    auto archives = GameArchives::open(dir.path());
    struct Case {
        const char *level, *path;
    } cases[] = {
        {"9", "AREA3/WORLDZ/LEVEL9.WWD"},
        {"5", "AREA2/WORLDZ/LEVEL5.WWD"},
        {"area5\\worldz\\level9", "AREA5/WORLDZ/LEVEL9.WWD"},
        {"/area5/worldz/level9.wwd", "AREA5/WORLDZ/LEVEL9.WWD"},
        {"custom/my_level", "CUSTOM/MY LEVEL.WWD"},
        {"custom/my_other", "CUSTOM/MY_OTHER.WWD"},
        {"custom/missing_one", "CUSTOM/MISSING_ONE.WWD"},
    };
    // A bare number finds LEVELn.WWD under some area, and "9" gives AREA3 though AREA5 holds it
    // too. Paths are upper-cased, given forward slashes, stripped of a leading slash and given
    // ".WWD". "_" finds a spaced name only when no exact name exists, and an absent path is still
    // returned.
    for (const Case& c : cases) EXPECT_EQ(locateLevel(*archives, c.level), c.path) << c.level;
    // Only a bare number that matches no archive entry throws.
    EXPECT_EQ(messageOf([&] { locateLevel(*archives, "12"); }), "Level nicht gefunden: LEVEL12.WWD");
}

}  // namespace
}  // namespace zorbit
