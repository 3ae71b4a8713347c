#pragma once
// The few socket calls a TCP link needs, the same on Windows Sockets 2 and
// on POSIX sockets. All sockets are IPv4 TCP; every call returns at once.
#include <cstddef>
#include <cstdint>
#include <string>

namespace zorbit::net::sockets {

// A SOCKET on Windows, a file descriptor elsewhere.
using Handle = std::uintptr_t;
inline constexpr Handle kInvalid = ~Handle(0);

// One reference on the system's socket library (WSAStartup 2.2 and
// WSACleanup on Windows; nothing to do elsewhere).
class LibraryRef {
public:
    LibraryRef();
    ~LibraryRef();
    LibraryRef(const LibraryRef&) = delete;
    LibraryRef& operator=(const LibraryRef&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_;
};

// The error number of the last failed socket call on this thread.
int lastError();

struct Ipv4Address {
    std::uint32_t host = 0;  // in host byte order
    std::uint16_t port = 0;
};

// The first IPv4 TCP address of host and port; false when there is none.
bool resolve(const std::string& host, std::uint16_t port, Ipv4Address& out);

Handle openTcp();
void closeHandle(Handle socket);
bool setNonBlocking(Handle socket);
void setNoDelay(Handle socket);

// Binds to the port on 127.0.0.1 (localOnly) or on every local address and
// listens; `boundPort` is the port the system reports after binding.
bool bindAndListen(Handle socket, std::uint16_t port, bool localOnly, int backlog, std::uint16_t& boundPort);

// A waiting connection, or kInvalid when none is waiting.
Handle acceptWaiting(Handle listener);

// True when the connection was made or is under way.
bool startConnect(Handle socket, const Ipv4Address& address);

enum class Connecting { Pending, Connected, Failed };
// Whether an outgoing connection is made yet, without waiting.
Connecting checkConnecting(Handle socket);

// What one send or receive call did: moved `count` bytes (Done), found no
// room or no data (WouldBlock), saw the orderly end (Ended, receive only), or
// failed.
enum class Io { Done, WouldBlock, Ended, Failed };
struct IoResult {
    Io io;
    std::size_t count;
};
IoResult sendSome(Handle socket, const std::uint8_t* bytes, std::size_t count);
IoResult receiveSome(Handle socket, std::uint8_t* bytes, std::size_t capacity);

void shutdownSending(Handle socket);

}  // namespace zorbit::net::sockets
