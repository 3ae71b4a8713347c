#pragma once
// A running level heard through a SoundSink: sounds placed against the
// view, one voice per grunt at a time, ambience, music and the volumes.
// The engine gives it the device's sink; tests and tools a recording one.

#include <cstdint>
#include <map>

#include "engine/audio/sound_sink.h"
#include "engine/play/level_sounds.h"

namespace zorbit {

class SinkLevelSounds : public LevelSounds {
public:
    explicit SinkLevelSounds(SoundSink& sink) : sink_(sink) {}

    bool audible() const override { return true; }
    void setView(const SoundView& view) override { view_ = view; }
    void playPositional(const std::string& path, int32_t x, int32_t y, double volume) override;
    uint32_t playVoice(int32_t gruntId, const std::string& path, int32_t x, int32_t y, bool ownGrunt) override;
    uint32_t playAmbient(const std::string& path, double gain, bool loop) override;
    void setGain(uint32_t playId, double gain) override;
    void stop(uint32_t playId) override;
    void stopAll() override;
    void setVolumes(double sound, double music) override;
    void setVoiceVolume(double voice) override;
    void playMusic(const MusicChoice& music) override;

private:
    SoundSink& sink_;
    SoundView view_;
    std::map<int32_t, uint32_t> voices_;  // grunt id → play id of its last voice (0: none)
};

}  // namespace zorbit
