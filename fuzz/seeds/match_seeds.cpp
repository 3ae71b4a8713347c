/*
 * Registers "match" seeds. Each is a side byte, then network messages encoded by net::encode, each
 * preceded by its byte count as a 16-bit little-endian number. The side 0 seeds hold a joining
 * peer's messages: hello, commands, ready, turn hashes and bye, and also a hello with version 3.
 * The side 1 seeds hold a host's messages, from welcome and lobby through start, turns, a seat
 * leaving, a desync report and bye.
 */
#include "engine/net/net_message.h"
#include "fuzz/seeds/seed_registry.h"

namespace zorbit::fuzzseeds {
namespace {

using net::NetMessage;
using net::WireCommand;

// The side byte, then each message with its 16-bit length.
std::vector<uint8_t> conversation(uint8_t side, std::initializer_list<NetMessage> messages) {
    std::vector<uint8_t> out{side};
    for (const NetMessage& m : messages) {
        const std::vector<uint8_t> bytes = net::encode(m);
        // Only the low 16 bits of the size are kept; for example 70000 bytes would be recorded as
        // 70000 - 65536 = 4464.
        out.push_back(static_cast<uint8_t>(bytes.size()));
        out.push_back(static_cast<uint8_t>(bytes.size() >> 8));
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

SeedSet match("match", [] {
    Seeds s;
    // Two commands reused by the peer and host seeds.
    const WireCommand stop{1, 'Z', 0, 0, 0, 0, 0}, move{1, 'M', 0, 200, 200, 0, 0};
    s.push_back({"peer joins and plays",
                 conversation(0, {NetMessage::hello("Fuzzy"), NetMessage::commandsOf({}),
                                  NetMessage::readyWith(0), NetMessage::commandsOf({stop, move}),
                                  NetMessage::turnHash(0, 0), NetMessage::turnHash(1, 0), NetMessage::bye(1)})});
    // The lambda is called at once, so the changed hello can sit inside the braced message list.
    s.push_back({"wrong version", conversation(0, {[] {
                     NetMessage m = NetMessage::hello("Old");
                     m.version = 3;
                     return m;
                 }()})});
    // Shared by both host seeds; seats from index 3 on keep LobbyState's defaults.
    net::LobbyState lobby;
    lobby.map = "GAME/BATTLEZ/FUZZ.WWD";
    lobby.seats[0] = {net::seatHuman, "Host"};
    lobby.seats[1] = {net::seatHuman, "Fuzz"};
    lobby.seats[2] = {net::seatComputerNormal, ""};
    s.push_back({"host runs turns",
                 conversation(1, {NetMessage::welcome(1), NetMessage::lobbyOf(lobby), NetMessage::startOf(lobby, 1, 2),
                                  NetMessage::turnOf(0, {move}), NetMessage::turnOf(1, {stop}),
                                  NetMessage::seatLeftOf(2), NetMessage::turnOf(2, {}), NetMessage::desyncAt(2)})});
    s.push_back({"host says goodbye",
                 conversation(1, {NetMessage::welcome(2), NetMessage::lobbyOf(lobby), NetMessage::bye(0)})});
    return s;
});

}  // namespace
}  // namespace zorbit::fuzzseeds
