#pragma once
// The zlib container around DEFLATE, decoded by the engine itself: compressed
// level files keep their main block this way.

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace zorbit {

// Raised instead of the usual messages when the output would pass the limit
// a caller set; that caller turns it into its own message.
struct InflateLimitExceeded : std::runtime_error {
    InflateLimitExceeded() : std::runtime_error("inflate: Ausgabe größer als angekündigt") {}
};

constexpr uint32_t kNoOutputLimit = 0xFFFFFFFFu;

// Decodes a zlib stream. expectedSize only reserves capacity (0 reserves
// nothing) and is never compared with the result. Output beyond outputLimit
// bytes raises InflateLimitExceeded as soon as it is produced.
std::vector<uint8_t> zlibDecompress(const uint8_t* data, uint32_t size, int32_t expectedSize,
                                    uint32_t outputLimit = kNoOutputLimit);

// Decodes a bare DEFLATE stream; *used receives the number of input bytes up
// to and including the one that holds the final block's last bit.
std::vector<uint8_t> inflateRaw(const uint8_t* data, uint32_t size, int32_t expectedSize, uint32_t* used,
                                uint32_t outputLimit = kNoOutputLimit);

uint32_t adler32(const uint8_t* data, size_t size);

// The most bytes a DEFLATE stream of inputSize bytes can decode to: a
// 258-byte match costs at least two bits.
uint64_t maxInflatedSize(uint32_t inputSize);

}  // namespace zorbit
