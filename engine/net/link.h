#pragma once
// A message link and a source of incoming links. The match code sees only
// these two interfaces, so it can be tested over in-memory links and played
// over TCP (tcp_link.h) without knowing which.
#include <cstdint>
#include <memory>
#include <vector>

namespace zorbit::net {

class Link {
public:
    virtual ~Link() = default;
    // True if the link is still open afterwards. Empty or oversized messages
    // are refused (false) without closing the link.
    virtual bool send(const std::vector<std::uint8_t>& bytes) = 0;
    // True if one whole message was taken out (replacing `out`'s contents).
    virtual bool receive(std::vector<std::uint8_t>& out) = 0;
    // True while the connection is open or a complete message is still buffered.
    virtual bool isOpen() const = 0;
    virtual void close() = 0;
};

class Acceptor {
public:
    virtual ~Acceptor() = default;
    // One waiting connection, or empty when none is waiting.
    virtual std::unique_ptr<Link> accept() = 0;
};

// Framing limits shared by every implementation.
inline constexpr std::size_t kMaxMessageBytes = 4096;
inline constexpr std::size_t kMaxBufferedBytes = 262144;

} // namespace zorbit::net
