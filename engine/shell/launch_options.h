#pragma once
// The engine's command line, parsed once at start-up into one record.

#include <cstdint>
#include <string>

namespace zorbit {

struct LaunchOptions {
    std::string dataDir;
    std::string level;
    int32_t width = 640, height = 480;
    int32_t scale = 1;
    std::string mode = "window";
    std::string fullscreenKind = "borderless";
    bool integerScale = true;
    bool blurBorders = true;
    std::string displaySettingsPath;
    bool camSet = false;
    int32_t camX = 0, camY = 0;
    double quitAfter = 0;
    std::string shotPath;
    double shotAt = 3.0;
    std::string scriptPath;
    int32_t speed = 1;
    bool headless = false;
    bool solve = false;
    std::string recordPath;
    std::string replayPath;
    bool grunts = false;
    bool gruntGallery = false;
    std::string musicName;
    std::string soundName;
    bool menu = false;
    std::string menuTarget;
    int intro = -1;  // -1 unset, 0 play, 1 skip
    bool host = false;
    std::string joinAddress;
    int32_t port = 0;
    std::string playerName;
    // --help (or -help, -?, /?) and --version: print and end before anything
    // else, so they work without a game folder.
    bool showHelp = false;
    bool showVersion = false;
};

LaunchOptions parseCommandLine(int argc, char** argv);

}  // namespace zorbit
