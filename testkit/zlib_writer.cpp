/*
 * Encodes deflate streams by hand on a BitWriter that fills each byte from its lowest bit:
 * deflateRaw emits either one fixed-Huffman block of greedy matches or a series of stored blocks,
 * and zlibWrap adds the two-byte zlib header and the big-endian Adler-32 of the uncompressed data.
 * zlibCompress chains the two.
 */
#include "testkit/zlib_writer.h"

#include <algorithm>

#include "engine/data/zlib.h"

namespace zorbit::testkit {

// Writes the value's low n bits lowest first, opening a new zero byte whenever the previous one is
// full.
BitWriter& BitWriter::bits(uint32_t value, unsigned n) {
    for (unsigned i = 0; i < n; ++i) {
        if (used_ == 0) bytes_.push_back(0);
        bytes_.back() |= static_cast<uint8_t>(((value >> i) & 1u) << used_);
        used_ = (used_ + 1) & 7;
    }
    return *this;
}

BitWriter& BitWriter::code(uint32_t c, unsigned n) {
    // Huffman codes go most significant bit first, unlike the header fields and extra bits written
    // by bits().
    for (unsigned i = n; i-- > 0;) bits((c >> i) & 1u, 1);
    return *this;
}

BitWriter& BitWriter::fixedLiteral(unsigned s) {
    // The fixed literal/length table: 'A' (65) is 0x71 in 8 bits, 256 is seven zero bits, and 285
    // is 0xC5 in 8 bits.
    if (s < 144) return code(0x30 + s, 8);
    if (s < 256) return code(0x190 + (s - 144), 9);
    if (s < 280) return code(s - 256, 7);
    return code(0xC0 + (s - 280), 8);
}

BitWriter& BitWriter::align() {
    // Leaves the unused bits of a partly filled byte as zeros so the next bit starts a new byte;
    // when already aligned nothing changes.
    used_ = 0;
    return *this;
}

std::vector<uint8_t> BitWriter::bytes() const { return bytes_; }

namespace {

constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

void match(BitWriter& w, unsigned length, unsigned distance) {
    // Searches each table from the top for the largest base not above the value: length 10 is
    // symbol 264 with no extra bits, and distance 100 is code 13 with extra value 3 in 5 bits.
    unsigned l = 28;
    while (kLengthBase[l] > length) --l;
    w.fixedLiteral(257 + l).bits(length - kLengthBase[l], kLengthExtra[l]);
    unsigned d = 29;
    while (kDistBase[d] > distance) --d;
    w.fixedDistance(d).bits(distance - kDistBase[d], kDistExtra[d]);
}

// Greedy matches found through a hash of the next three bytes; enough to
// make level data shrink and to exercise every part of a decoder.
void fixedBlock(BitWriter& w, const std::vector<uint8_t>& data) {
    // BFINAL 1 and block type 1 (fixed Huffman), since the whole input goes into this one block.
    w.bits(1, 1).bits(1, 2);
    constexpr uint32_t kWindow = 32768, kHashSize = 1 << 15;
    // Holds only the latest position for each hash, so each step tries just one candidate.
    std::vector<int32_t> head(kHashSize, -1);
    auto hash = [&](size_t i) { return ((data[i] << 10) ^ (data[i + 1] << 5) ^ data[i + 2]) & (kHashSize - 1); };
    size_t i = 0;
    while (i < data.size()) {
        unsigned bestLength = 0, bestDistance = 0;
        if (i + 3 <= data.size()) {
            uint32_t h = hash(i);
            int32_t cand = head[h];
            head[h] = static_cast<int32_t>(i);
            // A candidate within the window may overlap the current position, which deflate allows
            // for repeated runs.
            if (cand >= 0 && i - cand <= kWindow) {
                size_t n = 0, limit = std::min<size_t>(258, data.size() - i);
                while (n < limit && data[cand + n] == data[i + n]) ++n;
                if (n >= 3) bestLength = static_cast<unsigned>(n), bestDistance = static_cast<unsigned>(i - cand);
            }
        }
        if (bestLength) {
            match(w, bestLength, bestDistance);
            // Positions inside the match are hashed too, so later data can refer back into it.
            for (size_t k = i + 1; k < i + bestLength && k + 3 <= data.size(); ++k) head[hash(k)] = static_cast<int32_t>(k);
            i += bestLength;
        } else {
            w.fixedLiteral(data[i]);
            ++i;
        }
    }
    // End of block; empty input gives just the block header and this code.
    w.fixedLiteral(256);
}

}  // namespace

std::vector<uint8_t> deflateRaw(const std::vector<uint8_t>& data, Deflate mode, uint32_t maxStoredBlock) {
    BitWriter w;
    if (mode == Deflate::kFixed) {
        fixedBlock(w, data);
        return w.bytes();
    }
    // Stored blocks hold at most 65535 bytes; the do-while always writes at least one block, so
    // empty input gets a single empty final block.
    maxStoredBlock = std::clamp<uint32_t>(maxStoredBlock, 1, 65535);
    size_t at = 0;
    do {
        size_t n = std::min<size_t>(maxStoredBlock, data.size() - at);
        bool last = at + n == data.size();
        w.bits(last ? 1 : 0, 1).bits(0, 2).align();
        // LEN and its complement NLEN, low byte first, then the bytes unchanged; with a limit of
        // 65535, 70000 bytes make blocks of 65535 and 4465.
        w.bits(static_cast<uint32_t>(n), 16).bits(static_cast<uint32_t>(~n & 0xFFFF), 16);
        for (size_t k = 0; k < n; ++k) w.bits(data[at + k], 8);
        at += n;
    } while (at < data.size());
    return w.bytes();
}

std::vector<uint8_t> zlibWrap(const std::vector<uint8_t>& raw, const std::vector<uint8_t>& original) {
    std::vector<uint8_t> out;
    out.reserve(raw.size() + 6);
    // 0x78 0x01 means deflate with a 32K window and no dictionary; the pair read as a 16-bit
    // number is a multiple of 31.
    out.push_back(0x78);
    out.push_back(0x01);
    out.insert(out.end(), raw.begin(), raw.end());
    uint32_t a = adler32(original.data(), original.size());
    // Adler-32 of the uncompressed data, most significant byte first.
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(a >> (8 * i)));
    return out;
}

std::vector<uint8_t> zlibCompress(const std::vector<uint8_t>& data, Deflate mode) {
    return zlibWrap(deflateRaw(data, mode), data);
}

}  // namespace zorbit::testkit
