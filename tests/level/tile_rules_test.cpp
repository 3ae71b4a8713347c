/*
 * Checks the static tile tables and the TileRules lookups built on them. The table tests restate
 * each attribute bit as a rule on the tile name, require the name rows to cover the tile numbers
 * without gaps, and test brick and switch change rows against letter and pairing rules. The
 * TileRules tests use small case tables. They pin names, attributes, change targets and texts per
 * area, and show how a level's directories yield its area number.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/level/tile_rules.h"
#include "engine/level/tile_tables.h"
#include "engine/level/wwd.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

using test::messageOf;

// rfind starting at position 0 can only match at the very start, so this is a prefix test that
// never searches further into the string.
bool starts(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }
// The size check comes first so the offset given to compare cannot wrap below zero;
// "SWITCH_ONE_LO" ends with "_LO", "LO" does not.
bool ends(const std::string& s, const char* p) {
    std::string q = p;
    return s.size() >= q.size() && s.compare(s.size() - q.size(), q.size(), q) == 0;
}
bool contains(const std::string& s, const char* p) { return s.find(p) != std::string::npos; }
// Exact whole-string equality against each listed name; a prefix of a listed name does not count.
bool oneOf(const std::string& s, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (s == n) return true;
    return false;
}

// Which names carry which bit, stated independently of the attribute table.
TEST(TileTables, AttributeBitsMatchTheirSummary) {
    using Rule = std::function<bool(const std::string&)>;
    // Shared name rules for the bit table below; "GROCK" has no underscore, so the bare name and
    // any longer name starting with it both match.
    auto hill = [](const std::string& n) { return starts(n, "HILL_"); };
    auto waterEdge = [](const std::string& n) { return starts(n, "WATER_"); };
    auto deathEdge = [](const std::string& n) { return starts(n, "DEATH_"); };
    auto grock = [](const std::string& n) { return starts(n, "GROCK"); };
    auto brick = [](const std::string& n) { return starts(n, "BRICKZ_"); };
    auto sw = [](const std::string& n) { return starts(n, "SWITCH_"); };
    auto pyramid = [](const std::string& n) { return starts(n, "PYRAMID_"); };
    auto lo = [](const std::string& n) { return ends(n, "_LO"); };
    auto check = [](const std::string& n) { return starts(n, "SWITCH_CHECK"); };
    // One rule per bit: word picks row.a ('A') or row.b (any other letter), and carriers names
    // exactly the tiles that must have the bit set, so a missing or a surplus bit on any row
    // fails.
    struct Bit {
        char word;
        int bit;
        Rule carriers;
    } bits[] = {
        {'A', 0, [&](auto& n) { return hill(n) || waterEdge(n) || oneOf(n, {"BLIP", "BLIP_ALT", "TSTAIRS_L", "TSTAIRS_R", "BSTAIRS_L", "BSTAIRS_R", "LSTAIRS_T", "LSTAIRS_B", "RSTAIRS_T", "RSTAIRS_B", "NOGO"}); }},
        {'A', 1, [&](auto& n) { return (hill(n) && !contains(n, "DIAG")) || oneOf(n, {"ROCK", "ROCK_ALT", "METAL", "SIGN", "SOLID"}) || grock(n) || (pyramid(n) && !lo(n)) || brick(n); }},
        {'A', 2, [&](auto& n) { return hill(n) || deathEdge(n) || waterEdge(n); }},
        {'A', 3, [&](auto& n) { return oneOf(n, {"ROCK", "ROCK_ALT"}) || grock(n) || brick(n); }},
        {'A', 4, grock},
        {'A', 5, [&](auto& n) { return n == "DEATH" || deathEdge(n) || oneOf(n, {"DBRIDGE_LO", "DBRIDGE_LOP"}); }},
        {'A', 6, [&](auto& n) { return n == "DEATH" || deathEdge(n) || oneOf(n, {"WATER", "HOLE", "HOLE_ALT", "SPIKEZ", "SPIKEZ_ALT", "BRIDGE_LO", "BRIDGE_LOP", "DBRIDGE_LO", "DBRIDGE_LOP"}); }},
        {'A', 7, [&](auto& n) { return oneOf(n, {"WATER", "BRIDGE_LO", "BRIDGE_LOP"}); }},
        {'A', 8, [&](auto& n) { return oneOf(n, {"HOLE", "HOLE_ALT"}); }},
        {'A', 9, [&](auto& n) { return oneOf(n, {"HOLE", "HOLE_ALT", "FHOLE", "FHOLE_ALT"}); }},
        {'A', 10, [&](auto& n) { return oneOf(n, {"FHOLE", "FHOLE_ALT"}); }},
        {'A', 11, [&](auto& n) { return n == "HOLE_WEB"; }},
        {'A', 12, [&](auto& n) { return oneOf(n, {"SPIKEZ", "SPIKEZ_ALT"}); }},
        {'A', 13, [&](auto& n) { return starts(n, "BRIDGE") || starts(n, "DBRIDGE") || starts(n, "2ARROW_") || pyramid(n); }},
        {'A', 14, [&](auto& n) { return oneOf(n, {"BRIDGE_HIP", "BRIDGE_LOP", "DBRIDGE_HIP", "DBRIDGE_LOP"}); }},
        {'A', 15, [&](auto& n) { return oneOf(n, {"CRUMBLE", "DCRUMBLE"}); }},
        {'A', 16, [&](auto& n) { return n == "ARROW"; }},
        {'A', 17, [&](auto& n) { return n == "ARROW" || starts(n, "ARROW_") || starts(n, "2ARROW_"); }},
        {'A', 18, [&](auto& n) { return oneOf(n, {"ARROW_L", "2ARROW_L"}); }},
        {'A', 19, [&](auto& n) { return oneOf(n, {"ARROW_R", "2ARROW_R"}); }},
        {'A', 20, [&](auto& n) { return oneOf(n, {"ARROW_B", "2ARROW_B"}); }},
        {'A', 21, [&](auto& n) { return oneOf(n, {"ARROW_T", "2ARROW_T"}); }},
        {'A', 22, [&](auto& n) { return sw(n) && !lo(n); }},
        {'A', 23, [&](auto& n) { return sw(n) && lo(n); }},
        {'A', 24, [&](auto& n) { return sw(n) && n.size() >= 12 && contains(n, "HOLD"); }},
        {'A', 25, [&](auto& n) { return starts(n, "SWITCH_ONE"); }},
        {'A', 26, [&](auto& n) { return starts(n, "SWITCH_MANY") || check(n); }},
        {'A', 27, [&](auto& n) { return starts(n, "SWITCH_MANY"); }},
        {'A', 28, [&](auto& n) { return starts(n, "SWITCH_RSTEP") || starts(n, "SWITCH_RHOLD"); }},
        {'A', 29, [&](auto& n) { return starts(n, "SWITCH_TIME"); }},
        {'A', 30, [&](auto& n) { return starts(n, "SWITCH_ORANGE"); }},
        {'A', 31, check},
        {'B', 0, [&](auto& n) { return starts(n, "SWITCH_CHECK_B"); }},
        {'B', 1, [&](auto& n) { return starts(n, "SWITCH_CHECK_G"); }},
        {'B', 2, [&](auto& n) { return starts(n, "SWITCH_CHECK_P"); }},
        {'B', 3, [&](auto& n) { return starts(n, "SWITCH_SECRET"); }},
        {'B', 4, [&](auto& n) { return n == "METAL_TILE" || brick(n); }},
        {'B', 5, [&](auto& n) { return n == "METAL_TILE" || (brick(n) && n.size() <= 9); }},
        {'B', 6, [&](auto& n) { return pyramid(n) && !lo(n); }},
        {'B', 7, [&](auto& n) { return pyramid(n) && lo(n); }},
        {'B', 8, [&](auto& n) { return starts(n, "PYRAMID_MANY") || starts(n, "PYRAMID_CHECK"); }},
        {'B', 9, [&](auto& n) { return starts(n, "PYRAMID_RED"); }},
        {'B', 10, [&](auto& n) { return starts(n, "PYRAMID_TIME"); }},
        {'B', 11, [&](auto& n) { return starts(n, "PYRAMID_ORANGE"); }},
        {'B', 12, [&](auto& n) { return oneOf(n, {"NOGO", "SOLID"}); }},
        {'B', 13, [&](auto& n) { return starts(n, "FOG_"); }},
    };
    // Records which bits have a rule, so the checks after the loop catch a bit left without one.
    uint32_t coveredA = 0, coveredB = 0;
    for (const Bit& b : bits) {
        (b.word == 'A' ? coveredA : coveredB) |= 1u << b.bit;
        for (const auto& row : tiletables::kAttributes) {
            uint32_t word = b.word == 'A' ? row.a : row.b;
            // The shift and mask yield 0 or 1 and are compared with the rule's answer. For
            // BRICKZ_NNK: A1 and A3 give 0xA in word A, and B4 gives 0x10 in word B. B5 stays
            // clear because the name has 10 characters, more than 9.
            EXPECT_EQ((word >> b.bit) & 1, b.carriers(row.name) ? 1u : 0u) << row.name << " " << b.word << b.bit;
        }
    }
    // All 32 bits of word A need a rule; in word B only bits 0 to 13 (0x3FFF) do.
    EXPECT_EQ(coveredA, 0xFFFFFFFFu);
    EXPECT_EQ(coveredB, 0x3FFFu);
    std::set<std::string> names;
    for (const auto& row : tiletables::kAttributes) names.insert(row.name);
    // Equal row and distinct-name counts mean no name appears twice in the attribute table.
    EXPECT_EQ(tiletables::kAttributes.size(), 220u);
    EXPECT_EQ(names.size(), 220u);
}

// next starts at 1, and each row must begin where the previous one ended plus one, so a gap or an
// overlap fails. For rows 1..76 and 77..80, next becomes 81. The last row must end at kTileCount.
// A row has no other entry exactly when its rule is kAll.
TEST(TileTables, NameRowsCoverEveryTileOnce) {
    int next = 1;
    for (const auto& row : tiletables::kNames) {
        EXPECT_EQ(row.first, next);
        EXPECT_GE(row.last, row.first);
        EXPECT_EQ(row.other == nullptr, row.rule == tiletables::AreaRule::kAll) << row.first;
        next = row.last + 1;
    }
    EXPECT_EQ(next, kTileCount + 1);
}

// Breaking a brick removes its last letter; BRICKZ_NK is the one row that
// keeps the last letter instead. The image set names the removed colour.
TEST(TileTables, BrickRowsFollowTheLetterRule) {
    // Keyed by the brick's last letter, which is the colour that breaks off.
    const std::map<char, std::string> colour = {{'N', "GAME/IMAGEZ/BRICKBREAK"},
                                                {'R', "GAME/IMAGEZ/REDBRICKBREAK"},
                                                {'Y', "GAME/IMAGEZ/GOLDBRICKBREAK"},
                                                {'B', "GAME/IMAGEZ/BLUEBRICKBREAK"},
                                                {'K', "GAME/IMAGEZ/BLACKBRICKBREAK"}};
    int bricks = 0;
    for (const auto& row : tiletables::kChanges) {
        std::string s = row.source;
        if (!starts(s, "BRICKZ_")) continue;
        ++bricks;
        // substr(7) drops "BRICKZ_". For BRICKZ_NNK the letters are "NNK": the target is BRICKZ_NN
        // and the image set is the 'K' one. A single letter such as BRICKZ_R becomes METAL_TILE.
        std::string letters = s.substr(7);
        std::string expected = letters.size() == 1 ? "METAL_TILE" : "BRICKZ_" + letters.substr(0, letters.size() - 1);
        if (s == "BRICKZ_NK") expected = "BRICKZ_K";
        EXPECT_EQ(row.target, expected) << s;
        EXPECT_EQ(row.imageSet, colour.at(letters.back())) << s;
        EXPECT_STREQ(row.animation, "GAME/ANIZ/BRICKBREAK");
        EXPECT_STREQ(row.sound, "GAME/SOUNDZ/BRICKBREAK");
    }
    // Of the 101 change rows, 27 are bricks.
    EXPECT_EQ(bricks, 27);
    EXPECT_EQ(tiletables::kChanges.size(), 101u);
}

// Every switch, pyramid and two-way arrow row has its way back, except
// SWITCH_ONE; sources are unique.
TEST(TileTables, ChangeRowsPairUp) {
    // emplace returns false on a repeated source, which is how duplicate sources are reported.
    std::map<std::string, std::string> targets;
    for (const auto& row : tiletables::kChanges) EXPECT_TRUE(targets.emplace(row.source, row.target).second) << row.source;
    for (const auto& [source, target] : targets) {
        if (!starts(source, "SWITCH_") && !starts(source, "PYRAMID_") && !starts(source, "2ARROW_")) continue;
        // count is tested first, so operator[] is reached only for a target that already has its
        // own row. A pair counts when A's target is B and B's target is A.
        bool back = targets.count(target) && targets[target] == source;
        EXPECT_EQ(back, source != "SWITCH_ONE") << source;
    }
}

// Tiles 0, 330 and 100000 give an empty name and zero attributes, while 100001 and every negative
// tile read as DEATH. DEATH's 0x60 is bits A5 and A6. DEATH_TL adds A2 for 0x64. HOLE's 0x340 is
// A6, A8 and A9. SWITCH_CHECK's 0x84400000 is A22, A26 and A31. Tile 104 names differ between
// areas 3 and 5.
TEST(TileRules, LookupsAndDefaults) {
    TileRules area3(3), area5(5), area2(2);
    struct Case {
        const TileRules& rules;
        int32_t tile;
        const char* name;
        TileAttributes attributes;
    } cases[] = {
        {area3, 0, "", {0, 0}},
        {area3, 1, "DEF", {0, 0}},
        {area3, 329, "BRICKZ_NNK", {0xA, 0x10}},
        {area3, 330, "", {0, 0}},
        {area3, 100000, "", {0, 0}},
        {area3, 100001, "DEATH", {0x60, 0}},
        {area3, -1, "DEATH", {0x60, 0}},
        {area3, INT32_MIN, "DEATH", {0x60, 0}},
        {area3, 104, "DEATH_TL", {0x64, 0}},
        {area5, 104, "DEATH_TR", {0x64, 0}},
        {area2, 267, "HOLE", {0x340, 0}},
        {area3, 267, "ALT", {0, 0}},
        {area5, 115, "SPECIAL", {0, 0}},
        {area3, 37, "INVALID", {0, 0}},
        {area3, 193, "HAZARD", {0, 0}},
        {area3, 271, "TSTAIRS", {0, 0}},
        {area3, 282, "STEP_T", {0, 0}},
        {area3, 215, "SWITCH_CHECK", {0x84400000, 0}},
        {area3, 301, "METAL_TILE", {0, 0x30}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.rules.name(c.tile), c.name) << c.tile;
        EXPECT_EQ(c.rules.attributes(c.tile), c.attributes) << c.tile;
    }
    // The lowest tile carrying the name in that area. The result is -1 when none does, including
    // for the empty name.
    EXPECT_EQ(area3.firstTileNamed("ROCK"), 77);
    EXPECT_EQ(area3.firstTileNamed("DEF"), 1);
    EXPECT_EQ(area3.firstTileNamed("NOGO"), -1);
    EXPECT_EQ(area3.firstTileNamed(""), -1);
}

// Each change case returns the target tile and the three texts, animation, image set and sound; a
// tile without a row, such as WATER 157 or 0 or -5, returns itself with empty texts.
TEST(TileRules, Changes) {
    TileRules area4(4), area1(1);
    struct Case {
        const TileRules& rules;
        int32_t tile;
        int32_t target;
        TileChangeTexts texts;
    } cases[] = {
        {area4, 77, 1, {"AREA4/ANIZ/ROCKBREAK", "AREA4/IMAGEZ/ROCKBREAK", "AREA4/SOUNDZ/ROCKBREAK"}},
        {area4, 81, 9, {"AREA4/ANIZ/ROCKBREAK", "AREA4/IMAGEZ/ROCKBREAK", "AREA4/SOUNDZ/ROCKBREAK"}},
        {area1, 157, 157, {}},  // WATER has no row
        {area1, 0, 0, {}},
        {area1, -5, -5, {}},
        {area1, 221, 222, {"", "", "GAME/SOUNDZ/SWITCHDOWN"}},
        {area1, 222, 221, {"", "", "GAME/SOUNDZ/SWITCHUP"}},
        {area1, 261, 157, {"AREA1/ANIZ/CRUMBLEBRIDGE", "AREA1/IMAGEZ/CRUMBLEWATERBRIDGE", "AREA1/SOUNDZ/CRUMBLEWATERBRIDGE"}},
        {area1, 326, 324, {"GAME/ANIZ/BRICKBREAK", "GAME/IMAGEZ/BLACKBRICKBREAK", "GAME/SOUNDZ/BRICKBREAK"}},
        {area1, 303, 301, {"GAME/ANIZ/BRICKBREAK", "GAME/IMAGEZ/BRICKBREAK", "GAME/SOUNDZ/BRICKBREAK"}},
        {area1, 201, 202, {}},
        {area1, 252, 251, {"GAME/ANIZ/PYRAMIDUP", "GAME/IMAGEZ/GREENPYRAMIDZ", "GAME/SOUNDZ/PYRAMIDMOVE"}},
    };
    for (const Case& c : cases) {
        // Pre-filled so the test proves change overwrites every field, clearing it when the row
        // has no text.
        TileChangeTexts texts{"stale", "stale", "stale"};
        EXPECT_EQ(c.rules.change(c.tile, &texts), c.target) << c.tile;
        EXPECT_EQ(texts, c.texts) << c.tile;
        EXPECT_EQ(c.rules.change(c.tile), c.target) << c.tile;
    }
    // DCRUMBLE becomes DEATH: in areas 1 to 4 the first DEATH is tile 117, in 5 to 8 tile 114.
    EXPECT_EQ(area1.change(262), 117);
    // The target is found by name within the area, so the same DCRUMBLE row lands on a different
    // DEATH tile in areas 5 to 8.
    EXPECT_EQ(TileRules(5).change(262), 114);
    // The first tile of the target name wins: HOLE is 196 everywhere, 267 too in area 2.
    EXPECT_EQ(TileRules(2).change(195), 196);
    EXPECT_EQ(area1.change(197), 198);
}

TEST(TileRules, AreaNumbers) {
    // Only areas 1 to 8 are accepted by the constructor; any other number throws with this
    // message.
    EXPECT_EQ(messageOf([] { TileRules(0); }), "Kachelregeln: Gebiet 0 gibt es nicht (1..8)");
    EXPECT_EQ(messageOf([] { TileRules(9); }), "Kachelregeln: Gebiet 9 gibt es nicht (1..8)");
    struct Case {
        const char *imageDir, *setDir1;
        int area;  // 0: refused
    } cases[] = {
        {"\\ZORBIT\\AREA3\\TILES", "", 3},
        {"levels\\area3xyz", "", 3},
        {"AREA9\\TILES", "GAME\\IMAGEZ", 0},
        {"AREA9\\TILES", "AREA6\\IMAGEZ", 6},
        {"AREA", "AREA2", 2},
        {"AREAX AREA4", "", 0},  // only the first "AREA" counts
        {"", "", 0},
        {"area0", "area8", 8},
    };
    for (const Case& c : cases) {
        // The cases show the number after the first "AREA", matched in any letter case, being
        // taken from imageDir. imageSetDirs[0] is tried next when that gives no area in 1..8:
        // AREA9 with AREA6 gives 6, and area0 with area8 gives 8. Having neither throws.
        WwdLevel level;
        level.imageDir = c.imageDir;
        level.imageSetDirs[0] = c.setDir1;
        if (c.area)
            EXPECT_EQ(areaOfLevel(level), c.area) << c.imageDir;
        else
            EXPECT_EQ(messageOf([&] { areaOfLevel(level); }),
                      std::string("Level ohne Gebietsnummer (Kachelverzeichnis \"") + c.imageDir + "\")");
    }
}

}  // namespace
}  // namespace zorbit
