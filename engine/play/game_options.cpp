/*
 * Reads and writes the menu options as "key = value" text. One table pairs each numeric key with
 * its GameOptions member and inclusive range, so clamping, parsing and formatting all walk the
 * same entries. parseOptions overlays the keys it finds and then clamps. formatOptions clamps a
 * copy before writing it. skip_intro is kept outside the table as a plain 0/1 flag.
 */
#include "engine/play/game_options.h"

#include <algorithm>

#include "engine/base/setting_lines.h"
#include "engine/base/text.h"

namespace zorbit {

namespace {

// field is a pointer to member, so one loop can read or write any int32_t option; low and high are
// the inclusive bounds passed to std::clamp.
struct OptionField {
    const char* key;
    int32_t GameOptions::*field;
    int32_t low, high;
};

// In the order of the file.
constexpr OptionField optionFields[] = {
    {"sound_volume", &GameOptions::soundVolume, 0, 10},
    {"voice_volume", &GameOptions::voiceVolume, 0, 10},
    {"music_volume", &GameOptions::musicVolume, 0, 10},
    {"scroll_speed", &GameOptions::scrollSpeed, 1, 5},
    {"battle_opponent1", &GameOptions::opponent1, 0, 3},
    {"battle_opponent2", &GameOptions::opponent2, 0, 3},
    {"battle_opponent3", &GameOptions::opponent3, 0, 3},
    {"battle_max_zorbit", &GameOptions::maxZorbit, 1, 15},
};

}  // namespace

void clampOptions(GameOptions& o) {
    for (const OptionField& f : optionFields) o.*f.field = std::clamp(o.*f.field, f.low, f.high);
}

void parseOptions(const std::string& text, GameOptions& o) {
    // Comment lines ("#", ";") never match a key, so they need no test.
    for (const SettingLine& line : settingLines(text)) {
        // Any nonzero value turns skip_intro on; it is not in the table and so is never clamped.
        if (line.key == "skip_intro") o.skipIntro = parseLenientInt(line.value) != 0;
        // Each matching line overwrites the field, so a key repeated in the text keeps its last
        // value.
        for (const OptionField& f : optionFields)
            if (line.key == f.key) o.*f.field = parseLenientInt(line.value);
    }
    // Clamping comes after every line is read, so "scroll_speed = 9" ends as 5 and "sound_volume =
    // -3" ends as 0.
    clampOptions(o);
}

std::string formatOptions(const GameOptions& options) {
    // Works on a copy so that the caller's options stay unclamped.
    GameOptions o = options;
    clampOptions(o);
    auto line = [&](size_t i) {
        return std::string(optionFields[i].key) + " = " + std::to_string(o.*optionFields[i].field) + "\r\n";
    };
    std::string text = "# clayforge, Optionen aus dem Menü (0 bis 10, Scrollgeschwindigkeit 1 bis 5)\r\n";
    // Entries 0 to 3 are the volumes and the scroll speed, and 4 to 7 are the battle entries, so
    // the table's order decides which comment heads each group.
    for (size_t i = 0; i < 4; ++i) text += line(i);
    text += "# Battlez Setup: Gegner 1 bis 3 (0 none, 1 easy, 2 normal, 3 difficult), MaxZorbit 1 bis 15\r\n";
    for (size_t i = 4; i < 8; ++i) text += line(i);
    text += "# Logo und Intro beim Start ueberspringen (1) oder wie im Original zeigen (0)\r\n";
    text += std::string("skip_intro = ") + (o.skipIntro ? "1" : "0") + "\r\n";
    return text;
}

// Parsing happens only when the file was read, which leaves the options untouched otherwise.
bool readOptions(const std::string& path, GameOptions& options) {
    std::optional<std::string> text = readTextFile(path);
    if (text) parseOptions(*text, options);
    return text.has_value();
}

bool writeOptions(const std::string& path, const GameOptions& options) {
    return replaceTextFile(path, formatOptions(options));
}

}  // namespace zorbit
