#pragma once
// Message links over non-blocking TCP sockets: each message goes out as its
// 16-bit little-endian length and its bytes. Everything is polled from the
// main thread; no call waits for the network.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/net/byte_queue.h"
#include "engine/net/link.h"
#include "engine/net/socket_calls.h"

namespace zorbit::net {

class TcpLink final : public Link {
public:
    // Takes over an open socket and a socket library reference of its own.
    TcpLink(sockets::Handle socket, bool connecting, std::unique_ptr<sockets::LibraryRef> library);
    ~TcpLink() override;
    TcpLink(const TcpLink&) = delete;
    TcpLink& operator=(const TcpLink&) = delete;

    bool send(const std::vector<std::uint8_t>& bytes) override;
    bool receive(std::vector<std::uint8_t>& out) override;
    bool isOpen() const override;
    void close() override;

private:
    bool usable();
    void flush();
    // Closes the socket after an error or the peer's end; messages already
    // received stay to be taken out.
    void drop();

    std::unique_ptr<sockets::LibraryRef> library_;
    sockets::Handle socket_;
    bool connecting_;
    ByteQueue received_;
    ByteQueue unsent_;
};

class TcpListener final : public Acceptor {
public:
    TcpListener(sockets::Handle socket, std::uint16_t port, std::unique_ptr<sockets::LibraryRef> library);
    ~TcpListener() override;
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    std::unique_ptr<Link> accept() override;
    // The bound port; the one the system chose when 0 was asked for.
    std::uint16_t port() const { return port_; }

private:
    std::unique_ptr<sockets::LibraryRef> library_;
    sockets::Handle socket_;
    std::uint16_t port_;
};

// A listener on the port, on 127.0.0.1 only when localOnly is set. Empty on
// failure, with the reason in errorText.
std::unique_ptr<TcpListener> listen(std::uint16_t port, bool localOnly, std::string& errorText);

// An outgoing link to host:port, connecting in the background. Empty on
// failure, with the reason in errorText; a refused connection shows later as
// a link that closes.
std::unique_ptr<TcpLink> connect(const std::string& host, std::uint16_t port, std::string& errorText);

}  // namespace zorbit::net
