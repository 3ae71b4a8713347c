#pragma once
// Texts, the file version and the overview map's tile colours from the
// resources of the game's executable "Zorbit.exe". The file is read as plain
// bytes and never loaded or run. Nothing here raises: every failed lookup
// gives an empty result and the callers fall back.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/byte_view.h"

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

}  // namespace zorbit
