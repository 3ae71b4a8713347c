#include "engine/shell/main_program.h"

#include <cmath>
#include <stdexcept>

#include "engine/audio/device_sink.h"
#include "engine/base/files.h"
#include "engine/base/run_flags.h"
#include "engine/base/text.h"
#include "engine/frontend/sink_menu_audio.h"
#include "engine/level/wwd.h"
#include "engine/platform/headless_window.h"
#include "engine/platform/input_edges.h"
#include "engine/platform/viewport.h"
#include "engine/play/script.h"
#include "engine/play/sink_level_sounds.h"
#include "engine/shell/display_settings.h"
#include "engine/shell/frame_timing.h"
#include "engine/base/log.h"
#include "engine/shell/movie_sound.h"
#include "engine/shell/program_modes.h"
#include "engine/shell/screen_dissolve.h"
#include "engine/shell/start_plan.h"
#include "engine/shell/zorbit_app.h"

namespace zorbit {

namespace {

const char* const windowTitle = "Zorbit (clayforge)";
constexpr uint32_t frameSleepMs = 10;
constexpr uint32_t autopilotLimitMs = 60000;

// Alt+Enter changed the display mode: keep it for the next start, with the
// other two settings as this run started with them.
void saveDisplayMode(const LaunchOptions& options, const GameWindow& window) {
    if (isBackgroundRun()) return;
    DisplaySettings s{options.mode, options.fullscreenKind, options.integerScale, options.blurBorders};
    s.mode = window.mode() == borderlessMode ? "borderless" : window.mode() == exclusiveMode ? "fullscreen" : "window";
    s.fullscreenKind = window.fullscreenKind() == exclusiveMode ? "fullscreen" : "borderless";
    if (!writeDisplaySettings(options.displaySettingsPath, s))
        logMessage("Einstellungen nicht schreibbar: %s", options.displaySettingsPath.c_str());
}

void applyStartMode(const LaunchOptions& options, GameWindow& window) {
    int32_t kind = options.fullscreenKind == "fullscreen" ? exclusiveMode : borderlessMode;
    if (options.mode == "borderless") kind = borderlessMode;
    if (options.mode == "fullscreen") kind = exclusiveMode;
    window.setFullscreenKind(kind);
    if (options.mode == "borderless") window.setMode(borderlessMode);
    else if (options.mode == "fullscreen") window.setMode(exclusiveMode);
    else if (options.mode != "window" && options.mode != "windowed")
        throw std::runtime_error("unbekannte Darstellung: -mode " + options.mode);
    window.setEscCloses(false);  // Esc belongs to the game
}

// Scripts fill the whole input themselves: every other key, and the
// foreground flag, stay off, so no edge scrolling happens. Keys that act on
// their press (P, R, F9, T, Y) are held for the one step they are pressed in.
FrameInput scriptedInput(const ScriptOutput& out) {
    FrameInput in;
    in.pointerX = out.pointerX;
    in.pointerY = out.pointerY;
    in.leftDown = out.left;
    in.rightDown = out.right;
    in.shift = out.shift;
    in.esc = out.esc;
    in.pressed = out.keys;
    for (int32_t key : out.keys)
        for (const KeyFlag& k : keyFlags())
            if (key == k.code) in.*k.flag = true;
    return in;
}

// Reads and parses the -script value; its errors end the run. A headless
// run only ends through a "quit" step or -quit (the -shot picture does not
// end a scripted run), so a script without either is refused before it could
// run for ever.
std::unique_ptr<ScriptRunner> startScript(const LaunchOptions& o) {
    if (o.scriptPath.empty()) return nullptr;
    std::vector<ScriptStep> steps = parseScript(loadScript(o.scriptPath));
    if (o.headless && !(o.quitAfter > 0) && !scriptQuits(steps))
        throw std::runtime_error("-headless mit -script braucht einen quit-Schritt oder -quit, sonst endet der Lauf nie");
    return std::make_unique<ScriptRunner>(std::move(steps));
}

// The normal end of a run: its last line, then the recording. Never from a
// destructor, so a run that ends by an error writes no recording.
void endOfRun(ZorbitApp& app, const MainLoopReport& report) {
    const ZorbitApp::LevelSummary level = app.levelSummary();
    if (level.any)
        logMessage("zorbit: Ende nach %u Bildern, %u Schritten, Spielzeit %u ms, Level %s bei %u ms, Prüfsumme %08X",
                   report.frames, report.steps, report.gameTimeMs, level.path.c_str(), level.time, level.checksum);
    else
        logMessage("zorbit: Ende nach %u Bildern, %u Schritten, Spielzeit %u ms", report.frames, report.steps,
                   report.gameTimeMs);
    app.writeRecording();
}

// The archive path that a -level value names; "" (with the reason in the
// log) when it names none.
std::string findLevel(const GameArchives& archives, const std::string& name) {
    try {
        return locateLevel(archives, name);
    } catch (const std::exception& e) {
        logMessage("Level %s nicht ladbar: %s", name.c_str(), e.what());
        return "";
    }
}

// What the run opens with. A replay that cannot be read and a menu page
// that does not exist end the run; a level that does not load leaves the menus.
void openWith(const StartPlan& plan, const LaunchOptions& o, const GameArchives& archives, ZorbitApp& app) {
    switch (plan.opening) {
        case StartPlan::Opening::menus: break;
        case StartPlan::Opening::hostMatch: {
            std::string path;
            if (!plan.level.empty()) {
                path = findLevel(archives, plan.level);
                if (path.empty()) path = plan.level;  // refused as no network map
            }
            app.hostMatch(path);
            break;
        }
        case StartPlan::Opening::joinMatch: app.joinMatch(plan.address); break;
        case StartPlan::Opening::replay:
            if (!app.startReplay(plan.replayPath)) throw std::runtime_error("Aufnahme nicht lesbar: " + plan.replayPath);
            break;
        case StartPlan::Opening::level: {
            const std::string path = findLevel(archives, plan.level);
            if (!path.empty() && app.startLevel(path) && o.camSet) app.setCamera(o.camX, o.camY);
            break;
        }
        case StartPlan::Opening::menuPage:
            if (!app.openMenuTarget(plan.menuName, plan.menuItem))
                throw std::runtime_error("unbekanntes Menüziel: " + plan.menuName);
            break;
    }
}

bool moviesWanted(const StartPlan& plan, const GameOptions& options) {
    return plan.movies == StartPlan::Movies::always ||
           (plan.movies == StartPlan::Movies::unlessSkipped && !options.skipIntro);
}

}  // namespace

bool saveScreenshot(const Surface& surface, const std::string& path) {
    try {
        surface.saveBmp(path);
        return true;
    } catch (const std::exception&) {
        logMessage("Bild nicht schreibbar: %s", path.c_str());
        return false;
    }
}

int runMainProgram(const LaunchOptions& o, const GameArchives& archives, const PlatformServices& platform,
                   MainLoopReport* reportOut) {
    MainLoopReport report;
    Clock& clock = *platform.clock;
    int exitCode = 0;

    const StartPlan plan = planStart(o, isBackgroundRun());
    std::unique_ptr<ScriptRunner> script = startScript(o);
    const bool scriptRuns = plan.script;
    if (!plan.refusal.empty()) throw std::runtime_error(plan.refusal);

    auto surface = std::make_unique<Surface>(o.width, o.height);
    const bool background = isBackgroundRun();
    const int32_t clientWidth = scaledClientSide(o.width, o.scale), clientHeight = scaledClientSide(o.height, o.scale);
    std::unique_ptr<GameWindow> window =
        o.headless ? std::make_unique<HeadlessWindow>(clientWidth, clientHeight, background)
                   : platform.createWindow(windowTitle, clientWidth, clientHeight, background);
    applyStartMode(o, *window);

    // Interactive runs at normal speed are heard; background and fast runs
    // stay silent and deterministic.
    std::unique_ptr<DeviceSink> sound;
    if (!isBackgroundRun() && o.speed == 1) sound = openDeviceSink(nullptr, &archives);
    std::unique_ptr<SinkLevelSounds> levelSounds;
    std::unique_ptr<SinkMenuAudio> menuAudio;
    if (sound) {
        levelSounds = std::make_unique<SinkLevelSounds>(*sound);
        menuAudio = std::make_unique<SinkMenuAudio>(*sound);
    }

    // Movies follow the position of their sound in the mix.
    std::unique_ptr<SinkMovieSound> movieSound;
    if (sound) movieSound = std::make_unique<SinkMovieSound>(*sound);

    auto app = std::make_unique<ZorbitApp>(archives, o.width, o.height, levelSounds.get());
    app->setMenuAudio(menuAudio.get());
    app->setBlurBorders(o.blurBorders);
    if (!o.playerName.empty()) app->frontend().settings().playerName = cleanName(o.playerName, "Player");
    NetPlay& net = app->netPlay();
    net.setNetwork(platform.network ? platform.network() : tcpNetwork());
    net.setPort(o.port);
    net.setLocalOnly(isBackgroundRun());
    net.setDumpFolder(executableDirectory());
    app->setMovieSound(movieSound.get());
    if (!isBackgroundRun()) app->openPlayerFiles(executableDirectory());

    if (moviesWanted(plan, app->options())) app->playMovies({"LOGO", "INTRO"});
    app->setRecordPath(o.recordPath);
    openWith(plan, o, archives, *app);

    if (plan.solve) {
        if (!app->levelRunning()) throw std::runtime_error("-solve braucht -level oder -replay");
        const AutopilotResult result = app->solve(autopilotLimitMs);
        logMessage("Autopilot: %s nach %u ms Spielzeit %s", result.won ? "gewonnen" : "NICHT gewonnen",
                   result.timeUsed, result.note.c_str());
        exitCode = result.won ? 0 : 2;
        if (plan.endAfterSolve) {
            endOfRun(*app, report);
            app.reset();
            if (reportOut) *reportOut = report;
            return exitCode;
        }
    }

    bool fixedStep = isFixedStepRun(o);
    // Runs without a player go on from the loading screen by themselves.
    if (fixedStep || isBackgroundRun()) app->frontend().setLevelReady(2000);
    RealStepClock realClock;
    ScreenDissolve dissolve;
    int32_t modeSeen = window->mode();
    double start = clock.seconds(), previous = start;
    bool ended = false;

    while (!ended) {
        ++report.frames;
        double now = clock.seconds();
        uint32_t realStep = realClock.step((now - previous) * 1000.0);
        previous = now;
        uint32_t stepMs = fixedStep ? fixedStepMs : realStep;
        if (wallClockQuitDue(o, now - start)) break;

        Viewport viewport{surface->width(), surface->height(), 0, 0, window->clientWidth(), window->clientHeight(), 0};
        if (!fixedStep) {
            viewport = computeViewport(window->clientWidth(), window->clientHeight(), o.width, o.height, o.integerScale);
            if (viewport.surfaceWidth != surface->width() || viewport.surfaceHeight != surface->height()) {
                surface = std::make_unique<Surface>(viewport.surfaceWidth, viewport.surfaceHeight);
                app->resize(viewport.surfaceWidth, viewport.surfaceHeight);
            }
            if (window->mode() != modeSeen) {
                modeSeen = window->mode();
                saveDisplayMode(o, *window);
            }
            window->setConfineWanted(app->levelRunning());
            window->setSystemCursor(!app->levelRunning() || app->frontendOverLevel() || !app->levelDrawsCursor());
        }

        FrameInput input;
        if (!scriptRuns) input = readFrameInput(window->input(), viewport, !fixedStep, window->isForeground());
        if (fixedStep && !scriptRuns)
            if (auto pointer = app->menuItemPointer()) {
                input.pointerX = pointer->first;
                input.pointerY = pointer->second;
            }

        // A match runs at the pace of its turns: one step a frame, and in
        // fixed-step runs (headless ones too) frames follow the wall clock,
        // or the match's time-outs would pass within milliseconds.
        const bool match = app->matchActive();
        int32_t steps = match ? 1 : o.speed;
        for (int32_t i = 0; i < steps && !ended; ++i) {
            report.gameTimeMs += stepMs;
            ++report.steps;
            ScriptOutput scripted;
            if (script) {
                scripted = script->step(static_cast<int32_t>(report.gameTimeMs),
                                        [&](const ScriptStep& step) { return app->locate(step); });
                input = scriptedInput(scripted);
                for (const std::string& message : scripted.messages) logMessage("%s", message.c_str());
                if (scripted.camera) app->setCamera(scripted.cameraX, scripted.cameraY);
                for (const ScriptGameAction& action : scripted.actions) app->scriptAction(action);
            }
            app->update(stepMs, input);
            keepForLaterSteps(input);

            for (const std::string& name : scripted.screenshots) {
                app->render(*surface);
                if (saveScreenshot(*surface, name))
                    logMessage("Bild gespeichert: %s (Ablaufzeit %d ms, %s)", name.c_str(),
                               static_cast<int32_t>(report.gameTimeMs), app->levelRunning() ? "Level" : "Menü");
            }
            if (!report.shotTaken && shotDue(o, report.gameTimeMs)) {
                report.shotTaken = true;
                app->render(*surface);
                if (saveScreenshot(*surface, o.shotPath))
                    logMessage("Bild gespeichert: %s (%s)", o.shotPath.c_str(), app->levelRunning() ? "Level" : "Menü");
                if (!(o.quitAfter > 0) && !scriptRuns) ended = true;
            }
            if (ended) break;
            if (scripted.quit || app->quitRequested() || gameTimeQuitDue(o, report.gameTimeMs)) ended = true;
        }
        if (ended) break;

        if (match && fixedStep) {
            const double spent = (clock.seconds() - now) * 1000.0;
            // Rounded up: a frame never takes less than its step, so the
            // match's time-outs never pass sooner than the wall clock says.
            if (spent < fixedStepMs) clock.sleepMilliseconds(static_cast<uint32_t>(std::ceil(fixedStepMs - spent)));
        }
        if (!o.headless) {
            app->render(*surface);
            if (fixedStep) {
                window->present(*surface, 0, 0, 0, 0);
            } else {
                dissolve.apply(*surface, app->screenId(), stepMs);
                window->present(*surface, viewport.offsetX, viewport.offsetY, viewport.destWidth,
                                viewport.destHeight);
            }
            clock.sleepMilliseconds(frameSleepMs);
        }
        if (!window->pumpMessages()) break;
    }

    endOfRun(*app, report);
    // The application goes first, then the sound, then the window (restoring the display),
    // then the surface; the script last.
    app.reset();
    movieSound.reset();
    menuAudio.reset();
    levelSounds.reset();
    sound.reset();
    window.reset();
    surface.reset();
    script.reset();
    if (reportOut) *reportOut = report;
    return exitCode;
}

int runMainProgram(const LaunchOptions& options, const GameArchives& archives) {
    std::unique_ptr<Clock> clock = createSystemClock();
    PlatformServices platform{createGameWindow, clock.get()};
    return runMainProgram(options, archives, platform);
}

}  // namespace zorbit
