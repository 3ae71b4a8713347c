#pragma once
// "launcher.ini": the game folder and four fields of the dialog that the
// engine's files do not keep, as a profile file with one section.

#include <string>

namespace zorbit {

struct LauncherFields {
    std::string game;
    std::string res;
    std::string scale = "1x";
    std::string name;
    std::string port;
};

// The file's text, as the system's profile functions write it
// ("[launcher]", then "key=value" lines, CR LF).
std::string formatLauncherIni(const LauncherFields& fields);

// Replaces the file whole, so an interrupted write never leaves half of it.
bool writeLauncherIni(const std::string& path, const LauncherFields& fields);

}  // namespace zorbit
