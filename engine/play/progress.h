#pragma once
// Which campaign levels are open and which warp letters were found, kept in
// "progress.ini" beside the engine.

#include <array>
#include <cstdint>
#include <string>

namespace zorbit {

class GameArchives;

constexpr int32_t campaignLevelCount = 32;

struct Progress {
    // Everything is open until a file is read: background runs play so.
    int32_t unlocked = campaignLevelCount;  // the highest open level, 1 to 32
    // Letters found per campaign level (index 1 to 32; 0 unused): 1 "W", 2 "A", 4 "R", 8 "P".
    std::array<uint8_t, campaignLevelCount + 1> warp{};
    bool completed = false;  // the last level was won

    bool operator==(const Progress&) const = default;
};

// What reading found. An unreadable file may hold progress that this run
// cannot see: it must never be overwritten.
enum class ProgressFile { missing, read, unreadable };

// Sets the progress from the text (lenient; an empty text opens level 1).
void parseProgress(const std::string& text, Progress& progress);
std::string formatProgress(const Progress& progress);

// A missing or unreadable file leaves level 1 open and no letters.
ProgressFile readProgress(const std::string& path, Progress& progress);
// Replaces the file whole; on failure the old file stays as it was.
bool writeProgress(const std::string& path, const Progress& progress);

// The campaign number (1 to 32) of a level path, found behind its last
// "/LEVEL"; 0 for training and custom levels and paths the archives lack.
int32_t campaignNumber(const GameArchives& archives, const std::string& path);

// A won level: opens the next one, marks the campaign completed after the
// last, and keeps the warp letters found ("W", "A", "R", "P"; others are
// ignored). False, with nothing changed, for a level outside the campaign
// (number 0), whose win is not recorded.
bool recordWin(Progress& progress, int32_t campaign, const std::string& warpLetters);

}  // namespace zorbit
