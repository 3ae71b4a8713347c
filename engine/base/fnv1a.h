#pragma once
// FNV-1a, the hash of the simulation's checksum, the match's map check and
// the executable's colour tables: one step per byte, so callers may feed it
// bytes from anywhere.

#include <cstddef>
#include <cstdint>

namespace zorbit {

inline constexpr uint32_t kFnv1a32Start = 2166136261u;
inline constexpr uint64_t kFnv1a64Start = 0xCBF29CE484222325ull;
inline constexpr uint32_t kFnv1a32Prime = 16777619u;

constexpr uint32_t fnv1a32(uint32_t hash, uint8_t byte) { return (hash ^ byte) * kFnv1a32Prime; }
constexpr uint64_t fnv1a64(uint64_t hash, uint8_t byte) { return (hash ^ byte) * 0x100000001B3ull; }

inline uint32_t fnv1a32(const uint8_t* data, size_t size, uint32_t hash = kFnv1a32Start) {
    for (size_t i = 0; i < size; ++i) hash = fnv1a32(hash, data[i]);
    return hash;
}

inline uint64_t fnv1a64(const uint8_t* data, size_t size, uint64_t hash = kFnv1a64Start) {
    for (size_t i = 0; i < size; ++i) hash = fnv1a64(hash, data[i]);
    return hash;
}

}  // namespace zorbit
