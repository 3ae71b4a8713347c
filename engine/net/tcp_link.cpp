/*
 * Carries framed byte messages over a non-blocking TCP socket. send appends a frame to unsent_ and
 * flushes as much as the socket takes. receive finishes a pending connect, flushes, drains the
 * socket into received_ up to kMaxBufferedBytes, then hands out one whole frame. A socket failure
 * drops the socket, but frames already received can still be taken, as isOpen reflects. listen,
 * connect and each accepted link take their own library reference, so the library stays started
 * while any of them lives.
 */
#include "engine/net/tcp_link.h"

#include <algorithm>

namespace zorbit::net {

namespace {

constexpr std::size_t kReadPiece = 2048;
constexpr std::size_t kWritePiece = 8192;
constexpr int kListenBacklog = 8;
// What close() reads and throws away after shutting down its side, so the
// socket is not reset over unread data and the peer sees an orderly end.
constexpr int kClosingReads = 64;
constexpr std::size_t kClosingPiece = 512;

// Gives nullptr when the library could not start; callers treat that as failure.
std::unique_ptr<sockets::LibraryRef> startLibrary() {
    auto library = std::make_unique<sockets::LibraryRef>();
    if (!library->ok()) return nullptr;
    return library;
}

std::string withError(const char* text) {
    return std::string(text) + " (Winsock " + std::to_string(sockets::lastError()) + ")";
}

}  // namespace

TcpLink::TcpLink(sockets::Handle socket, bool connecting, std::unique_ptr<sockets::LibraryRef> library)
    : library_(std::move(library)), socket_(socket), connecting_(connecting) {}

TcpLink::~TcpLink() { close(); }

// Closes at once, without close()'s orderly shutdown; unsent bytes are lost, but received_ is kept
// so frames already read stay takeable.
void TcpLink::drop() {
    if (socket_ != sockets::kInvalid) sockets::closeHandle(socket_);
    socket_ = sockets::kInvalid;
    connecting_ = false;
    unsent_.clear();
}

bool TcpLink::usable() {
    if (socket_ == sockets::kInvalid) return false;
    if (!connecting_) return true;
    // A pending connect reports Connected, Failed or Pending each time it is checked; Failed drops
    // the socket.
    switch (sockets::checkConnecting(socket_)) {
    case sockets::Connecting::Connected: connecting_ = false; return true;
    case sockets::Connecting::Failed: drop(); return false;
    case sockets::Connecting::Pending: return false;
    }
    return false;
}

void TcpLink::flush() {
    if (!usable()) return;
    while (!unsent_.empty()) {
        // At most kWritePiece (8192) bytes per call; consume removes only what was sent, so a
        // partial send leaves the rest for the next flush.
        auto result = sockets::sendSome(socket_, unsent_.data(), std::min(unsent_.size(), kWritePiece));
        if (result.io == sockets::Io::WouldBlock) return;
        if (result.io != sockets::Io::Done) {
            drop();
            return;
        }
        unsent_.consume(result.count);
    }
}

bool TcpLink::send(const std::vector<std::uint8_t>& bytes) {
    if (socket_ == sockets::kInvalid || !framable(bytes)) return false;
    // A frame that would not fit the send buffer drops the link and reports failure.
    if (!frameFits(unsent_, bytes)) {
        drop();
        return false;
    }
    appendFrame(unsent_, bytes);
    flush();
    // Also false when flushing the new frame dropped the socket.
    return socket_ != sockets::kInvalid;
}

bool TcpLink::receive(std::vector<std::uint8_t>& out) {
    if (usable()) {
        flush();
        std::uint8_t piece[kReadPiece];
        while (socket_ != sockets::kInvalid && received_.size() < kMaxBufferedBytes) {
            // The cap holds exactly: with 1000 bytes of room left, room is 1000, not 2048, so
            // received_ never grows past kMaxBufferedBytes.
            std::size_t room = std::min(kReadPiece, kMaxBufferedBytes - received_.size());
            auto result = sockets::receiveSome(socket_, piece, room);
            if (result.io == sockets::Io::WouldBlock) break;
            if (result.io != sockets::Io::Done) {
                drop();
                break;
            }
            received_.append(piece, result.count);
        }
    }
    // A malformed front frame closes the whole link and discards everything buffered.
    if (frontFrame(received_) == FrameState::Malformed) {
        close();
        return false;
    }
    return takeFrame(received_, out);
}

bool TcpLink::isOpen() const {
    // A dropped link still counts as open while a complete frame waits, so the caller can read
    // what arrived before the end.
    return socket_ != sockets::kInvalid || frontFrame(received_) == FrameState::Ready;
}

void TcpLink::close() {
    if (socket_ != sockets::kInvalid) {
        // Queued frames are flushed before the send side shuts down, so they go out first.
        flush();
    }
    if (socket_ != sockets::kInvalid) {
        sockets::shutdownSending(socket_);
        std::uint8_t piece[kClosingPiece];
        // Stops at the first read that is not Done, such as WouldBlock or the peer's end.
        for (int i = 0; i < kClosingReads; ++i) {
            if (sockets::receiveSome(socket_, piece, sizeof piece).io != sockets::Io::Done) break;
        }
        sockets::closeHandle(socket_);
        socket_ = sockets::kInvalid;
    }
    connecting_ = false;
    received_.clear();
    unsent_.clear();
}

TcpListener::TcpListener(sockets::Handle socket, std::uint16_t port, std::unique_ptr<sockets::LibraryRef> library)
    : library_(std::move(library)), socket_(socket), port_(port) {}

TcpListener::~TcpListener() { sockets::closeHandle(socket_); }

std::unique_ptr<Link> TcpListener::accept() {
    sockets::Handle socket = sockets::acceptWaiting(socket_);
    if (socket == sockets::kInvalid) return nullptr;
    // The library is started only when the socket became non-blocking; either failure closes the
    // accepted socket.
    auto library = sockets::setNonBlocking(socket) ? startLibrary() : nullptr;
    if (!library) {
        sockets::closeHandle(socket);
        return nullptr;
    }
    sockets::setNoDelay(socket);
    return std::make_unique<TcpLink>(socket, false, std::move(library));
}

std::unique_ptr<TcpListener> listen(std::uint16_t port, bool localOnly, std::string& errorText) {
    auto library = startLibrary();
    if (!library) {
        errorText = "Winsock 2 nicht verfügbar";
        return nullptr;
    }
    sockets::Handle socket = sockets::openTcp();
    std::uint16_t bound = 0;
    // Any failing step closes the socket already opened and leaves the reason in errorText.
    if (socket == sockets::kInvalid || !sockets::setNonBlocking(socket) ||
        !sockets::bindAndListen(socket, port, localOnly, kListenBacklog, bound)) {
        errorText = withError("Port nicht nutzbar");
        if (socket != sockets::kInvalid) sockets::closeHandle(socket);
        return nullptr;
    }
    return std::make_unique<TcpListener>(socket, bound, std::move(library));
}

std::unique_ptr<TcpLink> connect(const std::string& host, std::uint16_t port, std::string& errorText) {
    auto library = startLibrary();
    if (!library) {
        errorText = "Winsock 2 nicht verfügbar";
        return nullptr;
    }
    sockets::Ipv4Address address;
    // An empty host is refused before resolve is asked.
    if (host.empty() || !sockets::resolve(host, port, address)) {
        errorText = "Adresse unbekannt: " + host;
        return nullptr;
    }
    sockets::Handle socket = sockets::openTcp();
    if (socket == sockets::kInvalid || !sockets::setNonBlocking(socket) || !sockets::startConnect(socket, address)) {
        errorText = withError("Verbindung nicht möglich");
        if (socket != sockets::kInvalid) sockets::closeHandle(socket);
        return nullptr;
    }
    sockets::setNoDelay(socket);
    // connecting is true, so the link stays unusable until usable() sees the connect finish.
    return std::make_unique<TcpLink>(socket, true, std::move(library));
}

}  // namespace zorbit::net
