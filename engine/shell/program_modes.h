#pragma once
#include <string>

#include "engine/data/rez_archive.h"
#include "engine/shell/launch_options.h"

namespace zorbit {

// The main program: plays the game. Gives the exit code (0, or 2 after a
// failed -solve).
int runMainProgram(const LaunchOptions& options, const GameArchives& archives);
// The developer's level preview. Gives 0.
int runLevelPreview(const LaunchOptions& options, const GameArchives& archives);

class Surface;
// Writes a screenshot. A picture that cannot be written (a full disk, a
// missing folder) is logged and the run goes on; gives whether it was written.
bool saveScreenshot(const Surface& surface, const std::string& path);

}  // namespace zorbit
