#pragma once
// The bit reader and the 8-bit Huffman trees shared by the Smacker video
// and audio decoders. Bits come from the lowest bit of each byte upwards;
// bits past the end read as 0 and are counted, never an error, because
// truncated streams occur in real movies and must still play.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "engine/base/byte_view.h"

namespace zorbit::smacker {

class BitReader {
public:
    explicit BitReader(ByteView bytes) : data_(bytes.data()), bits_(static_cast<uint64_t>(bytes.size()) * 8) {}

    uint32_t bit() {
        if (pos_ >= bits_) {
            ++overrun_;
            ++pos_;
            return 0;
        }
        uint32_t b = (data_[pos_ >> 3] >> (pos_ & 7)) & 1u;
        ++pos_;
        return b;
    }
    uint32_t bits(int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) v |= bit() << i;
        return v;
    }
    // The next n bits (n <= 32) without taking them; bits past the end are 0.
    uint32_t peek(int n) const {
        uint64_t byte = pos_ >> 3, bytes = bits_ >> 3;
        uint64_t word = 0;
        if (byte + 8 <= bytes) {
            std::memcpy(&word, data_ + byte, 8);  // both builds run on little-endian x86
        } else {
            for (uint64_t i = 0; byte + i < bytes && i < 8; ++i) word |= static_cast<uint64_t>(data_[byte + i]) << (8 * i);
        }
        return static_cast<uint32_t>((word >> (pos_ & 7)) & ((1ull << n) - 1));
    }
    void skip(unsigned n) {
        uint64_t end = pos_ + n;
        if (end > bits_) overrun_ += static_cast<uint32_t>(end - std::max(bits_, pos_));
        pos_ = end;
    }
    bool overrun() const { return overrun_ != 0; }
    uint32_t overruns() const { return overrun_; }

private:
    const uint8_t* data_;
    uint64_t bits_;
    uint64_t pos_ = 0;
    uint32_t overrun_ = 0;
};

// An 8-bit tree; empty means absent (every decode gives 0, reads nothing).
// Node i: leaf when one[i] < 0 (value in value[i]); otherwise its 0-branch
// is node i + 1 and its 1-branch node one[i].
struct SmallTree {
    std::vector<int32_t> one;
    std::vector<uint8_t> value;
};

// A tree of more than 256 leaves is not a Smacker tree: overrun bits (all
// zero, all leaves) cannot grow one, but damaged bits must not either.
constexpr size_t kSmallTreeMaxNodes = 511;

inline void readSmallNode(BitReader& in, SmallTree& t, int depth) {
    if (depth > 256 || t.one.size() >= kSmallTreeMaxNodes) throw std::runtime_error("Smacker: Baum zu tief");
    size_t me = t.one.size();
    t.one.push_back(-1);
    t.value.push_back(0);
    if (in.bit()) {
        readSmallNode(in, t, depth + 1);
        t.one[me] = static_cast<int32_t>(t.one.size());
        readSmallNode(in, t, depth + 1);
    } else {
        t.value[me] = static_cast<uint8_t>(in.bits(8));
    }
}

inline SmallTree readSmallTree(BitReader& in) {
    SmallTree t;
    readSmallNode(in, t, 0);
    return t;
}

// Presence bit, then the tree and a closing bit.
inline SmallTree readWrappedTree(BitReader& in) {
    SmallTree t;
    if (in.bit()) {
        t = readSmallTree(in);
        in.bit();
    }
    return t;
}

inline uint8_t decode(const SmallTree& t, BitReader& in) {
    if (t.one.empty()) return 0;
    size_t i = 0;
    for (int steps = 0; t.one[i] >= 0; ++steps) {
        if (steps >= 256) return 0;
        i = in.bit() ? static_cast<size_t>(t.one[i]) : i + 1;
    }
    return t.value[i];
}

}  // namespace zorbit::smacker
