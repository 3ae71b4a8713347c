// Any bytes as a song built directly (times, messages, duration, loop
// flags): advance always returns, whatever the loops, so that the music
// thread never spins under its lock; stopping leaves no note sounding.

#include <memory>

#include "engine/audio/midi_sequencer.h"
#include "fuzz/sounding_notes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    auto song = std::make_shared<zorbit::MidiSong>();
    // Times step in tiny or large amounts so that loops of (almost) no
    // length are common.
    const double scale = data[0] & 1 ? 1e-9 : 0.01;
    song->duration = data[1] * scale;
    double time = 0;
    for (size_t i = 3; i + 3 < size; i += 4) {
        time += data[i] * scale;
        const uint32_t status = 0x80 | (data[i + 1] & 0x7F);
        if (status >= 0xF0) continue;
        song->events.push_back({time, 0, status | uint32_t(data[i + 2] & 0x7F) << 8 | uint32_t(data[i + 3] & 0x7F) << 16});
    }
    if (time > song->duration) song->duration = time;
    zorbit::fuzz::SoundingNotes notes;
    zorbit::MidiSend out = [&notes](uint32_t m) { notes.send(m); };
    zorbit::MidiSequencer seq;
    seq.play(song, data[2] & 1, out);
    if (data[2] & 2) seq.queue(song, data[2] & 4);
    for (int i = 0; i < 40; ++i) seq.advance(data[2] & 8 ? 0.25 : 0.002 * i, out);
    seq.stop(out);
    if (notes.on.any()) __builtin_trap();
    return 0;
}
