#pragma once
// What a running level asks of the audio output: positional sounds,
// grunts' voices, ambience, music and silence. The base class plays
// nothing, so headless runs, tests and benchmarks use it as it is; the
// rules that place and choose sounds live here beside it, so that every
// output hears the same level.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/game/game_output.h"

namespace zorbit {

// The level pixels the picture shows (its top-left corner and size): the
// listener of positional sounds.
struct SoundView {
    double left = 0, top = 0, width = 0, height = 0;
};

struct SoundPlacement {
    double gain = 0;  // 0 to 1
    double pan = 0;   // -0.7 (left) to +0.7 (right)
};

// Full gain anywhere in the view, falling linearly to 0 half a view
// width (or height) outside it; the pan follows the position across the view.
SoundPlacement positionalGain(double x, double y, const SoundView& view);

// An intro played once, then the piece looping; both empty for silence.
struct MusicChoice {
    std::string intro, piece;
    bool operator==(const MusicChoice&) const = default;
};

// The music of a level by its path ("AREA2/WORLDZ/LEVEL6.WWD"), else by
// the level's area (custom levels).
MusicChoice levelMusic(const std::string& levelPath, int32_t area);

inline constexpr const char* curseMusic = "GAME/MIDIZ/CURSE.XMI";

// The level run's own chance for sound choices (xorshift): kept apart
// from the simulation's generator, so what is heard never changes the game.
class SoundRandom {
public:
    uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // lo + a draw modulo the width of lo..hi; lo itself (and no draw)
    // when hi is not above lo. Any 32-bit bounds, no overflow.
    int64_t within(int32_t lo, int32_t hi);
    uint32_t state() const { return state_; }

private:
    uint32_t state_ = 0x2545F491u;
};

class LevelSounds {
public:
    virtual ~LevelSounds() = default;
    // False for the silent output: work that only serves the ear (ambience,
    // sound choices, music changes) is skipped.
    virtual bool audible() const { return false; }
    // Where the player looks now; positional sounds are placed against it.
    virtual void setView(const SoundView& view) { (void)view; }
    // path without or with ".WAV"; (x, y) in level pixels.
    virtual void playPositional(const std::string& path, int32_t x, int32_t y, double volume) {
        (void)path, (void)x, (void)y, (void)volume;
    }
    // Stops the grunt's previous voice first; gives the play id (0: nothing plays).
    virtual uint32_t playVoice(int32_t gruntId, const std::string& path, int32_t x, int32_t y, bool ownGrunt) {
        (void)gruntId, (void)path, (void)x, (void)y, (void)ownGrunt;
        return 0;
    }
    // A sound heard everywhere alike (ambience): centred, at the gain given.
    virtual uint32_t playAmbient(const std::string& path, double gain, bool loop) {
        (void)path, (void)gain, (void)loop;
        return 0;
    }
    virtual void setGain(uint32_t playId, double gain) { (void)playId, (void)gain; }
    virtual void stop(uint32_t playId) { (void)playId; }
    virtual void stopAll() {}
    // The options' volumes, 0.0 to 1.0: sounds and music in one call, voices in another.
    virtual void setVolumes(double sound, double music) { (void)sound, (void)music; }
    virtual void setVoiceVolume(double voice) { (void)voice; }
    virtual void playMusic(const MusicChoice& music) { (void)music; }
};

// The sounds and voices among one level step's notices. Only notices for
// everybody or for the local player sound; a sound's path sounds at most
// once per step (many grunts stepping on one switch are one click).
class SoundNotices {
public:
    void newStep() { playedThisStep_.clear(); }
    // ownGrunt: a voice notice's grunt belongs to the local player.
    void playSoundNotice(const GameNotice& notice, int32_t localPlayer, bool ownGrunt, LevelSounds& sounds);

private:
    std::set<std::string> playedThisStep_;
};

// The sound paths named by an animation frame's event text: tokens
// "GAME_...", "LEVEL_..." and "ZORBIT_..." with "_" standing for "/";
// other tokens name nothing.
std::vector<std::string> aniSoundPaths(const std::string& eventText, int32_t area);

}  // namespace zorbit
