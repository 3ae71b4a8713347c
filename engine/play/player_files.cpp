/*
 * Keeps the paths of the player's three files and the progress read from one of them, and decides
 * when that progress may be written back. open must come first: it sets the paths, reads the
 * progress and the options, and notes whether the save exists. levelWon then updates the progress
 * in memory and rewrites its file only if the file was readable or absent when opened.
 * writeOptions writes only while an options path is set.
 */
#include "engine/play/player_files.h"

#include "engine/base/files.h"
#include "engine/base/setting_lines.h"
#include "engine/base/log.h"

namespace zorbit {

void PlayerFiles::open(const std::string& folder, GameOptions& options) {
    open(joinPath(folder, "options.ini"), joinPath(folder, "progress.ini"), joinPath(folder, "savegame.txt"), options);
}

void PlayerFiles::open(const std::string& optionsPath, const std::string& progressPath, const std::string& savePath,
                       GameOptions& options) {
    progressPath_ = progressPath;
    optionsPath_ = optionsPath;
    savePath_ = savePath;
    // The read result is kept for the whole run and is not refreshed, so a file found unreadable
    // here is never written by levelWon, even if it becomes readable later.
    progressFile_ = readProgress(progressPath_, progress_);
    if (progressFile_ == ProgressFile::unreadable)
        logMessage("Fortschritt nicht lesbar, bleibt unverändert: %s", progressPath_.c_str());
    readOptions(optionsPath_, options);
    saveExists_ = fileExists(savePath_);
}

void PlayerFiles::levelWon(const GameArchives& archives, const std::string& levelPath,
                           const std::string& warpLetters) {
    // recordWin is called first, so the progress in memory changes even when the path is empty. A
    // training or custom level gives false and leaves both the progress and the file alone.
    if (!recordWin(progress_, campaignNumber(archives, levelPath), warpLetters) || progressPath_.empty()) return;
    if (progressFile_ == ProgressFile::unreadable) {
        logMessage("Fortschritt nicht lesbar, bleibt unverändert: %s", progressPath_.c_str());
        return;
    }
    if (writeProgress(progressPath_, progress_))
        logMessage("Spielstand: Level 1 bis %d frei (%s)", progress_.unlocked, progressPath_.c_str());
    else
        logMessage("Fortschritt nicht schreibbar: %s", progressPath_.c_str());
}

void PlayerFiles::writeOptions(const GameOptions& options) const {
    if (optionsPath_.empty()) return;
    if (!zorbit::writeOptions(optionsPath_, options)) logMessage("Optionen nicht schreibbar: %s", optionsPath_.c_str());
}

}  // namespace zorbit
