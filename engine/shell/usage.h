#pragma once
// What the engine says about itself on standard output: the usage text of
// --help and the version line of --version. Both work without a game folder,
// so a newcomer who has none yet learns how to point the engine at one.

#include <string>

namespace zorbit {

// "clayforge " and the programs' version.
std::string versionLine();

// Every command-line option with what it does, and what the game folder
// must hold.
std::string usageText();

// Follows the fatal message of a game folder without "ZORBIT.REZ": which
// option names the game folder and what that folder must hold.
extern const char* const missingGameFolderHint;

}  // namespace zorbit
