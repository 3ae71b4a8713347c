#pragma once
// The launcher's own command line and the trimming of every text it takes
// from a control or an argument.

#include <cstdint>
#include <string>
#include <vector>

namespace zorbit {

struct LauncherArgs {
    std::string gameDir;     // -data, made absolute
    double quitAfter = -1;   // seconds; below 0 never
    bool play = false;       // press Play during start-up
    int32_t speed = 1;       // initial text of the game speed box
    std::string level;       // initial text of the start level box
    bool solve = false;      // initial state of "Autopilot wins"
    bool hidden = false;     // the dialog runs off-screen (background mode)
    int32_t exitCode = 0;
};

// Loses leading and trailing blanks and double quotes (tabs stay).
std::string trimSetting(const std::string& text);

// args[0] is the program. "-background" and "-quit" put the process (and the
// engine it starts) into background mode by setting ZORBIT_BACKGROUND. A
// relative -data folder is taken relative to currentDir.
LauncherArgs parseLauncherArgs(const std::vector<std::string>& args, const std::string& currentDir);

// The speed box's first text: "4x", and "1x" for anything below 2.
std::string speedText(int32_t speed);

}  // namespace zorbit
