/*
 * Reads the launcher's own switches into a LauncherArgs that starts from its defaults, skipping
 * unknown switches and trimming the text settings.
 */
#include "engine/launcher/launcher_args.h"

#include "engine/launcher/windows_paths.h"
#include "engine/base/run_flags.h"
#include "engine/base/text.h"

namespace zorbit {

std::string trimSetting(const std::string& text) { return trim(text, " \""); }

LauncherArgs parseLauncherArgs(const std::vector<std::string>& args, const std::string& currentDir) {
    LauncherArgs a;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& o = args[i];
        // A switch that takes a value but comes last is ignored. The index moves past a value only
        // when one exists.
        bool hasValue = i + 1 < args.size();
        if (o == "-data") {
            if (hasValue) {
                std::string dir = trimSetting(args[++i]);
                // An empty folder stays empty instead of becoming currentDir.
                a.gameDir = dir.empty() ? dir : absoluteWindowsPath(dir, currentDir);
            }
        } else if (o == "-background") {
            setBackgroundRun();
        } else if (o == "-play") {
            a.play = true;
        } else if (o == "-speed") {
            if (hasValue) a.speed = parseLenientInt(args[++i]);
        } else if (o == "-level") {
            if (hasValue) a.level = trimSetting(args[++i]);
        } else if (o == "-solve") {
            a.solve = true;
        } else if (o == "-quit") {
            if (hasValue) {
                a.quitAfter = parseLenientDouble(args[++i]);
                // A quit time alone is enough to put the run into background mode.
                setBackgroundRun();
            }
        }
    }
    return a;
}

std::string speedText(int32_t speed) { return (speed < 2 ? std::string("1") : std::to_string(speed)) + "x"; }

}  // namespace zorbit
