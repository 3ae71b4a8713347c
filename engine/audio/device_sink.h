#pragma once
// The SoundSink of a running engine: sounds through the sound output,
// XMI music through the music player, WAV music as a looping sound, and
// the three user volumes (effects, music, voices).

#include <memory>
#include <string>

#include "engine/audio/music_player.h"
#include "engine/audio/sound_output.h"
#include "engine/audio/sound_sink.h"

namespace zorbit {

class DeviceSink : public SoundSink {
public:
    DeviceSink(void* window, const GameArchives* archives);
    // Prepared parts (tests, tools).
    DeviceSink(std::unique_ptr<SoundOutput> output, std::unique_ptr<MusicPlayer> music);
    ~DeviceSink() override;

    uint32_t play(const std::string& path, float volume, float pan, bool loop) override;
    void stop(uint32_t playId) override;
    void setGain(uint32_t playId, float gain) override;
    void stopAll() override;
    bool playMusic(const std::string& intro, const std::string& piece) override;
    uint32_t playClip(std::shared_ptr<const SoundClip> clip, float volume) override;
    int64_t positionMs(uint32_t playId) override;
    void setVolumes(float effects, float music) override;
    void setVoiceVolume(float voices) override;

    SoundOutput& output() { return *output_; }
    MusicPlayer& music() { return *music_; }
    uint32_t musicPlayId() const { return musicPlayId_; }

private:
    void start();

    std::unique_ptr<SoundOutput> output_;
    std::unique_ptr<MusicPlayer> music_;
    std::string intro_, piece_;
    uint32_t musicPlayId_ = 0;
    float effects_ = 1, musicVolume_ = 1, voices_ = 1;
};

// The engine's sink; null (with a log line) when even the silent output
// cannot run, since audio never ends the program.
std::unique_ptr<DeviceSink> openDeviceSink(void* window, const GameArchives* archives);

}  // namespace zorbit
