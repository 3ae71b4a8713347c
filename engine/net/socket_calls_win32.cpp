/*
 * Implements the same socket calls on Windows Sockets 2. LibraryRef pairs WSAStartup with
 * WSACleanup only when startup succeeded, and lastError reads WSAGetLastError. The other calls map
 * SOCKET results onto kInvalid, Io and Connecting as the POSIX side does. WSAEWOULDBLOCK is the
 * only "try again" answer.
 */
#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstring>

#include "engine/net/socket_calls.h"

namespace zorbit::net::sockets {

namespace {

SOCKET sock(Handle socket) { return static_cast<SOCKET>(socket); }

sockaddr_in socketAddress(std::uint32_t host, std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(host);
    address.sin_port = htons(port);
    return address;
}

// send and recv take an int length, so counts above 0x7FFFFFFF are cut to that value; the returned
// count tells the caller how much actually moved.
int clampedLength(std::size_t count) { return count > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(count); }

}  // namespace

LibraryRef::LibraryRef() {
    WSADATA data;
    // ok_ records whether startup worked; the destructor depends on it.
    ok_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

LibraryRef::~LibraryRef() {
    // Only a successful startup is balanced by a cleanup, keeping the library's reference count
    // even.
    if (ok_) WSACleanup();
}

int lastError() { return WSAGetLastError(); }

#include "engine/net/socket_resolve.inl"

Handle openTcp() {
    SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    return s == INVALID_SOCKET ? kInvalid : static_cast<Handle>(s);
}

void closeHandle(Handle socket) { closesocket(sock(socket)); }

bool setNonBlocking(Handle socket) {
    u_long on = 1;
    return ioctlsocket(sock(socket), FIONBIO, &on) == 0;
}

void setNoDelay(Handle socket) {
    BOOL on = TRUE;
    setsockopt(sock(socket), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
}

bool bindAndListen(Handle socket, std::uint16_t port, bool localOnly, int backlog, std::uint16_t& boundPort) {
    sockaddr_in address = socketAddress(localOnly ? INADDR_LOOPBACK : INADDR_ANY, port);
    if (::bind(sock(socket), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return false;
    if (::listen(sock(socket), backlog) != 0) return false;
    sockaddr_in bound{};
    int length = sizeof bound;
    if (getsockname(sock(socket), reinterpret_cast<sockaddr*>(&bound), &length) != 0) return false;
    boundPort = ntohs(bound.sin_port);
    return true;
}

Handle acceptWaiting(Handle listener) {
    SOCKET s = ::accept(sock(listener), nullptr, nullptr);
    return s == INVALID_SOCKET ? kInvalid : static_cast<Handle>(s);
}

bool startConnect(Handle socket, const Ipv4Address& address) {
    sockaddr_in target = socketAddress(address.host, address.port);
    if (::connect(sock(socket), reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0) return true;
    // A non-blocking connect answers WSAEWOULDBLOCK while it is under way.
    return WSAGetLastError() == WSAEWOULDBLOCK;
}

Connecting checkConnecting(Handle socket) {
    fd_set writable, failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(sock(socket), &writable);
    FD_SET(sock(socket), &failed);
    timeval now{0, 0};
    // Winsock ignores select's first argument, and the zero timeval returns at once; a failed
    // connect shows up in the except set.
    int ready = ::select(0, nullptr, &writable, &failed, &now);
    if (ready == SOCKET_ERROR || FD_ISSET(sock(socket), &failed)) return Connecting::Failed;
    return FD_ISSET(sock(socket), &writable) ? Connecting::Connected : Connecting::Pending;
}

IoResult sendSome(Handle socket, const std::uint8_t* bytes, std::size_t count) {
    int sent = ::send(sock(socket), reinterpret_cast<const char*>(bytes), clampedLength(count), 0);
    if (sent > 0) return {Io::Done, static_cast<std::size_t>(sent)};
    // Only WSAEWOULDBLOCK means no room yet; any other error, or a zero result, is Failed.
    if (sent == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) return {Io::WouldBlock, 0};
    return {Io::Failed, 0};
}

IoResult receiveSome(Handle socket, std::uint8_t* bytes, std::size_t capacity) {
    int got = ::recv(sock(socket), reinterpret_cast<char*>(bytes), clampedLength(capacity), 0);
    if (got > 0) return {Io::Done, static_cast<std::size_t>(got)};
    if (got == 0) return {Io::Ended, 0};
    // A zero result is the peer's orderly end; other errors than WSAEWOULDBLOCK are failures.
    return {WSAGetLastError() == WSAEWOULDBLOCK ? Io::WouldBlock : Io::Failed, 0};
}

void shutdownSending(Handle socket) { ::shutdown(sock(socket), SD_SEND); }

}  // namespace zorbit::net::sockets
