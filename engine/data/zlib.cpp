// Table-driven DEFLATE decoder. It raises exactly the messages a plain
// bit-at-a-time decoder would raise, in the same situations: the checks
// below that look at how many bits remain exist for that reason.

#include "engine/data/zlib.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace zorbit {
namespace {

[[noreturn]] void fail(const char* message) { throw std::runtime_error(message); }

// Codes are at most 15 bits; literal and length codes are looked up 10 bits at a time, distances 8
// and code lengths 7, with longer codes going through a sub-table.
constexpr unsigned kMaxBits = 15;
constexpr unsigned kLitRootBits = 10;
constexpr unsigned kDistRootBits = 8;
constexpr unsigned kLenRootBits = 7;

// Entry layout: bits 0-4 code length, 5-7 kind, 8-12 extra bits (or the
// index bits of a sub-table), 16-31 value (literal, base, symbol or the
// sub-table's offset).
enum Kind : uint32_t { kLiteral = 0, kLength = 1, kEnd = 2, kSub = 3, kInvalid = 4, kBadSymbol = 5 };

// The value takes the top 16 bits, so a literal, a base or a sub-table offset must stay below
// 65536.
constexpr uint32_t entry(uint32_t length, Kind kind, uint32_t extra, uint32_t value) {
    return length | (uint32_t(kind) << 5) | (extra << 8) | (value << 16);
}
inline uint32_t entryLength(uint32_t e) { return e & 31; }
inline uint32_t entryKind(uint32_t e) { return (e >> 5) & 7; }
inline uint32_t entryExtra(uint32_t e) { return (e >> 8) & 31; }
inline uint32_t entryValue(uint32_t e) { return e >> 16; }

// Base and extra-bit count of length symbols 257 to 285 and distance symbols 0 to 29: symbol 265
// gives 11 plus one extra bit, so length 11 or 12.
constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

enum class CodeSet { kCodeLengths, kLiterals, kDistances };

// Payload of one symbol (everything except its code length).
uint32_t payload(CodeSet set, unsigned symbol) {
    switch (set) {
        case CodeSet::kCodeLengths: return entry(0, kLiteral, 0, symbol);
        case CodeSet::kLiterals:
            if (symbol < 256) return entry(0, kLiteral, 0, symbol);
            if (symbol == 256) return entry(0, kEnd, 0, 0);
            if (symbol <= 285) return entry(0, kLength, kLengthExtra[symbol - 257], kLengthBase[symbol - 257]);
            // Literal symbols 286 and 287 have codes in the fixed table but no meaning; they are
            // refused only when decoded.
            return entry(0, kBadSymbol, 0, symbol);
        case CodeSet::kDistances:
            if (symbol < 30) return entry(0, kLiteral, kDistExtra[symbol], kDistBase[symbol]);
            return entry(0, kBadSymbol, 0, symbol);
    }
    return 0;
}

// A root table of 2^rootBits entries indexed by the next input bits, with
// sub-tables for longer codes. Unassigned codes of incomplete sets are
// kInvalid entries.
struct HuffmanTable {
    unsigned rootBits = 0;
    std::vector<uint32_t> entries;

    // Builds the canonical code; raises for an over-subscribed set.
    void build(const uint8_t* lengths, unsigned n, CodeSet set, unsigned root) {
        rootBits = root;
        uint16_t count[kMaxBits + 1] = {};
        for (unsigned s = 0; s < n; ++s) ++count[lengths[s]];
        // Counts how many codes of each length remain free: starting from 1, each longer length
        // doubles the room. Three codes of length 1 give 2 - 3 = -1, too many to fit. A positive
        // remainder is allowed and leaves kInvalid entries.
        int left = 1;
        for (unsigned len = 1; len <= kMaxBits; ++len) {
            left <<= 1;
            left -= count[len];
            if (left < 0) fail("inflate: übervoller Huffman-Code");
        }
        uint32_t next[kMaxBits + 2] = {};
        uint32_t code = 0;
        // Length 0 marks unused symbols and must not shift the codes. next[len] becomes the first
        // canonical code of each length, so lengths 2,2,3,3 give 00, 01, 100, 101.
        count[0] = 0;
        for (unsigned len = 1; len <= kMaxBits; ++len) {
            code = (code + count[len - 1]) << 1;
            next[len] = code;
        }
        const uint32_t rootSize = 1u << root, rootMask = rootSize - 1;
        entries.assign(rootSize, entry(0, kInvalid, 0, 0));
        uint8_t subBits[1u << kLitRootBits] = {};
        uint32_t reversed[288];
        for (unsigned s = 0; s < n; ++s) {
            unsigned len = lengths[s];
            if (!len) continue;
            uint32_t c = next[len]++, r = 0;
            // DEFLATE sends a Huffman code from its top bit while the buffer is read from the
            // bottom, so the code is bit-reversed into the index it will appear as.
            for (unsigned i = 0; i < len; ++i) r |= ((c >> i) & 1u) << (len - 1 - i);
            reversed[s] = r;
            if (len <= root) {
                uint32_t e = payload(set, s) | len;
                // A code no longer than the root fills every index whose low len bits equal it: a
                // 7-bit code in a 10-bit root takes 8 entries, 128 apart.
                for (uint32_t i = r; i < rootSize; i += 1u << len) entries[i] = e;
            } else {
                uint8_t& b = subBits[r & rootMask];
                b = std::max<uint8_t>(b, static_cast<uint8_t>(len - root));
            }
        }
        // Each root prefix shared by longer codes gets a sub-table of 2^subBits entries appended
        // after the root; the head entry records its offset and width.
        for (uint32_t p = 0; p < rootSize; ++p) {
            if (!subBits[p]) continue;
            uint32_t offset = static_cast<uint32_t>(entries.size());
            entries[p] = entry(root, kSub, subBits[p], offset);
            entries.resize(offset + (1u << subBits[p]), entry(0, kInvalid, 0, 0));
        }
        for (unsigned s = 0; s < n; ++s) {
            unsigned len = lengths[s];
            if (len <= root) continue;
            uint32_t r = reversed[s], head = entries[r & rootMask];
            uint32_t base = entryValue(head), size = 1u << entryExtra(head);
            uint32_t e = payload(set, s) | len;
            // The bits past the root index the sub-table; a code shorter than its width repeats
            // every 2^(len - root) entries, so an 11-bit code in a 2-bit sub-table takes 2 of 4
            // entries.
            for (uint32_t i = r >> root; i < size; i += 1u << (len - root)) entries[base + i] = e;
        }
    }
};

const HuffmanTable& fixedLiterals() {
    static const HuffmanTable table = [] {
        uint8_t lengths[288];
        // DEFLATE's fixed literal code: lengths 8, 9, 7 and 8 for symbols 0-143, 144-255, 256-279
        // and 280-287.
        for (int s = 0; s < 288; ++s) lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
        HuffmanTable t;
        t.build(lengths, 288, CodeSet::kLiterals, kLitRootBits);
        return t;
    }();
    return table;
}

// All 32 five-bit codes, so that the two codes without a distance (30, 31)
// decode to symbols and are refused as such.
const HuffmanTable& fixedDistances() {
    static const HuffmanTable table = [] {
        uint8_t lengths[32];
        std::fill(lengths, lengths + 32, 5);
        HuffmanTable t;
        t.build(lengths, 32, CodeSet::kDistances, kDistRootBits);
        return t;
    }();
    return table;
}

// Decodes one raw DEFLATE stream into a caller's vector, throwing InflateLimitExceeded once output
// passes the limit; a dynamic block rebuilds the member tables.
class Inflater {
public:
    Inflater(const uint8_t* in, uint32_t size, uint32_t limit) : in_(in), size_(size), limit_(limit) {}

    void run(std::vector<uint8_t>& out) {
        out_ = &out;
        for (;;) {
            uint32_t last = bits(1);
            uint32_t type = bits(2);
            if (type == 0) {
                stored();
            } else if (type == 1) {
                codes(fixedLiterals(), fixedDistances());
            } else if (type == 2) {
                dynamic();
                codes(literals_, distances_);
            } else {
                fail("inflate: Blocktyp 3 gibt es nicht");
            }
            if (last) break;
        }
        out.resize(outPos_);
    }

    // Input bytes taken, minus whole bytes still unread in the buffer; a partly read byte counts
    // as used.
    uint32_t used() const { return pos_ - bitCount_ / 8; }

private:
    // Keeps at least 57 bits buffered while input lasts; bits above
    // bitCount_ are either copies of input not yet counted or zero.
    void refill() {
        // With 8 bytes left, all 8 are or-ed in, but only whole bytes below bit 64 are counted:
        // from 5 buffered bits, pos_ advances 7 bytes and bitCount_ becomes 61, which equals 5 |
        // 56.
        if (size_ - pos_ >= 8) {
            uint64_t word;
            std::memcpy(&word, in_ + pos_, 8);
            word = toLittleEndian(word);
            bitBuf_ |= word << bitCount_;
            pos_ += (63 - bitCount_) >> 3;
            bitCount_ |= 56;
        } else {
            while (bitCount_ <= 56 && pos_ < size_) {
                bitBuf_ |= uint64_t(in_[pos_++]) << bitCount_;
                bitCount_ += 8;
            }
        }
    }
    static uint64_t toLittleEndian(uint64_t v) {
        if constexpr (std::endian::native == std::endian::little) return v;
        uint64_t r = 0;
        for (int i = 0; i < 8; ++i) r |= ((v >> (8 * i)) & 0xFF) << (56 - 8 * i);
        return r;
    }
    void consume(unsigned n) {
        bitBuf_ >>= n;
        bitCount_ -= n;
    }
    // Returns n bits, the stream's first bit lowest; n never exceeds 16 here, so one refill
    // suffices while input lasts.
    uint32_t bits(unsigned n) {
        if (bitCount_ < n) {
            refill();
            if (bitCount_ < n) fail("inflate: Eingabe zu kurz");
        }
        uint32_t v = static_cast<uint32_t>(bitBuf_ & ((uint64_t(1) << n) - 1));
        consume(n);
        return v;
    }
    // One symbol's entry. A bit-at-a-time decoder needs all 15 bits to call
    // a code invalid, and runs out of input on a code longer than what is
    // left: the same two checks here.
    uint32_t decode(const HuffmanTable& table) {
        // The lookup may use bits past the input's end, which are zero; an invalid entry or a code
        // longer than the real bits then fails as too short input.
        if (bitCount_ < kMaxBits) refill();
        const uint32_t* t = table.entries.data();
        uint32_t e = t[bitBuf_ & ((1u << table.rootBits) - 1)];
        if (entryKind(e) == kSub)
            e = t[entryValue(e) + ((bitBuf_ >> table.rootBits) & ((1u << entryExtra(e)) - 1))];
        if (entryKind(e) == kInvalid) {
            if (bitCount_ < kMaxBits) fail("inflate: Eingabe zu kurz");
            fail("inflate: ungültiger Huffman-Code");
        }
        unsigned len = entryLength(e);
        if (len > bitCount_) fail("inflate: Eingabe zu kurz");
        consume(len);
        return e;
    }

    // Room for one more match (and the over-long copies below) without a
    // test per byte.
    uint8_t* room(uint32_t n) {
        // Keeps 16 bytes beyond the match so the 8-byte copy steps may overrun; growth at least
        // doubles the size, keeping single-byte appends cheap.
        size_t need = size_t(outPos_) + n + 16;
        if (need > out_->size()) out_->resize(std::max({need, out_->size() * 2, out_->capacity()}));
        return out_->data();
    }
    void checkLimit() {
        // Tested after each write, so a match can run past the limit before the exception.
        if (outPos_ > limit_) throw InflateLimitExceeded();
    }

    void stored() {
        // A stored block starts on a byte boundary, so the rest of the current byte is dropped;
        // NLEN must be LEN's complement.
        consume(bitCount_ & 7);
        uint32_t len = bits(16);
        uint32_t nlen = bits(16);
        if (len != (~nlen & 0xFFFF)) fail("inflate: gespeicherter Block mit falscher Länge");
        // Give back whole buffered bytes; the block is copied straight from the input.
        pos_ -= bitCount_ / 8;
        bitBuf_ = 0;
        bitCount_ = 0;
        if (size_ - pos_ < len) fail("inflate: Eingabe zu kurz");
        // Tested before the copy, in 64 bits so outPos_ plus len cannot wrap.
        if (uint64_t(outPos_) + len > limit_) throw InflateLimitExceeded();
        uint8_t* o = room(len);
        std::memcpy(o + outPos_, in_ + pos_, len);
        outPos_ += len;
        pos_ += len;
    }

    void dynamic() {
        static constexpr uint8_t kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
        // 257-288 literal, 1-32 distance and 4-19 code-length lengths are announced; more than 286
        // or 30 are refused.
        unsigned nlen = bits(5) + 257;
        unsigned ndist = bits(5) + 1;
        unsigned ncode = bits(4) + 4;
        if (nlen > 286 || ndist > 30) fail("inflate: zu viele Codelängen");
        uint8_t lengths[286 + 30] = {};
        for (unsigned i = 0; i < ncode; ++i) lengths[kOrder[i]] = static_cast<uint8_t>(bits(3));
        lengthCodes_.build(lengths, 19, CodeSet::kCodeLengths, kLenRootBits);
        std::fill(lengths, lengths + 19, 0);
        unsigned index = 0;
        // Literal and distance lengths decode as one sequence, so a repeat may run from the last
        // literal lengths into the distance lengths; overrunning the total is refused.
        while (index < nlen + ndist) {
            unsigned symbol = entryValue(decode(lengthCodes_));
            if (symbol < 16) {
                lengths[index++] = static_cast<uint8_t>(symbol);
                continue;
            }
            uint8_t len = 0;
            unsigned repeat;
            // 16 repeats the previous length 3-6 times, 17 writes 3-10 zeros and 18 writes 11-138;
            // symbol 256 must end up with a code or the block could never end.
            if (symbol == 16) {
                if (index == 0) fail("inflate: Wiederholung ohne Vorgänger");
                len = lengths[index - 1];
                repeat = 3 + bits(2);
            } else if (symbol == 17) {
                repeat = 3 + bits(3);
            } else {
                repeat = 11 + bits(7);
            }
            if (index + repeat > nlen + ndist) fail("inflate: zu viele Codelängen");
            while (repeat--) lengths[index++] = len;
        }
        if (lengths[256] == 0) fail("inflate: kein Blockende-Code");
        literals_.build(lengths, nlen, CodeSet::kLiterals, kLitRootBits);
        distances_.build(lengths + nlen, ndist, CodeSet::kDistances, kDistRootBits);
    }

    void codes(const HuffmanTable& lit, const HuffmanTable& dist) {
        for (;;) {
            uint32_t e = decode(lit);
            uint32_t kind = entryKind(e);
            if (kind == kLiteral) {
                uint8_t* o = room(1);
                o[outPos_++] = static_cast<uint8_t>(entryValue(e));
                checkLimit();
                continue;
            }
            if (kind == kEnd) return;
            if (kind == kBadSymbol) fail("inflate: ungültiges Längensymbol");
            // Length and distance are base plus extra bits: length symbol 265 with extra bit 1
            // gives 12, distance symbol 4 with extra bit 0 gives 5.
            uint32_t length = entryValue(e) + bits(entryExtra(e));
            uint32_t d = decode(dist);
            if (entryKind(d) == kBadSymbol) fail("inflate: ungültiges Distanzsymbol");
            uint32_t distance = entryValue(d) + bits(entryExtra(d));
            if (distance > outPos_) fail("inflate: Distanz vor dem Anfang");
            uint8_t* o = room(length) + outPos_;
            const uint8_t* from = o - distance;
            // From distance 8 on, each 8-byte chunk is read wholly before the bytes it writes, so
            // memcpy never overlaps; shorter distances repeat a pattern byte by byte, distance 1
            // being a run of one byte.
            if (distance >= 8) {
                // Copies in steps of 8 may run up to 7 bytes past the match
                // into the slack that room() keeps; those bytes are
                // overwritten later or cut off at the end.
                for (uint32_t i = 0; i < length; i += 8) std::memcpy(o + i, from + i, 8);
            } else if (distance == 1) {
                std::memset(o, *from, length);
            } else {
                for (uint32_t i = 0; i < length; ++i) o[i] = from[i];
            }
            outPos_ += length;
            checkLimit();
        }
    }

    const uint8_t* in_;
    uint32_t size_;
    uint32_t pos_ = 0;
    uint64_t bitBuf_ = 0;
    unsigned bitCount_ = 0;
    uint32_t limit_;
    std::vector<uint8_t>* out_ = nullptr;
    uint32_t outPos_ = 0;
    HuffmanTable lengthCodes_, literals_, distances_;
};

}  // namespace

// No DEFLATE stream expands beyond about 1032 times its input, which bounds what a size hint may
// reserve.
uint64_t maxInflatedSize(uint32_t inputSize) { return uint64_t(inputSize) * 1032; }

std::vector<uint8_t> inflateRaw(const uint8_t* data, uint32_t size, int32_t expectedSize, uint32_t* used,
                                uint32_t outputLimit) {
    std::vector<uint8_t> out;
    if (expectedSize > 0) {
        // The announced size is a hint from the file: never reserve more
        // than the input could possibly produce.
        uint64_t cap = std::min<uint64_t>({uint64_t(expectedSize), maxInflatedSize(size), outputLimit});
        out.reserve(static_cast<size_t>(cap) + 300);
    }
    Inflater inflater(data, size, outputLimit);
    inflater.run(out);
    if (used) *used = inflater.used();
    return out;
}

std::vector<uint8_t> zlibDecompress(const uint8_t* data, uint32_t size, int32_t expectedSize, uint32_t outputLimit) {
    // The first byte's low nibble must be 8, for deflate. Both bytes, read high byte first, must
    // be a multiple of 31. The preset-dictionary flag is refused.
    if (size < 6) fail("zlib: Eingabe zu kurz");
    uint32_t header = (uint32_t(data[0]) << 8) | data[1];
    if ((data[0] & 0x0F) != 8 || header % 31 != 0 || (data[1] & 0x20)) fail("zlib: kein Deflate-Kopf");
    uint32_t used = 0;
    std::vector<uint8_t> out = inflateRaw(data + 2, size - 2, expectedSize, &used, outputLimit);
    // The checksum is tested only when its four big-endian bytes follow the stream; a shorter tail
    // is accepted unchecked.
    uint32_t rest = size - 2 - used;
    if (rest >= 4) {
        const uint8_t* t = data + 2 + used;
        uint32_t expected = (uint32_t(t[0]) << 24) | (uint32_t(t[1]) << 16) | (uint32_t(t[2]) << 8) | t[3];
        if (adler32(out.data(), out.size()) != expected) fail("zlib: Adler-32 stimmt nicht");
    }
    return out;
}

// a starts at 1 and sums the bytes, b sums each a, both modulo 65521; b fills the high 16 bits.
uint32_t adler32(const uint8_t* data, size_t size) {
    uint32_t a = 1, b = 0;
    while (size) {
        // 5552 bytes is the longest run whose sums cannot overflow 32 bits.
        size_t n = std::min<size_t>(size, 5552);
        size -= n;
        while (n--) {
            a += *data++;
            b += a;
        }
        a %= 65521;
        b %= 65521;
    }
    return (b << 16) | a;
}

}  // namespace zorbit
