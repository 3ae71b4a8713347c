#pragma once
// The game's music on the MIDI output: a cache of converted songs, the
// sequencer, and a thread that advances it every 2 ms. Without a MIDI
// device the songs still advance; nothing is heard.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/audio/midi_sequencer.h"
#include "engine/audio/stop_event.h"
#include "engine/platform/clock.h"
#include "engine/platform/sound_device.h"

namespace zorbit {

class GameArchives;

class MusicPlayer {
public:
    MusicPlayer(const GameArchives* archives, uint32_t deviceId);
    // Any output and clock (tests, tools); opened.output may be null.
    MusicPlayer(const GameArchives* archives, uint32_t deviceId, MidiOpenResult opened, std::unique_ptr<Clock> clock);
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    bool play(const std::string& path, bool loop);
    bool playIntroThen(const std::string& intro, const std::string& piece);
    void stop();
    void setVolume(float volume);
    bool hasDevice() const { return output_ != nullptr; }
    // The output's name for the log, and its sound when a synthesizer makes
    // it for the sound output's stream (null otherwise).
    std::string deviceName() const { return output_ ? output_->name() : std::string(); }
    StreamSource* stream() { return output_ ? output_->stream() : nullptr; }

    // The song for path, converted once; empty when it cannot be loaded.
    std::shared_ptr<const MidiSong> song(const std::string& path);
    // Runs f on the sequencer under the player's lock (diagnostics, tests).
    template <class F>
    auto withSequencer(F f) {
        std::lock_guard<std::mutex> guard(lock_);
        return f(static_cast<const MidiSequencer&>(sequencer_));
    }

private:
    std::shared_ptr<const MidiSong> load(const std::string& path);
    void run();

    const GameArchives* archives_;
    std::unique_ptr<MidiOutput> output_;
    MidiSend send_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<TimerResolution> timer_;
    std::mutex lock_;
    MidiSequencer sequencer_;
    std::map<std::string, std::shared_ptr<const MidiSong>> cache_;
    StopEvent stop_;
    std::thread thread_;
};

}  // namespace zorbit
