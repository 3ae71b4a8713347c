#pragma once
// Standard MIDI files flattened into one time-stamped list of channel
// messages, ready for the sequencer.

#include <cstdint>
#include <vector>

#include "engine/base/byte_view.h"

namespace zorbit {

struct MidiEvent {
    double time = 0;    // seconds from the song's start
    uint32_t tick = 0;
    uint32_t message = 0;  // status | data1 << 8 | data2 << 16
};

struct MidiSong {
    uint16_t format = 0;
    uint16_t division = 0;
    uint32_t tracks = 0;
    uint32_t metaEvents = 0;
    uint32_t sysexEvents = 0;
    uint32_t tempoEvents = 0;
    bool allTracksEnded = true;
    uint32_t endTick = 0;
    double duration = 0;
    std::vector<MidiEvent> events;
};

MidiSong parseMidi(ByteView bytes);

}  // namespace zorbit
