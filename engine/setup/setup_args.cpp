/*
 * Parses the setup's switches into SetupArgs, and chooseSetupRun then maps them to one run, with
 * /S deciding first.
 */
#include "engine/setup/setup_args.h"

#include "engine/base/text.h"
#include "engine/launcher/launcher_args.h"

namespace zorbit {

SetupArgs parseSetupArgs(const std::vector<std::string>& args) {
    SetupArgs a;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& s = args[i];
        // A trailing /game or /movies fails this test and is dropped. Otherwise ++i consumes its
        // value, and a repeated switch keeps its last value.
        bool hasValue = i + 1 < args.size();
        if (sameIgnoringCase(s, "/S")) a.silent = true;
        else if (sameIgnoringCase(s, "/uninstall")) a.uninstall = true;
        else if (sameIgnoringCase(s, "/desktop")) a.desktop = true;
        else if (sameIgnoringCase(s, "/force")) a.force = true;
        else if (sameIgnoringCase(s, "/game") && hasValue) a.gameDir = trimSetting(args[++i]);
        else if (sameIgnoringCase(s, "/movies") && hasValue) a.moviesDir = trimSetting(args[++i]);
    }
    return a;
}

SetupRun chooseSetupRun(const SetupArgs& args, bool background) {
    // Silent runs are checked first, so /S /uninstall is a silent uninstall even in background
    // mode.
    if (args.silent) return args.uninstall ? SetupRun::SilentUninstall : SetupRun::SilentInstall;
    if (args.uninstall) return SetupRun::InteractiveUninstall;
    if (background) return SetupRun::Background;
    return SetupRun::Dialog;
}

}  // namespace zorbit
