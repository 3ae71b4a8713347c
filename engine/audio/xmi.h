#pragma once
// XMI music (extended MIDI in an IFF container, 120 ticks per second) to a
// standard MIDI file of format 0 with the same clock.

#include <cstdint>
#include <vector>

#include "engine/base/byte_view.h"

namespace zorbit {

struct XmiStats {
    uint32_t sequences = 0;
    uint32_t declaredSequences = 0;  // from the XDIR INFO chunk, 0 without one
    uint32_t notes = 0;
    uint32_t events = 0;
    uint32_t loopStarts = 0;  // controller 116
    uint32_t loopEnds = 0;    // controller 117
    uint32_t firstTempo = 0;  // microseconds per quarter note
    uint64_t endTick = 0;
    bool hasTimbres = false;  // a "TIMB" chunk
    bool hasBranches = false; // an "RBRN" chunk
};

std::vector<uint8_t> convertXmi(ByteView bytes, uint32_t sequence, XmiStats& stats);

}  // namespace zorbit
