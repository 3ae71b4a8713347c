#pragma once
// Which copy of Zorbit a folder holds, with the digests of its executable
// and of ZORBIT.REZ (SHA-256 through the system's crypto provider).

#include <string>

#include "engine/setup/installer.h"

namespace zorbit::setup {

GameCheck checkGameFolder(const std::string& folder);

}  // namespace zorbit::setup
