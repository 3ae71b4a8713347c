#pragma once
// Saves and recordings brought back into a running level: the checks a
// record from outside must pass before anything is given up, and the
// replay of its commands into a freshly started level.

#include <cstdint>
#include <string>

#include "engine/play/save_record.h"

namespace zorbit {

class GameArchives;
class LevelRun;

// A level lasts at most a day of game time; a record claiming more is damaged.
constexpr uint32_t maxRecordTimeMs = 24u * 60u * 60u * 1000u;
// The controls give at most a handful of commands per 10 ms step; a record
// with more than this cannot have come from a played level, and replaying it
// would stall the run.
constexpr size_t maxRecordCommands = 1000000;
// A record of that many commands takes well under this many bytes.
constexpr uintmax_t maxRecordBytes = 64u * 1024u * 1024u;

enum class RecordCheck {
    ok,
    unreadable,       // missing, wrong first line, broken command line, no level
    tooLarge,         // the file is bigger than any real record
    timeTooLong,      // a level time (of the record or a command) beyond a day
    tooManyCommands,  // more commands than a level could hold
    foreignLevel,     // neither an archive path nor a file of the custom levels folder
};

// The folder of the custom levels: "Custom" in the game folder, the folder
// of the main archive.
std::string customLevelFolder(const GameArchives& archives);

// Whether a record may be started: its times, its command count and its
// level path (an archive path, or a ".wwd" file directly in the custom
// levels folder; nothing else on the disk is ever opened through a record).
RecordCheck checkRecord(const SaveRecord& record, const GameArchives& archives);
// Reads the file and checks it; the record is only set when the result is ok.
RecordCheck readCheckedRecord(const std::string& path, const GameArchives& archives, SaveRecord& record);

// Brings a freshly started level to the state the record reached: the
// commands up to the record's time, each at its own time, then the rest of
// the time; the level view follows every change, nothing is heard, and the
// level clock, the camera, the input state and the ambience are as after a
// load. Later commands wait for the live level to reach their times.
// Gives the number of commands applied.
size_t restoreRecord(LevelRun& run, const SaveRecord& record);

}  // namespace zorbit
