/*
 * Chooses the SoundFont path and reads the soundfont setting from a music.ini text. The existence
 * test is passed in as a function, so the search touches no file system itself, and each miss is
 * appended to the log text.
 */
#include "engine/platform/fluid_soundfont.h"

#include "engine/base/setting_lines.h"

namespace zorbit {

namespace {
// Strips spaces, tabs and carriage returns from both ends, so " a b\r" gives "a b"; a string made
// only of those yields an empty string.
std::string trimmed(const std::string& s) {
    const char* blanks = " \t\r";
    const size_t b = s.find_first_not_of(blanks);
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(blanks) - b + 1);
}
}  // namespace

const std::vector<std::string>& debianSoundFontPlaces() {
    static const std::vector<std::string> places = {
        "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/sounds/sf2/TimGM6mb.sf2",
        "/usr/share/sounds/sf2/FluidR3_GM.sf2",
        "/usr/share/soundfonts/default.sf2",
    };
    return places;
}

SoundFontChoice findSoundFont(const std::string& environment, const std::string& setting,
                              const std::string& settingFile, const std::vector<std::string>& places,
                              const std::function<bool(const std::string&)>& exists) {
    SoundFontChoice choice;
    // Joins the places asked with ", ", so the log text never starts with a separator.
    auto note = [&](const std::string& text) { choice.looked += (choice.looked.empty() ? "" : ", ") + text; };
    auto given = [&](const std::string& where, const std::string& path) {
        if (path.empty()) {
            note(where + " (nicht gesetzt)");
            return false;
        }
        if (exists(path)) {
            choice.path = path;
            return true;
        }
        note(where + " = " + path + " (fehlt)");
        return false;
    };
    if (given("ZORBIT_SOUNDFONT", environment)) return choice;
    if (given("soundfont in " + settingFile, setting)) return choice;
    // A missing standard place is logged by its bare path. When none exists, the returned path
    // stays empty and looked lists everything asked.
    for (const std::string& place : places) {
        if (exists(place)) {
            choice.path = place;
            return choice;
        }
        note(place);
    }
    return choice;
}

std::string soundFontSetting(const std::string& text) {
    std::string value;
    // Each matching line overwrites value, so the last soundfont line wins, even when it is empty.
    for (const SettingLine& line : settingLines(text))
        if (line.key == "soundfont") value = trimmed(line.value);
    return value;
}

}  // namespace zorbit
