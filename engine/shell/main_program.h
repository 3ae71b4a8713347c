#pragma once
// The main program's set-up and frame loop, over the platform services it is
// given (the window and the clock), so that tests can drive it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/data/rez_archive.h"
#include "engine/platform/clock.h"
#include "engine/platform/game_window.h"
#include "engine/shell/launch_options.h"
#include "engine/shell/net_play.h"

namespace zorbit {

struct PlatformServices {
    // The window of a run that is not headless (headless runs always get a
    // headless window); background as createGameWindow takes it.
    std::function<std::unique_ptr<GameWindow>(const std::string& title, int32_t width, int32_t height, bool background)>
        createWindow;
    Clock* clock = nullptr;
    // The links of network matches; empty: the system's TCP sockets.
    std::function<NetworkAccess()> network;
};

// What a run did, for the log's last line and for tests.
struct MainLoopReport {
    uint32_t frames = 0;      // frames started
    uint32_t steps = 0;       // logic steps run
    uint32_t gameTimeMs = 0;  // game time at the end
    bool shotTaken = false;
};

int runMainProgram(const LaunchOptions& options, const GameArchives& archives, const PlatformServices& platform,
                   MainLoopReport* report = nullptr);

}  // namespace zorbit
