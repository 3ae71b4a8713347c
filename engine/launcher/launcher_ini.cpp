#include "engine/launcher/launcher_ini.h"

#include "engine/base/setting_lines.h"

namespace zorbit {

namespace {
// A line break inside a value would start a line of its own.
std::string oneLine(const std::string& value) {
    std::string kept;
    for (char c : value)
        if (c != '\r' && c != '\n') kept.push_back(c);
    return kept;
}
}  // namespace

std::string formatLauncherIni(const LauncherFields& f) {
    std::string text = "[launcher]\r\n";
    auto line = [&](const char* key, const std::string& value) { text += std::string(key) + "=" + oneLine(value) + "\r\n"; };
    line("game", f.game);
    line("res", f.res);
    line("scale", f.scale);
    line("name", f.name);
    line("port", f.port);
    return text;
}

bool writeLauncherIni(const std::string& path, const LauncherFields& fields) {
    return replaceTextFile(path, formatLauncherIni(fields));
}

}  // namespace zorbit
