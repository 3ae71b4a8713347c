#pragma once
// MIDI variable-length quantities: 7 bits per byte, high bit = more
// follows, at most four bytes.

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "engine/base/byte_view.h"

namespace zorbit {

constexpr uint32_t kMaxMidiVlq = 0x0FFFFFFFu;

// value must not exceed kMaxMidiVlq.
inline void writeMidiVlq(std::vector<uint8_t>& out, uint32_t value) {
    uint8_t groups[4];
    int n = 0;
    do {
        groups[n++] = static_cast<uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value && n < 4);
    while (n > 1) out.push_back(static_cast<uint8_t>(groups[--n] | 0x80));
    out.push_back(groups[0]);
}

// Raises tooLong (the reader's own message) for a fifth byte.
inline uint32_t readMidiVlq(ByteReader& r, const char* tooLong) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const uint8_t b = r.u8();
        value = (value << 7) | (b & 0x7F);
        if (!(b & 0x80)) return value;
    }
    throw std::runtime_error(tooLong);
}

}  // namespace zorbit
