/*
 * Implements the socket calls on POSIX sockets. Each call maps the system result onto the header's
 * small vocabulary: kInvalid for a failed open or accept, and Io and Connecting for transfers and
 * connect progress. EAGAIN, EWOULDBLOCK and EINTR all count as "try again later". The library
 * reference has nothing to start, and lastError is errno.
 */
#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "engine/net/socket_calls.h"

namespace zorbit::net::sockets {

namespace {

// Handle holds the descriptor widened to uintptr_t; this narrows it back.
int fd(Handle socket) { return static_cast<int>(socket); }

// EINTR counts as would-block, so an interrupted call is simply repeated on the caller's next
// attempt.
bool wouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINTR; }

sockaddr_in socketAddress(std::uint32_t host, std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Callers pass host-order values; htonl and htons convert them to network order, e.g.
    // INADDR_LOOPBACK 0x7F000001.
    address.sin_addr.s_addr = htonl(host);
    address.sin_port = htons(port);
    return address;
}

}  // namespace

LibraryRef::LibraryRef() : ok_(true) {}
LibraryRef::~LibraryRef() = default;

int lastError() { return errno; }

#include "engine/net/socket_resolve.inl"

Handle openTcp() {
    int s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s < 0) return kInvalid;
    // Children of the engine (none so far) must not inherit match sockets.
    fcntl(s, F_SETFD, FD_CLOEXEC);
    return static_cast<Handle>(s);
}

void closeHandle(Handle socket) { ::close(fd(socket)); }

bool setNonBlocking(Handle socket) {
    int flags = fcntl(fd(socket), F_GETFL, 0);
    return flags >= 0 && fcntl(fd(socket), F_SETFL, flags | O_NONBLOCK) == 0;
}

void setNoDelay(Handle socket) {
    int on = 1;
    setsockopt(fd(socket), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

bool bindAndListen(Handle socket, std::uint16_t port, bool localOnly, int backlog, std::uint16_t& boundPort) {
    // Windows lets a new host bind the port while connections of the last
    // match linger in TIME_WAIT; this gives POSIX hosts the same.
    int on = 1;
    setsockopt(fd(socket), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address = socketAddress(localOnly ? INADDR_LOOPBACK : INADDR_ANY, port);
    if (::bind(fd(socket), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return false;
    if (::listen(fd(socket), backlog) != 0) return false;
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    // With port 0 the system picks a free port, and getsockname reports it back through boundPort.
    if (getsockname(fd(socket), reinterpret_cast<sockaddr*>(&bound), &length) != 0) return false;
    boundPort = ntohs(bound.sin_port);
    return true;
}

Handle acceptWaiting(Handle listener) {
    int s = ::accept(fd(listener), nullptr, nullptr);
    if (s < 0) return kInvalid;
    // Accepted sockets get close-on-exec like openTcp's; TcpListener::accept makes them
    // non-blocking.
    fcntl(s, F_SETFD, FD_CLOEXEC);
    return static_cast<Handle>(s);
}

bool startConnect(Handle socket, const Ipv4Address& address) {
    sockaddr_in target = socketAddress(address.host, address.port);
    if (::connect(fd(socket), reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0) return true;
    // EINPROGRESS is the usual answer of a non-blocking connect; checkConnecting reports the
    // outcome later.
    return errno == EINPROGRESS || errno == EINTR;
}

Connecting checkConnecting(Handle socket) {
    // poll rather than select: a descriptor above FD_SETSIZE must not
    // overrun an fd_set.
    pollfd entry{fd(socket), POLLOUT, 0};
    int ready = ::poll(&entry, 1, 0);
    // An interrupted poll reports Pending so the caller simply asks again.
    if (ready < 0) return errno == EINTR ? Connecting::Pending : Connecting::Failed;
    if (ready == 0) return Connecting::Pending;
    int error = 0;
    socklen_t length = sizeof error;
    // SO_ERROR holds the connect result; it is copied into errno so lastError tells why the
    // connect failed.
    if (getsockopt(fd(socket), SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
        errno = error;
        return Connecting::Failed;
    }
    if (entry.revents & (POLLERR | POLLNVAL)) return Connecting::Failed;
    return (entry.revents & POLLOUT) ? Connecting::Connected : Connecting::Failed;
}

IoResult sendSome(Handle socket, const std::uint8_t* bytes, std::size_t count) {
    // MSG_NOSIGNAL: a peer that went away must close the link, not end the
    // process with SIGPIPE.
    ssize_t sent = ::send(fd(socket), bytes, count, MSG_NOSIGNAL);
    if (sent > 0) return {Io::Done, static_cast<std::size_t>(sent)};
    if (sent < 0 && wouldBlock(errno)) return {Io::WouldBlock, 0};
    return {Io::Failed, 0};
}

IoResult receiveSome(Handle socket, std::uint8_t* bytes, std::size_t capacity) {
    ssize_t got = ::recv(fd(socket), bytes, capacity, 0);
    if (got > 0) return {Io::Done, static_cast<std::size_t>(got)};
    // recv returning 0 is the peer's orderly shutdown, reported as Ended instead of Failed.
    if (got == 0) return {Io::Ended, 0};
    return {wouldBlock(errno) ? Io::WouldBlock : Io::Failed, 0};
}

void shutdownSending(Handle socket) { ::shutdown(fd(socket), SHUT_WR); }

}  // namespace zorbit::net::sockets
