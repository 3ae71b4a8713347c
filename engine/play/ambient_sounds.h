#pragma once
// The ambient sound emitters of a level ("GlobalAmbientSound" objects):
// loops that sound while the listener is inside their area, and one-shots
// that sound, wait and pause by turns. Times are level time, so a paused
// level is quiet in its rhythm too.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/level/wwd.h"
#include "engine/play/level_sounds.h"

namespace zorbit {

struct AmbientEmitter {
    std::string path;
    float volume = 0;
    WwdRect area;  // empty: everywhere
    bool looping = false;
    int32_t onMin = 0, onMax = 0;    // ms waited after a one-shot has been started
    int32_t offMin = 0, offMax = 0;  // ms of pause before the next one-shot
    bool due = false;
    // 64-bit, so that a level's largest waits can never wrap into the past
    // and make an emitter sound at every step.
    int64_t nextTime = 0;
    bool playing = false;
    uint32_t playId = 0;
};

// The sound path of an emitter's animation text; empty when it names none
// (an "AREA...LOOP" of the level's own music has no emitter).
std::string ambientPath(const std::string& animation, int32_t area);

// The emitters of the level's main plane, in object order.
std::vector<AmbientEmitter> ambientEmitters(const WwdLevel& level, int32_t area);

// The gain of an emitter of volume v heard at (x, y): v in the middle of
// its area, fading with the square root of the distance towards the edges,
// silent outside (unless v exceeds 1). Never below 0 nor above 1.
double ambientGain(double volume, const WwdRect& area, double x, double y);

class Ambience {
public:
    Ambience() = default;
    explicit Ambience(std::vector<AmbientEmitter> emitters) : emitters_(std::move(emitters)) {}

    // Starts every emitter afresh at now (level start, a checkpoint, a
    // load); the loops of the old state are stopped first.
    void reset(int64_t now, double listenerX, double listenerY, SoundRandom& random, LevelSounds& sounds);
    // Once per level step, after the step's other sounds.
    void update(int64_t now, double listenerX, double listenerY, SoundRandom& random, LevelSounds& sounds);

    const std::vector<AmbientEmitter>& emitters() const { return emitters_; }

private:
    void updateLoop(AmbientEmitter& e, double x, double y, LevelSounds& sounds);

    std::vector<AmbientEmitter> emitters_;
};

}  // namespace zorbit
