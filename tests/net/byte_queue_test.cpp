// The link's byte queues: what goes in comes out in order however appends
// and takes interleave, and the frame at the front is judged by its length.
#include <gtest/gtest.h>

#include <deque>

#include "engine/net/byte_queue.h"

namespace zorbit::net {
namespace {

TEST(ByteQueue, KeepsOrderThroughInterleavedAppendsAndConsumes) {
    ByteQueue queue;
    std::deque<std::uint8_t> expected;
    std::uint32_t seed = 12345, next = 0;
    auto random = [&](std::uint32_t bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % bound;
    };
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::uint8_t> piece(random(3000));
        for (auto& b : piece) expected.push_back(b = static_cast<std::uint8_t>(next++));
        queue.append(piece.data(), piece.size());
        std::size_t take = random(static_cast<std::uint32_t>(queue.size()) + 1);
        for (std::size_t i = 0; i < take; ++i) {
            ASSERT_EQ(queue.data()[i], expected[i]) << round;
        }
        queue.consume(take);
        expected.erase(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(take));
        ASSERT_EQ(queue.size(), expected.size());
    }
}

TEST(ByteQueue, JudgesTheFrontFrameByItsLength) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        FrameState state;
    } cases[] = {
        {{}, FrameState::Incomplete},
        {{0x01}, FrameState::Incomplete},
        {{0x01, 0x00}, FrameState::Incomplete},
        {{0x01, 0x00, 0xAA}, FrameState::Ready},
        {{0x02, 0x00, 0xAA}, FrameState::Incomplete},
        {{0x00, 0x00, 0xAA}, FrameState::Malformed},
        {{0x01, 0x10}, FrameState::Malformed},  // 4097
        {{0x00, 0x10}, FrameState::Incomplete},  // 4096, body still missing
    };
    for (const auto& c : cases) {
        ByteQueue queue;
        queue.append(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(frontFrame(queue), c.state) << testing::PrintToString(c.bytes);
    }
}

TEST(ByteQueue, FramesAndTakesMessagesBackOut) {
    ByteQueue queue;
    std::vector<std::uint8_t> longest(kMaxMessageBytes, 0x5A), out;
    appendFrame(queue, {7, 8, 9});
    appendFrame(queue, longest);
    EXPECT_EQ(queue.size(), 5u + kMaxMessageBytes + 2);
    EXPECT_EQ(queue.data()[0], 3);
    EXPECT_EQ(queue.data()[1], 0);
    ASSERT_TRUE(takeFrame(queue, out));
    EXPECT_EQ(out, (std::vector<std::uint8_t>{7, 8, 9}));
    ASSERT_TRUE(takeFrame(queue, out));
    EXPECT_EQ(out, longest);
    EXPECT_FALSE(takeFrame(queue, out));
    EXPECT_EQ(out, longest);
    EXPECT_FALSE(framable({}));
    EXPECT_FALSE(framable(std::vector<std::uint8_t>(kMaxMessageBytes + 1)));
}

TEST(ByteQueue, BoundsWhatMayBeQueued) {
    ByteQueue queue;
    std::vector<std::uint8_t> body(kMaxMessageBytes);
    while (frameFits(queue, body)) appendFrame(queue, body);
    EXPECT_LE(queue.size(), kMaxBufferedBytes);
    EXPECT_GT(queue.size() + body.size() + 2, kMaxBufferedBytes);
    EXPECT_TRUE(frameFits(queue, std::vector<std::uint8_t>(kMaxBufferedBytes - queue.size() - 2)));
}

}  // namespace
}  // namespace zorbit::net
