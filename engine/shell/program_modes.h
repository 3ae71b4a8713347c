#pragma once
#include "engine/data/rez_archive.h"
#include "engine/shell/launch_options.h"

namespace zorbit {

// The main program: plays the game. Gives the exit code (0, or 2 after a
// failed -solve).
int runMainProgram(const LaunchOptions& options, const GameArchives& archives);
// The developer's level preview. Gives 0.
int runLevelPreview(const LaunchOptions& options, const GameArchives& archives);

}  // namespace zorbit
