// Message links over loopback TCP: framing, limits and the ends of a
// connection, seen from a link and from a peer that writes raw bytes.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/net/tcp_link.h"

namespace zorbit::net {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Polls until `done` holds; loopback needs far less than the bound.
bool eventually(const std::function<bool()>& done) {
    // The deadline is five seconds, and done is checked before the clock, so a condition that
    // already holds returns at once.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

Bytes message(std::size_t size, std::uint8_t seed = 1) {
    Bytes bytes(size);
    // Byte i is seed + 7 × i modulo 256, so messages of different sizes or seeds differ; seed 3
    // starts 3, 10, 17.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
    return bytes;
}

Bytes framed(const Bytes& body) {
    // This is the wire form the link reads: a two-byte little-endian length, then the body. A
    // 600-byte body gets 0x58, 0x02.
    Bytes bytes(body.size() + 2);
    bytes[0] = static_cast<std::uint8_t>(body.size() & 0xFF);
    bytes[1] = static_cast<std::uint8_t>(body.size() >> 8);
    std::copy(body.begin(), body.end(), bytes.begin() + 2);
    return bytes;
}

std::unique_ptr<TcpListener> localListener() {
    std::string error;
    // Port 0 lets the system choose the port; true makes the listener local-only.
    auto listener = listen(0, true, error);
    EXPECT_TRUE(listener) << error;
    return listener;
}

std::unique_ptr<Link> acceptOne(TcpListener& listener) {
    std::unique_ptr<Link> link;
    // accept returns null until a connection is waiting, so it is polled.
    EXPECT_TRUE(eventually([&] { return (link = listener.accept()) != nullptr; }));
    return link;
}

// A connected pair of links: `client` made by connect, `server` by accept.
struct LinkPair {
    // Declared before client and server, so it exists when the constructor connects to its port.
    std::unique_ptr<TcpListener> listener = localListener();
    std::unique_ptr<TcpLink> client;
    std::unique_ptr<Link> server;

    LinkPair() {
        std::string error;
        // connect returns a link before the connection is complete; the accept below waits for it
        // to arrive.
        client = connect("127.0.0.1", listener->port(), error);
        EXPECT_TRUE(client) << error;
        server = acceptOne(*listener);
    }
};

Bytes receiveOne(Link& link) {
    Bytes out;
    EXPECT_TRUE(eventually([&] { return link.receive(out); }));
    return out;
}

// A peer that writes and reads raw bytes, to put on the wire what a link
// never would.
class RawPeer {
public:
    explicit RawPeer(std::uint16_t port) {
        socket_ = sockets::openTcp();
        EXPECT_TRUE(sockets::setNonBlocking(socket_));
        EXPECT_TRUE(sockets::startConnect(socket_, {0x7F000001, port}));
        EXPECT_TRUE(eventually([&] { return sockets::checkConnecting(socket_) == sockets::Connecting::Connected; }));
        sockets::setNoDelay(socket_);
    }
    ~RawPeer() { close(); }
    void close() {
        if (socket_ != sockets::kInvalid) sockets::closeHandle(socket_);
        socket_ = sockets::kInvalid;
    }

    void write(const Bytes& bytes) {
        std::size_t done = 0;
        EXPECT_TRUE(eventually([&] {
            // Only a Done result advances done, by the count actually sent; any other result
            // leaves done unchanged and the send is retried on the next poll.
            auto result = sockets::sendSome(socket_, bytes.data() + done, bytes.size() - done);
            if (result.io == sockets::Io::Done) done += result.count;
            return done == bytes.size();
        }));
    }
    // True once the other side has closed the connection.
    bool ended() {
        std::uint8_t piece[512];
        // Any data read is thrown away; only the end or failure of the connection matters here.
        auto result = sockets::receiveSome(socket_, piece, sizeof piece);
        return result.io == sockets::Io::Ended || result.io == sockets::Io::Failed;
    }

private:
    // Declared first, so it is built before the constructor opens the socket and destroyed after
    // the destructor has closed it.
    sockets::LibraryRef library_;
    sockets::Handle socket_;
};

// A link accepted from a raw peer.
struct RawPair {
    std::unique_ptr<TcpListener> listener = localListener();
    // Member order matters: the listener exists first, the peer connects to its port, and then the
    // link is accepted.
    RawPeer peer{listener->port()};
    std::unique_ptr<Link> link = acceptOne(*listener);
};

TEST(TcpLink, CarriesMessagesOfEveryAllowedSizeBothWays) {
    LinkPair pair;
    // Sizes 1 and 2 are the smallest, 300 needs both length bytes, and 4096 is the largest a link
    // sends.
    for (std::size_t size : {std::size_t{1}, std::size_t{2}, std::size_t{300}, std::size_t{4096}}) {
        ASSERT_TRUE(pair.client->send(message(size, 3)));
        ASSERT_TRUE(pair.server->send(message(size, 9)));
        EXPECT_EQ(receiveOne(*pair.server), message(size, 3)) << size;
        EXPECT_EQ(receiveOne(*pair.client), message(size, 9)) << size;
    }
}

TEST(TcpLink, RefusesEmptyAndOversizedMessagesAndStaysOpen) {
    LinkPair pair;
    // Empty and 4097-byte messages are refused at send without closing the link.
    EXPECT_FALSE(pair.client->send(Bytes{}));
    EXPECT_FALSE(pair.client->send(message(4097)));
    EXPECT_TRUE(pair.client->isOpen());
    ASSERT_TRUE(pair.client->send(message(5)));
    // Only the message that fits was put on the wire.
    EXPECT_EQ(receiveOne(*pair.server), message(5));
    Bytes out;
    EXPECT_FALSE(pair.server->receive(out));
    EXPECT_TRUE(pair.server->isOpen());
}

TEST(TcpLink, QueuesMessagesSentWhileStillConnecting) {
    auto listener = localListener();
    std::string error;
    // connect returns before the connection completes, so the three sends below are queued rather
    // than written.
    auto client = connect("127.0.0.1", listener->port(), error);
    ASSERT_TRUE(client);
    for (std::uint8_t i = 1; i <= 3; ++i) EXPECT_TRUE(client->send(message(10, i)));
    auto server = acceptOne(*listener);
    Bytes out;
    // The client's queue goes out once its connection check succeeds.
    for (std::uint8_t i = 1; i <= 3; ++i) {
        // The comma operator calls client->receive only to drive the client, which sends its queue
        // once its connection check succeeds. Only the server's result ends the wait.
        EXPECT_TRUE(eventually([&] { return client->receive(out), server->receive(out); }));
        EXPECT_EQ(out, message(10, i));
    }
}

TEST(TcpLink, KeepsOrderOverManyFullMessages) {
    LinkPair pair;
    constexpr int kCount = 300;  // far more than one buffer's worth
    int sent = 0, got = 0;
    Bytes out;
    ASSERT_TRUE(eventually([&] {
        // At most one send happens per poll, and a refused send is retried on a later poll. Sizes
        // cycle from 4096 down to 4092, and the seed wraps past 255.
        if (sent < kCount && pair.client->send(message(4096 - sent % 5, static_cast<std::uint8_t>(sent)))) ++sent;
        // The server drains every complete message on each poll so the client's queue keeps
        // emptying, and each message must arrive in send order.
        while (pair.server->receive(out)) {
            EXPECT_EQ(out, message(4096 - got % 5, static_cast<std::uint8_t>(got))) << got;
            ++got;
        }
        return got == kCount;
    }));
}

TEST(TcpLink, ReturnsAMessageSplitOverSeveralWritesOnceComplete) {
    const Bytes body = message(600);
    // The wire is 602 bytes. A cut at 1 splits the length, 2 ends right after it, and 601 leaves
    // one body byte missing.
    const Bytes wire = framed(body);
    struct Case {
        std::vector<std::size_t> cuts;  // offsets at which the peer pauses
    } cases[] = {{{1}}, {{2}}, {{1, 2, 3}}, {{300}}, {{601}}, {{1, 100, 400, 601}}};
    for (const auto& c : cases) {
        RawPair pair;
        std::size_t from = 0;
        Bytes out;
        for (std::size_t cut : c.cuts) {
            pair.peer.write(Bytes(wire.begin() + from, wire.begin() + cut));
            from = cut;
            // The pause lets the bytes arrive, so a false receive means the link is holding back
            // an incomplete message.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            EXPECT_FALSE(pair.link->receive(out)) << "cut at " << cut;
            EXPECT_TRUE(pair.link->isOpen());
        }
        pair.peer.write(Bytes(wire.begin() + from, wire.end()));
        EXPECT_EQ(receiveOne(*pair.link), body);
    }
}

TEST(TcpLink, SeparatesMessagesArrivingInOneWrite) {
    RawPair pair;
    Bytes wire = framed(message(1, 1));
    for (const Bytes& more : {framed(message(4096, 2)), framed(message(77, 3))}) wire.insert(wire.end(), more.begin(), more.end());
    pair.peer.write(wire);
    // Once the first message arrives, the other two are already buffered, so plain receive returns
    // them at once, including one of the maximum size.
    EXPECT_EQ(receiveOne(*pair.link), message(1, 1));
    Bytes out;
    EXPECT_TRUE(pair.link->receive(out));
    EXPECT_EQ(out, message(4096, 2));
    EXPECT_TRUE(pair.link->receive(out));
    EXPECT_EQ(out, message(77, 3));
    EXPECT_FALSE(pair.link->receive(out));
    EXPECT_TRUE(pair.link->isOpen());
}

TEST(TcpLink, ABadLengthClosesTheLinkAndDiscardsWhatFollows) {
    struct Case {
        std::uint8_t low, high;
    } cases[] = {{0x00, 0x00}, {0x01, 0x10} /* 4097 */, {0xFF, 0xFF}};
    for (const auto& c : cases) {
        RawPair pair;
        Bytes wire = framed(message(8, 1));
        // Lengths 0, 4097 and 65535 all lie outside 1 to 4096; three stray bytes and a valid
        // message follow each bad length.
        Bytes bad = {c.low, c.high, 1, 2, 3};
        wire.insert(wire.end(), bad.begin(), bad.end());
        Bytes after = framed(message(8, 2));
        wire.insert(wire.end(), after.begin(), after.end());
        pair.peer.write(wire);
        // The message before the bad length still arrives.
        EXPECT_EQ(receiveOne(*pair.link), message(8, 1));
        Bytes out;
        // Neither the bytes behind the bad length nor the valid message after them are ever
        // delivered.
        EXPECT_FALSE(pair.link->receive(out));
        EXPECT_FALSE(pair.link->isOpen());
        EXPECT_FALSE(pair.link->receive(out));
        EXPECT_FALSE(pair.link->send(message(3)));
        // The link has closed its socket, so the peer eventually reads the end of the connection.
        EXPECT_TRUE(eventually([&] { return pair.peer.ended(); }));
    }
}

TEST(TcpLink, DeliversBufferedMessagesAfterThePeerClosed) {
    LinkPair pair;
    for (std::uint8_t i = 1; i <= 3; ++i) ASSERT_TRUE(pair.server->send(message(50, i)));
    // The server closes with three messages sent; a later send on it fails.
    pair.server->close();
    EXPECT_FALSE(pair.server->isOpen());
    EXPECT_FALSE(pair.server->send(message(1)));
    // Let the messages and the end of the connection reach the client, so
    // that its first receive finds all of them.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Bytes out;
    for (std::uint8_t i = 1; i <= 3; ++i) {
        // The client stays open while unread messages remain and reports closed only after the
        // last one has been taken.
        EXPECT_TRUE(pair.client->isOpen()) << int(i);
        EXPECT_TRUE(pair.client->receive(out));
        EXPECT_EQ(out, message(50, i));
    }
    EXPECT_FALSE(pair.client->isOpen());
    EXPECT_FALSE(pair.client->receive(out));
    EXPECT_FALSE(pair.client->send(message(1)));
}

TEST(TcpLink, APartialMessageDoesNotKeepAClosedLinkOpen) {
    RawPair pair;
    Bytes wire = framed(message(20));
    // Keeps the two length bytes and 8 of the 20 body bytes.
    wire.resize(10);
    pair.peer.write(wire);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Bytes out;
    EXPECT_FALSE(pair.link->receive(out));
    EXPECT_TRUE(pair.link->isOpen());
    // Only the end of the connection closes it; the half message is lost.
    pair.peer.close();
    // receive is called so the link notices the end; the half message is never returned.
    EXPECT_TRUE(eventually([&] { return pair.link->receive(out), !pair.link->isOpen(); }));
}

TEST(TcpLink, ClosesWhenThePeerNeverReadsAndTheQueueOverflows) {
    RawPair pair;  // the raw peer reads nothing
    int accepted = 0;
    while (accepted < 20000 && pair.link->send(message(4096))) ++accepted;
    // The system's buffers take some, the link's queue at most 256 KiB more.
    EXPECT_LT(accepted, 20000);
    // 4098 is one 4096-byte body plus its two length bytes, so at least that many whole messages
    // must fit in the queue before send fails.
    EXPECT_GE(accepted, static_cast<int>(kMaxBufferedBytes / 4098));
    EXPECT_FALSE(pair.link->isOpen());
}

TEST(TcpListener, ReportsThePortTheSystemChose) {
    auto listener = localListener();
    EXPECT_NE(listener->port(), 0);
    // No connection is waiting, so accept gives null instead of blocking.
    EXPECT_EQ(listener->accept(), nullptr);
    LinkPair pair;
    // A second listener on port 0 gets another port while the first still holds its own.
    EXPECT_NE(pair.listener->port(), listener->port());
}

TEST(TcpListener, RefusesAPortInUse) {
    auto first = localListener();
    std::string error;
    // Binding a port that a listener already holds fails and fills error.
    EXPECT_EQ(listen(first->port(), true, error), nullptr);
    const std::string prefix = "Port nicht nutzbar (Winsock ";
    ASSERT_GT(error.size(), prefix.size() + 1) << error;
    EXPECT_EQ(error.substr(0, prefix.size()), prefix);
    EXPECT_EQ(error.back(), ')');
    // The text between the prefix and the closing parenthesis must parse as a non-zero number.
    EXPECT_NE(std::stoi(error.substr(prefix.size())), 0) << error;
}

// 127.0.0.2 is loopback as well but not the address a local-only listener
// is bound to.
TEST(TcpListener, LocalOnlyAcceptsOnlyConnectionsTo127001) {
    for (bool localOnly : {true, false}) {
        std::string error;
        auto listener = listen(0, localOnly, error);
        ASSERT_TRUE(listener) << error;
        // connect succeeds for either listener, since it returns before the connection is checked.
        auto link = connect("127.0.0.2", listener->port(), error);
        ASSERT_TRUE(link) << error;
        Bytes out;
        link->send(message(4));
        if (localOnly) {
            EXPECT_TRUE(eventually([&] { return link->receive(out), !link->isOpen(); }));
            EXPECT_EQ(listener->accept(), nullptr);
        } else {
            auto server = acceptOne(*listener);
            ASSERT_TRUE(server);
            EXPECT_EQ(receiveOne(*server), message(4));
        }
    }
}

TEST(TcpConnect, NamesAHostThatDoesNotResolve) {
    // A label longer than 63 characters is refused before any name server
    // would be asked.
    for (const std::string& host : {std::string(), std::string(70, 'x') + ".invalid"}) {
        std::string error;
        // Both the empty host and the one with an over-long label fail at once, and the error
        // names the host.
        EXPECT_EQ(connect(host, 28800, error), nullptr);
        EXPECT_EQ(error, "Adresse unbekannt: " + host);
    }
}

TEST(TcpConnect, ALinkToAClosedPortClosesAtItsConnectionCheck) {
    std::uint16_t port;
    {
        // The listener is destroyed at the end of this block, leaving a port nothing listens on.
        auto listener = localListener();
        port = listener->port();
    }
    std::string error;
    auto link = connect("127.0.0.1", port, error);
    ASSERT_TRUE(link) << error;
    // The link reports open until its connection check finds the refusal.
    EXPECT_TRUE(link->isOpen());
    Bytes out;
    EXPECT_TRUE(eventually([&] { return link->receive(out), !link->isOpen(); }));
    EXPECT_FALSE(link->send(message(2)));
}

}  // namespace
}  // namespace zorbit::net
