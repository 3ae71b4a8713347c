/*
 * Checks save records before they are used and replays an accepted one into a level that has just
 * started. readCheckedRecord checks the file size, parses the file, and then checkRecord limits
 * the times, the command count and the level path. Only a record that passes every check is handed
 * back. restoreRecord replays up to the record's time, updates the view after each command, queues
 * the remaining commands for the live level, and then resets the sounds, input, clock, camera and
 * ambience.
 */
#include "engine/play/save_game.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <system_error>

#include "engine/base/files.h"
#include "engine/base/text.h"
#include "engine/data/rez_archive.h"
#include "engine/play/level_run.h"
#include "engine/render/scene_updates.h"

namespace zorbit {

namespace {

std::string slashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

bool endsWithWwd(const std::string& name) {
    // The name must be longer than ".wwd" itself, so a bare ".wwd" is refused.
    return name.size() > 4 && endsWith(upper(name), ".WWD");
}

// A custom level is a ".wwd" file directly in the custom folder, named as
// the frontend names it; "..", other folders and other files never are.
bool isCustomLevel(const std::string& path, const std::string& folder) {
    // Both sides get forward slashes, so a folder given with backslashes still compares equal. The
    // folder must equal everything before the last slash, so a file in a subfolder never passes.
    const std::string p = slashes(path), dir = slashes(folder);
    const size_t slash = p.rfind('/');
    if (slash == std::string::npos || p.substr(0, slash) != dir) return false;
    const std::string name = p.substr(slash + 1);
    // A name containing ".." is refused even without a slash, and the file must exist on disk.
    return endsWithWwd(name) && name.find("..") == std::string::npos && fileExists(path);
}

}  // namespace

std::string customLevelFolder(const GameArchives& archives) {
    const std::string& main = archives.main().path();
    const size_t slash = main.find_last_of("/\\");
    // When the main archive's path has no slash, the game folder is taken to be ".".
    return joinPath(slash == std::string::npos ? "." : main.substr(0, slash), "Custom");
}

RecordCheck checkRecord(const SaveRecord& record, const GameArchives& archives) {
    // The checks on the record's own fields run before the archive and disk lookups. A command
    // time beyond a day fails the same way as the record's own time.
    if (record.levelPath.empty()) return RecordCheck::unreadable;
    if (record.time > maxRecordTimeMs) return RecordCheck::timeTooLong;
    if (record.commands.size() > maxRecordCommands) return RecordCheck::tooManyCommands;
    for (const GameCommand& c : record.commands)
        if (c.time > maxRecordTimeMs) return RecordCheck::timeTooLong;
    if (!archives.find(record.levelPath) && !isCustomLevel(record.levelPath, customLevelFolder(archives)))
        return RecordCheck::foreignLevel;
    return RecordCheck::ok;
}

RecordCheck readCheckedRecord(const std::string& path, const GameArchives& archives, SaveRecord& record) {
    std::error_code error;
    // The size is checked before the file is read, so an oversized file is never loaded. A size
    // that cannot be determined counts as unreadable.
    const uintmax_t size = std::filesystem::file_size(resolvePath(path), error);
    if (error) return RecordCheck::unreadable;
    if (size > maxRecordBytes) return RecordCheck::tooLarge;
    SaveRecord read;
    if (!readSaveRecord(path, read)) return RecordCheck::unreadable;
    const RecordCheck check = checkRecord(read, archives);
    // The caller's record stays untouched unless every check passed.
    if (check == RecordCheck::ok) record = std::move(read);
    return check;
}

size_t restoreRecord(LevelRun& run, const SaveRecord& record) {
    Game& game = run.game();
    // The view follows after every command, so that a long replay never
    // gathers all of its changes at once.
    auto follow = [&] {
        Game::Impl& s = game.state();
        applySimulationOutputs(run.view(), s.tileChanges, s.sceneChanges, static_cast<int32_t>(game.localPlayer()),
                               s.time);
        s.tileChanges.clear();
        s.sceneChanges.clear();
        // What happened during the replay was never heard and is not played now.
        s.notices.clear();
    };
    // Commands timed after record.time are not applied here; the loop below collects them for the
    // live level.
    const size_t applied = replayCommands(game, record, record.time, follow);
    // One last follow picks up the changes from the final advance to record.time, which happens
    // after the last command's callback.
    follow();
    std::deque<GameCommand> later;
    for (const GameCommand& c : record.commands)
        if (c.time > record.time) later.push_back(c);
    run.queueCommands(std::move(later));
    run.sounds().stopAll();
    run.clearInputState();
    run.setLevelTime(record.time);
    run.setCamera(record.cameraX, record.cameraY);
    run.resetAmbience();
    return applied;
}

}  // namespace zorbit
