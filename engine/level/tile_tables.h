#pragma once
// The fixed tables behind TileRules, as data (tile_tables.cpp).

#include <cstdint>
#include <span>

namespace zorbit::tiletables {

// How a row of the name table picks its name for an area.
enum class AreaRule : uint8_t {
    kAll,      // name for every area
    kLowHigh,  // name for areas 1 to 4, other for 5 to 8
    kArea2,    // name for area 2, other for every other area
};

struct NameRange {
    int16_t first, last;  // tile numbers, inclusive
    const char* name;
    const char* other;
    AreaRule rule;
};

struct Attribute {
    const char* name;
    uint32_t a, b;
};

struct Change {
    const char* source;
    const char* target;
    const char* animation;
    const char* imageSet;
    const char* sound;
};

extern const std::span<const NameRange> kNames;
extern const std::span<const Attribute> kAttributes;
extern const std::span<const Change> kChanges;

}  // namespace zorbit::tiletables
