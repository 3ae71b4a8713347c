#pragma once
// The menu options and their file "options.ini", which the launcher writes
// in the same form. Nothing here knows the engine: the caller applies the
// options to the audio output and the frontend.

#include <cstdint>
#include <string>

namespace zorbit {

struct GameOptions {
    int32_t soundVolume = 10;  // 0 to 10
    int32_t voiceVolume = 10;  // 0 to 10
    int32_t musicVolume = 10;  // 0 to 10
    int32_t scrollSpeed = 3;   // 1 to 5
    int32_t opponent1 = 2;     // 0 none, 1 easy, 2 normal, 3 difficult
    int32_t opponent2 = 2;
    int32_t opponent3 = 2;
    int32_t maxZorbit = 8;  // 1 to 15
    bool skipIntro = true;

    bool operator==(const GameOptions&) const = default;
};

// Limits every value to its range.
void clampOptions(GameOptions& options);

// The known keys of the text overlay the options (other keys and lines are
// ignored); the values are then limited to their ranges.
void parseOptions(const std::string& text, GameOptions& options);
// The file's twelve lines, of the limited values, each ending in CR LF.
std::string formatOptions(const GameOptions& options);

// False, with the options untouched, when the file is missing or unreadable.
bool readOptions(const std::string& path, GameOptions& options);
// Replaces the file whole; on failure the old file stays as it was.
bool writeOptions(const std::string& path, const GameOptions& options);

}  // namespace zorbit
