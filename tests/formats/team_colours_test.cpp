/*
 * Tests team recolouring. A TeamColours is built from a green tool palette and a team tool
 * palette, and optionally a green toy palette and a team toy palette. From these it derives a map
 * from green colours to team colours, recolours palettes with it, and can be loaded by team name
 * from PAL files in the archive. The Fixture builds the palette pairs that all three tests share.
 * The load test builds a fresh REZ archive for each case and checks either the loaded object or
 * the exact exception text.
 */
#include <gtest/gtest.h>

#include "engine/data/rez_archive.h"
#include "engine/formats/team_colours.h"
#include "testkit/pal_writer.h"
#include "testkit/rez_writer.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

using test::messageOf;

// kKey sits at index 40 of the green tool palette and index 7 of the green toy palette; the apply
// cases expect a sprite palette's key colour to stay unchanged even though the map holds an entry
// for it.
constexpr Rgb kKey{255, 0, 132}, kGreen{0, 200, 0}, kDark{0, 90, 0};

// Entry i is (i, i, i), so two grey palettes agree everywhere except the indices the Fixture
// overrides, and only those indices feed the map.
Palette greyPalette() {
    Palette p;
    for (int i = 0; i < 256; ++i) p[i] = Rgb{static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i)};
    return p;
}

// Green at 10 and 20 (mapped to two reds: the last index wins), dark green
// at 30, a key colour at 40 whose team entry differs.
struct Fixture {
    Palette greenTool = greyPalette(), redTool = greyPalette();
    Palette greenToy = testkit::rampPalette(), redToy = testkit::rampPalette();
    Fixture() {
        greenTool[10] = greenTool[20] = kGreen;
        redTool[10] = Rgb{200, 0, 0};
        redTool[20] = Rgb{210, 0, 0};
        greenTool[30] = kDark;
        redTool[30] = Rgb{90, 0, 0};
        greenTool[40] = kKey;
        redTool[40] = Rgb{1, 2, 3};
        greenToy[7] = kKey;
        redToy[7] = Rgb{9, 9, 9};
        // These ten red entries, together with index 7, make the team toy palette differ from the
        // green toy palette at 11 indices, which is the count the wholesale swap case expects.
        for (int i = 100; i < 110; ++i) redToy[i] = Rgb{255, 0, 0};
    }
};

TEST(TeamColours, ColourMapTakesTheLastIndexOfEachGreenColour) {
    Fixture f;
    TeamColours t("RED", f.greenTool, f.redTool);
    // Worked: green sits at 10 and 20, and the team palette has 200 red at 10 and 210 red at 20,
    // so the map keeps 0xD2 (210) from the later index; dark green maps to 0x5A (90). Values are
    // packed as 0xRRGGBB, so Rgb{1, 2, 3} is 0x00010203.
    std::map<uint32_t, uint32_t> expected = {
        {kGreen.word(), 0x00D20000}, {kDark.word(), 0x005A0000}, {kKey.word(), 0x00010203}};
    EXPECT_EQ(t.colourMap(), expected);
    EXPECT_FALSE(t.hasToys());
    // Identical green and team palettes produce no differing entries, so the map is empty.
    EXPECT_TRUE(TeamColours("GREEN", f.greenTool, f.greenTool).colourMap().empty());
}

TEST(TeamColours, ApplyRecoloursMappedEntriesButNeverKeyColours) {
    Fixture f;
    TeamColours red("RED", f.greenTool, f.redTool, f.greenToy, f.redToy);
    struct Case {
        const char* name;
        Palette in;
        int changed;
        Palette out;
    };
    Palette sprite = greyPalette();
    sprite[0] = kKey;
    sprite[1] = kGreen;
    sprite[2] = kDark;
    sprite[3] = kGreen;
    Palette spriteRed = sprite;
    // Indices 1 and 3 (green) become 210 red and index 2 becomes 90 red, while index 0 keeps the
    // key colour; the grey entries match no map key, which gives 3 changes.
    spriteRed[1] = spriteRed[3] = Rgb{210, 0, 0};
    spriteRed[2] = Rgb{90, 0, 0};
    Palette almostToy = f.greenToy;
    almostToy[200] = kGreen;
    Palette almostToyRed = almostToy;
    almostToyRed[200] = Rgb{210, 0, 0};
    // An exact copy of the green toy palette is replaced by the team toy palette, key colour
    // included. Changing a single entry at 200 stops it matching, so only the map applies and the
    // count is 1.
    Case cases[] = {
        {"sprite palette", sprite, 3, spriteRed},
        {"toy palette swapped wholesale, key colour included", f.greenToy, 11, f.redToy},
        {"one entry off the toy palette goes through the map", almostToy, 1, almostToyRed},
    };
    for (Case& c : cases) {
        Palette p = c.in;
        EXPECT_EQ(red.apply(p), c.changed) << c.name;
        EXPECT_EQ(p, c.out) << c.name;
    }
    // Without its team toy palette the toy rule is off.
    TeamColours noToys("RED", f.greenTool, f.redTool, f.greenToy, std::nullopt);
    Palette toy = f.greenToy;
    // With no team toy palette the toy rule is off, and the toy's only mapped colour is the key
    // colour, which apply leaves alone, so the count is 0.
    EXPECT_EQ(noToys.apply(toy), 0);
    EXPECT_EQ(toy, f.greenToy);
    // Green onto green: nothing to map, and the toy copy reports 0.
    TeamColours green("GREEN", f.greenTool, f.greenTool, f.greenToy, f.greenToy);
    Palette p = sprite;
    EXPECT_EQ(green.apply(p), 0);
    EXPECT_EQ(p, sprite);
    p = f.greenToy;
    EXPECT_EQ(green.apply(p), 0);
}

TEST(TeamColours, LoadsFromTheArchivesWithEveryMessage) {
    Fixture f;
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
        const char* error;
        bool toys;
    } cases[] = {
        {"all four", {{"GREENTOOL", testkit::writePal(f.greenTool)}, {"REDTOOL", testkit::writePal(f.redTool)},
                      {"GREENTOY", testkit::writePal(f.greenToy)}, {"REDTOY", testkit::writePal(f.redToy)}},
         nullptr, true},
        {"team toy missing", {{"GREENTOOL", testkit::writePal(f.greenTool)}, {"REDTOOL", testkit::writePal(f.redTool)},
                              {"GREENTOY", testkit::writePal(f.greenToy)}},
         nullptr, false},
        {"green toy missing", {{"GREENTOOL", testkit::writePal(f.greenTool)}, {"REDTOOL", testkit::writePal(f.redTool)},
                               {"REDTOY", testkit::writePal(f.redToy)}},
         nullptr, false},
        {"green tool missing", {{"REDTOOL", testkit::writePal(f.redTool)}},
         "Teamfarbe: ZORBIT/PALETTEZ/GREENTOOL.PAL fehlt", false},
        {"team tool missing", {{"GREENTOOL", testkit::writePal(f.greenTool)}, {"BLUETOOL", testkit::writePal(f.redTool)}},
         "Teamfarbe: ZORBIT/PALETTEZ/REDTOOL.PAL fehlt", false},
        {"short palette", {{"GREENTOOL", std::vector<uint8_t>(767, 0)}, {"REDTOOL", testkit::writePal(f.redTool)}},
         "Palette kürzer als 768 Byte", false},
    };
    for (const Case& c : cases) {
        test::ScratchDir dir;
        testkit::RezWriter w;
        w.add("ZORBIT/README.TXT", "x");
        // Each case gets its own scratch folder and archive, so files from one case never appear
        // in the next.
        for (const auto& [name, bytes] : c.files) w.add("ZORBIT/PALETTEZ/" + name + ".PAL", bytes);
        dir.write("ZORBIT.REZ", w.build());
        auto archives = GameArchives::open(dir.path());
        // The expectations inside the lambda run only when load returns; in the error cases the
        // throw skips them and only the message is compared.
        std::string m = messageOf([&] {
            TeamColours t = TeamColours::load(*archives, "RED");
            EXPECT_EQ(t.name(), "RED");
            EXPECT_EQ(t.hasToys(), c.toys) << c.name;
            EXPECT_EQ(t.teamTool(), f.redTool);
            // Every loading case uses the same green and red tool palettes, so the map always has
            // the same three entries.
            EXPECT_EQ(t.colourMap().size(), 3u);
        });
        // The no-exception text is what messageOf reports when the lambda throws nothing.
        EXPECT_EQ(m, c.error ? c.error : "(keine Ausnahme)") << c.name;
    }
}

}  // namespace
}  // namespace zorbit
