#include "engine/shell/program_modes.h"

#include "engine/shell/log.h"

namespace zorbit {

// The frame loop, the window and the level preview are not built yet: a run
// ends once the game data has been opened.
int runMainProgram(const LaunchOptions&, const GameArchives&) {
    logMessage("zorbit: Hauptprogramm noch nicht vorhanden, Ende nach dem Öffnen der Spieldaten");
    return 0;
}

int runLevelPreview(const LaunchOptions&, const GameArchives&) {
    logMessage("zorbit: Levelvorschau noch nicht vorhanden, Ende nach dem Öffnen der Spieldaten");
    return 0;
}

}  // namespace zorbit
