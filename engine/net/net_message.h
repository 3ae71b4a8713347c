#pragma once
// The messages of a network match, byte by byte, and their strict reading.
// Every message is one framed link message; one that is not consumed
// exactly, or holds any value out of its range, is refused as a whole, so
// nothing read from a peer can index past a table.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/game/game_command.h"

namespace zorbit::net {

// "CLF1" as it stands on the wire, read as a little-endian word.
inline constexpr uint32_t kHelloMagic = 0x31464C43u;
inline constexpr uint16_t kProtocolVersion = 2;
inline constexpr size_t kMaxTurnCommands = 128;
inline constexpr size_t kMaxMapText = 80;
inline constexpr size_t kMaxNameText = 16;
inline constexpr uint8_t kMaxGruntsLimit = 15;
inline constexpr size_t kSeats = 4;
inline constexpr uint16_t kDefaultPort = 28800;

// One GameCommand without its time.
struct WireCommand {
    uint8_t player = 0;  // below 4
    uint8_t letter = 0;
    uint8_t flag = 0;    // 0 or 1
    int32_t a = 0, b = 0, c = 0, d = 0;

    static WireCommand from(const GameCommand& command);
    GameCommand toGameCommand() const;
    bool operator==(const WireCommand&) const = default;
};

enum SeatKind : uint8_t {
    seatClosed = 0,
    seatOpen = 1,
    seatHuman = 2,
    seatComputerEasy = 3,
    seatComputerNormal = 4,
    seatComputerDifficult = 5,
};
inline constexpr uint8_t kLastSeatKind = seatComputerDifficult;

struct Seat {
    uint8_t kind = seatOpen;
    std::string name;
    bool operator==(const Seat&) const = default;
};

struct LobbyState {
    std::string map;  // archive path of the battle level
    uint8_t maxGrunts = 8;
    std::array<Seat, kSeats> seats{};  // seat 0 is the host
    bool operator==(const LobbyState&) const = default;
};

// "NONE", "OPEN", "COMPUTER EASY", ... for kinds 0 to 5; "" for others.
const char* seatKindText(uint8_t kind);

enum class MessageType : uint8_t {
    hello = 1,
    welcome = 2,
    lobby = 3,
    start = 4,
    ready = 5,
    commands = 6,
    turn = 7,
    turnHash = 8,
    desync = 9,
    seatLeft = 10,
    bye = 11,
};

// One message; only the fields of its type are written and read.
struct NetMessage {
    MessageType type = MessageType::bye;
    uint16_t version = kProtocolVersion;  // hello
    std::string name;                     // hello
    uint8_t seat = 0;                     // welcome, seatLeft
    LobbyState lobby;                     // lobby, start
    uint32_t mapSize = 0, mapHash = 0;    // start
    uint32_t hash = 0;                    // ready, turnHash
    uint32_t turn = 0;                    // turn, turnHash, desync
    std::vector<WireCommand> commands;    // commands, turn
    uint8_t reason = 0;                   // bye

    static NetMessage hello(const std::string& name);
    static NetMessage welcome(uint8_t seat);
    static NetMessage lobbyOf(const LobbyState& lobby);
    static NetMessage startOf(const LobbyState& lobby, uint32_t mapSize, uint32_t mapHash);
    static NetMessage readyWith(uint32_t hash);
    static NetMessage commandsOf(std::vector<WireCommand> commands);
    static NetMessage turnOf(uint32_t turn, std::vector<WireCommand> commands);
    static NetMessage turnHash(uint32_t turn, uint32_t hash);
    static NetMessage desyncAt(uint32_t turn);
    static NetMessage seatLeftOf(uint8_t seat);
    static NetMessage bye(uint8_t reason);
};

// Appends the message's bytes to out (which is cleared first).
void encode(const NetMessage& message, std::vector<uint8_t>& out);
std::vector<uint8_t> encode(const NetMessage& message);
// False for an invalid message; out is then unspecified.
bool decode(const uint8_t* data, size_t size, NetMessage& out);
inline bool decode(const std::vector<uint8_t>& bytes, NetMessage& out) {
    return decode(bytes.data(), bytes.size(), out);
}

// Why a match ended. The player sees the text (none for a normal leave).
enum EndReason : uint8_t {
    endNone = 0,
    endLeft = 1,
    endCouldNotConnect = 2,
    endConnectionLost = 3,
    endHostClosed = 4,
    endGameFull = 5,
    endAlreadyStarted = 6,
    endOtherVersion = 7,
    endRemoved = 8,
    endMapDiffers = 9,
    endOutOfSync = 10,
    endBadData = 11,
    endTimedOut = 12,
};
inline constexpr uint8_t kLastEndReason = endTimedOut;
// "" for 0, 1 and numbers outside the table.
const char* endReasonText(uint8_t reason);

// FNV-1a, 32 bits, over a map file's bytes.
uint32_t mapHash(const uint8_t* data, size_t size);

}  // namespace zorbit::net
