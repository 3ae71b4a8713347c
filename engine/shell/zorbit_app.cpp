/*
 * Drives the main program one logic step at a time. Each update arms the input, polls an active
 * match, then gives the step to the movie queue, a pending level load, a page over a level, the
 * running level or the menus, whichever state() names; render draws the same choice. Actions the
 * menus return are carried out here: levels, matches, movies, loads and quitting. afterFrontend
 * then passes the menus' sounds, music and changed settings on. The running level is one LevelRun
 * that startLevel replaces only after the new one has loaded, and endLevel and matchEnded drop it.
 */
#include "engine/shell/zorbit_app.h"

#include <algorithm>

#include "engine/base/files.h"
#include "engine/platform/input_edges.h"
#include "engine/data/game_exe.h"
#include "engine/formats/smacker.h"
#include "engine/play/game_options.h"
#include "engine/play/level_numbers.h"
#include "engine/play/save_game.h"
#include "engine/play/script_actions.h"
#include "engine/base/log.h"

namespace zorbit {

namespace {
// The menus' picture size; render frames a centred area of this size when blurred borders are on.
constexpr int32_t menuWidth = 640, menuHeight = 480;
// A lost level stays on screen this long before it ends.
constexpr int32_t lossShownMs = 2000;
// Indexed by the bar code in levelStep, which logs only codes above bar::none up to bar::destruct,
// so entry 0 is never printed.
const char* const barButtonNames[8] = {"", "Pause", "Quit", "Save", "Load", "Optionz", "Help", "Destruct"};
// Entry 0 becomes the large font and entry 1 the text font in loadSharedResources.
const char* const fontFiles[2] = {"LARGE.FNT", "MEDIUM.FNT"};

// The folder is everything before the main archive's last slash or backslash: "C:\Game\ZORBIT.REZ"
// gives "C:\Game", and a bare "ZORBIT.REZ" gives ".".
std::string gameFolderOf(const GameArchives& archives) {
    const std::string& path = archives.main().path();
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// A level without its fonts still plays; its texts are left out, and the log
// names the file, missing or unreadable alike.
std::shared_ptr<const Font> optionalFont(const std::string& path) {
    try {
        return std::make_shared<const Font>(loadFont(path));
    } catch (const std::exception& e) {
        logMessage("Schrift für Texte im Level fehlt: %s", e.what());
        return nullptr;
    }
}

// The game folder's movie pack, else one beside the engine (the setup
// copies it there).
std::string findMovies(const std::string& gameFolder) {
    // An empty path means no pack was found. The engine's own directory is tried only when the
    // game folder has none, and an empty result is kept when neither has one.
    std::string pack = moviePackIn(gameFolder);
    if (pack.empty()) pack = moviePackIn(executableDirectory());
    if (pack.empty()) logMessage("Filme: keine unter %s/MOVIEZ", gameFolder.c_str());
    else logMessage("Filme: %s", pack.c_str());
    return pack;
}

}  // namespace

// Option 3 gives 400 pixels per second; 0 or a negative option clamps to 1 (200), and anything
// above 5 clamps to 5 (700).
double scrollPixelsPerSecond(int32_t option) {
    static constexpr double speeds[5] = {200, 300, 400, 550, 700};
    return speeds[std::clamp(option, 1, 5) - 1];
}

ZorbitApp::ZorbitApp(const GameArchives& archives, int32_t width, int32_t height, LevelSounds* sounds)
    : archives_(archives), width_(width), height_(height), sounds_(sounds ? *sounds : silent_) {
    const std::string folder = gameFolderOf(archives_);
    // The cache is made before the frontend that is given it.
    menuPictures_ = std::make_unique<ImageCache>(archives_);
    frontend_ = std::make_unique<Frontend>(archives_, *menuPictures_, folder);
    frontend_->setCustomFolder(joinPath(folder, "Custom"));
    frontend_->setPictureSize(width, height);
    net_ = std::make_unique<NetPlay>(archives_);
    movies_ = std::make_unique<MovieQueue>(findMovies(folder));
    // files_ has not been opened yet, so this reports no progress; playerFilesOpened repeats it
    // through showProgressInMenus once the files are read.
    frontend_->setMovies(!movies_->packPath().empty(), files_.progress().completed);
}

ZorbitApp::~ZorbitApp() {
    // The match goes before its level.
    if (net_->active()) net_->leave();
}

void ZorbitApp::loadSharedResources() {
    // Runs once, on the first level start. The flag is set before loading, so a missing executable
    // or a bad font is not tried again on later starts.
    if (resourcesLoaded_) return;
    resourcesLoaded_ = true;
    const std::string folder = gameFolderOf(archives_);
    std::vector<uint8_t> exe = loadGameExe(folder);
    // An empty executable leaves resources_.exe unset, and levels are built without it.
    if (!exe.empty()) resources_.exe = std::make_shared<const std::vector<uint8_t>>(std::move(exe));
    resources_.largeFont = optionalFont(joinPath(folder, fontFiles[0]));
    resources_.textFont = optionalFont(joinPath(folder, fontFiles[1]));
}

bool ZorbitApp::startLevel(const std::string& path) {
    loadSharedResources();
    sounds_.stopAll();
    // The music is forgotten: the level's starts from its intro, also when
    // the same level starts again, and the menus ask for theirs afresh.
    sounds_.playMusic(MusicChoice{});
    musicRequested_.clear();
    // A match level uses the settings the match supplies, which are set in matchSettings_ only
    // while startMatchLevel runs; otherwise the three opponents and maxZorbit come from the
    // player's options.
    const LevelSettings settings =
        matchSettings_ ? *matchSettings_
                       : levelSettingsFrom({options_.opponent1, options_.opponent2, options_.opponent3}, options_.maxZorbit);
    std::unique_ptr<LevelRun> fresh;
    // Building the level and setting its speed are both inside the try, so an exception from
    // either returns false with level_ as it was.
    try {
        fresh = std::make_unique<LevelRun>(archives_, path, width_, height_, sounds_, settings, resources_);
        fresh->setScrollSpeed(scrollPixelsPerSecond(options_.scrollSpeed));
    } catch (const std::exception& e) {
        logMessage("Level %s nicht ladbar: %s", path.c_str(), e.what());
        return false;
    }
    // The old level is destroyed here, by the move assignment, and only after the new one loaded.
    level_ = std::move(fresh);
    // A fresh level has no teleport or give yet. levelStarts_ counts every start, restarts
    // included. Clearing armed_ keeps a held click or Esc out of the new level until all are
    // released.
    unrecordedChanges_ = false;
    ++levelStarts_;
    armed_ = false;
    // Esc acts on its next press; P, R and F9 held when the level starts act
    // only once they have been let go.
    levelBefore_ = FrameInput{};
    levelBefore_.keyP = levelBefore_.keyR = levelBefore_.keyF9 = true;
    // -1 means no loss is being timed; levelStep starts counting on the first step whose outcome
    // is 2.
    lossTimer_ = -1;
    return true;
}

void ZorbitApp::setCamera(int32_t x, int32_t y) {
    if (level_) level_->setCamera(x, y);
}

bool ZorbitApp::openMenuTarget(const std::string& name, const std::string& item) {
    if (!frontend_->openTarget(name)) return false;
    // The item is remembered only when the target opened; menuItemPointer then reports its centre.
    menuItem_ = item;
    return true;
}

std::optional<std::pair<int32_t, int32_t>> ZorbitApp::menuItemPointer() const {
    // No pointer while a level runs, even with a page over it, or when no item was named.
    if (menuItem_.empty() || level_) return std::nullopt;
    return frontend_->entryCentre(menuItem_);
}

void ZorbitApp::update(uint32_t stepMs, const FrameInput& raw) {
    if (quit_) return;
    // A click or Esc still held from before (the click that started a level)
    // never reaches what comes next.
    if (!raw.leftDown && !raw.rightDown && !raw.esc) armed_ = true;
    FrameInput input = raw;
    if (!armed_) input.leftDown = input.rightDown = input.esc = false;

    // The match is polled before the state switch because its step may start or end a level;
    // state() is then read afresh.
    if (net_->active()) {
        matchStep(stepMs);
        if (!net_->active() && !level_) return;  // the match ended: its text is on the page
    }

    switch (state()) {
        case AppState::movie:
            // When step reports true, afterFrontend runs so the menus' pending sounds and music
            // are handed on.
            if (movies_->step(stepMs, input)) {
                // The click that skipped the last movie stays out of the menus.
                armed_ = false;
                afterFrontend();
            }
            return;
        case AppState::levelLoading: {
            // The path is copied and cleared before the start, so state() leaves levelLoading
            // whether the start succeeds or not.
            const std::string path = pendingLevel_;
            pendingLevel_.clear();
            // A level that does not load leaves the player in the main menu.
            if (!startLevel(path)) frontend_->showMenu(menu::main);
            return;
        }
        case AppState::pageOverLevel:
            // A match level keeps stepping under the page with empty input before the page takes
            // this step's input.
            keepMatchRunning(stepMs);
            frontendStep(stepMs, input);
            // Closing the page hands the level an input that starts afresh.
            if (!frontend_->overLevel()) armed_ = false;
            return;
        case AppState::level: levelStep(stepMs, input); return;
        case AppState::menus: frontendStep(stepMs, input); return;
    }
}

void ZorbitApp::frontendStep(uint32_t stepMs, const FrameInput& input) {
    // The returned action is carried out first and afterFrontend runs after it, so a settings
    // change from the same step is applied after the action.
    carryOut(frontend_->update(stepMs, input));
    afterFrontend();
}

void ZorbitApp::carryOut(const FrontendAction& action) {
    switch (action.code) {
        case FrontendAction::hostMatch: hostMatch(action.text); break;
        case FrontendAction::joinMatch: joinMatch(action.text); break;
        case FrontendAction::startMatch:
        case FrontendAction::leaveLobby:
        case FrontendAction::lobbySeat:
        case FrontendAction::lobbyNextMap:
        case FrontendAction::lobbyMaxZorbit:
            // The lobby actions go to the match together with the menus' network map list. The
            // events they raise reach the pages at once, not at the next poll.
            net_->lobbyAction(action, frontend_->networkMaps());
            carryOutNetEvents();
            break;
        case FrontendAction::startLevel:
            logMessage("Menü: Level %s", action.text.c_str());
            // The level is only recorded here. update starts it on the next step, in the
            // levelLoading state.
            pendingLevel_ = action.text;
            break;
        case FrontendAction::quit: quit_ = true; break;
        case FrontendAction::loadGame:
            logMessage("Menü: Spielstand laden");
            loadGame();
            break;
        case FrontendAction::playMovie: playMovies({action.text}); break;
        case FrontendAction::none: break;
        default: break;
    }
}

void ZorbitApp::playMovies(const std::vector<std::string>& names) {
    movies_->play(names);
    // play may start nothing, for example without a movie pack; the music is then left alone.
    if (!movies_->playing()) return;
    // The movie brings its own sound; the menus' music comes back after it.
    musicRequested_.clear();
    menuAudio_->playMusic("");
}

void ZorbitApp::afterFrontend() {
    for (const std::string& sound : frontend_->takePendingSounds()) menuAudio_->playSound(sound);
    // Menu music is requested only while no level runs and no movie plays, and only when it
    // differs from the last request, so a track is not restarted every step.
    if (!level_ && !movies_->playing()) {
        const std::string music = frontend_->musicWanted();
        if (music != musicRequested_) {
            musicRequested_ = music;
            menuAudio_->playMusic(music);
        }
    }
    // Changed settings are applied and written to the options file in the same step.
    if (frontend_->takeSettingsChanged()) {
        applyOptions(frontend_->settings());
        files_.writeOptions(options_);
    }
}

void ZorbitApp::applyOptions(const GameOptions& o) {
    options_ = o;
    // A running level gets the new scroll speed at once.
    if (level_) level_->setScrollSpeed(scrollPixelsPerSecond(options_.scrollSpeed));
}

void ZorbitApp::showProgressInMenus() {
    MenuProgress p;
    p.unlocked = files_.progress().unlocked;
    // Quick start goes on with the newest open level.
    p.quickStart = files_.progress().unlocked;
    p.saveExists = files_.saveExists();
    frontend_->setProgress(p);
    // The movies flag is passed back unchanged; only the completed progress is new.
    frontend_->setMovies(frontend_->moviesFound(), files_.progress().completed);
}

void ZorbitApp::levelStep(uint32_t stepMs, const FrameInput& input) {
    LevelRun& run = *level_;
    // Keys act on the change from the previous step's input. levelBefore_ is updated before any
    // early return, so every step records its keys.
    const InputEdges went = edgesBetween(levelBefore_, input);
    levelBefore_ = input;
    const bool escEdge = went.esc;
    bool pEdge = went.keyP, rEdge = went.keyR, f9Edge = went.keyF9;

    const bool match = run.inMatch();
    // In a match the level's status text comes from the network on every step.
    if (match) run.setStatusText(net_->levelStatus(run));
    // While the quit question is open, a match level still steps with empty input, and only the
    // question takes the player's input.
    if (run.quitQuestionOpen()) {
        keepMatchRunning(stepMs);
        if (!level_) return;
        const int32_t answer = run.quitQuestionInput(input);
        // Answer 1 leaves the level; answer 2 or Esc closes the question. Clearing armed_ keeps
        // the closing click out of the level.
        if (escEdge || answer == 2) {
            run.closeQuitQuestion();
            armed_ = false;
        } else if (answer == 1) {
            endLevel(false);
        }
        return;
    }
    // Esc first cancels whatever the level has in hand. Only when there is nothing to cancel does
    // it open the quit question, and the step ends there.
    if (escEdge && !run.cancelSomething()) {
        run.openQuitQuestion(input);
        logMessage("Esc: Rückfrage zum Verlassen");
        return;
    }

    // handleInput returns a status bar code that the switch below acts on.
    const int32_t code = run.handleInput(input, stepMs);
    if (code > bar::none && code <= bar::destruct) logMessage("Seitenleiste: %s", barButtonNames[code]);
    switch (code) {
        case bar::quit: endLevel(false); return;
        case bar::save:
            // Save, load, destruct and the pause button are all refused in a match.
            if (!match) saveGame();
            break;
        case bar::load:
            // A successful load replaced the level, so run refers to the destroyed old one and the
            // step must stop.
            if (!match && loadGame()) return;
            break;
        case bar::settings:
            // Options and help open as pages over the level, and clearing armed_ keeps the click
            // out of them.
            frontend_->showOptions(true);
            armed_ = false;
            break;
        case bar::help:
            frontend_->showHelp(true);
            armed_ = false;
            break;
        case bar::destruct:
            // Destruct works only while unpaused and outside a match, and is logged only when
            // giveUp accepts it.
            if (!run.paused() && !match && run.game().giveUp()) logMessage("Destruct");
            break;
        default: break;
    }
    if (match) pEdge = rEdge = f9Edge = false;  // a match runs on for everybody
    if (pEdge || (code == bar::pause && !match)) {
        run.setPaused(!run.paused());
        logMessage(run.paused() ? "Pause" : "weiter");
    }
    // R restarts the same path. If the start succeeds, run is the destroyed level, so the step
    // returns either way.
    if (rEdge) {
        const std::string path = run.path();
        logMessage("Level %s neu", path.c_str());
        sounds_.stopAll();
        startLevel(path);
        return;
    }
    // A return to the checkpoint also ends the pause.
    if (f9Edge && run.backToCheckpoint()) lossTimer_ = -1;
    // A paused level does not step, but the secret level and the outcome below are still checked.
    if (!run.paused()) {
        run.step(stepMs, input);
        if (carryOutKeyActions()) return;  // a load replaced the level
    }

    const std::string secret = run.takeSecretLevel();
    // A secret level starts only outside a match and only when the archive holds it. If it fails
    // to load, the current level goes on.
    if (!secret.empty() && !match) {
        logMessage("Geheimlevel %s", secret.c_str());
        if (archives_.find(secret) && startLevel(secret)) return;
        if (!archives_.find(secret)) logMessage("Geheimlevel %s liegt nicht im Archiv", secret.c_str());
    }

    // Outcome 1 ends the level at once. Outcome 2 stays on screen for lossShownMs first: with 16
    // ms steps the timer reads 16, 32, … and reaches 2000 on the 125th losing step.
    if (run.outcome() == 1) {
        endLevel(true);
    } else if (run.outcome() == 2) {
        // The first losing step sets the timer to that step's length instead of adding it to -1.
        lossTimer_ = lossTimer_ < 0 ? static_cast<int32_t>(stepMs) : lossTimer_ + static_cast<int32_t>(stepMs);
        if (lossTimer_ >= lossShownMs) endLevel(true);
    }
}

bool ZorbitApp::carryOutKeyActions() {
    // Actions are handled in the order the level queued them. A successful load stops the loop,
    // because level_ now holds a new level, and the rest of the old list is dropped.
    for (const std::string& action : level_->takeKeyActions()) {
        if (action == "save") {
            if (!level_->inMatch()) saveGame();
        } else if (action == "load") {
            if (!level_->inMatch() && loadGame()) return true;
        } else if (action == "music" || action == "sfx" || action == "voice") {
            muteKey(action);
        } else {
            // Unknown action names are only logged.
            logMessage("Taste: %s (nicht umgesetzt)", action.c_str());
        }
    }
    return false;
}

void ZorbitApp::muteKey(const std::string& which) {
    // Any name other than music or sfx counts as voice. Muting stores the volume and sets it to 0;
    // unmuting restores it, or 10 when nothing above 0 was stored. For example, music 7 goes to 0
    // with 7 remembered, and the next press sets 7 again.
    const size_t i = which == "music" ? 0 : which == "sfx" ? 1 : 2;
    int32_t& volume = i == 0 ? options_.musicVolume : i == 1 ? options_.soundVolume : options_.voiceVolume;
    if (volume > 0) {
        remembered_[i] = volume;
        volume = 0;
    } else {
        volume = remembered_[i] > 0 ? remembered_[i] : 10;
    }
    // The changed volume is clamped, applied to the sounds and written to the options file at
    // once.
    clampOptions(options_);
    applyVolumes();
    files_.writeOptions(options_);
}

void ZorbitApp::openPlayerFiles(const std::string& folder) {
    files_.open(folder, options_);
    playerFilesOpened();
}

void ZorbitApp::useSettingsFiles(const std::string& optionsPath, const std::string& progressPath,
                                 const std::string& savePath) {
    files_.open(optionsPath, progressPath, savePath, options_);
    playerFilesOpened();
}

// The menus show the options and the open levels that were just read.
void ZorbitApp::playerFilesOpened() {
    // The read volumes reach the sounds. Assigning through GameOptions& replaces only the
    // GameOptions part of the menus' settings.
    applyVolumes();
    static_cast<GameOptions&>(frontend_->settings()) = options_;
    showProgressInMenus();
}

void ZorbitApp::applyVolumes() {
    // Option volumes are divided by 10, so an option of 7 becomes 0.7.
    sounds_.setVolumes(options_.soundVolume / 10.0, options_.musicVolume / 10.0);
    sounds_.setVoiceVolume(options_.voiceVolume / 10.0);
}

void ZorbitApp::saveGame() {
    const std::string& path = files_.savePath();
    // Without a level or a save path, nothing is written and nothing is logged.
    if (!level_ || path.empty()) return;
    if (writeSaveRecord(path, level_->saveRecord())) {
        logMessage("Spielstand gespeichert: %s", path.c_str());
        files_.saveWritten();
        showProgressInMenus();  // the menus' load entry opens
    } else {
        logMessage("Spielstand nicht schreibbar: %s", path.c_str());
    }
}

bool ZorbitApp::restore(const SaveRecord& record) {
    // The record's level is started afresh and then brought to the record's state; if the start
    // fails, the running level stays.
    if (!startLevel(record.levelPath)) return false;
    restoreRecord(*level_, record);
    return true;
}

bool ZorbitApp::loadGame() {
    const std::string& path = files_.savePath();
    if (path.empty()) return false;
    // Everything is checked before the running level is given up.
    SaveRecord record;
    // A record that cannot be read, or fails the check against the archives, leaves the running
    // level untouched.
    if (readCheckedRecord(path, archives_, record) != RecordCheck::ok) {
        logMessage("Spielstand nicht lesbar: %s", path.c_str());
        return false;
    }
    // A level that fails to load has already been logged by startLevel.
    if (!restore(record)) return false;
    logMessage("Spielstand geladen: %zu Befehle, Levelzeit %u ms", record.commands.size(), record.time);
    return true;
}

bool ZorbitApp::startReplay(const std::string& path) {
    SaveRecord record;
    if (readCheckedRecord(path, archives_, record) != RecordCheck::ok || !restore(record)) return false;
    // A replay is loaded exactly as a saved game is, and says so alike.
    logMessage("Spielstand geladen: %zu Befehle, Levelzeit %u ms", record.commands.size(), record.time);
    return true;
}

AutopilotResult ZorbitApp::solve(uint32_t limitMs) {
    // The autopilot gives the warpstone and teleports, which no command records.
    unrecordedChanges_ = true;
    return runAutopilot(*level_, limitMs);
}

void ZorbitApp::writeRecording() {
    // A match's level is no record of one player's game.
    if (recordPath_.empty() || !level_ || level_->inMatch()) return;
    // The recording is still written after unrecorded changes; only a warning is added.
    if (unrecordedChanges_)
        logMessage("Aufnahme: teleport und give sind keine Befehle, die Wiedergabe von %s weicht ab",
                   recordPath_.c_str());
    if (!writeSaveRecord(recordPath_, level_->saveRecord()))
        logMessage("Aufnahme nicht schreibbar: %s", recordPath_.c_str());
}

std::string ZorbitApp::warpLettersOfArea(int32_t level) const {
    // Areas are groups of four campaign levels. Level 6 gives first = 5, so the warp flags of
    // levels 5 to 8 are ORed together. Bits 0 to 3 pick W, A, R and P, so a mask of 0b0101 gives
    // "WR". Levels outside the campaign give "".
    if (level < 1 || level > campaignLevelCount) return "";
    const int32_t first = (level - 1) / 4 * 4 + 1;
    uint8_t mask = 0;
    for (int32_t n = first; n < first + 4; ++n) mask |= files_.progress().warp[static_cast<size_t>(n)];
    std::string letters;
    for (int bit = 0; bit < 4; ++bit)
        if (mask & (1u << bit)) letters += "WARP"[bit];
    return letters;
}

void ZorbitApp::endLevel(bool finished) {
    LevelRun& run = *level_;
    run.setPaused(false);
    // The summary is taken before level_ is reset, so levelSummary keeps reporting this level
    // afterwards.
    lastLevel_ = levelSummary();
    const bool match = run.inMatch();
    std::string matchText;
    // leave returns the text for the multi menu; it runs whether the level was finished or left.
    if (match) matchText = net_->leave();
    if (finished) {
        // Only a won level updates the progress and its secret letters; a lost one still gets a
        // result page.
        const bool won = run.outcome() == 1;
        if (won) files_.levelWon(archives_, run.path(), run.game().state().secretLetters);
        result_ = run.result(won);
        result_.networkMatch = match;
        result_.warpLetters = warpLettersOfArea(result_.level);
        const ResultRecord& r = result_;
        logMessage("Level %s beendet (%s): %d ms, Münzen %d von %d, Geheimnisse %d von %d, %d Tode",
                   run.path().c_str(), won ? "geschafft" : "verloren", static_cast<int>(r.time), r.coins, r.coinsTotal,
                   r.secrets, r.secretsTotal, r.deaths);
        showProgressInMenus();
        frontend_->showResult(result_);
    } else {
        logMessage("Level %s verlassen", run.path().c_str());
        // Back to the page the level was chosen on.
        frontend_->showMenu(match ? menu::multi : frontend_->screen());
        if (match) frontend_->setStatusText(matchText);
    }
    // Sounds stop and the level is dropped last, after the result or menu is set. Clearing armed_
    // keeps the ending click off the next page. afterFrontend can now request menu music because
    // no level runs.
    sounds_.stopAll();
    level_.reset();
    armed_ = false;
    afterFrontend();
}

// --- network matches -------------------------------------------------------------------------

bool ZorbitApp::hostMatch(const std::string& mapPath) {
    const bool hosting = net_->host(mapPath, frontend_->settings().playerName, frontend_->settings().maxZorbit);
    // Events from the attempt reach the pages before the result is checked. On failure the multi
    // menu is shown unless the menus already show the host screen.
    carryOutNetEvents();
    if (hosting) return true;
    if (frontend_->mode() != FrontendMode::menu || frontend_->screen() != menu::host) frontend_->showMenu(menu::multi);
    return false;
}

bool ZorbitApp::joinMatch(const std::string& address) {
    // The address stays in the settings even when joining fails.
    frontend_->settings().joinAddress = address;
    const bool joining = net_->join(address, frontend_->settings().playerName);
    carryOutNetEvents();
    if (joining) return true;
    if (frontend_->mode() != FrontendMode::menu || frontend_->screen() != menu::join) frontend_->showMenu(menu::multi);
    return false;
}

void ZorbitApp::matchStep(uint32_t stepMs) {
    // poll gets the running level or null. A due level starts only while none runs, and an ended
    // match is closed after the events are shown.
    net_->poll(stepMs, level_.get());
    carryOutNetEvents();
    if (net_->levelDue() && !level_) startMatchLevel();
    if (net_->ended()) matchEnded();
}

void ZorbitApp::carryOutNetEvents() {
    for (const NetEvent& event : net_->takeEvents()) {
        switch (event.kind) {
            case NetEvent::Kind::showLobby: frontend_->showLobby(event.lobby); break;
            case NetEvent::Kind::lobbyChanged: frontend_->setLobby(event.lobby); break;
            case NetEvent::Kind::showMultiMenu: frontend_->showMenu(menu::multi); break;
            case NetEvent::Kind::statusText: frontend_->setStatusText(event.text); break;
        }
    }
}

void ZorbitApp::startMatchLevel() {
    const std::string path = net_->checkedMapPath();
    if (path.empty()) return;
    // matchSettings_ is set only around startLevel, so a later single-player start uses the
    // player's options again. A failed start is reported to the match with its path; a started
    // level is attached to it.
    matchSettings_ = net_->levelSettings();
    const bool started = startLevel(path);
    matchSettings_.reset();
    if (!started) {
        net_->levelFailed(path);
        return;
    }
    net_->attach(*level_);
}

void ZorbitApp::matchEnded() {
    // A won or lost battle ends as a level does, and leaves the match then.
    if (level_ && level_->outcome() != 0) return;
    const std::string text = net_->close();
    if (level_) {
        lastLevel_ = levelSummary();
        sounds_.stopAll();
        sounds_.playMusic(MusicChoice{});
        level_.reset();
        armed_ = false;
    }
    // Also closes a page that was open over the level.
    frontend_->openTarget("multi");
    frontend_->setStatusText(text);
    afterFrontend();
}

void ZorbitApp::keepMatchRunning(uint32_t stepMs) {
    // Empty input: the match level advances without taking the player's clicks or keys.
    if (level_ && level_->inMatch()) level_->step(stepMs, FrameInput{});
}

bool ZorbitApp::levelDrawsCursor() const { return level_ && level_->controls().hasPointerPicture(); }

ZorbitApp::LevelSummary ZorbitApp::levelSummary() const {
    // Without a level, this is the last summary kept by endLevel or matchEnded; before any level,
    // any is false.
    if (!level_) return lastLevel_;
    LevelSummary s;
    s.any = true;
    s.path = level_->path();
    s.time = static_cast<uint32_t>(level_->levelTime());
    s.checksum = level_->game().checksum();
    return s;
}

int32_t ZorbitApp::screenId() const {
    // -1 for a movie or a level; all other states take their number from the frontend.
    switch (state()) {
        case AppState::movie:
        case AppState::level: return -1;
        case AppState::levelLoading:
        case AppState::pageOverLevel:
        case AppState::menus: break;
    }
    return frontend_->screenId();
}

void ZorbitApp::render(Surface& surface) {
    // A movie or a level draws the whole surface itself; the menu states clear it to 0 first.
    switch (state()) {
        case AppState::movie: movies_->render(surface); return;
        case AppState::level: level_->render(surface); return;
        case AppState::levelLoading:
        case AppState::pageOverLevel:
        case AppState::menus: break;
    }
    surface.fill(0);
    frontend_->render(surface);
    // The menus draw a 640 x 480 picture in the middle; with blurred borders
    // the area around it shows a dark blur of it.
    if (blurBorders_)
        surface.frameWithBackdrop((surface.width() - menuWidth) / 2, (surface.height() - menuHeight) / 2, menuWidth,
                                  menuHeight);
}

void ZorbitApp::resize(int32_t width, int32_t height) {
    // The new size goes to the menus and to a running level, and later levels are built with
    // width_ and height_.
    width_ = width;
    height_ = height;
    frontend_->setPictureSize(width, height);
    if (level_) level_->resize(width, height);
}

// --- test scripts ----------------------------------------------------------------------------

std::optional<std::pair<int32_t, int32_t>> ZorbitApp::locate(const ScriptStep& step) const {
    // With no level, or with a page over it, only menu entries can be found, by name.
    if (!level_ || frontend_->overLevel()) {
        if (step.kind != ScriptKind::button) return std::nullopt;
        return frontend_->entryCentre(step.text);
    }
    const LevelRun& run = *level_;
    switch (step.kind) {
        case ScriptKind::button:
            // While the quit question is open, only YES and NO are found; other names find
            // nothing.
            if (run.quitQuestionOpen()) {
                const QuitButtons b = run.quitButtons();
                if (step.text == "YES") return std::make_pair(b.yesX, b.yesY);
                if (step.text == "NO") return std::make_pair(b.noX, b.noY);
                return std::nullopt;
            }
            return run.bar().hotSpot(step.text);
        case ScriptKind::grunt: {
            // Grunt n counts the local player's living, present grunts in id order from 1: with
            // ids 4, 9 and 12, n = 2 picks id 9. An n outside 1..count finds nothing.
            std::vector<const Grunt*> own;
            for (const Grunt& g : run.game().state().grunts)
                if (g.owner == run.game().localPlayer() && !g.dead && !g.removed) own.push_back(&g);
            std::sort(own.begin(), own.end(), [](const Grunt* a, const Grunt* b) { return a->id < b->id; });
            const size_t n = static_cast<size_t>(step.args[0]);
            if (n < 1 || n > own.size()) return std::nullopt;
            auto [x, y] = run.game().pixelPosition(*own[n - 1]);
            return std::make_pair(run.pictureX(x), run.pictureY(y));
        }
        case ScriptKind::tile:
        case ScriptKind::rtile:
            // Tiles are 32 pixels and the target is the tile's centre: tile (3, 2) gives level
            // pixel (112, 80), which is then turned into picture coordinates.
            return std::make_pair(run.pictureX(step.args[0] * 32 + 16), run.pictureY(step.args[1] * 32 + 16));
        default: return std::nullopt;
    }
}

void ZorbitApp::scriptAction(const ScriptGameAction& action) {
    // They change one engine's state alone: a match would fall out of step.
    if (level_ && level_->inMatch()) return;
    // A success marks the level as changed outside its commands, which writeRecording warns about;
    // a failure is only logged.
    if (action.kind == ScriptKind::teleport) {
        if (!level_ || !teleportFirstGrunt(*level_, action.x, action.y))
            logMessage("Skript: teleport nicht möglich (Grunt läuft oder Kachel belegt)");
        else unrecordedChanges_ = true;
    } else if (action.kind == ScriptKind::give) {
        if (!level_ || !giveFirstGrunt(*level_, action.text))
            logMessage("Skript: give nicht möglich (kein Grunt oder unbekanntes Werkzeug)");
        else unrecordedChanges_ = true;
    }
}

}  // namespace zorbit
