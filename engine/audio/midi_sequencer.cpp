/*
 * Drives a parsed MidiSong through a send callback, advancing by elapsed seconds. advance emits
 * every event whose time has come and handles the loop controllers 116 and 117 itself. It rescales
 * controller 7 by the music volume and tracks which notes sound, so they can be released on a
 * jump, a song end, play or stop. When a song runs out, it restarts if looping, hands over to a
 * queued song, or stops.
 */
#include "engine/audio/midi_sequencer.h"

#include <algorithm>
#include <cmath>

namespace zorbit {
namespace {

uint32_t controller(uint32_t channel, uint32_t number, uint32_t value) {
    return (0xB0 | channel) | number << 8 | value << 16;
}

}  // namespace

// A channel volume of 127 at music volume 0.7 gives 88.9, sent as 89.
uint8_t MidiSequencer::scaled(uint8_t value) const {
    // std::round rounds halves away from zero.
    return static_cast<uint8_t>(std::min(127.0, std::round(double(value) * volume_)));
}

void MidiSequencer::sendVolumes(const MidiSend& out) {
    for (uint32_t c = 0; c < 16; ++c) out(controller(c, 7, scaled(channelVolume_[c])));
}

void MidiSequencer::setSounding(uint32_t index, bool on) {
    // Notes are indexed as channel times 128 plus note, 2048 slots. The list is compacted once it
    // holds as many entries as there are slots, so it stays bounded while notes keep starting and
    // ending.
    if (on && !sounding_[index]) {
        if (switchedOn_.size() >= sounding_.size()) {
            // Drop the entries of notes that ended on their own.
            switchedOn_.erase(std::remove_if(switchedOn_.begin(), switchedOn_.end(),
                                             [this](uint16_t i) { return !sounding_[i]; }),
                              switchedOn_.end());
        }
        switchedOn_.push_back(static_cast<uint16_t>(index));
    }
    sounding_[index] = on;
}

void MidiSequencer::notesOff(const MidiSend& out) {
    // By channel, then note.
    std::sort(switchedOn_.begin(), switchedOn_.end());
    for (uint16_t i : switchedOn_)
        if (sounding_[i]) {
            // Note-off on channel i / 128 for note i % 128, with velocity 0.
            out((0x80 | uint32_t(i) / 128) | (uint32_t(i) % 128) << 8);
            sounding_[i] = false;
        }
    switchedOn_.clear();
}

void MidiSequencer::start(std::shared_ptr<const MidiSong> song, bool loop, const MidiSend& out) {
    song_ = std::move(song);
    loop_ = loop;
    index_ = 0;
    time_ = 0;
    repetitions_ = 0;
    // Every channel starts at volume 100 until the song sets its own.
    channelVolume_.fill(100);
    loops_.clear();
    // A song without volume events must still follow the music volume
    // (a volume of 0 silences it), so every channel gets it at the start.
    if (song_) sendVolumes(out);
}

void MidiSequencer::play(std::shared_ptr<const MidiSong> song, bool loop, const MidiSend& out) {
    // Unlike start, play silences the sounding notes and drops any queued follow-up.
    notesOff(out);
    next_.reset();
    start(std::move(song), loop, out);
}

void MidiSequencer::queue(std::shared_ptr<const MidiSong> song, bool loop) {
    next_ = std::move(song);
    nextLoop_ = loop;
}

void MidiSequencer::stop(const MidiSend& out) {
    notesOff(out);
    // Controller 123 (all notes off) on every channel also catches notes the tracking never saw.
    for (uint32_t c = 0; c < 16; ++c) out(controller(c, 123, 0));
    song_.reset();
    next_.reset();
    loops_.clear();
}

void MidiSequencer::setVolume(float volume, const MidiSend& out) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (song_) sendVolumes(out);
}

void MidiSequencer::advance(double seconds, const MidiSend& out) {
    if (!song_) return;
    time_ += seconds;
    uint32_t taken = 0;
    for (;;) {
        const std::vector<MidiEvent>& events = song_->events;
        while (index_ < events.size() && events[index_].time <= time_) {
            const MidiEvent& e = events[index_++];
            ++taken;
            const uint32_t status = e.message & 0xFF, kind = status & 0xF0, channel = status & 0x0F;
            const uint32_t data1 = (e.message >> 8) & 0x7F, data2 = (e.message >> 16) & 0x7F;
            // Controller 116 marks a loop start: it stores the index after itself, its time and
            // its value as the repeat count (0 for endless). A fifth nested start drops the
            // outermost.
            if (kind == 0xB0 && data1 == 116) {
                if (loops_.size() == 4) loops_.erase(loops_.begin());
                loops_.push_back({index_, e.time, static_cast<uint8_t>(data2)});
                continue;
            }
            if (kind == 0xB0 && data1 == 117) {
                if (loops_.empty()) continue;
                LoopEntry& top = loops_.back();
                // A value below 64 ends the innermost loop without jumping back.
                if (data2 < 64) {
                    loops_.pop_back();
                    continue;
                }
                // A loop of no length, or any loop once this call has
                // taken its share of events, is left instead of spinning.
                if (e.time <= top.time || taken >= kMaxEventsPerAdvance) {
                    loops_.pop_back();
                    continue;
                }
                // A count of n gives n passes in total: with 2, the first loop end jumps back and
                // the second leaves.
                if (top.count != 0 && --top.count == 0) {
                    loops_.pop_back();
                    continue;
                }
                notesOff(out);
                index_ = top.index;
                // The time run past the loop end is kept, so timing stays continuous after the
                // jump.
                time_ = top.time + (time_ - e.time);
                continue;
            }
            uint32_t message = e.message;
            // A note-on with velocity 0 counts as a note-off.
            if (kind == 0x90 && data2 > 0) {
                setSounding(channel * 128 + data1, true);
            } else if (kind == 0x80 || kind == 0x90) {
                setSounding(channel * 128 + data1, false);
            } else if (kind == 0xB0 && data1 == 7) {
                // The song's own value is stored unscaled so that setVolume can rescale it later.
                channelVolume_[channel] = static_cast<uint8_t>(data2);
                message = controller(channel, 7, scaled(static_cast<uint8_t>(data2)));
            }
            out(message);
        }
        if (index_ < events.size()) return;
        // All events are sent, but the span up to the song's last tick still has to pass.
        if (time_ < song_->duration) return;
        double carry = time_ - song_->duration;
        notesOff(out);
        if (loop_ && song_->duration > 0) {
            // Past the event limit, whole repetitions are skipped, so the carry fits within one
            // pass.
            if (taken >= kMaxEventsPerAdvance) carry = std::fmod(carry, song_->duration);
            ++taken;  // an empty song restarting counts as well
            index_ = 0;
            time_ = carry;
            loops_.clear();
            ++repetitions_;
            continue;
        }
        if (next_) {
            std::shared_ptr<const MidiSong> next = std::move(next_);
            next_.reset();
            start(std::move(next), nextLoop_, out);
            // The follow-up starts with the time that ran past the previous song's end.
            time_ = carry;
            continue;
        }
        song_.reset();
        return;
    }
}

}  // namespace zorbit
