/*
 * Runs one loaded level. The constructor loads the level data from the archives or a loose file,
 * builds the simulation, view, status bar, controls and overview map, places the camera and
 * collects the exit tiles. Each step advances the level clock, lets the controls act on input and
 * drives the simulation up to the clock, applying waiting commands at their times. It then hands
 * the simulation's tile and scene changes to the view and turns its notices into sounds, effects,
 * help texts, checkpoints and messages, before sounding animation-frame events. Controls reach the
 * run only through the narrow adapter defined below.
 */
#include "engine/play/level_run.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/anim/grunt_view_of.h"
#include "engine/base/files.h"
#include "engine/data/game_exe.h"
#include "engine/formats/ani.h"
#include "engine/play/level_numbers.h"
#include "engine/render/camera.h"
#include "engine/render/level_view_report.h"
#include "engine/render/scene_updates.h"
#include "engine/base/log.h"
#include "engine/base/text.h"

namespace zorbit {

namespace {

// A help text appears this long after its book was picked up.
constexpr int64_t helpDelayMs = 1160;
// How long a fortress message stays on screen, in level-clock milliseconds.
constexpr int64_t battleMessageMs = 5000;
// Level objects this far outside the view still sound their animation events.
constexpr int32_t soundMargin = 64;

// Archive entries come first. A path that is not in the archives but exists on disk is read into
// loose, and the returned view points into that buffer, so loose must outlive it. A path found in
// neither place still goes to archives.read.
ByteView readLevelBytes(const GameArchives& archives, const std::string& path, std::vector<uint8_t>& loose) {
    if (archives.find(path) || !fileExists(path)) return archives.read(path);
    loose = readFile(path);
    return ByteView(loose.data(), loose.size());
}

// Only '/' counts as a separator here.
std::string lastPathPart(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What the controls see of the run.
class RunForControls final : public ControlledLevel {
public:
    // Holds a reference and forwards every call, so the run must outlive this adapter and the
    // controls built on it.
    explicit RunForControls(LevelRun& run) : run_(run) {}

    Game& game() override { return run_.game(); }
    StatusBar& bar() override { return run_.bar(); }
    PlayArea area() const override { return run_.area(); }
    double scrollSpeed() const override { return run_.scrollSpeed(); }
    void setCamera(double x, double y) override { run_.setCamera(x, y); }
    void centreOn(double worldX, double worldY) override { run_.centreOn(worldX, worldY); }
    void limitCamera() override { run_.limitCamera(); }
    uint64_t levelTime() const override { return run_.levelTime(); }
    bool selectionSettled(uint64_t since) const override { return run_.selectionSettled(since); }
    const std::vector<TilePoint>& exitTiles() const override { return run_.exitTiles(); }
    bool quitQuestionOpen() const override { return run_.quitQuestionOpen(); }
    void addKeyAction(const std::string& action) override { run_.addKeyAction(action); }
    void addMarker(const std::string& animation, const std::string& pictures, int32_t x, int32_t y,
                   const std::string& colour) override {
        // The marker is stamped with the current level time, so its animation starts now.
        run_.view().addEffect(animation, pictures, x, y, static_cast<uint32_t>(run_.levelTime()), colour, true);
    }
    LevelSounds& sounds() override { return run_.sounds(); }
    ImageCache& cache() override { return run_.cache(); }
    const GameArchives& archives() const override { return run_.archives(); }

private:
    LevelRun& run_;
};

}  // namespace

// Member order matters: cache_ and level_ must exist before view_, controlled_ before controls_,
// and controls_ before the bar is given its groups.
LevelRun::LevelRun(const GameArchives& archives, const std::string& path, int32_t width, int32_t height,
                   LevelSounds& sounds, const LevelSettings& settings, const LevelResources& resources)
    : archives_(archives), path_(path), sounds_(sounds), resources_(resources), width_(width), height_(height) {
    // loose stays alive until loadWwd has consumed the bytes that point into it.
    std::vector<uint8_t> loose;
    ByteView bytes = readLevelBytes(archives, path, loose);
    level_ = std::make_unique<WwdLevel>(loadWwd(bytes.data(), static_cast<uint32_t>(bytes.size())));
    cache_ = std::make_unique<ImageCache>(archives);
    view_ = std::make_unique<LevelView>(*cache_, *level_);

    // A loose file gets level number 0, so it never counts as a campaign level and reports area
    // and stage 0.
    levelNumber_ = archives.find(path) ? levelNumberOf(path) : 0;
    names_ = settings.playerNames;
    game_.setUpLevel(archives, *level_, levelNumber_, 3000);
    game_.setLocalPlayer(settings.localPlayer & 3);
    // A battle uses the settings' own setup when one is given, and the default built from the
    // settings otherwise.
    if (game_.state().isBattle) game_.startBattle(settings.battle ? *settings.battle : defaultBattleSetup(settings));
    bar_ = std::make_unique<StatusBar>(*cache_, width, height);
    controlled_ = std::make_unique<RunForControls>(*this);
    controls_ = std::make_unique<Controls>(*controlled_);
    bar_->setGroups(&controls_->groups());
    // Without an executable, the map falls back to an empty colour table. The lambda reads view_
    // each time it is called, through this.
    map_ = std::make_unique<OverviewMap>(
        resources_.exe ? tileColours(ByteView(resources_.exe->data(), resources_.exe->size()), game_.state().area())
                       : TileColours{},
        [this](int32_t tile) { return view_->meanTileColour(tile); });

    const Game::Impl& s = game_.state();
    // The camera starts on the level's start point. In a battle it then moves to the tile of the
    // local player's first grunt that is not removed.
    centreOn(level_->startX, level_->startY);
    if (s.isBattle) {
        for (const Grunt& g : s.grunts)
            if (g.owner == game_.localPlayer() && !g.removed) {
                centreOn(g.column * 32, g.row * 32);
                break;
            }
    }
    // Scripts locate their targets before the first step: the camera is where that step will keep it.
    limitCamera();

    // The totals are counted once from the starting pickups; result() reports them beside the
    // game's running counts.
    for (const Pickup& p : s.pickups) {
        if (p.item == "COIN") ++coinsTotal_;
        if (startsWith(p.item, "SECRET")) ++lettersTotal_;
    }
    logMessage("Level %s: \"%s\", Gebiet %d, %zu Grunts, %d Münzen, %d Geheimbuchstaben, %zu Objekte animiert",
               path.c_str(), level_->name.c_str(), s.area(), s.grunts.size(), coinsTotal_, lettersTotal_,
               view_->stats().animated);

    logLevelViewReport(*view_, 0);

    music_ = levelMusic(path_, s.area());
    ambience_ = Ambience(ambientEmitters(*level_, s.area()));
    if (sounds_.audible()) {
        sounds_.setView(soundView());
        sounds_.playMusic(music_);
        resetAmbience();
    }

    // The player's own exits first, so that H and Tab visit them before the others.
    const WwdPlane& plane = level_->mainPlane();
    // Rounds toward minus infinity: -1 gives -1, -32 gives -1 and -33 gives -2, whereas -1 / 32
    // would give 0.
    auto floor32 = [](int32_t v) { return v >= 0 ? v / 32 : -((-v + 31) / 32); };
    for (int pass = 0; pass < 2; ++pass)
        for (const WwdObject& o : plane.objects) {
            if (o.logic != "ExitTrigger") continue;
            // Outside a battle every exit counts as owner 0, so all exits are "own" for player 0
            // and none are for the others; either way the list holds every exit.
            const bool own = static_cast<uint32_t>(s.isBattle ? o.value5 : 0) == game_.localPlayer();
            if (own == (pass == 0)) exitTiles_.push_back({floor32(o.x), floor32(o.y)});
        }
}

LevelRun::~LevelRun() = default;

// --- camera --------------------------------------------------------------------------

bool LevelRun::barShown() const { return bar_->mode() != bar::folded; }

int32_t LevelRun::playWidth() const {
    if (!barShown()) return width_;
    // When the window is narrower than the bar, the play width is 0 instead of going negative.
    return width_ > bar::width ? width_ - bar::width : 0;
}

// Only a bar on the left shifts the play area; a bar in any other mode leaves it starting at 0.
int32_t LevelRun::playLeft() const { return bar_->mode() == bar::left ? bar::width : 0; }

PlayArea LevelRun::area() const {
    return PlayArea{cameraX_, cameraY_, playLeft(), playWidth(), width_, height_, barShown()};
}

SoundView LevelRun::soundView() const {
    // Sound hearing covers the whole window. Its left edge is moved back by the bar width, so it
    // starts at the window's left edge in world coordinates.
    return SoundView{cameraX_ - playLeft(), cameraY_, double(width_), double(height_)};
}

std::pair<double, double> LevelRun::listener() const {
    // The listener stands at the centre of the play area, not of the window.
    return {cameraX_ + playWidth() / 2.0, cameraY_ + height_ / 2.0};
}

void LevelRun::setCamera(double x, double y) {
    // Scripts and the command line may name any position; picture arithmetic stays in 32 bits.
    cameraX_ = std::clamp(x, double(-kCameraReach), double(kCameraReach));
    cameraY_ = std::clamp(y, double(-kCameraReach), double(kCameraReach));
}

void LevelRun::centreOn(double worldX, double worldY) {
    // The half width is integer division. With playWidth 640, height 480 and world point (1000,
    // 800), the camera becomes (680, 560). No limit is applied here; callers call limitCamera.
    cameraX_ = worldX - playWidth() / 2;
    cameraY_ = worldY - height_ / 2;
}

void LevelRun::limitCamera() {
    const Game::Impl& s = game_.state();
    // Ranges come from the level's size in pixels, with 32-pixel tiles, and the extent that is
    // visible.
    const CameraRange x = playCameraRange(pixelSize(s.width, 32), playWidth());
    const CameraRange y = playCameraRange(pixelSize(s.height, 32), height_);
    cameraX_ = std::clamp(cameraX_, double(x.low), double(x.high));
    cameraY_ = std::clamp(cameraY_, double(y.low), double(y.high));
}

int32_t LevelRun::worldX(int32_t x) const { return area().worldX(x); }
int32_t LevelRun::worldY(int32_t y) const { return area().worldY(y); }
int32_t LevelRun::pictureX(int32_t x) const { return area().pictureX(x); }
int32_t LevelRun::pictureY(int32_t y) const { return area().pictureY(y); }

void LevelRun::resize(int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
    // The bar resizes first because the camera limits depend on the play width beside it.
    bar_->resize(width, height);
    limitCamera();
}

// --- the application's calls -------------------------------------------------------------

int32_t LevelRun::handleInput(const FrameInput& input, uint32_t stepMs) {
    (void)stepMs;
    BarPointer pointer{input.pointerX, input.pointerY, input.leftDown, input.rightDown};
    const int32_t code = bar_->handlePointer(pointer, game_, levelTime_);
    // Controls learn whether the bar consumed the pointer and whether it reported a button.
    controls_->setBarTookClick(bar_->tookClick());
    if (code != bar::none) controls_->barReportedButton();
    return code;
}

void LevelRun::setPaused(bool paused) {
    paused_ = paused;
    bar_->setPaused(paused);
}

bool LevelRun::cancelSomething() {
    // An open help text takes a cancel first; only when none is open does the cancel go to the
    // controls.
    if (helpShown_) {
        helpShown_ = false;
        return true;
    }
    return controls_->cancel();
}

void LevelRun::openQuitQuestion(const FrameInput& input) {
    quitQuestion_ = true;
    // Remembering the button state means a press still held from opening the question does not
    // count as a click on it.
    quitLeftBefore_ = input.leftDown;
}

QuitButtons LevelRun::quitButtons() const {
    const int32_t cx = playLeft() + playWidth() / 2, cy = height_ / 2;
    // YES and NO sit 120 apart, 20 below the middle of the play area.
    return QuitButtons{cx - 60, cy + 20, cx + 60, cy + 20};
}

// Returns 0 for no decision, 1 for YES and 2 for NO. Only a press edge counts, and a click outside
// both buttons returns 0.
int32_t LevelRun::quitQuestionInput(const FrameInput& input) {
    const bool click = input.leftDown && !quitLeftBefore_;
    quitLeftBefore_ = input.leftDown;
    if (!click) return 0;
    const QuitButtons b = quitButtons();
    auto over = [&](int32_t cx, int32_t cy) {
        return std::abs(input.pointerX - cx) <= QuitButtons::width / 2 &&
               std::abs(input.pointerY - cy) <= QuitButtons::height / 2;
    };
    if (over(b.yesX, b.yesY)) return 1;
    if (over(b.noX, b.noY)) return 2;
    return 0;
}

bool LevelRun::backToCheckpoint() {
    if (!checkpoint_) return false;
    // The game's output lists are emptied after the restore so that no tile, scene or notice from
    // the abandoned future reaches the view. levelTime_ is not rewound.
    game_.restore(checkpoint_->state);
    Game::Impl& s = game_.state();
    s.tileChanges.clear();
    s.sceneChanges.clear();
    s.notices.clear();
    *view_ = *checkpoint_->view;
    cameraX_ = checkpoint_->cameraX;
    cameraY_ = checkpoint_->cameraY;
    controls_->reset();
    helpShown_ = false;
    helpAt_ = -1;
    waiting_.clear();  // the record's future is given up with the return
    // Sounds stop before the ambience restarts from the restored camera.
    sounds_.stopAll();
    resetAmbience();
    logMessage("zurück zum Kontrollpunkt (Levelzeit %u ms)", static_cast<uint32_t>(levelTime_));
    setPaused(false);
    return true;
}

SaveRecord LevelRun::saveRecord() const {
    SaveRecord r;
    r.levelPath = path_;
    // The simulation's own time, with the part of a 10 ms step not yet run:
    // after a return to a checkpoint the level clock runs ahead of it, and
    // the record must load to exactly this state.
    r.time = game_.state().time + game_.state().timeCarry;
    // Camera positions are truncated to whole pixels.
    r.cameraX = static_cast<int32_t>(cameraX_);
    r.cameraY = static_cast<int32_t>(cameraY_);
    r.commands = game_.state().commandLog;
    return r;
}

std::vector<std::string> LevelRun::takeKeyActions() {
    std::vector<std::string> out;
    // Swapping out leaves the member empty, so each action is handed over once.
    out.swap(keyActions_);
    return out;
}

std::string LevelRun::takeSecretLevel() {
    std::string out;
    // Hands over the secret level once and leaves the member empty.
    out.swap(secretLevel_);
    return out;
}

void LevelRun::clearInputState() {
    helpShown_ = false;
    helpAt_ = -1;
    helpText_.clear();
    controls_->reset();
}

const std::string& LevelRun::lastPickup(int32_t gruntId) const {
    // An id with no pickup gets a reference to a static empty string, which stays valid.
    static const std::string none;
    auto it = lastPickups_.find(gruntId);
    return it == lastPickups_.end() ? none : it->second;
}

ResultRecord LevelRun::result(bool won) const {
    const Game::Impl& s = game_.state();
    ResultRecord r;
    r.valid = true;
    r.levelPath = path_;
    r.won = won;
    r.level = levelNumber_;
    r.area = campaignArea(levelNumber_);
    r.stage = campaignStage(levelNumber_);
    // The time is the level clock, which a return to a checkpoint does not rewind.
    r.time = static_cast<uint32_t>(levelTime_);
    r.coins = s.coins;
    r.coinsTotal = coinsTotal_;
    r.secrets = s.hiddenSwitchFound + s.secretSpotFound;
    // Each of the two secrets a level may have counts once in the total.
    r.secretsTotal = s.hasHiddenSwitch + s.hasSecretTeleporter;
    r.deaths = deaths_;
    r.survivors = s.survivors;
    r.toolsFound = s.toolsFound;
    r.toysFound = s.toysFound;
    r.powerupsFound = s.powerupsFound;
    r.lettersFound = s.secretLetters;
    r.lettersTotal = lettersTotal_;
    r.isBattle = s.isBattle != 0;
    r.localPlayer = static_cast<int32_t>(game_.localPlayer());
    for (size_t i = 0; i < r.players.size(); ++i) {
        const BattlePlayer& p = s.battlePlayers[i];
        // Active and counters come straight from the game for every player slot.
        r.players[i].active = p.active != 0;
        // Only a human winner wins the result page.
        r.players[i].winner = s.winner == static_cast<int32_t>(i) && p.difficulty < 0;
        r.players[i].counters = p.counters;
    }
    return r;
}

// --- the level step -----------------------------------------------------------------------

void LevelRun::step(uint32_t stepMs, const FrameInput& input) {
    levelTime_ += stepMs;
    soundNotices_.newStep();
    if (!helpShown_) {
        // Controls get input only while no help text is shown.
        controls_->scrollCamera(input, stepMs);
        controls_->step(input);
    } else if (!input.leftDown && !input.rightDown) {
        // The help text closes only after both buttons have been released and left is then
        // pressed. The press that was held when it opened therefore does not close it.
        helpReleased_ = true;
    } else if (helpReleased_ && input.leftDown) {
        helpShown_ = false;
    }
    // The order matters. The game advances before its outputs are read, notices are handled before
    // the checkpoint is taken, and the checkpoint is taken after this step's changes are in the
    // view and the game's lists are empty.
    advanceGame(stepMs);
    sounds_.setView(soundView());
    updateCurseMusic();
    applyOutputs();
    handleGameEvents();
    handleHelpAndCheckpoint();
    handleAnimationEvents();
    if (sounds_.audible()) {
        const auto [x, y] = listener();
        ambience_.update(static_cast<int64_t>(levelTime_), x, y, soundRandom_, sounds_);
    }
}

void LevelRun::resetAmbience() {
    // Does nothing while no sound is audible.
    if (!sounds_.audible()) return;
    const auto [x, y] = listener();
    ambience_.reset(static_cast<int64_t>(levelTime_), x, y, soundRandom_, sounds_);
}

// A curse is in force while the game's clock is below its timer: the
// timers keep their end times, they never fall back to 0.
void LevelRun::updateCurseMusic() {
    if (!isBattle() || !sounds_.audible()) return;
    const Game::Impl& s = game_.state();
    const auto& curses = s.battlePlayers[game_.localPlayer() & 3].curseUntil;
    const bool cursed = std::any_of(curses.begin(), curses.end(), [&](uint32_t until) { return until > s.time; });
    // The music changes only when the cursed state flips, so a running track is not restarted
    // every step.
    if (cursed == cursedMusic_) return;
    cursedMusic_ = cursed;
    sounds_.playMusic(cursed ? MusicChoice{"", curseMusic} : music_);
}

bool LevelRun::selectionSettled(uint64_t since) const {
    // Outside a match a selection is always settled. In a match it settles matchGraceMs after the
    // later of since and the last command: with since 1000 and the last command at 1200, it
    // settles at 1200 + matchGraceMs.
    return !inMatch() || levelTime_ >= std::max(since, lastCommandAt_) + matchGraceMs;
}

void LevelRun::showMessage(const std::string& text, int64_t ms) {
    battleMessage_ = text;
    // The end time is set on the level clock, which drawTexts compares against.
    battleMessageUntil_ = static_cast<int64_t>(levelTime_) + ms;
}

void LevelRun::advanceGame(uint32_t stepMs) {
    // A match driver takes over advancing entirely; the waiting commands are then left alone.
    if (matchDriver_) {
        matchDriver_(stepMs);
        return;
    }
    auto now = [&] { return uint64_t{game_.state().time} + game_.state().timeCarry; };
    // The target includes the carried part of a 10 ms step. With now at 1000, a 16 ms step and a
    // command at 1010, the game advances 10, applies the command, then advances 6 to 1016.
    const uint64_t target = now() + stepMs;
    // Only the front is checked, so this relies on waiting_ being in time order. A command whose
    // time has already passed applies at once, and one that fails validation is dropped.
    while (!waiting_.empty() && waiting_.front().time <= target) {
        const GameCommand c = waiting_.front();
        waiting_.pop_front();
        if (c.time > now()) game_.advance(static_cast<uint32_t>(c.time - now()));
        if (game_.validate(c)) game_.apply(c);
    }
    if (target > now()) game_.advance(static_cast<uint32_t>(target - now()));
}

void LevelRun::applyOutputs() {
    Game::Impl& s = game_.state();
    applySimulationOutputs(*view_, s.tileChanges, s.sceneChanges, static_cast<int32_t>(game_.localPlayer()),
                           static_cast<uint32_t>(levelTime_));
    // Clearing after the hand-over means each change reaches the view once.
    s.tileChanges.clear();
    s.sceneChanges.clear();
}

void LevelRun::handleGameEvents() {
    Game::Impl& s = game_.state();
    std::vector<GameNotice> notices;
    // Swapping the list out leaves it empty, so each notice is handled once.
    notices.swap(s.notices);
    const int32_t local = static_cast<int32_t>(game_.localPlayer());
    // Notices carry game time; the view runs on the level clock.
    auto levelTimeOf = [&](uint32_t gameTime) {
        // With the level clock at 5000, the game at 4000 and a notice at 3990, this gives 4990.
        return static_cast<int64_t>(levelTime_) - static_cast<int64_t>(s.time - gameTime);
    };
    for (const GameNotice& n : notices) {
        // A negative audience means every player.
        if (n.audience >= 0 && n.audience != local) continue;
        switch (n.kind) {
            case kNoticeSound:
            case kNoticeVoice: {
                // Only a voice notice looks up its grunt, to tell whether that grunt belongs to
                // the local player.
                const Grunt* g = n.kind == kNoticeVoice ? s.grunt(n.id) : nullptr;
                soundNotices_.playSoundNotice(n, local, g && static_cast<int32_t>(g->owner) == local, sounds_);
                break;
            }
            case kNoticeEffect: {
                // Clamped so that an effect from before the level clock's start begins at 0.
                const int64_t start = std::max<int64_t>(0, levelTimeOf(n.time));
                if (!view_->addEffect(n.animation, n.picture, n.x, n.y, static_cast<uint32_t>(start), "",
                                      n.flag != 0) &&
                    missingEffects_.insert({n.animation, n.picture}).second)
                    logMessage("Effekt nicht ladbar: %s (%s)", n.animation.c_str(), n.picture.c_str());
                break;
            }
            case kNoticePickup:
                if (!n.animation.empty()) lastPickups_[n.id] = lastPathPart(n.animation);
                break;
            case kNoticeDeath: {
                const Grunt* g = nullptr;
                for (const Grunt& each : s.grunts)
                    if (each.id == n.id) g = &each;
                // Only deaths of the local player's grunts count.
                if (g && static_cast<int32_t>(g->owner) == local) ++deaths_;
                break;
            }
            case kNoticeHelpBox: {
                const uint32_t number =
                    n.text.empty() ? static_cast<uint32_t>(n.id) : static_cast<uint32_t>(std::atol(n.text.c_str()));
                std::string text;
                if (resources_.exe) text = exeString(ByteView(resources_.exe->data(), resources_.exe->size()), number);
                if (text.empty()) {
                    logMessage("Hilfetext %u fehlt in Zorbit.exe", number);
                } else {
                    helpText_ = text;
                    // The help text appears helpDelayMs (1160 ms) after the notice's time on the
                    // level clock.
                    helpAt_ = levelTimeOf(n.time) + helpDelayMs;
                }
                if (!n.animation.empty()) lastPickups_[n.id] = lastPathPart(n.animation);
                break;
            }
            case kNoticeCheckpoint: checkpointDue_ = true; break;
            case kNoticeSecretLevel: secretLevel_ = n.text; break;
            case kNoticeFortress: {
                // "conquered conqueror", one digit each; a damaged level may name any owner.
                if (n.text.size() < 3) break;
                // "2 0" means player 2 was conquered by player 0; the character between the digits
                // is not read.
                const int conquered = n.text[0] - '0', conqueror = n.text[2] - '0';
                if (conquered < 0 || conquered > 3 || conqueror < 0 || conqueror > 3) break;
                showMessage(names_[static_cast<size_t>(conquered)] + " was conquered by " +
                                names_[static_cast<size_t>(conqueror)] + "!",
                            battleMessageMs);
                break;
            }
            default: break;
        }
    }
}

void LevelRun::handleHelpAndCheckpoint() {
    // The help text opens once. helpReleased_ is cleared so that buttons held at this moment must
    // be let go before a press closes it.
    if (helpAt_ >= 0 && static_cast<int64_t>(levelTime_) >= helpAt_) {
        helpAt_ = -1;
        helpShown_ = true;
        helpReleased_ = false;
        logMessage("Hilfebuch: %zu Zeichen", helpText_.size());
    }
    if (checkpointDue_) {
        checkpointDue_ = false;
        Checkpoint c;
        c.state = game_.snapshot();
        // The view is copied with the snapshot, so a return shows the level as it looked at this
        // step.
        c.view = std::make_unique<LevelView>(*view_);
        c.cameraX = cameraX_;
        c.cameraY = cameraY_;
        checkpoint_ = std::move(c);
        logMessage("Kontrollpunkt gesichert (Levelzeit %u ms)", static_cast<uint32_t>(levelTime_));
    }
}

void LevelRun::handleAnimationEvents() {
    const int32_t area = game_.state().area();
    auto fire = [&](const Animation* animation, const std::string& name, int frame, int32_t x, int32_t y) {
        // A missing animation or a frame outside its event list fires nothing.
        if (!animation || frame < 0 || static_cast<size_t>(frame) >= animation->events.size()) return;
        const std::string& text = animation->events[static_cast<size_t>(frame)];
        if (text.empty()) return;
        // Each animation and event text pair is logged once only.
        if (animationEventsSeen_.insert({name, text}).second)
            logMessage("ANI-Ereignis %s Bild %d: %s", name.c_str(), frame, text.c_str());
        const std::vector<std::string> paths = aniSoundPaths(text, area);
        if (paths.empty() || !sounds_.audible()) return;
        // One of the candidate sounds is picked at random.
        sounds_.playPositional(paths[soundRandom_.next() % paths.size()], x, y, 1.0);
    };

    for (const GruntView& v : gruntViewsOf(game_)) {
        const GruntChoice& choice = view_->gruntChoice(v);
        if (!choice.animation) continue;
        const int frame = frameAt(choice.animation->timing, v.timeInActivity, choice.once);
        // A grunt's first frame is always new, since its last frame starts at -1. After that,
        // events fire only when the frame changes.
        int& last = gruntFrames_.try_emplace(v.id, -1).first->second;
        if (last == frame) continue;
        last = frame;
        fire(choice.animation, choice.animationPath, frame, v.x, v.y);
    }

    // The whole picture and a margin around it; the camera stays within
    // its reach, so these sums fit.
    const SoundView heard = soundView();
    // The box spans the whole window with soundMargin added on every side, starting at the sound
    // view's left edge.
    const int32_t left = static_cast<int32_t>(heard.left) - soundMargin;
    const int32_t top = static_cast<int32_t>(heard.top) - soundMargin;
    for (const AnimatedItem& item :
         view_->animatedItemsIn(left, top, left + width_ + 2 * soundMargin, top + height_ + 2 * soundMargin,
                                static_cast<uint32_t>(levelTime_))) {
        const int frame = frameAt(item.animation->timing, item.sinceStart, item.once);
        // Items are tracked by sequence, so each object's events fire once per frame change, just
        // like the grunts above.
        int& last = itemFrames_.try_emplace(item.sequence, -1).first->second;
        if (last == frame) continue;
        last = frame;
        fire(item.animation, item.animationPath, frame, item.x, item.y);
    }
}

}  // namespace zorbit
