/*
 * These tests drive findSoundFont with a fake existence check instead of the disk. The first
 * existing candidate wins, in order: the environment value, then the ini setting, then each
 * standard place. The looked text names every candidate tried before the one chosen, marking unset
 * or missing ones. soundFontSetting extracts the setting from ini text, and debianSoundFontPlaces
 * lists the standard places.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/platform/fluid_soundfont.h"

namespace zorbit {
namespace {

// The standard places, in the order they are tried after the environment and the setting.
const std::vector<std::string> kPlaces = {"/sf2/default-GM.sf2", "/sf2/TimGM6mb.sf2"};

// The environment wins over the setting, the setting over the standard
// places; a named file that is missing is passed over and the log line
// says where everything was looked for.
TEST(SoundFontSearch, FirstExistingPlaceInOrderAndEveryPlaceAskedIsNamed) {
    struct Case {
        std::string environment, setting;
        std::set<std::string> existing;
        std::string path, looked;
    };
    const std::string ini = "/games/zorbit/music.ini";
    // The first case is found at once, so looked is empty. Case three passes a missing environment
    // file, an unset setting and a missing default-GM before it finds TimGM6mb. Case four finds
    // nothing, leaves the path empty and names all four candidates.
    const Case cases[] = {
        {"/mine.sf2", "/set.sf2", {"/mine.sf2", "/set.sf2", "/sf2/default-GM.sf2"}, "/mine.sf2", ""},
        {"", "/set.sf2", {"/set.sf2", "/sf2/default-GM.sf2"}, "/set.sf2", "ZORBIT_SOUNDFONT (nicht gesetzt)"},
        {"/gone.sf2",
         "",
         {"/sf2/TimGM6mb.sf2"},
         "/sf2/TimGM6mb.sf2",
         "ZORBIT_SOUNDFONT = /gone.sf2 (fehlt), soundfont in " + ini + " (nicht gesetzt), /sf2/default-GM.sf2"},
        {"",
         "/gone.sf2",
         {},
         "",
         "ZORBIT_SOUNDFONT (nicht gesetzt), soundfont in " + ini + " = /gone.sf2 (fehlt), /sf2/default-GM.sf2, "
         "/sf2/TimGM6mb.sf2"},
    };
    for (const Case& c : cases) {
        const SoundFontChoice choice = findSoundFont(c.environment, c.setting, ini, kPlaces,
                                                     [&](const std::string& p) { return c.existing.count(p) > 0; });
        EXPECT_EQ(choice.path, c.path) << c.environment << " " << c.setting;
        EXPECT_EQ(choice.looked, c.looked) << c.environment << " " << c.setting;
    }
}

TEST(SoundFontSearch, SettingIsTheLastSoundfontLineTrimmed) {
    // The last soundfont line wins, and its value is trimmed of spaces, tabs and the CR of CRLF.
    // The key must start the line in lower case, and a key with no '=' gives an empty value.
    const std::pair<std::string, std::string> cases[] = {
        {"soundfont = /usr/share/sounds/sf2/FluidR3_GM.sf2\r\n", "/usr/share/sounds/sf2/FluidR3_GM.sf2"},
        {"# Musik\nsoundfont=/a.sf2\nsoundfont =  /b b.sf2 \t\n", "/b b.sf2"},
        {"  soundfont = /indented.sf2\n", ""},  // an indented key is no key
        {"SoundFont = /case.sf2\n", ""},
        {"soundfont\n", ""},
        {"", ""},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(soundFontSetting(text), value) << text;
}

TEST(SoundFontSearch, DebiansDefaultAlternativeComesFirst) {
    ASSERT_FALSE(debianSoundFontPlaces().empty());
    EXPECT_EQ(debianSoundFontPlaces().front(), "/usr/share/sounds/sf2/default-GM.sf2");
}

}  // namespace
}  // namespace zorbit
