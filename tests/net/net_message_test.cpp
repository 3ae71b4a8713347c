/*
 * Checks the byte layout of every network message type. Each case is encoded and compared with a
 * hand-built byte list, then decoded and encoded again, so encode and decode must agree byte for
 * byte. Further tests check that decoded fields equal the encoded ones and that malformed or
 * out-of-range input is refused. They also cover signed command arguments, the end-reason and
 * seat-kind texts, and the map hash. Multi-byte numbers in the expected bytes are little-endian,
 * and each text carries a one-byte length before its characters.
 */
#include "engine/net/net_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorbit::net {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes textBytes(const std::string& s) {
    // One length byte is enough for every text used here, the longest being 81 characters.
    Bytes b{static_cast<uint8_t>(s.size())};
    b.insert(b.end(), s.begin(), s.end());
    return b;
}

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

LobbyState sampleLobby() {
    LobbyState l;
    l.map = "GAME/MULTI/M.WWD";
    l.maxGrunts = 15;
    l.seats = {Seat{seatHuman, "Ann"}, Seat{seatComputerEasy, ""}, Seat{seatClosed, ""}, Seat{seatOpen, ""}};
    return l;
}

// The map text takes 17 bytes and the grunt count is 15. Then come one kind byte and one name text
// per seat, with no seat count: human 2 with "Ann", computer 3, closed 0, open 1. Behind a type
// byte, the grunt count sits at offset 18 and the first seat kind at offset 19, which the refusal
// tests overwrite.
const Bytes lobbyBytes = cat({textBytes("GAME/MULTI/M.WWD"), {15}, {2}, textBytes("Ann"), {3, 0}, {0, 0}, {1, 0}});

TEST(NetMessage, EveryTypeHasItsByteLayout) {
    WireCommand cmd;
    cmd.player = 3, cmd.letter = 'M', cmd.flag = 1, cmd.a = 0x01020304, cmd.b = -2, cmd.c = 0, cmd.d = 0x7FFFFFFF;
    // These are 19 bytes: player, letter and flag, then a, b, c and d as 4-byte little-endian
    // values. b = -2 appears as FE FF FF FF in two's complement, and d's 0x7FFFFFFF as FF FF FF
    // 7F.
    const Bytes cmdBytes = {3, 'M', 1, 4, 3, 2, 1, 0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F};
    struct Case {
        const char* what;
        NetMessage message;
        Bytes bytes;
    };
    const Case cases[] = {
        {"hello", NetMessage::hello("Bo"), cat({{1, 'C', 'L', 'F', '1', 2, 0}, textBytes("Bo")})},
        {"welcome", NetMessage::welcome(2), {2, 2}},
        {"lobby", NetMessage::lobbyOf(sampleLobby()), cat({{3}, lobbyBytes})},
        {"start", NetMessage::startOf(sampleLobby(), 0x1234, 0xA1B2C3D4),
         cat({{4}, lobbyBytes, {0x34, 0x12, 0, 0, 0xD4, 0xC3, 0xB2, 0xA1}})},
        {"ready", NetMessage::readyWith(0x11223344), {5, 0x44, 0x33, 0x22, 0x11}},
        {"commands", NetMessage::commandsOf({cmd}), cat({{6, 1}, cmdBytes})},
        {"turn", NetMessage::turnOf(258, {cmd, cmd}), cat({{7, 2, 1, 0, 0, 2}, cmdBytes, cmdBytes})},
        {"empty turn", NetMessage::turnOf(0, {}), {7, 0, 0, 0, 0, 0}},
        {"turn hash", NetMessage::turnHash(7, 0xDEADBEEF), {8, 7, 0, 0, 0, 0xEF, 0xBE, 0xAD, 0xDE}},
        {"desync", NetMessage::desyncAt(0x01000000), {9, 0, 0, 0, 1}},
        {"seat left", NetMessage::seatLeftOf(3), {10, 3}},
        {"bye", NetMessage::bye(12), {11, 12}},
    };
    // Encoding must give the expected bytes, and decoding them and encoding again must give the
    // same bytes, so every field survives the round trip.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(encode(c.message), c.bytes);
        NetMessage back;
        ASSERT_TRUE(decode(c.bytes, back));
        EXPECT_EQ(back.type, c.message.type);
        EXPECT_EQ(encode(back), c.bytes);
    }
}

TEST(NetMessage, DecodedFieldsAreTheEncodedOnes) {
    NetMessage m;
    // The distinct numbers 99 and 1234567 come back as mapSize and mapHash, which shows the two
    // 4-byte fields after the lobby are read in that order.
    ASSERT_TRUE(decode(encode(NetMessage::startOf(sampleLobby(), 99, 1234567)), m));
    EXPECT_EQ(m.lobby, sampleLobby());
    EXPECT_EQ(m.mapSize, 99u);
    EXPECT_EQ(m.mapHash, 1234567u);
    ASSERT_TRUE(decode(encode(NetMessage::hello("Zed Two")), m));
    EXPECT_EQ(m.name, "Zed Two");
    EXPECT_EQ(m.version, kProtocolVersion);
}

TEST(NetMessage, InvalidMessagesAreRefused) {
    Bytes cmd19(19, 0);
    cmd19[1] = 'M';
    // Type 6, count 128 and 128 commands of 19 bytes, each with letter 'M' in its second byte like
    // cmd19.
    Bytes full(1 + 1 + 128 * 19, 0);
    full[0] = 6, full[1] = 128;
    for (size_t i = 0; i < 128; ++i) full[2 + i * 19 + 1] = 'M';
    // Count 129 with 129 whole commands present, so only the count exceeds the limit.
    Bytes over = full;
    over[1] = 129;
    over.insert(over.end(), cmd19.begin(), cmd19.end());
    Bytes badFlag = cat({{6, 1}, cmd19});
    // Byte 4 is the flag of the first command: type and count take two bytes, then come player and
    // letter.
    badFlag[4] = 2;
    Bytes badPlayer = cat({{6, 1}, cmd19});
    badPlayer[2] = 4;
    Bytes lobbyKind6 = cat({{3}, lobbyBytes});
    // Offset 19 is the first seat kind: one type byte, 17 bytes of map text, then the grunt byte
    // at 18.
    lobbyKind6[1 + 17 + 1] = 6;
    Bytes lobbyGrunts16 = cat({{3}, lobbyBytes});
    lobbyGrunts16[1 + 17] = 16;
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"type 0", {0}},
        {"type 12", {12, 0}},
        {"bye too short", {11}},
        {"bye with a byte left over", {11, 1, 0}},
        {"bye reason 13", {11, 13}},
        {"welcome seat 4", {2, 4}},
        {"seat left 255", {10, 255}},
        {"wrong magic", cat({{1, 'C', 'L', 'F', '2', 2, 0}, textBytes("Bo")})},
        {"name with 127", cat({{1, 'C', 'L', 'F', '1', 2, 0}, {2, 'B', 127}})},
        {"name with a control character", cat({{1, 'C', 'L', 'F', '1', 2, 0}, {2, 'B', 10}})},
        {"name of 17", cat({{1, 'C', 'L', 'F', '1', 2, 0}, textBytes(std::string(17, 'a'))})},
        {"text shorter than its length", {1, 'C', 'L', 'F', '1', 2, 0, 5, 'a'}},
        {"129 commands", over},
        {"count larger than the commands", {6, 2, 0, 'M', 0}},
        {"flag 2", badFlag},
        {"player 4", badPlayer},
        {"seat kind 6", lobbyKind6},
        {"16 grunts", lobbyGrunts16},
        {"map of 81", cat({{3}, textBytes(std::string(81, 'A')), {8}, {1, 0, 1, 0, 1, 0, 1, 0}})},
        {"start without hash", cat({{4}, lobbyBytes, {0, 0, 0, 0}})},
        {"turn hash short", {8, 1, 0, 0, 0, 1, 2, 3}},
    };
    // One message is reused for every decode; after all the refusals it must still accept the full
    // 128-command message.
    NetMessage m;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(decode(c.bytes, m));
    }
    EXPECT_TRUE(decode(full, m)) << "128 commands are the most a message holds";
    EXPECT_EQ(m.commands.size(), 128u);
}

TEST(NetMessage, CommandsTravelWithTheirSignedArguments) {
    GameCommand c;
    c.time = 5000;
    c.letter = 'R', c.a = 0xFFFFFFFFu, c.b = -1048575, c.c = 1048575, c.d = 7, c.flag = 1, c.player = 2;
    NetMessage m;
    // a is given as 0xFFFFFFFF, and b and c as -1048575 and 1048575, so values of both signs must
    // pass through WireCommand and back unchanged.
    ASSERT_TRUE(decode(encode(NetMessage::commandsOf({WireCommand::from(c)})), m));
    GameCommand back = m.commands.at(0).toGameCommand();
    EXPECT_EQ(back.time, 0u) << "a network command takes its time from the turn";
    // Time is copied over so that the comparison covers every other field.
    back.time = c.time;
    EXPECT_EQ(back, c);
}

TEST(NetMessage, EndReasonTextsAndSeatNames) {
    // Reason 1 has no text, and 13 and 255 lie past the known reasons and also give an empty text,
    // as does seat kind 6.
    EXPECT_STREQ(endReasonText(1), "");
    EXPECT_STREQ(endReasonText(7), "The host runs a different version.");
    EXPECT_STREQ(endReasonText(10), "Out of sync. The game was ended.");
    EXPECT_STREQ(endReasonText(12), "Connection timed out.");
    EXPECT_STREQ(endReasonText(13), "");
    EXPECT_STREQ(endReasonText(255), "");
    EXPECT_STREQ(seatKindText(0), "NONE");
    EXPECT_STREQ(seatKindText(5), "COMPUTER DIFFICULT");
    EXPECT_STREQ(seatKindText(6), "");
}

TEST(NetMessage, MapHashIsFnv1a) {
    // Empty input gives the FNV-1a offset basis; the other two values are the FNV-1a hashes of "a"
    // and "foobar".
    EXPECT_EQ(mapHash(nullptr, 0), 2166136261u);
    const uint8_t a[] = {'a'};
    EXPECT_EQ(mapHash(a, 1), 0xE40C292Cu);
    const std::string foobar = "foobar";
    EXPECT_EQ(mapHash(reinterpret_cast<const uint8_t*>(foobar.data()), foobar.size()), 0xBF9CF968u);
}

}  // namespace
}  // namespace zorbit::net
