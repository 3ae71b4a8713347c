/*
 * Turns a NetMessage into bytes and back. encode writes a type byte and then, through the
 * file-local Writer, only the fields of that type: integers little-endian, texts as a length byte
 * plus printable ASCII, and each command as 19 fixed bytes. decode mirrors it with Reader, whose
 * failures stick. Each field can therefore be read without checking, and the single r.done() at
 * the end both refuses any bad value and demands that every byte was consumed. The factories set
 * the type and that type's fields; WireCommand converts to and from GameCommand without its time.
 */
#include "engine/net/net_message.h"
#include "engine/base/fnv1a.h"

namespace zorbit::net {

namespace {

// Appends to a caller-owned vector held by reference, so the vector must outlive the Writer; no
// write here can fail.
class Writer {
public:
    explicit Writer(std::vector<uint8_t>& out) : out_(out) {}
    void byte(uint8_t v) { out_.push_back(v); }
    // Low byte first: 0x1234 goes out as 34 12, the order Reader::u16 rebuilds.
    void u16(uint16_t v) {
        out_.push_back(static_cast<uint8_t>(v));
        out_.push_back(static_cast<uint8_t>(v >> 8));
    }
    void u32(uint32_t v) {
        const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                              static_cast<uint8_t>(v >> 24)};
        out_.insert(out_.end(), b, b + 4);
    }
    // The sender keeps its texts within their limits; a longer one is cut
    // rather than sent as a message the peer must refuse.
    void text(const std::string& s, size_t limit) {
        // n fits the length byte while limit stays below 256. A 20-character name with limit 16
        // goes out as length 16 followed by its first 16 characters.
        const size_t n = s.size() < limit ? s.size() : limit;
        byte(static_cast<uint8_t>(n));
        for (size_t i = 0; i < n; ++i) {
            const char c = s[i];
            // Bytes outside 32..126 become '?', so the peer's Reader, which refuses such bytes,
            // never gets one from this side.
            byte(c >= 32 && c <= 126 ? static_cast<uint8_t>(c) : static_cast<uint8_t>('?'));
        }
    }
    void command(const WireCommand& c) {
        // Layout: player, letter, flag, then a, b, c, d as four little-endian bytes each, 3 + 16 =
        // 19 bytes; Reader::commands assumes the same size and order.
        uint8_t b[19] = {c.player, c.letter, c.flag};
        const int32_t args[4] = {c.a, c.b, c.c, c.d};
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < 4; ++k) b[3 + 4 * i + k] = static_cast<uint8_t>(static_cast<uint32_t>(args[i]) >> (8 * k));
        out_.insert(out_.end(), b, b + 19);
    }
    void commands(const std::vector<WireCommand>& list) {
        // Commands beyond kMaxTurnCommands (128) are dropped, matching the count the Reader
        // accepts; 128 fits the count byte.
        const size_t n = list.size() < kMaxTurnCommands ? list.size() : kMaxTurnCommands;
        byte(static_cast<uint8_t>(n));
        for (size_t i = 0; i < n; ++i) command(list[i]);
    }
    // Writes the map text, the grunt limit, then all four seats in order; Reader::lobby reads the
    // same sequence.
    void lobby(const LobbyState& l) {
        text(l.map, kMaxMapText);
        byte(l.maxGrunts);
        for (const Seat& s : l.seats) {
            byte(s.kind);
            text(s.name, kMaxNameText);
        }
    }

private:
    std::vector<uint8_t>& out_;
};

// Every read checks the end; any failure sticks, so a message is judged
// once at its end.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
    bool ok() const { return ok_; }
    // True only when nothing failed and every byte was consumed, so trailing bytes make a message
    // invalid.
    bool done() const { return ok_ && p_ == end_; }
    uint8_t byte() {
        // Past the end this returns 0 and ok_ is already false, so the caller need not check each
        // read.
        if (!need(1)) return 0;
        return *p_++;
    }
    // For a byte later used as an index: with limit 4, bytes 0 to 3 pass and 4 fails the message.
    uint8_t byteBelow(uint32_t limit) {
        const uint8_t v = byte();
        if (v >= limit) ok_ = false;
        return v;
    }
    uint16_t u16() {
        if (!need(2)) return 0;
        const uint16_t v = static_cast<uint16_t>(p_[0] | p_[1] << 8);
        p_ += 2;
        return v;
    }
    uint32_t u32() {
        if (!need(4)) return 0;
        const uint32_t v = uint32_t{p_[0]} | uint32_t{p_[1]} << 8 | uint32_t{p_[2]} << 16 | uint32_t{p_[3]} << 24;
        p_ += 4;
        return v;
    }
    void text(std::string& out, size_t limit) {
        const uint8_t n = byte();
        // The length is checked against the limit and then against the remaining bytes; either
        // failure leaves out untouched.
        if (n > limit || !need(n)) {
            ok_ = false;
            return;
        }
        // Any byte outside 32..126 refuses the whole text, the same range Writer::text produces.
        for (size_t i = 0; i < n; ++i)
            if (p_[i] < 32 || p_[i] > 126) {
                ok_ = false;
                return;
            }
        out.assign(reinterpret_cast<const char*>(p_), n);
        p_ += n;
    }
    void commands(std::vector<WireCommand>& out) {
        const uint8_t n = byte();
        // need checks all n * 19 bytes at once, so the loop below reads p_ directly; with n = 2,
        // 38 bytes must remain.
        if (n > kMaxTurnCommands || !need(size_t{n} * 19)) {
            ok_ = false;
            return;
        }
        out.resize(n);
        for (WireCommand& c : out) {
            c.player = p_[0];
            c.letter = p_[1];
            c.flag = p_[2];
            // A bad player or flag marks failure, but the loop goes on so p_ stays in step; the
            // verdict comes at done().
            if (c.player >= kSeats || c.flag > 1) ok_ = false;
            int32_t* args[4] = {&c.a, &c.b, &c.c, &c.d};
            for (int i = 0; i < 4; ++i) {
                // Same little-endian rebuild as u32, with the 32 bits then taken as signed.
                const uint8_t* q = p_ + 3 + 4 * i;
                *args[i] = static_cast<int32_t>(uint32_t{q[0]} | uint32_t{q[1]} << 8 | uint32_t{q[2]} << 16 |
                                                uint32_t{q[3]} << 24);
            }
            p_ += 19;
        }
    }
    void lobby(LobbyState& l) {
        text(l.map, kMaxMapText);
        l.maxGrunts = byte();
        // An out-of-range value is still stored, but it fails the message, so decode returns
        // false.
        if (l.maxGrunts > kMaxGruntsLimit) ok_ = false;
        for (Seat& s : l.seats) {
            s.kind = byte();
            if (s.kind > kLastSeatKind) ok_ = false;
            text(s.name, kMaxNameText);
        }
    }

private:
    bool need(size_t n) {
        // Once ok_ is false every later read fails too, even when bytes remain, so a later success
        // cannot undo a failure.
        if (!ok_ || static_cast<size_t>(end_ - p_) < n) {
            ok_ = false;
            return false;
        }
        return true;
    }
    const uint8_t* p_;
    const uint8_t* end_;
    bool ok_ = true;
};

}  // namespace

// a, c and d are cast to int32_t and b is assigned without a cast; toGameCommand applies the
// reverse casts.
WireCommand WireCommand::from(const GameCommand& c) {
    WireCommand w;
    w.player = c.player;
    w.letter = c.letter;
    w.flag = c.flag;
    w.a = static_cast<int32_t>(c.a);
    w.b = c.b;
    w.c = static_cast<int32_t>(c.c);
    w.d = static_cast<int32_t>(c.d);
    return w;
}

GameCommand WireCommand::toGameCommand() const {
    GameCommand c;
    // The wire form carries no time, so every decoded command starts at 0.
    c.time = 0;
    c.letter = letter;
    c.a = static_cast<uint32_t>(a);
    c.b = b;
    c.c = static_cast<uint32_t>(this->c);
    c.d = static_cast<uint32_t>(d);
    c.flag = flag;
    c.player = player;
    return c;
}

const char* seatKindText(uint8_t kind) {
    static const char* const texts[] = {"NONE", "OPEN", "", "COMPUTER EASY", "COMPUTER NORMAL", "COMPUTER DIFFICULT"};
    // The kind is checked before indexing, so an out-of-range byte yields "" instead of reading
    // past the table; kind 2 (seatHuman) also maps to "".
    return kind <= kLastSeatKind ? texts[kind] : "";
}

const char* endReasonText(uint8_t reason) {
    static const char* const texts[] = {
        "",
        "",
        "Could not connect.",
        "Connection lost.",
        "The host closed the game.",
        "The game is full.",
        "That game has already started.",
        "The host runs a different version.",
        "The host removed you.",
        "Your copy of the map differs.",
        "Out of sync. The game was ended.",
        "Network error: bad data.",
        "Connection timed out.",
    };
    // Reason 12 is the table's last entry; any larger number returns "".
    return reason <= kLastEndReason ? texts[reason] : "";
}

uint32_t mapHash(const uint8_t* data, size_t size) {
    return fnv1a32(data, size);
}

NetMessage NetMessage::hello(const std::string& name) {
    NetMessage m;
    m.type = MessageType::hello;
    m.name = name;
    return m;
}
NetMessage NetMessage::welcome(uint8_t seat) {
    NetMessage m;
    m.type = MessageType::welcome;
    m.seat = seat;
    return m;
}
NetMessage NetMessage::lobbyOf(const LobbyState& lobby) {
    NetMessage m;
    m.type = MessageType::lobby;
    m.lobby = lobby;
    return m;
}
NetMessage NetMessage::startOf(const LobbyState& lobby, uint32_t mapSize, uint32_t mapHash) {
    NetMessage m;
    m.type = MessageType::start;
    m.lobby = lobby;
    m.mapSize = mapSize;
    m.mapHash = mapHash;
    return m;
}
NetMessage NetMessage::readyWith(uint32_t hash) {
    NetMessage m;
    m.type = MessageType::ready;
    m.hash = hash;
    return m;
}
NetMessage NetMessage::commandsOf(std::vector<WireCommand> commands) {
    NetMessage m;
    m.type = MessageType::commands;
    m.commands = std::move(commands);
    return m;
}
NetMessage NetMessage::turnOf(uint32_t turn, std::vector<WireCommand> commands) {
    NetMessage m;
    m.type = MessageType::turn;
    m.turn = turn;
    m.commands = std::move(commands);
    return m;
}
NetMessage NetMessage::turnHash(uint32_t turn, uint32_t hash) {
    NetMessage m;
    m.type = MessageType::turnHash;
    m.turn = turn;
    m.hash = hash;
    return m;
}
NetMessage NetMessage::desyncAt(uint32_t turn) {
    NetMessage m;
    m.type = MessageType::desync;
    m.turn = turn;
    return m;
}
NetMessage NetMessage::seatLeftOf(uint8_t seat) {
    NetMessage m;
    m.type = MessageType::seatLeft;
    m.seat = seat;
    return m;
}
NetMessage NetMessage::bye(uint8_t reason) {
    NetMessage m;
    m.type = MessageType::bye;
    m.reason = reason;
    return m;
}

void encode(const NetMessage& m, std::vector<uint8_t>& out) {
    // Clearing first means a reused buffer holds exactly one message.
    out.clear();
    Writer w(out);
    // The type byte comes first; decode reads it before anything else to pick its case.
    w.byte(static_cast<uint8_t>(m.type));
    switch (m.type) {
        case MessageType::hello:
            w.u32(kHelloMagic);
            w.u16(m.version);
            w.text(m.name, kMaxNameText);
            break;
        case MessageType::welcome:
        case MessageType::seatLeft: w.byte(m.seat); break;
        case MessageType::lobby: w.lobby(m.lobby); break;
        case MessageType::start:
            w.lobby(m.lobby);
            w.u32(m.mapSize);
            w.u32(m.mapHash);
            break;
        case MessageType::ready: w.u32(m.hash); break;
        case MessageType::commands: w.commands(m.commands); break;
        case MessageType::turn:
            w.u32(m.turn);
            w.commands(m.commands);
            break;
        case MessageType::turnHash:
            w.u32(m.turn);
            w.u32(m.hash);
            break;
        case MessageType::desync: w.u32(m.turn); break;
        case MessageType::bye: w.byte(m.reason); break;
    }
}

std::vector<uint8_t> encode(const NetMessage& message) {
    std::vector<uint8_t> out;
    encode(message, out);
    return out;
}

// Types outside 1..11 return false before m is touched. Otherwise only the fields of that type are
// overwritten, and the other fields keep their old values.
bool decode(const uint8_t* data, size_t size, NetMessage& m) {
    Reader r(data, size);
    const uint8_t type = r.byte();
    if (type < 1 || type > 11) return false;
    m.type = static_cast<MessageType>(type);
    switch (m.type) {
        case MessageType::hello:
            // A wrong magic refuses the message at once, before the version is read.
            if (r.u32() != kHelloMagic) return false;
            m.version = r.u16();
            r.text(m.name, kMaxNameText);
            break;
        case MessageType::welcome:
        case MessageType::seatLeft: m.seat = r.byteBelow(kSeats); break;
        case MessageType::lobby: r.lobby(m.lobby); break;
        case MessageType::start:
            r.lobby(m.lobby);
            m.mapSize = r.u32();
            m.mapHash = r.u32();
            break;
        case MessageType::ready: m.hash = r.u32(); break;
        case MessageType::commands: r.commands(m.commands); break;
        case MessageType::turn:
            m.turn = r.u32();
            r.commands(m.commands);
            break;
        case MessageType::turnHash:
            m.turn = r.u32();
            m.hash = r.u32();
            break;
        case MessageType::desync: m.turn = r.u32(); break;
        // kLastEndReason + 1 is 13, so reasons 0 to 12 pass, matching the endReasonText table.
        case MessageType::bye: m.reason = r.byteBelow(kLastEndReason + 1); break;
    }
    // One check for every field: any earlier failure, or any bytes left over, returns false.
    return r.done();
}

}  // namespace zorbit::net
