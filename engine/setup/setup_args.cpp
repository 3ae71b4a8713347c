#include "engine/setup/setup_args.h"

#include <cctype>

#include "engine/launcher/launcher_args.h"

namespace zorbit {

namespace {

bool sameIgnoringCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && !b[i];
}

}  // namespace

SetupArgs parseSetupArgs(const std::vector<std::string>& args) {
    SetupArgs a;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& s = args[i];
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
    if (args.silent) return args.uninstall ? SetupRun::SilentUninstall : SetupRun::SilentInstall;
    if (args.uninstall) return SetupRun::InteractiveUninstall;
    if (background) return SetupRun::Background;
    return SetupRun::Dialog;
}

}  // namespace zorbit
