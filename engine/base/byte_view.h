#pragma once
// Bounds-checked, non-owning views over bytes and a sequential little-endian
// reader. Every parser reads through these; an access past the end raises
// std::out_of_range with a fixed message instead of reading past the data.

#include <cstddef>
#include <cstdint>
#include <string>

namespace zorbit {

class ByteView {
public:
    ByteView() = default;
    ByteView(const uint8_t* data, uint32_t size) : data_(data), size_(size) {}

    const uint8_t* data() const { return data_; }
    uint32_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    uint8_t u8(uint32_t offset) const;
    uint16_t u16(uint32_t offset) const;
    uint32_t u32(uint32_t offset) const;
    int32_t i32(uint32_t offset) const;
    uint16_t u16be(uint32_t offset) const;
    uint32_t u32be(uint32_t offset) const;

    ByteView sub(uint32_t offset, uint32_t length) const;

    // The bounds rule of every access: o <= n and n - o >= w, in this order,
    // so that no sum can wrap.
    bool fits(uint32_t offset, uint32_t width) const {
        return offset <= size_ && size_ - offset >= width;
    }

private:
    void checkRead(uint32_t offset, uint32_t width) const;

    const uint8_t* data_ = nullptr;
    uint32_t size_ = 0;
};

class ByteReader {
public:
    ByteReader() = default;
    explicit ByteReader(ByteView view) : view_(view) {}

    uint32_t pos() const { return pos_; }
    uint32_t remaining() const { return view_.size() - pos_; }
    ByteView view() const { return view_; }

    uint8_t u8();
    uint16_t u16();
    uint32_t u32();
    int32_t i32();
    uint16_t u16be();
    uint32_t u32be();

    ByteView bytes(uint32_t length);
    std::string text(uint32_t length);
    void skip(uint32_t n);
    void seek(uint32_t position);

private:
    ByteView view_;
    uint32_t pos_ = 0;
};

extern const char* const kReadOutOfRange;   // "ByteView::read außerhalb des Bereichs"
extern const char* const kSubOutOfRange;    // "ByteView::sub außerhalb des Bereichs"

}  // namespace zorbit
