/*
 * Builds minimal PE images whose only content is a resource section, with helpers that encode
 * string tables and version information as resources. writePe lays out the DOS stub, the COFF and
 * optional headers, a zero-filled .data section and the .rsrc bytes from resourceSection, and
 * returns the offsets it chose in a PeFile. resourceSection groups the flat resource list into a
 * type, name and language tree. It gives every directory, data entry, name text and blob an offset
 * in a first pass, then writes the bytes in a second pass over the same tree order. stringTables
 * and versionResource return PeResource values to pass back to writePe.
 */
#include "testkit/pe_writer.h"

#include <algorithm>

#include "testkit/le_writer.h"

namespace zorbit::testkit {

namespace {

constexpr uint32_t kFileAlignment = 0x200;
constexpr uint32_t kSectionAlignment = 0x1000;
constexpr uint32_t kDataRva = 0x1000;
constexpr uint32_t kResourceRva = 0x2000;

// Rounds up to a multiple: alignUp(0x1A8, 0x200) is 0x200, and alignUp(0x400, 0x200) stays 0x400.
uint32_t alignUp(uint32_t v, uint32_t a) { return (v + a - 1) / a * a; }

void put16(std::vector<uint8_t>& b, uint32_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void put32(std::vector<uint8_t>& b, uint32_t at, uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// Directory order of the format: named entries first (by their text), then
// numbered entries ascending.
struct KeyOrder {
    bool operator()(const PeKey& a, const PeKey& b) const {
        // Index 1, the text alternative, sorts before index 0, the numbers; within one alternative
        // the values are compared.
        if (a.index() != b.index()) return a.index() > b.index();
        return a < b;
    }
};

using Languages = std::map<uint16_t, const std::vector<uint8_t>*>;
using Names = std::map<PeKey, Languages, KeyOrder>;
using Types = std::map<PeKey, Names, KeyOrder>;

// The resource section's bytes for a section at rva.
std::vector<uint8_t> resourceSection(const std::vector<PeResource>& resources, uint32_t rva) {
    Types tree;
    // A repeated type, name and language keeps the last data.
    for (const PeResource& r : resources) tree[r.type][r.name][r.language] = &r.data;

    // Places: directories, then data entries, then name texts, then data.
    uint32_t pos = 16 + 8 * static_cast<uint32_t>(tree.size());
    std::map<const Names*, uint32_t> typeDirs;
    std::map<const Languages*, uint32_t> nameDirs, leaves;
    for (auto& [type, names] : tree) typeDirs[&names] = pos, pos += 16 + 8 * static_cast<uint32_t>(names.size());
    for (auto& [type, names] : tree)
        for (auto& [name, langs] : names) nameDirs[&langs] = pos, pos += 16 + 8 * static_cast<uint32_t>(langs.size());
    for (auto& [type, names] : tree)
        for (auto& [name, langs] : names) leaves[&langs] = pos, pos += 16 * static_cast<uint32_t>(langs.size());
    std::map<std::u16string, uint32_t> texts;
    auto noteText = [&](const PeKey& k) {
        // Each distinct text is placed once, as a 2-byte length and 2 bytes per character with no
        // terminator.
        if (auto* s = std::get_if<std::u16string>(&k); s && !texts.count(*s))
            texts[*s] = pos, pos += 2 + 2 * static_cast<uint32_t>(s->size());
    };
    for (auto& [type, names] : tree) {
        noteText(type);
        for (auto& [name, langs] : names) noteText(name);
    }
    std::vector<std::pair<uint32_t, const std::vector<uint8_t>*>> blobs;
    for (auto& [type, names] : tree)
        for (auto& [name, langs] : names)
            for (auto& [lang, data] : langs) {
                // Every blob starts on an 8-byte boundary.
                pos = alignUp(pos, 8);
                blobs.push_back({pos, data});
                pos += static_cast<uint32_t>(data->size());
            }

    // Zero-filled, so header fields that are never written stay 0.
    std::vector<uint8_t> b(alignUp(pos, 8), 0);
    auto nameWord = [&](const PeKey& k) {
        // Named entries hold the text's offset with the high bit set; numbered ones hold the
        // number.
        if (auto* s = std::get_if<std::u16string>(&k)) return 0x80000000u | texts.at(*s);
        return std::get<uint32_t>(k);
    };
    auto directory = [&](uint32_t at, auto& entries, auto target) {
        uint32_t named = 0, ids = 0;
        // KeyOrder puts named entries first, matching the named count and then the id count in the
        // header.
        for (auto& [k, v] : entries) (k.index() == 1 ? named : ids)++;
        put16(b, at + 12, named);
        put16(b, at + 14, ids);
        uint32_t e = at + 16;
        for (auto& [k, v] : entries) {
            put32(b, e, nameWord(k));
            put32(b, e + 4, target(v));
            e += 8;
        }
    };
    // The high bit marks a target that is a further directory.
    directory(0, tree, [&](const Names& n) { return 0x80000000u | typeDirs.at(&n); });
    for (auto& [type, names] : tree) {
        directory(typeDirs.at(&names), names, [&](const Languages& l) { return 0x80000000u | nameDirs.at(&l); });
        for (auto& [name, langs] : names) {
            uint32_t leaf = leaves.at(&langs);
            uint32_t at = nameDirs.at(&langs);
            // Language keys are numbers only, so just the id count is set.
            put16(b, at + 14, static_cast<uint32_t>(langs.size()));
            uint32_t e = at + 16;
            for (auto& [lang, data] : langs) {
                put32(b, e, lang);
                // Without the high bit, the target is a data entry.
                put32(b, e + 4, leaf);
                e += 8;
                leaf += 16;
            }
        }
    }
    size_t blob = 0;
    for (auto& [type, names] : tree)
        for (auto& [name, langs] : names) {
            uint32_t leaf = leaves.at(&langs);
            for (auto& [lang, data] : langs) {
                // Data entries hold an RVA, not a file offset; blobs was filled in this same
                // traversal order, so the blob indexes match.
                put32(b, leaf, rva + blobs[blob].first);
                put32(b, leaf + 4, static_cast<uint32_t>(data->size()));
                std::copy(data->begin(), data->end(), b.begin() + blobs[blob].first);
                ++blob;
                leaf += 16;
            }
        }
    for (auto& [text, at] : texts) {
        // Length in characters.
        put16(b, at, static_cast<uint32_t>(text.size()));
        for (size_t i = 0; i < text.size(); ++i) put16(b, at + 2 + 2 * static_cast<uint32_t>(i), text[i]);
    }
    return b;
}

void utf16(LeWriter& w, const std::u16string& s) {
    for (char16_t c : s) w.u16(c);
    // Closing zero character.
    w.u16(0);
}

void padTo4(LeWriter& w) {
    while (w.size() % 4) w.u8(0);
}

// One node of a VERSIONINFO: header, key, value and children, each on a
// 4-byte boundary.
std::vector<uint8_t> versionNode(const std::u16string& key, uint16_t type, const std::vector<uint8_t>& value,
                                 uint16_t valueLength, const std::vector<std::vector<uint8_t>>& children) {
    LeWriter w;
    // The length, 0 for now, is patched at the end once the children are in.
    w.u16(0).u16(valueLength).u16(type);
    utf16(w, key);
    padTo4(w);
    w.raw(value);
    for (const auto& c : children) {
        padTo4(w);
        w.raw(c);
    }
    // Total length; the last child is not padded after, so trailing padding is excluded.
    put16(w.bytes(), 0, w.size());
    return w.bytes();
}

}  // namespace

PeFile writePe(const std::vector<PeResource>& resources, const PeOptions& options) {
    PeFile pe;
    // For example, PE32 with 16 directories gives 96 + 128 = 224 bytes.
    const uint32_t fixedPart = options.wide ? 112 : 96;
    const uint32_t optionalSize = fixedPart + 8 * options.directoryCount;
    pe.headerOffset = options.headerOffset;
    // After the 4-byte signature and the 20-byte COFF header.
    pe.optionalHeader = pe.headerOffset + 24;
    pe.sectionTable = pe.optionalHeader + optionalSize;
    // Two 40-byte section headers; headerOffset 0x80 with a 224-byte optional header ends at
    // 0x1C8, rounded up to 0x200.
    const uint32_t headersSize = alignUp(pe.sectionTable + 2 * 40, kFileAlignment);
    const uint32_t dataRaw = headersSize, dataSize = kFileAlignment;
    const uint32_t resourceRaw = dataRaw + dataSize;
    std::vector<uint8_t> rsrc = resourceSection(resources, kResourceRva);
    const uint32_t resourceSize = static_cast<uint32_t>(rsrc.size());
    const uint32_t resourceRawSize = alignUp(resourceSize, kFileAlignment);
    pe.resources = resourceRaw;
    pe.resourceRva = kResourceRva;

    LeWriter w;
    // 2 + 58 bytes reach offset 0x3C, where the header offset goes; headerOffset must be at least
    // 64 for the padding.
    w.text("MZ").zeros(58).u32(pe.headerOffset);
    w.zeros(pe.headerOffset - w.size());
    // COFF header.
    w.text("PE").u16(0).u16(options.wide ? 0x8664 : 0x14C).u16(2).u32(0).u32(0).u32(0).u16(optionalSize);
    w.u16(options.wide ? 0x0022 : 0x0102);
    // Optional header.
    const uint32_t imageSize = alignUp(kResourceRva + resourceSize, kSectionAlignment);
    // PE32 or PE32+ magic, then linker version 2.30.
    w.u16(options.wide ? 0x20B : 0x10B).u8(2).u8(30);
    w.u32(0).u32(dataSize + resourceRawSize).u32(0);  // code, initialised, uninitialised sizes
    w.u32(0).u32(kDataRva);                            // no entry point: it is never run
    if (options.wide) {
        // PE32+ has no base-of-data field; these two halves give image base 0x140000000.
        w.u32(0x40000000).u32(0x1);  // image base as 64 bits
    } else {
        w.u32(kDataRva).u32(0x400000);
    }
    w.u32(kSectionAlignment).u32(kFileAlignment);
    w.u16(4).u16(0).u16(0).u16(0).u16(4).u16(0).u32(0);  // OS, image and subsystem versions
    w.u32(imageSize).u32(headersSize).u32(0).u16(2).u16(0);
    for (int i = 0; i < 4; ++i) {  // stack and heap sizes
        w.u32(0x100000);
        // PE32+ sizes are 64-bit; this is the high half.
        if (options.wide) w.u32(0);
    }
    w.u32(0).u32(options.directoryCount);
    for (uint32_t i = 0; i < options.directoryCount; ++i) {
        // Slot 2 is the resource directory; with fewer than 3 directories, none points at the
        // resources.
        bool resourceDirectory = i == 2;
        w.u32(resourceDirectory ? kResourceRva : 0).u32(resourceDirectory ? resourceSize : 0);
    }
    // Section headers.
    auto section = [&](const char* name, uint32_t virtualSize, uint32_t rva, uint32_t rawSize, uint32_t raw,
                       uint32_t flags) {
        w.fixed(name, 8).u32(virtualSize).u32(rva).u32(rawSize).u32(raw).u32(0).u32(0).u16(0).u16(0).u32(flags);
    };
    section(".data", dataSize, kDataRva, dataSize, dataRaw, 0xC0000040);
    // An override lets the virtual size differ from the resource bytes.
    section(".rsrc", options.resourceVirtualSize.value_or(resourceSize), kResourceRva, resourceRawSize, resourceRaw,
            0x40000040);
    // Pads the headers so .data starts at dataRaw and .rsrc at resourceRaw.
    w.zeros(headersSize - w.size());
    w.zeros(dataSize);
    w.raw(rsrc);
    w.zeros(resourceRawSize - resourceSize);
    pe.bytes = std::move(w.bytes());
    return pe;
}

std::vector<PeResource> stringTables(const std::map<uint32_t, std::u16string>& strings, uint16_t language) {
    std::map<uint32_t, std::map<uint32_t, std::u16string>> blocks;
    // String 35 goes to block 3, slot 3.
    for (const auto& [id, text] : strings) blocks[id / 16 + 1][id % 16] = text;
    std::vector<PeResource> out;
    for (const auto& [block, slots] : blocks) {
        LeWriter w;
        for (uint32_t i = 0; i < 16; ++i) {
            auto it = slots.find(i);
            // Missing slots become zero-length entries, so every block has 16.
            std::u16string text = it == slots.end() ? u"" : it->second;
            w.u16(static_cast<uint16_t>(text.size()));
            for (char16_t c : text) w.u16(c);
        }
        // Type 6, named by block number.
        out.push_back(PeResource{6u, block, language, w.bytes()});
    }
    return out;
}

std::vector<uint8_t> versionInfo(uint16_t major, uint16_t minor, uint16_t build, uint16_t revision,
                                 const std::vector<std::pair<std::u16string, std::u16string>>& strings) {
    const uint32_t high = uint32_t{major} << 16 | minor, low = uint32_t{build} << 16 | revision;
    LeWriter fixed;
    fixed.u32(0xFEEF04BD).u32(0x00010000).u32(high).u32(low).u32(high).u32(low);
    fixed.u32(0x3F).u32(0).u32(0x40004).u32(1).u32(0).u32(0).u32(0);
    std::vector<std::vector<uint8_t>> entries;
    for (const auto& [key, value] : strings) {
        LeWriter v;
        utf16(v, value);
        // Text value lengths count characters, including the terminator.
        entries.push_back(versionNode(key, 1, v.bytes(), static_cast<uint16_t>(value.size() + 1), {}));
    }
    // This key matches the translation pair written below.
    auto table = versionNode(u"040904B0", 1, {}, 0, entries);
    auto stringInfo = versionNode(u"StringFileInfo", 1, {}, 0, {table});
    LeWriter translation;
    translation.u16(0x0409).u16(0x04B0);
    auto var = versionNode(u"Translation", 0, translation.bytes(), 4, {});
    auto varInfo = versionNode(u"VarFileInfo", 1, {}, 0, {var});
    // 52 is the fixed part's size: thirteen 4-byte fields.
    return versionNode(u"VS_VERSION_INFO", 0, fixed.bytes(), 52, {stringInfo, varInfo});
}

PeResource versionResource(std::vector<uint8_t> info) { return PeResource{16u, 1u, 0x409, std::move(info)}; }

}  // namespace zorbit::testkit
