#pragma once
// The setup's command line, the run it chooses and the exit codes it ends
// with.

#include <string>
#include <vector>

namespace zorbit {

struct SetupArgs {
    bool silent = false;     // "/S"
    bool uninstall = false;  // "/uninstall"
    bool desktop = false;    // "/desktop": a silent install also makes the desktop shortcut
    bool force = false;      // "/force": a silent install goes on with an unknown game version
    std::string gameDir;     // "/game" DIR
    std::string moviesDir;   // "/movies" DIR: searched first for the movie pack
};

// The arguments after the program name. Switches are compared without
// regard to case; "/game" and "/movies" take the next argument (and are
// ignored as the last one); anything else is ignored.
SetupArgs parseSetupArgs(const std::vector<std::string>& args);

enum class SetupRun {
    SilentInstall,
    SilentUninstall,
    InteractiveUninstall,  // "/uninstall" without "/S", no owner window
    Background,            // background mode without "/S" or "/uninstall": nothing is shown
    Dialog,
};

SetupRun chooseSetupRun(const SetupArgs& args, bool background);

// The process exit codes.
namespace setup_exit {
inline constexpr int done = 0;
inline constexpr int failed = 1;            // also: background mode with nothing to do
inline constexpr int unknownVersion = 2;    // silent install without "/force"
inline constexpr int noInstallation = 3;    // silent install: no game in the folder
}  // namespace setup_exit

}  // namespace zorbit
