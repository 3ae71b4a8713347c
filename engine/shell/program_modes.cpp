#include "engine/shell/program_modes.h"

#include "engine/shell/log.h"

namespace zorbit {

// The main program is in main_program.cpp. The level preview is not built
// yet: a run ends once the game data has been opened.
int runLevelPreview(const LaunchOptions&, const GameArchives&) {
    logMessage("zorbit: Levelvorschau noch nicht vorhanden, Ende nach dem Öffnen der Spieldaten");
    return 0;
}

}  // namespace zorbit
