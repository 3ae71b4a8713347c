// Any bytes as the received stream of a link, arriving in pieces of the
// sizes that the first bytes choose: the messages taken out must be exactly
// those a plain reading of the stream finds, in order, up to the first bad
// length, however the pieces fall.
//
// Input: a byte n (pieces cycle through the next n bytes as sizes, each
// byte b giving b * 16 + 1 bytes), those n bytes, then the stream.

#include <cstdint>
#include <vector>

#include "engine/net/byte_queue.h"

namespace {

std::vector<std::vector<uint8_t>> plainReading(const uint8_t* data, size_t size) {
    std::vector<std::vector<uint8_t>> messages;
    size_t pos = 0;
    while (size - pos >= 2) {
        size_t length = data[pos] | static_cast<size_t>(data[pos + 1]) << 8;
        if (length == 0 || length > zorbit::net::kMaxMessageBytes || size - pos - 2 < length) break;
        messages.emplace_back(data + pos + 2, data + pos + 2 + length);
        pos += 2 + length;
    }
    return messages;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 1 << 20) return 0;
    size_t pieceCount = data[0];
    if (pieceCount == 0 || size < 1 + pieceCount) return 0;
    const uint8_t* pieces = data + 1;
    const uint8_t* stream = pieces + pieceCount;
    size_t streamSize = size - 1 - pieceCount;

    const auto expected = plainReading(stream, streamSize);
    zorbit::net::ByteQueue queue;
    std::vector<uint8_t> out;
    size_t taken = 0, pos = 0, piece = 0;
    bool malformed = false;
    while (pos < streamSize && !malformed) {
        size_t n = static_cast<size_t>(pieces[piece++ % pieceCount]) * 16 + 1;
        if (n > streamSize - pos) n = streamSize - pos;
        queue.append(stream + pos, n);
        pos += n;
        while (zorbit::net::takeFrame(queue, out)) {
            if (taken >= expected.size() || out != expected[taken]) __builtin_trap();
            ++taken;
        }
        malformed = zorbit::net::frontFrame(queue) == zorbit::net::FrameState::Malformed;
    }
    if (taken != expected.size()) __builtin_trap();
    return 0;
}
