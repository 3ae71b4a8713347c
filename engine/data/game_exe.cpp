/*
 * Reads texts, the file version and tile colours straight out of a Windows executable's bytes
 * without loading it. A lookup finds the PE headers and the file offset of the resource root. It
 * then walks the resource tree by type, id and language down to one data entry, whose address is
 * mapped back to a file offset through the section table. Each structure is bounds-checked with
 * fits before it is read, and the public functions turn failures into empty results.
 */
#include "engine/data/game_exe.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/fnv1a.h"

namespace zorbit {

namespace {

constexpr uint32_t kSubdirectory = 0x80000000u;  // in a directory entry's offset word
constexpr uint32_t kNamed = 0x80000000u;         // in its name word
// Resource type ids of string tables and of version information, and the signature that opens the
// fixed version block.
constexpr uint32_t kStringType = 6;
constexpr uint32_t kVersionType = 16;
constexpr uint32_t kFixedInfoSignature = 0xFEEF04BDu;
constexpr int32_t kColourTiles = 500;

// Every position below is computed in 64 bits from 32-bit fields, so no sum
// can wrap; a structure is read only after this has said it lies inside.
bool fits(ByteView v, uint64_t offset, uint64_t length) {
    // Written as a subtraction so that offset plus length is never formed; for a 100-byte view,
    // offset 96 with length 4 fits and offset 97 does not.
    return offset <= v.size() && v.size() - offset >= length;
}
uint16_t u16(ByteView v, uint64_t offset) { return v.u16(static_cast<uint32_t>(offset)); }
uint32_t u32(ByteView v, uint64_t offset) { return v.u32(static_cast<uint32_t>(offset)); }

struct PeLayout {
    uint64_t sectionTable = 0;
    uint32_t sectionCount = 0;
    uint64_t resources = 0;  // file offset of the root resource directory
};

// Maps an image-relative address onto a file offset through the first section whose range holds
// it: a section at 0x1000 with raw data at 0x400 turns rva 0x1234 into 0x634. Each section header
// is 40 bytes, and the larger of virtual and raw size bounds the range.
std::optional<uint64_t> fileOffsetOf(ByteView exe, const PeLayout& pe, uint32_t rva) {
    for (uint32_t i = 0; i < pe.sectionCount; ++i) {
        uint64_t s = pe.sectionTable + uint64_t{i} * 40;
        if (!fits(exe, s, 40)) return std::nullopt;
        uint32_t virtualSize = u32(exe, s + 8), address = u32(exe, s + 12);
        uint32_t rawSize = u32(exe, s + 16), raw = u32(exe, s + 20);
        if (address <= rva && rva < uint64_t{address} + std::max(virtualSize, rawSize))
            return uint64_t{rva} - address + raw;
    }
    return std::nullopt;
}

std::optional<PeLayout> peLayout(ByteView exe) {
    // The DOS header must hold 64 bytes and start with MZ; its word at 60 gives the offset of the
    // PE signature.
    if (!fits(exe, 0, 64) || exe.u8(0) != 'M' || exe.u8(1) != 'Z') return std::nullopt;
    uint64_t pe = u32(exe, 60);
    if (!fits(exe, pe, 24) || u32(exe, pe) != 0x00004550u) return std::nullopt;  // "PE\0\0"
    PeLayout layout;
    // The file header keeps the section count at 6 and the optional header's size at 20; the
    // optional header begins after the 24 bytes of signature and file header.
    layout.sectionCount = u16(exe, pe + 6);
    uint32_t optionalSize = u16(exe, pe + 20);
    uint64_t optional = pe + 24;
    if (optionalSize < 2 || !fits(exe, optional, 2)) return std::nullopt;
    // The data directories follow the optional header's fixed part, which
    // is 16 bytes longer in 64-bit images; the resources are directory 2.
    bool wide = u16(exe, optional) == 0x20B;
    uint32_t directories = wide ? 112 : 96;
    // Each data directory is 8 bytes, so directory 2 lies 16 bytes after the first; the count word
    // just before the directories must reach index 2.
    uint32_t resourceEntry = directories + 2 * 8;
    if (optionalSize < resourceEntry + 8 || !fits(exe, optional, resourceEntry + 8)) return std::nullopt;
    if (u32(exe, optional + directories - 4) < 3) return std::nullopt;  // NumberOfRvaAndSizes
    uint32_t rva = u32(exe, optional + resourceEntry);
    if (rva == 0) return std::nullopt;
    layout.sectionTable = optional + optionalSize;
    std::optional<uint64_t> root = fileOffsetOf(exe, layout, rva);
    if (!root) return std::nullopt;
    layout.resources = *root;
    return layout;
}

// The offset word of the chosen entry of the directory at dir: the first
// entry with that id, or the first entry of all when id is empty.
std::optional<uint32_t> chooseEntry(ByteView exe, uint64_t dir, std::optional<uint32_t> id) {
    if (!fits(exe, dir, 16)) return std::nullopt;
    // A resource directory has a 16-byte header whose last two words count named and id entries;
    // 8-byte entries follow it.
    uint32_t count = uint32_t{u16(exe, dir + 12)} + u16(exe, dir + 14);
    for (uint32_t i = 0; i < count; ++i) {
        uint64_t e = dir + 16 + uint64_t{i} * 8;
        if (!fits(exe, e, 8)) return std::nullopt;
        uint32_t name = u32(exe, e);
        // A wanted id matches only entries without the name bit, so a named entry never matches an
        // id.
        if (!id || ((name & kNamed) == 0 && name == *id)) return u32(exe, e + 4);
    }
    return std::nullopt;
}

std::optional<ResourceSpan> lookUp(ByteView exe, uint32_t type, std::optional<uint32_t> id) {
    std::optional<PeLayout> pe = peLayout(exe);
    if (!pe) return std::nullopt;
    std::optional<uint32_t> byType = chooseEntry(exe, pe->resources, type);
    // The type and id levels must lead to subdirectories, whose offsets, with the flag removed,
    // are relative to the resource root.
    if (!byType || (*byType & kSubdirectory) == 0) return std::nullopt;
    std::optional<uint32_t> byName = chooseEntry(exe, pe->resources + (*byType & ~kSubdirectory), id);
    if (!byName || (*byName & kSubdirectory) == 0) return std::nullopt;
    std::optional<uint32_t> byLanguage = chooseEntry(exe, pe->resources + (*byName & ~kSubdirectory), std::nullopt);
    // The language level takes its first entry, which must be a data entry holding the rva and
    // size of the bytes.
    if (!byLanguage || (*byLanguage & kSubdirectory) != 0) return std::nullopt;
    uint64_t entry = pe->resources + *byLanguage;
    if (!fits(exe, entry, 8)) return std::nullopt;
    uint32_t size = u32(exe, entry + 4);
    std::optional<uint64_t> offset = fileOffsetOf(exe, *pe, u32(exe, entry));
    if (!offset || !fits(exe, *offset, size)) return std::nullopt;
    return ResourceSpan{static_cast<uint32_t>(*offset), size};
}

ByteView dataOf(ByteView exe, const ResourceSpan& span) { return exe.sub(span.offset, span.size); }

}  // namespace

std::vector<uint8_t> readExeFile(const std::string& path) {
    // Mapped first, so that only a file of sane size is copied at all.
    MappedFile file(path);
    ByteView v = file.view();
    if (v.size() > kGameExeMaxBytes) throw std::runtime_error(path + ": größer als 64 MiB");
    return std::vector<uint8_t>(v.data(), v.data() + v.size());
}

std::vector<uint8_t> loadGameExe(const std::string& gameFolder) {
    try {
        return readExeFile(joinPath(gameFolder, "Zorbit.exe"));
    } catch (const std::exception& e) {
        logMessage("Texte aus Zorbit.exe nicht lesbar: %s", e.what());
        return {};
    }
}

std::optional<ResourceSpan> findResource(ByteView exe, uint32_t type, std::optional<uint32_t> id) {
    try {
        return lookUp(exe, type, id);
    } catch (const std::exception&) {  // every read is checked first; this only keeps the promise
        return std::nullopt;
    }
}

std::string exeString(ByteView exe, uint32_t id) {
    // String tables hold 16 strings per resource, numbered id / 16 + 1: id 35 is the fourth string
    // of resource 3.
    std::optional<ResourceSpan> span = findResource(exe, kStringType, id / 16 + 1);
    if (!span) return {};
    ByteView block = dataOf(exe, *span);
    uint64_t pos = 0;
    for (uint32_t skip = id % 16; skip > 0; --skip) {
        if (!fits(block, pos, 2)) return {};
        // Each string is a 16-bit length followed by that many UTF-16 units, so skipping one
        // advances 2 plus twice its length; an empty slot is just its zero word.
        pos += 2 + 2 * uint64_t{u16(block, pos)};
    }
    if (!fits(block, pos, 2)) return {};
    uint32_t length = u16(block, pos);
    if (!fits(block, pos + 2, 2 * uint64_t{length})) return {};
    std::string text;
    text.reserve(length);
    for (uint32_t i = 0; i < length; ++i) {
        uint16_t unit = u16(block, pos + 2 + 2 * uint64_t{i});
        text += unit < 256 ? static_cast<char>(unit) : '?';
    }
    return text;
}

std::optional<ExeVersion> exeVersion(ByteView exe) {
    std::optional<ResourceSpan> span = findResource(exe, kVersionType, std::nullopt);
    if (!span) return std::nullopt;
    ByteView data = dataOf(exe, *span);
    // The signature is sought at every 4-byte step while 20 bytes remain; the file version's high
    // words sit at 8 and its low words at 12.
    for (uint64_t at = 0; fits(data, at, 20); at += 4) {
        if (u32(data, at) != kFixedInfoSignature) continue;
        uint32_t high = u32(data, at + 8), low = u32(data, at + 12);
        // High 0x00010002 and low 0x00030004 give version 1.2.3.4.
        return ExeVersion{static_cast<uint16_t>(high >> 16), static_cast<uint16_t>(high),
                          static_cast<uint16_t>(low >> 16), static_cast<uint16_t>(low)};
    }
    return std::nullopt;
}

TileColours tileColours(ByteView exe, int32_t area) { return tileColours(exe, area, knownExeColours()); }

TileColours tileColours(ByteView exe, int32_t area, const ExeColourTable& table) {
    if (area < 1 || area > 8 || table.hashed.empty()) return {};
    uint64_t hash = kFnv1a64Start;
    // The hash continues across the ranges in their given order; any range outside the file
    // rejects the executable.
    for (const ExeByteRange& r : table.hashed) {
        if (!fits(exe, r.offset, r.length)) return {};
        const ByteView part = exe.sub(r.offset, r.length);
        hash = fnv1a64(part.data(), part.size(), hash);
    }
    if (hash != table.hash) return {};
    // A colour byte outside the file reads as 0 instead of failing.
    auto byte = [&](uint32_t offset) -> uint32_t { return fits(exe, offset, 1) ? exe.u8(offset) : 0; };
    const std::vector<ExeColourSlot>& slots = table.slots[area - 1];
    TileColours colours(kColourTiles, 0);
    for (const ExeColourRun& run : table.runs[area - 1]) {
        // A run naming a missing slot is skipped. Later runs overwrite earlier ones on shared
        // tiles, tiles no run covers stay 0, and ids past 499 are cut off.
        if (run.slot >= slots.size()) continue;
        const ExeColourSlot& s = slots[run.slot];
        uint32_t colour = byte(s.red) << 16 | byte(s.green) << 8 | byte(s.blue);
        for (int32_t tile = run.first; tile <= run.last && tile < kColourTiles; ++tile) colours[tile] = colour;
    }
    return colours;
}

}  // namespace zorbit
