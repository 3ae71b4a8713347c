#include "engine/setup/setup_args.h"

#include <cctype>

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

std::string trimBlanksAndQuotes(const std::string& text) {
    auto trimmed = [](char c) { return c == ' ' || c == '"'; };
    size_t end = text.size();
    while (end > 0 && trimmed(text[end - 1])) --end;
    size_t begin = 0;
    while (begin < end && trimmed(text[begin])) ++begin;
    return text.substr(begin, end - begin);
}

SetupArgs parseSetupArgs(const std::vector<std::string>& args) {
    SetupArgs a;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& s = args[i];
        bool hasValue = i + 1 < args.size();
        if (sameIgnoringCase(s, "/S")) a.silent = true;
        else if (sameIgnoringCase(s, "/uninstall")) a.uninstall = true;
        else if (sameIgnoringCase(s, "/desktop")) a.desktop = true;
        else if (sameIgnoringCase(s, "/force")) a.force = true;
        else if (sameIgnoringCase(s, "/game") && hasValue) a.gameDir = trimBlanksAndQuotes(args[++i]);
        else if (sameIgnoringCase(s, "/movies") && hasValue) a.moviesDir = trimBlanksAndQuotes(args[++i]);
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
