#include "engine/net/byte_queue.h"

#include <cassert>

namespace zorbit::net {

namespace {

// Consumed bytes are dropped from the front only once they are at least this
// many and at least as many as the bytes still waiting, so each byte is moved
// at most about once on its way through.
constexpr std::size_t kCompactAfter = 8192;

std::size_t frontLength(const ByteQueue& queue) {
    return static_cast<std::size_t>(queue.data()[0]) | static_cast<std::size_t>(queue.data()[1]) << 8;
}

}  // namespace

void ByteQueue::append(const std::uint8_t* bytes, std::size_t count) {
    if (read_ >= kCompactAfter && read_ >= size()) {
        bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(read_));
        read_ = 0;
    }
    bytes_.insert(bytes_.end(), bytes, bytes + count);
}

void ByteQueue::consume(std::size_t count) {
    assert(count <= size());
    read_ += count;
    if (read_ == bytes_.size()) clear();
}

void ByteQueue::clear() {
    bytes_.clear();
    read_ = 0;
}

FrameState frontFrame(const ByteQueue& queue) {
    if (queue.size() < 2) return FrameState::Incomplete;
    std::size_t length = frontLength(queue);
    if (length == 0 || length > kMaxMessageBytes) return FrameState::Malformed;
    return queue.size() >= length + 2 ? FrameState::Ready : FrameState::Incomplete;
}

bool takeFrame(ByteQueue& queue, std::vector<std::uint8_t>& out) {
    if (frontFrame(queue) != FrameState::Ready) return false;
    std::size_t length = frontLength(queue);
    out.assign(queue.data() + 2, queue.data() + 2 + length);
    queue.consume(length + 2);
    return true;
}

bool framable(const std::vector<std::uint8_t>& body) {
    return !body.empty() && body.size() <= kMaxMessageBytes;
}

bool frameFits(const ByteQueue& queue, const std::vector<std::uint8_t>& body) {
    return queue.size() + body.size() + 2 <= kMaxBufferedBytes;
}

void appendFrame(ByteQueue& queue, const std::vector<std::uint8_t>& body) {
    const std::uint8_t length[2] = {static_cast<std::uint8_t>(body.size() & 0xFF),
                                    static_cast<std::uint8_t>(body.size() >> 8)};
    queue.append(length, 2);
    queue.append(body.data(), body.size());
}

}  // namespace zorbit::net
