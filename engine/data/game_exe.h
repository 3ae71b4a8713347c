#pragma once
// Texts, the file version and the overview map's tile colours from the
// resources of the game's executable "Zorbit.exe". The file is read as plain
// bytes and never loaded or run. Nothing here raises: every failed lookup
// gives an empty result and the callers fall back.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/byte_view.h"

namespace zorbit {

struct ExeVersion {
    uint16_t major = 0, minor = 0, build = 0, revision = 0;
    bool operator==(const ExeVersion&) const = default;
};

// 500 colours 0xRRGGBB indexed by tile id, or empty.
using TileColours = std::vector<uint32_t>;

struct ResourceSpan {
    uint32_t offset = 0, size = 0;  // in the file
};

// What identifies one release of the executable and where its tile colours
// lie in it. Byte offsets and tile ids are the executable's own; the colour
// of slot s is the three bytes at its offsets.
struct ExeColourSlot {
    uint32_t red = 0, green = 0, blue = 0;
};
struct ExeColourRun {
    uint16_t first = 0, last = 0, slot = 0;  // tile ids first to last take that slot's colour
};
struct ExeByteRange {
    uint32_t offset = 0, length = 0;
};
struct ExeColourTable {
    // One 64-bit FNV-1a hash over these ranges, in order, must equal hash.
    // A table without ranges identifies no executable.
    std::vector<ExeByteRange> hashed;
    uint64_t hash = 0;
    std::array<std::vector<ExeColourSlot>, 8> slots;  // areas 1 to 8
    std::array<std::vector<ExeColourRun>, 8> runs;
};

// The colours of version 1.01. They are data of that executable, which this
// project does not have: the table is empty, so every executable gives an
// empty colour table and the overview map falls back to each tile's mean
// colour. Whoever owns the data can supply it here.
const ExeColourTable& knownExeColours();

// Larger files are no executable of the game; they are not read.
constexpr uint32_t kGameExeMaxBytes = 64u << 20;

// The bytes of an executable file; raises with the path in the message when
// it cannot be read or is larger than kGameExeMaxBytes.
std::vector<uint8_t> readExeFile(const std::string& path);

// "Zorbit.exe" in the game folder; an unreadable file logs "Texte aus
// Zorbit.exe nicht lesbar: %s" and gives no bytes.
std::vector<uint8_t> loadGameExe(const std::string& gameFolder);

// id empty: the first entry of that type.
std::optional<ResourceSpan> findResource(ByteView exe, uint32_t type, std::optional<uint32_t> id);
// Latin-1 bytes; code units above 255 become '?'. Empty when missing.
std::string exeString(ByteView exe, uint32_t id);
std::optional<ExeVersion> exeVersion(ByteView exe);
// Areas 1 to 8 of the known version only; empty otherwise.
TileColours tileColours(ByteView exe, int32_t area);
// The same with another description of the known version.
TileColours tileColours(ByteView exe, int32_t area, const ExeColourTable& table);

}  // namespace zorbit
