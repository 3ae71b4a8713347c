#pragma once
// What a running level asks of the audio output: positional sounds,
// grunts' voices, music and silence. Requests only; the base class plays
// nothing, so headless runs, tests and benchmarks use it as it is.

#include <cstdint>
#include <string>
#include <vector>

namespace zorbit {

class LevelSounds {
public:
    virtual ~LevelSounds() = default;
    // path without or with ".WAV"; (x, y) in level pixels.
    virtual void playPositional(const std::string& path, int32_t x, int32_t y, double volume) {
        (void)path, (void)x, (void)y, (void)volume;
    }
    // Stops the grunt's previous voice first; gives the play id (0: nothing plays).
    virtual uint32_t playVoice(int32_t gruntId, const std::string& path, int32_t x, int32_t y, bool ownGrunt) {
        (void)gruntId, (void)path, (void)x, (void)y, (void)ownGrunt;
        return 0;
    }
    virtual void stopAll() {}
    virtual void playMusic(const std::string& piece) { (void)piece; }
    // The level's own music (from the level, else its area's), afresh or back after another piece.
    virtual void playLevelMusic(const std::string& levelPath) { (void)levelPath; }
};

// The sound paths named by an animation frame's event text: tokens
// "GAME_...", "LEVEL_..." and "ZORBIT_..." with "_" standing for "/";
// other tokens name nothing.
std::vector<std::string> aniSoundPaths(const std::string& eventText, int32_t area);

}  // namespace zorbit
