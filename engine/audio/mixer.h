#pragma once
// Up to 32 playing clips mixed into one 16-bit stereo stream. Every
// operation takes the mixer's lock, so the output thread and the main
// thread can call it freely.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/wav.h"

namespace zorbit {

struct MixerVoice {
    uint32_t playId = 0;
    std::shared_ptr<const SoundClip> clip;
    uint64_t position = 0;  // 32.32 fixed point, in clip frames
    uint64_t step = 0;      // 32.32 fixed point, clip frames per output frame
    float volume = 1;
    float pan = 0;
    bool loop = false;
};

class Mixer {
public:
    static constexpr size_t kMaxVoices = 32;

    explicit Mixer(uint32_t outputRate = 0);

    uint32_t outputRate() const { return rate_; }

    // 0 when nothing plays: no clip, an empty clip, or 32 looping sounds.
    uint32_t play(std::shared_ptr<const SoundClip> clip, float volume, bool loop, float pan);
    void setVolume(uint32_t playId, float volume);
    void stop(uint32_t playId);
    void stopAll();
    // frames × 2 samples, left and right interleaved.
    void mix(int16_t* out, uint32_t frames);
    // Milliseconds into the clip, −1 when the id is not playing.
    int64_t positionMs(uint32_t playId) const;

    size_t voiceCount() const;
    // Where the play ids go on from (0 reads as 1); ids still playing are
    // skipped all the same. Lets a test reach the wrap past 4294967295.
    void setNextPlayId(uint32_t id);
    uint64_t clippedSamples() const;
    void setMasterGain(float gain);

private:
    uint32_t takePlayId();

    const uint32_t rate_;
    mutable std::mutex lock_;
    float masterGain_ = 1;
    uint32_t nextId_ = 1;
    std::vector<MixerVoice> voices_;
    std::vector<float> mixBuffer_;
    uint64_t clipped_ = 0;
};

}  // namespace zorbit
