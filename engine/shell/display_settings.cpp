/*
 * Reads and writes the display settings as key = value lines. The file's words differ from the
 * stored ones ("windowed" for "window", "exclusive" for "fullscreen"), and each side translates,
 * so a written file reads back to the same values.
 */
#include "engine/shell/display_settings.h"

#include <fstream>

#include "engine/base/files.h"
#include "engine/base/setting_lines.h"
#include "engine/base/text.h"

namespace zorbit {

namespace {
const char* const blanks = " \t\r";
}  // namespace

void readDisplaySettings(const std::string& path, DisplaySettings& s) {
    std::ifstream in(resolvePath(path));
    if (!in) return;
    std::string line;
    while (std::getline(in, line)) {
        // Only a marker in the first column makes a comment, and lines without '=' are skipped
        // too.
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        // Trimming \r as well lets files with CRLF endings match.
        std::string key = trim(line.substr(0, eq), blanks), value = trim(line.substr(eq + 1), blanks);
        if (key == "window") {
            if (value == "windowed") s.mode = "window";
            else if (value == "borderless" || value == "fullscreen") s.mode = value;
        } else if (key == "fullscreen") {
            if (value == "exclusive") s.fullscreenKind = "fullscreen";
            else if (value == "borderless") s.fullscreenKind = "borderless";
        } else if (key == "integer_scale") {
            // Any other value, such as "true", leaves the flag unchanged.
            if (value == "1" || value == "0") s.integerScale = value == "1";
        } else if (key == "borders") {
            if (value == "blur" || value == "black") s.blurBorders = value == "blur";
        }
    }
}

bool writeDisplaySettings(const std::string& path, const DisplaySettings& s) {
    std::string text = "# clayforge, Anzeige (Alt+Enter und der Launcher speichern hier)\r\n";
    // Any mode besides "window" is written as it is, so "borderless" and "fullscreen" keep their
    // words.
    text += "window = " + std::string(s.mode == "window" ? "windowed" : s.mode) + "\r\n";
    text += "fullscreen = " + std::string(s.fullscreenKind == "fullscreen" ? "exclusive" : "borderless") + "\r\n";
    text += "integer_scale = " + std::string(s.integerScale ? "1" : "0") + "\r\n";
    text += "borders = " + std::string(s.blurBorders ? "blur" : "black") + "\r\n";
    return replaceTextFile(path, text);
}

}  // namespace zorbit
