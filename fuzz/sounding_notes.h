#pragma once
// The notes a MIDI output would be sounding, from the messages sent to it:
// the fuzz harnesses check that stopping the music leaves none.

#include <bitset>
#include <cstdint>

namespace zorbit::fuzz {

struct SoundingNotes {
    std::bitset<16 * 128> on;
    void send(uint32_t m) {
        const uint32_t kind = m & 0xF0, index = (m & 0x0F) * 128 + ((m >> 8) & 0x7F);
        if (kind == 0x90 && ((m >> 16) & 0x7F) > 0) on[index] = true;
        else if (kind == 0x80 || kind == 0x90) on[index] = false;
    }
};

}  // namespace zorbit::fuzz
