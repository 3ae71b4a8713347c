// Any bytes as music: the first byte chooses an XMI sequence (below 0x80)
// or a standard MIDI file. A conversion that works must give a file the
// MIDI reader accepts; a song that parses is played by the sequencer with
// loops and a follow-up song, and stopping it leaves no note sounding.

#include <exception>
#include <memory>
#include <vector>

#include "engine/audio/midi.h"
#include "engine/audio/midi_sequencer.h"
#include "engine/audio/xmi.h"
#include "fuzz/sounding_notes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const zorbit::ByteView body(data + 1, static_cast<uint32_t>(size - 1));
    std::shared_ptr<zorbit::MidiSong> song;
    try {
        if (data[0] < 0x80) {
            zorbit::XmiStats stats;
            const std::vector<uint8_t> midi = zorbit::convertXmi(body, data[0] & 3, stats);
            try {
                song = std::make_shared<zorbit::MidiSong>(
                    zorbit::parseMidi(zorbit::ByteView(midi.data(), static_cast<uint32_t>(midi.size()))));
            } catch (const std::exception&) {
                __builtin_trap();  // the converter's own output must read back
            }
            if (song->events.size() > 2 * size_t(stats.events)) __builtin_trap();
        } else {
            song = std::make_shared<zorbit::MidiSong>(zorbit::parseMidi(body));
        }
    } catch (const std::exception&) {
        return 0;
    }
    for (size_t i = 1; i < song->events.size(); ++i)
        if (song->events[i].time < song->events[i - 1].time) __builtin_trap();
    zorbit::fuzz::SoundingNotes notes;
    zorbit::MidiSend out = [&notes](uint32_t m) { notes.send(m); };
    zorbit::MidiSequencer seq;
    seq.play(song, data[0] & 1, out);
    seq.queue(song, true);
    for (int i = 0; i < 64; ++i) seq.advance(0.25 / (1 + i % 7), out);
    seq.setVolume(0.3f, out);
    seq.stop(out);
    if (notes.on.any()) __builtin_trap();
    return 0;
}
