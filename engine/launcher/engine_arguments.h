#pragma once
// The settings the launcher hands to the engine: one row per command-line
// switch, each value checked by a strict rule of its kind and written in one
// canonical form, and the engine's command line built from them.

#include <map>
#include <optional>
#include <span>
#include <string>

#include "engine/play/game_options.h"
#include "engine/shell/display_settings.h"

namespace zorbit {

// Numbered as the table stores them.
enum class SettingKind {
    folder = 0,
    displayGroup = 1,  // written by the display and intro switches, not by the row
    flag = 2,
    text = 3,
    factor = 4,
    seconds = 5,
    pictureSize = 6,
    cameraPair = 7,
    port = 8,
};

struct SettingRow {
    const char* key;  // the switch without its "-"
    SettingKind kind;
    int control;      // the dialog control that holds the value
    const char* identifier;
    bool isPath;      // a file the engine opens: made absolute before it is passed on
};

// In the order of the switches on the engine's command line.
std::span<const SettingRow> settingTable();

// Key to value, for the rows whose kind is neither folder nor display group.
// A checked box gives "1"; empty values are left out.
using SettingValues = std::map<std::string, std::string>;

// The argument text of one value by its row's rule: empty or beginning with
// a blank; nothing when the value is refused.
std::optional<std::string> settingArgument(const SettingRow& row, const std::string& value);

// The message of the first refused value in table order, or nothing when
// every value is accepted.
std::optional<std::string> refusedSetting(const SettingValues& values);

// The game folder is checked like a text: nothing when it can be passed on.
std::optional<std::string> refusedFolder(const std::string& folder);

// Every path value made absolute against base (the engine's current folder).
void makePathsAbsolute(SettingValues& values, const std::string& base);

// A text value as one quoted argument that the C runtime reads back as
// exactly that value (the value holds no double quote).
std::string quotedArgument(const std::string& value);

struct EngineArguments {
    std::string folder;
    SettingValues values;
    std::optional<DisplaySettings> display;  // passed only when asked for
    std::optional<GameOptions> options;      // its skip intro, when asked for
};

// The engine's arguments (after the program name), beginning with -data.
std::string engineArgumentText(const EngineArguments& a);

// The whole command line: the quoted program path and the arguments. A
// background run that sets no quit time ends two seconds after its start, so
// an unattended launch never leaves an engine running.
std::string engineCommandLine(const std::string& enginePath, const EngineArguments& a, bool background);

}  // namespace zorbit
