#pragma once
// Writes PE executables that carry only data: two sections (one of zeros
// and the resources), a resource tree of any types, names and languages,
// string tables and a VERSIONINFO. The programs are never run; they are
// inputs of the executable's text and version reader. The layout offsets
// come back with the bytes so that tests can damage exactly one field.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace zorbit::testkit {

// A resource type or name: a number or a text.
using PeKey = std::variant<uint32_t, std::u16string>;

struct PeResource {
    PeKey type, name;
    uint16_t language = 0x409;
    std::vector<uint8_t> data;
};

struct PeOptions {
    bool wide = false;               // a 64-bit image with the PE32+ optional header
    uint32_t headerOffset = 0x80;    // where the PE header starts
    uint32_t directoryCount = 16;    // data directories after the optional header's fixed part
    // The resource section's VirtualSize instead of its real size (0 is
    // allowed: then its raw size alone says how far it reaches).
    std::optional<uint32_t> resourceVirtualSize;
};

struct PeFile {
    std::vector<uint8_t> bytes;
    uint32_t headerOffset = 0;     // "PE\0\0"
    uint32_t optionalHeader = 0;   // its magic word
    uint32_t sectionTable = 0;     // the first of the two section headers; the resources are the second
    uint32_t resources = 0;        // file offset of the root resource directory
    uint32_t resourceRva = 0;
};

PeFile writePe(const std::vector<PeResource>& resources, const PeOptions& options = {});

// Type 6 resources for these string ids, sixteen ids a block (block id / 16
// + 1); the ids of a block without a text get an empty slot.
std::vector<PeResource> stringTables(const std::map<uint32_t, std::u16string>& strings, uint16_t language = 0x409);

// A VS_VERSIONINFO with the file and product version major.minor.build.revision
// and a string table of the given keys and values (English, Unicode).
std::vector<uint8_t> versionInfo(uint16_t major, uint16_t minor, uint16_t build, uint16_t revision,
                                 const std::vector<std::pair<std::u16string, std::u16string>>& strings);
// The type 16 resource of that VERSIONINFO.
PeResource versionResource(std::vector<uint8_t> info);

}  // namespace zorbit::testkit
