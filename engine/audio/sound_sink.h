#pragma once
// The engine's audio interface: menus, the level run and movies play
// sounds and music only through a SoundSink.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/wav.h"

namespace zorbit {

class SoundSink {
public:
    virtual ~SoundSink() = default;
    virtual uint32_t play(const std::string& path, float volume, float pan, bool loop) = 0;
    virtual void stop(uint32_t playId) = 0;
    virtual void setGain(uint32_t playId, float gain) = 0;
    virtual void stopAll() = 0;
    virtual bool playMusic(const std::string& intro, const std::string& piece) = 0;
    virtual uint32_t playClip(std::shared_ptr<const SoundClip> clip, float volume) = 0;
    virtual int64_t positionMs(uint32_t playId) = 0;
    virtual void setVolumes(float effects, float music) = 0;
    virtual void setVoiceVolume(float voices) = 0;
};

// Voice samples live under "VOICES/" (any case of the first letter).
bool isVoicePath(const std::string& path);

}  // namespace zorbit
