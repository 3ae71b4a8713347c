#pragma once
// Links that carry messages between two ends in memory, with the framing
// limits of the real ones, and a source of incoming links: matches run
// over them in tests, fuzz targets and benchmarks without sockets.

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/net/link.h"

namespace zorbit::testkit {

class MemoryLink : public net::Link {
public:
    // Two connected ends.
    static std::pair<std::unique_ptr<MemoryLink>, std::unique_ptr<MemoryLink>> pair();

    bool send(const std::vector<std::uint8_t>& bytes) override;
    bool receive(std::vector<std::uint8_t>& out) override;
    bool isOpen() const override;
    void close() override;

    // Messages waiting to be received at this end.
    size_t waiting() const;

private:
    struct Channel {
        std::deque<std::vector<std::uint8_t>> toA, toB;
        bool closed = false;
    };
    MemoryLink(std::shared_ptr<Channel> channel, bool sideA) : channel_(std::move(channel)), sideA_(sideA) {}
    std::deque<std::vector<std::uint8_t>>& inbox() const { return sideA_ ? channel_->toA : channel_->toB; }
    std::deque<std::vector<std::uint8_t>>& outbox() const { return sideA_ ? channel_->toB : channel_->toA; }

    std::shared_ptr<Channel> channel_;
    bool sideA_;
};

// A place to connect to. Its acceptor (for the host) and the test share the
// queue of waiting links, so either may go first.
class MemoryListener {
public:
    MemoryListener() : pending_(std::make_shared<Queue>()) {}
    std::unique_ptr<net::Acceptor> acceptor() const;
    // A new connection: the returned end is the caller's, the other waits to be accepted.
    std::unique_ptr<MemoryLink> connect();

private:
    using Queue = std::deque<std::unique_ptr<MemoryLink>>;
    std::shared_ptr<Queue> pending_;
};

}  // namespace zorbit::testkit
