#pragma once
// A SoundSink that plays nothing and writes down every call with the time
// its owner gives: what tests and the levelsounds tool compare. With the
// archives given, a sound they lack plays nothing (play id 0), as on a
// real device.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/sound_sink.h"

namespace zorbit {

class GameArchives;

struct SinkCall {
    uint64_t time = 0;
    std::string kind;  // play, stop, gain, stopall, music, clip, volumes, voices
    std::string path;  // music: the piece, with the intro before a ">" when there is one
    double gain = 0, pan = 0;
    bool loop = false;
    uint32_t id = 0;
    // "TIME KIND PATH GAIN PAN LOOP ID", "-" for what the call does not have
    // (volumes: the effects and music volumes as gain and pan); numbers in
    // thousandths, the same on every platform.
    std::string line() const;
};

class RecordingSink : public SoundSink {
public:
    explicit RecordingSink(const GameArchives* archives = nullptr) : archives_(archives) {}

    // The time written with the calls from now on (level milliseconds).
    void setTime(uint64_t ms) { time_ = ms; }
    const std::vector<SinkCall>& calls() const { return calls_; }
    std::vector<SinkCall> takeCalls();

    uint32_t play(const std::string& path, float volume, float pan, bool loop) override;
    void stop(uint32_t playId) override;
    void setGain(uint32_t playId, float gain) override;
    void stopAll() override;
    bool playMusic(const std::string& intro, const std::string& piece) override;
    uint32_t playClip(std::shared_ptr<const SoundClip> clip, float volume) override;
    int64_t positionMs(uint32_t playId) override;
    void setVolumes(float effects, float music) override;
    void setVoiceVolume(float voices) override;

private:
    bool has(const std::string& path, const char* extension) const;
    SinkCall& add(const char* kind, const std::string& path);

    const GameArchives* archives_;
    uint64_t time_ = 0;
    uint32_t nextId_ = 1;
    std::map<uint32_t, std::string> playing_;  // play id → path, for the stop and gain lines
    std::vector<SinkCall> calls_;
};

}  // namespace zorbit
