#pragma once
// Little-endian byte writer shared by all format writers of the test kit.

#include <cstdint>
#include <string>
#include <vector>

namespace zorbit::testkit {

class LeWriter {
public:
    std::vector<uint8_t>& bytes() { return bytes_; }
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    uint32_t size() const { return static_cast<uint32_t>(bytes_.size()); }

    LeWriter& u8(uint8_t v) { bytes_.push_back(v); return *this; }
    LeWriter& u16(uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
    LeWriter& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    LeWriter& i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
    LeWriter& u16be(uint16_t v) { return u8(v >> 8).u8(v & 0xFF); }
    LeWriter& u32be(uint32_t v) { return u16be(v >> 16).u16be(v & 0xFFFF); }
    LeWriter& raw(const std::vector<uint8_t>& b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); return *this; }
    LeWriter& text(const std::string& s) { bytes_.insert(bytes_.end(), s.begin(), s.end()); return *this; }
    // The text followed by a NUL.
    LeWriter& cstr(const std::string& s) { return text(s).u8(0); }
    // The text in a fixed-size field, NUL padded (cut when longer).
    LeWriter& fixed(const std::string& s, uint32_t width) {
        for (uint32_t i = 0; i < width; ++i) u8(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
        return *this;
    }
    LeWriter& zeros(uint32_t n) { bytes_.insert(bytes_.end(), n, 0); return *this; }
    void put32(uint32_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }

private:
    std::vector<uint8_t> bytes_;
};

}  // namespace zorbit::testkit
