/*
 * Turns the engine's command line into one LaunchOptions record. A first pass only marks the run
 * as a background run. The display settings file is then read for interactive runs only. A second
 * pass applies each option in order, so a later one overrides an earlier one. Width and height get
 * their lower bounds last.
 */
#include "engine/shell/launch_options.h"

#include <cstdio>

#include "engine/base/files.h"
#include "engine/base/run_flags.h"
#include "engine/base/text.h"
#include "engine/shell/display_settings.h"
#include "engine/base/environment.h"

namespace zorbit {

// The background flag is set before the display settings are read, so a background run never
// depends on a saved settings file. This holds even when the option's value is missing.
LaunchOptions parseCommandLine(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-shot" || a == "-script" || a == "-quit" || a == "-background" || a == "-headless")
            setBackgroundRun();
    }

    LaunchOptions o;
    o.dataDir = executableDirectory();
    o.displaySettingsPath = joinPath(executableDirectory(), "zorbit.ini");
    // Background runs keep the struct's own defaults for mode, fullscreen kind, integer scaling
    // and blurred borders.
    if (!isBackgroundRun()) {
        DisplaySettings s;
        readDisplaySettings(o.displaySettingsPath, s);
        o.mode = s.mode;
        o.fullscreenKind = s.fullscreenKind;
        o.integerScale = s.integerScale;
        o.blurBorders = s.blurBorders;
    }

    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool hasValue = i + 1 < argc;
        // Calling value() moves i past the value it returns. Every branch calls it only after
        // checking hasValue, so argv is never read past argc.
        auto value = [&]() { return std::string(argv[++i]); };
        if (a == "-data") { if (hasValue) o.dataDir = value(); }
        else if (a == "-level") { if (hasValue) o.level = value(); }
        else if (a == "-res") {
            if (hasValue) {
                std::string v = value();
                // The values kept come from the defaults or from an earlier -res. For example,
                // "1024" sets only the width, and "800x600" sets both.
                int w = o.width, h = o.height;
                // Fields that do not scan keep their previous values.
                std::sscanf(v.c_str(), "%dx%d", &w, &h);
                o.width = w;
                o.height = h;
            }
        }
        else if (a == "-mode") { if (hasValue) o.mode = value(); }
        else if (a == "-integer") { if (hasValue) o.integerScale = parseLenientInt(value()) != 0; }
        else if (a == "-borders") { if (hasValue) o.blurBorders = value() != "black"; }
        else if (a == "-scale") {
            if (hasValue) {
                int32_t n = parseLenientInt(value());
                // Zero, negative and unparsable values, and 1, all give a scale of 1; "3" gives 3.
                o.scale = n < 2 ? 1 : n;
            }
        }
        else if (a == "-cam") {
            // Both coordinates must follow. Otherwise the option is ignored, and the words after
            // it are read as options themselves.
            if (i + 2 < argc) {
                o.camSet = true;
                o.camX = parseLenientInt(argv[i + 1]);
                o.camY = parseLenientInt(argv[i + 2]);
                i += 2;
            }
        }
        else if (a == "-quit") { if (hasValue) o.quitAfter = parseLenientDouble(value()); }
        else if (a == "-shot") { if (hasValue) o.shotPath = value(); }
        else if (a == "-shot-at") { if (hasValue) o.shotAt = parseLenientDouble(value()); }
        else if (a == "-script") { if (hasValue) o.scriptPath = value(); }
        else if (a == "-speed") {
            if (hasValue) {
                int32_t n = parseLenientInt(value());
                // Clamped to 1..1000, so "0" gives 1 and "5000" gives 1000.
                o.speed = n < 1 ? 1 : (n > 1000 ? 1000 : n);
            }
        }
        else if (a == "-headless") o.headless = true;
        else if (a == "-solve") o.solve = true;
        else if (a == "-record") { if (hasValue) o.recordPath = value(); }
        else if (a == "-replay") { if (hasValue) o.replayPath = value(); }
        else if (a == "-host") o.host = true;
        else if (a == "-join") { if (hasValue) o.joinAddress = value(); }
        else if (a == "-port") { if (hasValue) o.port = parseLenientInt(value()); }
        else if (a == "-name") { if (hasValue) o.playerName = value(); }
        else if (a == "-skipintro") o.intro = 1;
        else if (a == "-intro") o.intro = 0;
        else if (a == "-grunts") o.grunts = true;
        else if (a == "-grunt-gallery") o.gruntGallery = true;
        else if (a == "-music") { if (hasValue) o.musicName = value(); }
        else if (a == "-sound") { if (hasValue) o.soundName = value(); }
        else if (a == "--help" || a == "-help" || a == "-?" || a == "/?") o.showHelp = true;
        else if (a == "--version" || a == "-version") o.showVersion = true;
        else if (a == "-menu") {
            o.menu = true;
            // The target is optional. In "-menu -level 3", the next word starts with '-', so
            // menuTarget stays empty and -level is parsed normally.
            if (hasValue && argv[i + 1][0] != '-') o.menuTarget = value();
        }
    }
    // The bounds apply after every option, so "-res 100x100" ends as 320x240.
    if (o.width < 320) o.width = 320;
    if (o.height < 240) o.height = 240;
    return o;
}

}  // namespace zorbit
