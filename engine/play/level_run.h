#pragma once
// One played level, from loading to its end: the level file, the picture
// cache and the level view, the simulation, the status bar and the
// controls, the camera, pause and the quit question, checkpoints, help-book
// texts, secret levels, and the sounds the level asks for. The application
// owns one at a time and carries out what a step asks of it (restart, load,
// a secret level) after the step, never from inside it.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/image_cache.h"
#include "engine/data/rez_archive.h"
#include "engine/formats/font.h"
#include "engine/game/game.h"
#include "engine/level/wwd.h"
#include "engine/platform/frame_input.h"
#include "engine/play/ambient_sounds.h"
#include "engine/play/controlled_level.h"
#include "engine/play/controls.h"
#include "engine/play/level_settings.h"
#include "engine/play/level_sounds.h"
#include "engine/play/overview_map.h"
#include "engine/play/play_area.h"
#include "engine/play/result_record.h"
#include "engine/play/save_record.h"
#include "engine/play/status_bar.h"
#include "engine/render/level_view.h"
#include "engine/picture/surface.h"

namespace zorbit {

// What every level of a run shares, loaded once by the application: the
// game executable's bytes (texts, map colours) and the fonts. Each may be
// missing; the level then falls back to pictures or draws no text.
struct LevelResources {
    std::shared_ptr<const std::vector<uint8_t>> exe;
    std::shared_ptr<const Font> largeFont, textFont;
};

// The quit question's two buttons, in picture pixels.
struct QuitButtons {
    int32_t yesX = 0, yesY = 0, noX = 0, noY = 0;  // centres
    static constexpr int32_t width = 80, height = 28;
};

class LevelRun {
public:
    // Raises when the level cannot be read or set up.
    LevelRun(const GameArchives& archives, const std::string& path, int32_t width, int32_t height,
             LevelSounds& sounds, const LevelSettings& settings, const LevelResources& resources);
    ~LevelRun();
    LevelRun(const LevelRun&) = delete;
    LevelRun& operator=(const LevelRun&) = delete;

    // --- what the application calls each step --------------------------------
    // The status bar's share of the input: a game button code (bar::none ...).
    int32_t handleInput(const FrameInput& input, uint32_t stepMs);
    void step(uint32_t stepMs, const FrameInput& input);
    // 0 nothing, 1 YES clicked, 2 NO clicked.
    int32_t quitQuestionInput(const FrameInput& input);
    // Esc: closes a shown help text, else clears the selection and pending
    // orders; false when there was nothing of these.
    bool cancelSomething();
    void openQuitQuestion(const FrameInput& input);
    void closeQuitQuestion() { quitQuestion_ = false; }
    bool quitQuestionOpen() const { return quitQuestion_; }
    bool backToCheckpoint();
    int32_t outcome() const { return game_.state().outcome; }
    SaveRecord saveRecord() const;
    // The key actions ("save", "load", "music", ...) of the last step, once.
    std::vector<std::string> takeKeyActions();
    // The secret level path found in the last step, once ("" when none).
    std::string takeSecretLevel();
    void setPaused(bool paused);
    bool paused() const { return paused_; }
    void setScrollSpeed(double pixelsPerSecond) { scrollSpeed_ = pixelsPerSecond; }
    double scrollSpeed() const { return scrollSpeed_; }
    // The counters of the result screen (warp letters are the application's).
    ResultRecord result(bool won) const;
    void render(Surface& surface);
    void resize(int32_t width, int32_t height);
    // Drops any help text and the controls' pending state (after a load).
    void clearInputState();

    // --- the level's parts, for the controls, scripts and tools --------------
    const std::string& path() const { return path_; }
    const WwdLevel& level() const { return *level_; }
    const GameArchives& archives() const { return archives_; }
    Game& game() { return game_; }
    const Game& game() const { return game_; }
    LevelView& view() { return *view_; }
    ImageCache& cache() { return *cache_; }
    StatusBar& bar() { return *bar_; }
    const StatusBar& bar() const { return *bar_; }
    Controls& controls() { return *controls_; }
    const Controls& controls() const { return *controls_; }
    LevelSounds& sounds() { return sounds_; }
    // Starts the ambience afresh at the level clock (after a load).
    void resetAmbience();
    int32_t levelNumber() const { return levelNumber_; }
    bool isBattle() const { return game_.state().isBattle != 0; }
    // The level clock (64-bit inside; log lines print its low 32 bits).
    uint64_t levelTime() const { return levelTime_; }
    // A loaded save or replay continues the clock from the record's time.
    void setLevelTime(uint64_t ms) { levelTime_ = ms; }
    // Commands of a record later than the time it was replayed to: each is
    // applied when the live game reaches its time.
    void queueCommands(std::deque<GameCommand> later) { waiting_ = std::move(later); }
    const std::vector<TilePoint>& exitTiles() const { return exitTiles_; }
    int32_t deaths() const { return deaths_; }
    bool helpShown() const { return helpShown_; }
    void addKeyAction(const std::string& action) { keyActions_.push_back(action); }
    const std::string& lastPickup(int32_t gruntId) const;

    // --- camera ----------------------------------------------------------------
    int32_t pictureWidth() const { return width_; }
    int32_t pictureHeight() const { return height_; }
    bool barShown() const;
    // The picture minus the bar while it is shown (0 when the picture is no wider than the bar).
    int32_t playWidth() const;
    // Where the play area begins in the picture (160 with the bar on the left).
    int32_t playLeft() const;
    // The camera and the play area as they are now.
    PlayArea area() const;
    double cameraX() const { return cameraX_; }
    double cameraY() const { return cameraY_; }
    void setCamera(double x, double y);
    void centreOn(double worldX, double worldY);
    // Keeps the camera over the level, or centres a level smaller than the play area.
    void limitCamera();
    // Picture pixel ↔ level pixel.
    int32_t worldX(int32_t pictureX) const;
    int32_t worldY(int32_t pictureY) const;
    int32_t pictureX(int32_t worldX) const;
    int32_t pictureY(int32_t worldY) const;

    QuitButtons quitButtons() const;
    // The level pixels the picture shows: where positional sounds are heard.
    SoundView soundView() const;
    // Where ambience is heard: the middle of the play area.
    std::pair<double, double> listener() const;

    // --- network play -------------------------------------------------------------
    // In a match the match advances the game: each step's milliseconds go
    // to the driver instead of the game.
    void setMatchDriver(std::function<void(uint32_t)> driver) { matchDriver_ = std::move(driver); }
    bool inMatch() const { return static_cast<bool>(matchDriver_); }
    // The player's orders come back with a turn; until a round trip has
    // passed, the selection the controls check may not show them yet.
    void commandSent() { lastCommandAt_ = levelTime_; }
    bool selectionSettled(uint64_t since) const;
    // A line at the bottom of the play area ("" none).
    void setStatusText(const std::string& text) { statusText_ = text; }
    const std::string& statusText() const { return statusText_; }
    // A message at the top of the play area for that long.
    void showMessage(const std::string& text, int64_t ms);
    const std::string& playerName(uint32_t player) const { return names_[player & 3]; }

    // How long an order of a match may take to come back before the
    // controls judge the selection.
    static constexpr uint64_t matchGraceMs = 600;

private:
    struct Checkpoint {
        std::shared_ptr<const Game::Impl> state;
        std::unique_ptr<LevelView> view;
        double cameraX = 0, cameraY = 0;
    };

    // Advances the game, applying the waiting commands at their times.
    void advanceGame(uint32_t stepMs);
    void handleGameEvents();
    void handleHelpAndCheckpoint();
    void handleAnimationEvents();
    void applyOutputs();
    void updateCurseMusic();
    void drawTexts(Surface& surface);
    void drawHelpText(Surface& surface);
    void drawPause(Surface& surface);
    void drawQuitQuestion(Surface& surface);
    // What the overview map shows now.
    MapScene mapScene() const;
    void applyCurses(Surface& surface, const std::vector<GruntView>& grunts);

    const GameArchives& archives_;
    std::string path_;
    std::unique_ptr<WwdLevel> level_;
    std::unique_ptr<ImageCache> cache_;
    std::unique_ptr<LevelView> view_;
    Game game_;
    std::unique_ptr<StatusBar> bar_;
    std::unique_ptr<ControlledLevel> controlled_;  // the controls' view of this run
    std::unique_ptr<Controls> controls_;
    std::unique_ptr<OverviewMap> map_;
    LevelSounds& sounds_;
    LevelResources resources_;
    int32_t width_, height_;
    int32_t levelNumber_ = 0;

    double cameraX_ = 0, cameraY_ = 0;
    double scrollSpeed_ = 400;
    bool paused_ = false;
    bool quitQuestion_ = false;
    bool quitLeftBefore_ = false;  // the button as the quit question last saw it
    std::optional<Checkpoint> checkpoint_;
    bool checkpointDue_ = false;
    std::string helpText_;
    int64_t helpAt_ = -1;  // level time the pending text is shown
    bool helpShown_ = false, helpReleased_ = false;
    std::vector<std::string> keyActions_;
    std::string secretLevel_;
    std::vector<TilePoint> exitTiles_;
    uint64_t levelTime_ = 0;
    std::deque<GameCommand> waiting_;
    int32_t deaths_ = 0;
    int32_t coinsTotal_ = 0;
    int32_t lettersTotal_ = 0;  // secret letters lying in the level
    std::map<int32_t, std::string> lastPickups_;
    std::string battleMessage_;
    int64_t battleMessageUntil_ = -1;
    bool cursedMusic_ = false;
    std::array<std::string, 4> names_;
    std::function<void(uint32_t)> matchDriver_;
    uint64_t lastCommandAt_ = 0;
    std::string statusText_;

    // Presentation only: never reaches the simulation.
    SoundRandom soundRandom_;
    std::map<uint64_t, int> itemFrames_;  // view item sequence number → frame last shown
    std::map<int32_t, int> gruntFrames_;  // grunt id → frame last shown
    std::set<std::pair<std::string, std::string>> animationEventsSeen_;
    // Effects (animation, picture set) that could not be loaded: a bridge on
    // a timer asks for its effect again and again, the log names it once.
    std::set<std::pair<std::string, std::string>> missingEffects_;
    SoundNotices soundNotices_;
    MusicChoice music_;
    Ambience ambience_;
};

}  // namespace zorbit
