#pragma once
// Small DEFLATE and zlib writers for tests, seeds and demo data, so that
// compressed levels can be made without a zlib library: stored blocks, and
// fixed-code blocks with a simple match search. BitWriter builds hand-made
// streams, broken ones included.

#include <cstdint>
#include <vector>

namespace zorbit::testkit {

class BitWriter {
public:
    // value's n low bits, least significant first (header fields, extra bits).
    BitWriter& bits(uint32_t value, unsigned n);
    // A Huffman code of n bits, most significant bit first as DEFLATE sends codes.
    BitWriter& code(uint32_t code, unsigned n);
    // A fixed-code literal/length symbol (0..287) or distance symbol (0..31).
    BitWriter& fixedLiteral(unsigned symbol);
    BitWriter& fixedDistance(unsigned symbol) { return code(symbol, 5); }
    // Pads to a byte boundary with zero bits.
    BitWriter& align();
    BitWriter& byte(uint8_t b) { return align().bits(b, 8); }
    std::vector<uint8_t> bytes() const;

private:
    std::vector<uint8_t> bytes_;
    unsigned used_ = 0;  // bits used in the last byte
};

enum class Deflate { kStored, kFixed };

// A bare DEFLATE stream; stored blocks are cut every maxStoredBlock bytes.
std::vector<uint8_t> deflateRaw(const std::vector<uint8_t>& data, Deflate mode, uint32_t maxStoredBlock = 65535);
// The zlib container: header 0x78 0x01, the stream and the Adler-32.
std::vector<uint8_t> zlibCompress(const std::vector<uint8_t>& data, Deflate mode = Deflate::kFixed);
// Wraps a bare DEFLATE stream; the Adler-32 of `original` is appended.
std::vector<uint8_t> zlibWrap(const std::vector<uint8_t>& raw, const std::vector<uint8_t>& original);

}  // namespace zorbit::testkit
