#pragma once
#include "engine/data/rez_archive.h"
#include "engine/shell/launch_options.h"

namespace zorbit {

// Parses the command line, opens the log and the game data, and runs the
// program mode. Raises on fatal start-up errors.
int run(int argc, char** argv);

// The entry points' wrapper: every standard exception that leaves run() is
// logged as "Abbruch: ...", shown in a box outside background runs, and
// ends the process with exit code 1.
int runGuarded(int argc, char** argv);

}  // namespace zorbit
