#pragma once
// A save game or recording: the level, the level time, the camera and every
// command given so far. Loading replays the commands on a fresh level.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/game/game_command.h"

namespace zorbit {

struct SaveRecord {
    std::string levelPath;
    uint32_t time = 0;
    int32_t cameraX = 0, cameraY = 0;
    std::vector<GameCommand> commands;  // player is not stored: read back as 0
};

// The text of "savegame.txt" (lines end in "\n"; text mode makes CR LF).
std::string formatSaveRecord(const SaveRecord& record);
// False for a wrong first line, an empty level path, a broken command line,
// or command times that go backwards. The record is only set on success.
bool parseSaveRecord(const std::string& text, SaveRecord& record);

bool readSaveRecord(const std::string& path, SaveRecord& record);
bool writeSaveRecord(const std::string& path, const SaveRecord& record);

}  // namespace zorbit

namespace zorbit {

class Game;

// Loading a save or a recording: for each command in order the game is
// advanced to the command's time and the command applied, then advanced to
// `until`. Commands later than `until` are not applied: the replay stops at
// the first of them, which waits with the rest. Commands come from outside:
// one that does not validate is skipped. Returns the number of commands
// applied.
size_t replayCommands(Game& game, const SaveRecord& record, uint32_t until);

}  // namespace zorbit
