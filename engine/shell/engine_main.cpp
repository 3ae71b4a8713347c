#include "engine/shell/engine_main.h"

#include <exception>
#include <stdexcept>

#include "engine/base/files.h"
#include "engine/base/run_flags.h"
#include "engine/base/system_services.h"
#include "engine/base/log.h"
#include "engine/shell/program_modes.h"
#include "engine/shell/start_plan.h"
#include "engine/shell/usage.h"

namespace zorbit {

namespace {

// Without its main archive the folder is no game folder at all, most often on
// a first run without -data: the message says how to point at the right one.
std::unique_ptr<GameArchives> openGameFolder(const std::string& dataDir) {
    try {
        return GameArchives::open(dataDir);
    } catch (const std::runtime_error& e) {
        if (fileExists(joinPath(dataDir, "ZORBIT.REZ"))) throw;
        throw std::runtime_error(std::string(e.what()) + missingGameFolderHint);
    }
}

}  // namespace

int run(int argc, char** argv) {
    LaunchOptions options = parseCommandLine(argc, argv);
    // Answered before the log is opened: asking for help leaves the last
    // run's log as it was.
    if (options.showHelp || options.showVersion) {
        writeStandardOutput((options.showHelp ? usageText() : versionLine() + "\n").c_str());
        return 0;
    }
    openLog(joinPath(executableDirectory(), "zorbit.log"));
    logMessage("zorbit: Spielverzeichnis %s", options.dataDir.c_str());
    std::unique_ptr<GameArchives> archives = openGameFolder(options.dataDir);
    return planStart(options, isBackgroundRun()).preview ? runLevelPreview(options, *archives)
                                                         : runMainProgram(options, *archives);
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
