#pragma once
// The application of the main program: what one logic step does and what
// a frame shows. It owns the running level and treats it each step:
// input arming, Esc and the quit question, the status bar's buttons, pause,
// restart, the checkpoint key, the level's key actions, secret levels and
// the end of the level.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/anim/image_cache.h"
#include "engine/data/rez_archive.h"
#include "engine/frontend/frontend.h"
#include "engine/frontend/menu_audio.h"
#include "engine/platform/frame_input.h"
#include "engine/play/level_run.h"
#include "engine/play/autopilot.h"
#include "engine/play/game_options.h"
#include "engine/play/level_sounds.h"
#include "engine/play/player_files.h"
#include "engine/play/progress.h"
#include "engine/play/result_record.h"
#include "engine/play/script.h"
#include "engine/picture/surface.h"
#include "engine/shell/app_state.h"
#include "engine/shell/net_play.h"
#include "engine/shell/movie_queue.h"

namespace zorbit {

// Pixels per second of a scroll speed option (values outside 1..5 are clamped).
double scrollPixelsPerSecond(int32_t option);

class ZorbitApp {
public:
    // sounds: the audio output's level interface, or nothing for a silent run.
    ZorbitApp(const GameArchives& archives, int32_t width, int32_t height, LevelSounds* sounds = nullptr);
    ~ZorbitApp();
    ZorbitApp(const ZorbitApp&) = delete;
    ZorbitApp& operator=(const ZorbitApp&) = delete;

    void setBlurBorders(bool on) { blurBorders_ = on; }
    // Where F2/F5 and the Save button write and F3/F8 and Load read; empty: no saving.
    void setSavePath(const std::string& path) { files_.setSavePath(path); }
    // The folder of the player's options, progress and save game (never
    // given in a background run): reads them and writes them from now on.
    void openPlayerFiles(const std::string& folder);
    // The same with the three files named.
    void useSettingsFiles(const std::string& optionsPath, const std::string& progressPath,
                          const std::string& savePath);
    // Where the mute keys write the options and a won level the progress; empty: nowhere.
    void setOptionsPath(const std::string& path) { files_.setOptionsPath(path); }
    void setProgressPath(const std::string& path) { files_.setProgressPath(path); }
    const PlayerFiles& playerFiles() const { return files_; }
    GameOptions& options() { return options_; }
    Progress& progress() { return files_.progress(); }
    // Where the level running at the end of the run is recorded ("" none).
    void setRecordPath(const std::string& path) { recordPath_ = path; }

    // Start actions.
    // Starts or restarts a level by its archive path (or a loose file). The
    // new level is loaded before the running one is given up, so a level
    // that does not load leaves the running one as it was.
    bool startLevel(const std::string& path);
    // Starts the record's level and replays it up to its time; false, with
    // the running level kept, when the file cannot be read or is refused.
    bool startReplay(const std::string& path);
    // Plays the running level with the autopilot (a level must run).
    AutopilotResult solve(uint32_t limitMs);
    // At the normal end of the run: writes the recording of the level that
    // is still running, when a recording was asked for.
    void writeRecording();
    // The level pixel at the play area's top-left corner.
    void setCamera(int32_t x, int32_t y);
    // False for a name that is no menu target. The item names the entry
    // that fixed-step runs put the pointer on.
    bool openMenuTarget(const std::string& name, const std::string& item);
    // Where the pointer of a fixed-step run rests: the centre of the -menu
    // ITEM entry, while no level runs and the entry is shown.
    std::optional<std::pair<int32_t, int32_t>> menuItemPointer() const;
    Frontend& frontend() { return *frontend_; }
    // The menus' sounds and music go here (silent until set).
    void setMenuAudio(MenuAudio* audio) { menuAudio_ = audio ? audio : &silentMenus_; }
    // The movies' sound (null: movies keep their own time).
    void setMovieSound(MovieSound* sound) { movies_->setSound(sound); }
    // Queues movies by name ("LOGO", "INTRO", "FINAL"); nothing without a movie pack.
    void playMovies(const std::vector<std::string>& names);
    bool moviePlaying() const { return movies_->playing(); }
    const MovieQueue& movies() const { return *movies_; }

    // Network matches: hosting on a map ("" none yet) and joining an
    // address open the lobby; false, with the reason on the page, otherwise.
    bool hostMatch(const std::string& mapPath);
    bool joinMatch(const std::string& address);
    NetPlay& netPlay() { return *net_; }
    bool matchActive() const { return net_->active(); }

    // One logic step of stepMs milliseconds.
    void update(uint32_t stepMs, const FrameInput& input);
    void render(Surface& surface);
    void resize(int32_t width, int32_t height);

    // What is on screen now (see app_state.h).
    AppState state() const {
        return appStateOf(movies_->playing(), !pendingLevel_.empty(), level_ != nullptr, frontend_->overLevel());
    }
    // -1 while a level or a movie is shown; otherwise a number that differs
    // between menu screens (a change dissolves).
    int32_t screenId() const;
    bool quitRequested() const { return quit_; }
    bool levelRunning() const { return level_ != nullptr; }
    // The menus shown over a running level (the pointer is free then).
    bool frontendOverLevel() const { return level_ != nullptr && frontend_->overLevel(); }
    // The running level draws its own cursor (its pointer picture exists);
    // otherwise the system's cursor stays visible.
    bool levelDrawsCursor() const;
    LevelRun* level() { return level_.get(); }
    const LevelRun* level() const { return level_.get(); }
    // The running level is paused (the level holds the pause; none without a level).
    bool paused() const { return level_ && level_->paused(); }

    // Test scripts: where a step's target is on the picture, and the
    // game actions a script may take.
    std::optional<std::pair<int32_t, int32_t>> locate(const ScriptStep& step) const;
    void scriptAction(const ScriptGameAction& action);

    // The running level, or the last one that ran, for the end-of-run line.
    struct LevelSummary {
        bool any = false;
        std::string path;
        uint32_t time = 0;  // level time
        uint32_t checksum = 0;
    };
    LevelSummary levelSummary() const;
    const ResultRecord& lastResult() const { return result_; }

private:
    void levelStep(uint32_t stepMs, const FrameInput& input);
    void frontendStep(uint32_t stepMs, const FrameInput& input);
    void carryOut(const FrontendAction& action);
    // The pages' share of what the match did in its last call.
    void carryOutNetEvents();
    // Hands the menus' sounds, music and changed settings on.
    void afterFrontend();
    void applyOptions(const GameOptions& options);
    void showProgressInMenus();
    void playerFilesOpened();
    // finished: won or lost; otherwise the player left.
    void endLevel(bool finished);
    // True when a load replaced the level.
    bool carryOutKeyActions();
    void saveGame();
    bool loadGame();
    void muteKey(const std::string& which);
    void applyVolumes();
    // Starts the level of a checked record and brings it to the record's state.
    bool restore(const SaveRecord& record);
    // The warp letters found in the area of a campaign level, in "WARP" order.
    std::string warpLettersOfArea(int32_t level) const;
    void loadSharedResources();
    // The match's share of a step: its connection and lobby, its level's
    // start, its end.
    void matchStep(uint32_t stepMs);
    void startMatchLevel();
    void matchEnded();
    // A level of a match keeps running while the player reads a page or the quit question.
    void keepMatchRunning(uint32_t stepMs);

    const GameArchives& archives_;
    int32_t width_, height_;
    LevelSounds silent_;
    LevelSounds& sounds_;
    bool blurBorders_ = true;
    bool quit_ = false;
    GameOptions options_;
    std::array<int32_t, 3> remembered_{0, 0, 0};  // volumes before muting (music, sfx, voice)
    PlayerFiles files_;
    std::string recordPath_;
    // teleport and give are no commands: a recording of this level will not replay to its state.
    bool unrecordedChanges_ = false;
    bool resourcesLoaded_ = false;
    LevelResources resources_;

    std::unique_ptr<LevelRun> level_;
    bool armed_ = false;
    // The input of the level's last step: its keys act when they go down from it.
    FrameInput levelBefore_;
    int32_t lossTimer_ = -1;
    int32_t levelStarts_ = 0;
    ResultRecord result_;
    LevelSummary lastLevel_;

    std::unique_ptr<ImageCache> menuPictures_;
    std::unique_ptr<Frontend> frontend_;
    SilentMenuAudio silentMenus_;
    MenuAudio* menuAudio_ = &silentMenus_;
    std::string musicRequested_;
    std::string menuItem_;
    std::string pendingLevel_;  // chosen in the menus, started at the next step
    std::unique_ptr<NetPlay> net_;
    std::optional<LevelSettings> matchSettings_;  // while the match's level is set up
    std::unique_ptr<MovieQueue> movies_;
};

}  // namespace zorbit
