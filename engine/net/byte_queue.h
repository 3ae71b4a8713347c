#pragma once
// The byte queues of a message link and the 16-bit length framing on them.
// Both directions append at the back and consume from the front; consuming
// only moves a read offset, so taking one small message out of a full buffer
// costs no copy of the rest.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/net/link.h"

namespace zorbit::net {

class ByteQueue {
public:
    std::size_t size() const { return bytes_.size() - read_; }
    bool empty() const { return size() == 0; }
    // The unconsumed bytes; valid until the next change.
    const std::uint8_t* data() const { return bytes_.data() + read_; }
    void append(const std::uint8_t* bytes, std::size_t count);
    void consume(std::size_t count);
    void clear();

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t read_ = 0;
};

enum class FrameState { Incomplete, Ready, Malformed };

// What the front of a received queue holds: a whole message, the start of
// one, or a length outside 1..kMaxMessageBytes.
FrameState frontFrame(const ByteQueue& queue);

// Moves the front message into `out` (replacing its contents) if it is whole.
bool takeFrame(ByteQueue& queue, std::vector<std::uint8_t>& out);

// True for a message body that can be framed at all (1..kMaxMessageBytes).
bool framable(const std::vector<std::uint8_t>& body);

// True if `body` framed still fits the queue's bound of kMaxBufferedBytes.
bool frameFits(const ByteQueue& queue, const std::vector<std::uint8_t>& body);

// Appends the length (low byte, high byte) and the body.
void appendFrame(ByteQueue& queue, const std::vector<std::uint8_t>& body);

}  // namespace zorbit::net
