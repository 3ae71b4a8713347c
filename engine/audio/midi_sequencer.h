#pragma once
// Plays a MidiSong into a MIDI output: song loops, the XMI loop
// controllers 116/117 (up to four nested), a queued follow-up song, and
// the music volume applied to every channel's controller 7.

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/midi.h"

namespace zorbit {

using MidiSend = std::function<void(uint32_t message)>;

class MidiSequencer {
public:
    // Once one advance has taken this many events, loops are left and a
    // looping song skips whole repetitions, so that a loop of (nearly) no
    // length cannot keep advance spinning under the player's lock.
    static constexpr uint32_t kMaxEventsPerAdvance = 16384;

    void start(std::shared_ptr<const MidiSong> song, bool loop, const MidiSend& out);
    void play(std::shared_ptr<const MidiSong> song, bool loop, const MidiSend& out);
    void queue(std::shared_ptr<const MidiSong> song, bool loop);
    void stop(const MidiSend& out);
    void setVolume(float volume, const MidiSend& out);
    void advance(double seconds, const MidiSend& out);
    void notesOff(const MidiSend& out);

    bool playing() const { return song_ != nullptr; }
    const MidiSong* song() const { return song_.get(); }
    double time() const { return time_; }
    uint32_t repetitions() const { return repetitions_; }
    float volume() const { return volume_; }
    size_t loopDepth() const { return loops_.size(); }

private:
    struct LoopEntry {
        size_t index;
        double time;
        uint8_t count;
    };

    void sendVolumes(const MidiSend& out);
    uint8_t scaled(uint8_t value) const;

    std::shared_ptr<const MidiSong> song_, next_;
    bool loop_ = false, nextLoop_ = false;
    size_t index_ = 0;
    double time_ = 0;
    uint32_t repetitions_ = 0;
    std::vector<LoopEntry> loops_;
    float volume_ = 1;
    std::array<uint8_t, 16> channelVolume_{};
    void setSounding(uint32_t index, bool on);

    std::bitset<16 * 128> sounding_;
    // Indices that were switched on since the last notesOff (some may be
    // off again), so that silencing a few notes does not scan all 2048.
    std::vector<uint16_t> switchedOn_;
};

}  // namespace zorbit
