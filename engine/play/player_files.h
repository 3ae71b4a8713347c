#pragma once
// The player's own files beside the engine: the options, the campaign
// progress and the save game. A background run never gives a folder, so it
// neither reads nor writes any of them.

#include <string>

#include "engine/play/game_options.h"
#include "engine/play/progress.h"

namespace zorbit {

class GameArchives;

class PlayerFiles {
public:
    // Reads "progress.ini" and "options.ini" from the folder into the
    // progress and the options, and notes whether "savegame.txt" exists.
    void open(const std::string& folder, GameOptions& options);
    // The same with the three files named.
    void open(const std::string& optionsPath, const std::string& progressPath, const std::string& savePath,
              GameOptions& options);

    const Progress& progress() const { return progress_; }
    Progress& progress() { return progress_; }
    // Where the options and the progress are written; empty: nowhere.
    void setOptionsPath(const std::string& path) { optionsPath_ = path; }
    void setProgressPath(const std::string& path) { progressPath_ = path; }
    // Empty until a folder is opened: saving and loading are then off.
    const std::string& savePath() const { return savePath_; }
    void setSavePath(const std::string& path) { savePath_ = path; }
    bool saveExists() const { return saveExists_; }
    void saveWritten() { saveExists_ = true; }

    // A won level opens the next one and keeps its warp letters; the file is
    // rewritten, unless it exists but could not be read this run (it may
    // hold a campaign that would otherwise be reset to level 1).
    void levelWon(const GameArchives& archives, const std::string& levelPath, const std::string& warpLetters);
    // After a mute key or a change in the options menu.
    void writeOptions(const GameOptions& options) const;

private:
    std::string optionsPath_, progressPath_, savePath_;
    Progress progress_;
    ProgressFile progressFile_ = ProgressFile::missing;
    bool saveExists_ = false;
};

}  // namespace zorbit
