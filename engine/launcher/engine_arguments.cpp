/*
 * Checks the launcher's setting values and turns them into the engine's command line. A fixed
 * table gives one row per switch, and settingArgument picks a rule by the row's kind. That rule
 * either refuses the value or rewrites it in one canonical form, with its leading blank.
 * refusedSetting and refusedFolder report the first bad value as a message, and makePathsAbsolute
 * rewrites the rows marked as paths. engineArgumentText walks the same table, so the switches
 * always follow -data and the display and intro switches in table order.
 */
#include "engine/launcher/engine_arguments.h"

#include <array>
#include <cstdint>
#include <vector>

#include "engine/launcher/windows_paths.h"
#include "engine/base/setting_lines.h"

namespace zorbit {

namespace {

using K = SettingKind;

// The skipintro and intro rows share control 1009. Like the other display group rows, the table
// loop never writes them. The four rows marked as paths (shot, script, record, replay) are the
// only ones makePathsAbsolute touches.
constexpr std::array<SettingRow, 29> rows{{
    {"data", K::folder, 1001, "IDC_GAME", false},
    {"mode", K::displayGroup, 1004, "IDC_MODE", false},
    {"integer", K::displayGroup, 1006, "IDC_INTEGER", false},
    {"borders", K::displayGroup, 1007, "IDC_BORDERS", false},
    {"skipintro", K::displayGroup, 1009, "IDC_SKIPINTRO", false},
    {"intro", K::displayGroup, 1009, "IDC_SKIPINTRO", false},
    {"name", K::text, 1039, "IDC_NAME", false},
    {"port", K::port, 1040, "IDC_PORT", false},
    {"host", K::flag, 1041, "IDC_HOST", false},
    {"join", K::text, 1042, "IDC_JOIN", false},
    {"res", K::pictureSize, 1021, "IDC_RES", false},
    {"scale", K::factor, 1022, "IDC_SCALE", false},
    {"speed", K::factor, 1010, "IDC_SPEED", false},
    {"level", K::text, 1011, "IDC_LEVEL", false},
    {"solve", K::flag, 1012, "IDC_SOLVE", false},
    {"menu", K::text, 1023, "IDC_MENU", false},
    {"cam", K::cameraPair, 1024, "IDC_CAM", false},
    {"quit", K::seconds, 1025, "IDC_QUIT", false},
    {"shot", K::text, 1026, "IDC_SHOT", true},
    {"shot-at", K::seconds, 1027, "IDC_SHOT_AT", false},
    {"script", K::text, 1028, "IDC_SCRIPT", true},
    {"record", K::text, 1029, "IDC_RECORD", true},
    {"replay", K::text, 1030, "IDC_REPLAY", true},
    {"music", K::text, 1031, "IDC_MUSIC", false},
    {"sound", K::text, 1032, "IDC_SOUND", false},
    {"headless", K::flag, 1033, "IDC_HEADLESS", false},
    {"background", K::flag, 1034, "IDC_BACKGROUND", false},
    {"grunts", K::flag, 1035, "IDC_GRUNTS", false},
    {"grunt-gallery", K::flag, 1036, "IDC_GALLERY", false},
}};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A whole number (an optional sign and decimal digits, nothing else)
// within [low, high].
std::optional<int32_t> wholeNumber(const std::string& text, int32_t low, int32_t high) {
    int32_t value = 0;
    // Example: "0042" in [1, 1000] gives 42 and "1001" is refused. The callers write the number
    // back, so leading zeros never reach the engine.
    if (!parseWholeNumber(text, true, value) || value < low || value > high) return std::nullopt;
    return value;
}

// A positive decimal below one million: digits with at most one point (a
// comma counts as the point), written back without leading or trailing
// zeros ("007,50" gives "7.5", ".5" gives "0.5").
std::optional<std::string> seconds(const std::string& text) {
    std::string whole, fraction;
    bool point = false;
    for (char c : text) {
        if (c == '.' || c == ',') {
            if (point) return std::nullopt;
            point = true;
        } else if (isDigit(c)) {
            (point ? fraction : whole).push_back(c);
        } else {
            return std::nullopt;
        }
    }
    if (whole.empty() && fraction.empty()) return std::nullopt;
    // When whole is all zeros, find_first_not_of gives npos and erase clears it, so "000.5" keeps
    // only its fraction.
    whole.erase(0, whole.find_first_not_of('0'));
    if (whole.size() > 6) return std::nullopt;  // one million or more
    // For an all-zero fraction find_last_not_of gives npos, and npos + 1 is 0, so the whole
    // fraction goes. "0.000" thus ends up empty on both sides and is refused below.
    fraction.erase(fraction.find_last_not_of('0') + 1);
    if (whole.empty() && fraction.empty()) return std::nullopt;  // zero
    if (fraction.size() > 6) return std::nullopt;  // finer than a microsecond means nothing to a run
    return (whole.empty() ? "0" : whole) + (fraction.empty() ? "" : "." + fraction);
}

// A double quote would end the quoted argument early, and control
// characters (other than tab) would break the settings files' lines.
bool passable(const std::string& value) {
    for (char c : value)
        if (c == '"' || (static_cast<unsigned char>(c) < 0x20 && c != '\t')) return false;
    return true;
}

bool hasValue(const SettingValues& values, const char* key) {
    auto v = values.find(key);
    // An empty value counts as absent, matching the rule that empty values are left out.
    return v != values.end() && !v->second.empty();
}

}  // namespace

std::span<const SettingRow> settingTable() { return rows; }

std::string quotedArgument(const std::string& value) {
    // The C runtime reads 2n backslashes before a quote as n backslashes and
    // the quote as the end; backslashes elsewhere are kept as they are.
    size_t end = value.find_last_not_of('\\') + 1;  // npos + 1 is 0
    std::string trailing = value.substr(end);
    return " \"" + value + trailing + "\"";
}

std::optional<std::string> settingArgument(const SettingRow& row, const std::string& value) {
    // The quote and control-character check holds for every kind, even the flags whose value is
    // never written.
    if (!passable(value)) return std::nullopt;
    switch (row.kind) {
        case K::folder:
        case K::displayGroup:
        case K::flag:
            // An empty argument means the switch stands alone, with no value after it.
            return std::string();
        case K::text:
            // Only the menu row refuses a text that begins with "-"; every other text is quoted as
            // it is.
            if (std::string(row.key) == "menu" && !value.empty() && value[0] == '-') return std::nullopt;
            return quotedArgument(value);
        case K::factor: {
            std::string number = value;
            // One trailing "x" is allowed, so "4x" gives " 4". "1x" gives an empty argument, which
            // engineArgumentText then leaves out.
            if (!number.empty() && number.back() == 'x') number.pop_back();
            std::optional<int32_t> n = wholeNumber(number, 1, 1000);
            if (!n) return std::nullopt;
            return *n == 1 ? std::string() : " " + std::to_string(*n);
        }
        case K::seconds: {
            std::optional<std::string> s = seconds(value);
            if (!s) return std::nullopt;
            return " " + *s;
        }
        case K::pictureSize: {
            // The value splits at the first "x", so "1920x1080" gives " 1920x1080". "200x200" is
            // refused because widths start at 320 and heights at 240.
            size_t x = value.find('x');
            if (x == std::string::npos) return std::nullopt;
            std::optional<int32_t> w = wholeNumber(value.substr(0, x), 320, 8192);
            std::optional<int32_t> h = wholeNumber(value.substr(x + 1), 240, 8192);
            if (!w || !h) return std::nullopt;
            return " " + std::to_string(*w) + "x" + std::to_string(*h);
        }
        case K::cameraPair: {
            std::vector<std::string> parts = splitWords(value);
            // splitWords must give exactly two parts, each any 32-bit whole number, written back
            // as two numbers after blanks.
            if (parts.size() != 2) return std::nullopt;
            std::optional<int32_t> x = wholeNumber(parts[0], INT32_MIN, INT32_MAX);
            std::optional<int32_t> y = wholeNumber(parts[1], INT32_MIN, INT32_MAX);
            if (!x || !y) return std::nullopt;
            return " " + std::to_string(*x) + " " + std::to_string(*y);
        }
        case K::port: {
            std::optional<int32_t> n = wholeNumber(value, 1, 65535);
            if (!n) return std::nullopt;
            return " " + std::to_string(*n);
        }
    }
    return std::nullopt;
}

std::optional<std::string> refusedSetting(const SettingValues& values) {
    for (const SettingRow& row : rows) {
        auto v = values.find(row.key);
        if (v == values.end()) continue;
        // Only keys that rows name are looked at, and absent ones are skipped. The first refused
        // value in table order gives the message.
        if (!settingArgument(row, v->second)) return "The value for -" + std::string(row.key) + " is not valid: " + v->second;
    }
    return std::nullopt;
}

std::optional<std::string> refusedFolder(const std::string& folder) {
    // The folder needs no kind rule, since it is always written as a quoted text.
    if (passable(folder)) return std::nullopt;
    return "The value for -data is not valid: " + folder;
}

void makePathsAbsolute(SettingValues& values, const std::string& base) {
    for (const SettingRow& row : rows) {
        auto v = values.find(row.key);
        // Only path rows with a non-empty value change; other rows and absent keys are left as
        // they are.
        if (row.isPath && v != values.end() && !v->second.empty()) v->second = absoluteWindowsPath(v->second, base);
    }
}

std::string engineArgumentText(const EngineArguments& a) {
    // A folder ending in "\" would escape the closing quote; "C:\Games\."
    // names the same folder.
    std::string folder = a.folder;
    if (!folder.empty() && folder.back() == '\\') folder += '.';
    std::string text = "-data" + quotedArgument(folder);
    if (a.display) {
        text += " -mode " + a.display->mode;
        text += a.display->integerScale ? " -integer 1" : " -integer 0";
        // The three display switches are always written together, each with an explicit value, so
        // a display group is never passed in part.
        text += a.display->blurBorders ? " -borders blur" : " -borders black";
    }
    if (a.options) text += a.options->skipIntro ? " -skipintro" : " -intro";
    for (const SettingRow& row : rows) {
        // These rows were written just above, from display and options, not from values.
        if (row.kind == K::folder || row.kind == K::displayGroup) continue;
        auto v = a.values.find(row.key);
        if (v == a.values.end() || v->second.empty()) continue;
        // The engine refuses -solve without a level or a replay to solve.
        if (std::string(row.key) == "solve" && !hasValue(a.values, "level") && !hasValue(a.values, "replay")) continue;
        std::optional<std::string> arg = settingArgument(row, v->second);
        // A refused value is dropped here without a message; refusedSetting is what reports it.
        if (!arg) continue;
        if (row.kind == K::factor && arg->empty()) continue;  // 1 is the engine's default
        // Example: speed "4x" and level "a" add  -speed 4 -level "a", with speed first as in the
        // table.
        text += " -" + std::string(row.key) + *arg;
    }
    return text;
}

std::string engineCommandLine(const std::string& enginePath, const EngineArguments& a, bool background) {
    std::string line = "\"" + enginePath + "\" " + engineArgumentText(a);
    if (background && !hasValue(a.values, "quit")) line += " -quit 2";
    return line;
}

}  // namespace zorbit
