#include "engine/shell/engine_main.h"

#include <exception>

#include "engine/base/files.h"
#include "engine/base/run_flags.h"
#include "engine/base/system_services.h"
#include "engine/base/log.h"
#include "engine/shell/program_modes.h"

namespace zorbit {

int run(int argc, char** argv) {
    LaunchOptions options = parseCommandLine(argc, argv);
    openLog(joinPath(executableDirectory(), "zorbit.log"));
    logMessage("zorbit: Spielverzeichnis %s", options.dataDir.c_str());
    std::unique_ptr<GameArchives> archives = GameArchives::open(options.dataDir);
    bool preview = options.grunts || options.gruntGallery || !options.musicName.empty() ||
                   !options.soundName.empty();
    return preview ? runLevelPreview(options, *archives) : runMainProgram(options, *archives);
}

int runGuarded(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        logMessage("Abbruch: %s", e.what());
        if (!isBackgroundRun()) showErrorBox(e.what());
        return 1;
    }
}

}  // namespace zorbit
