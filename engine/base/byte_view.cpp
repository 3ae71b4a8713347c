/*
 * Bounds-checked little- and big-endian reads over a borrowed byte range, plus a cursor that reads
 * them in order. Each ByteView read first passes its offset and width to fits, so a failed check
 * throws std::out_of_range before any byte is touched. ByteReader holds a view and a position.
 * Each of its reads calls the view's accessor at that position and advances only after the call
 * returns, so a throw leaves the position unchanged.
 */
#include "engine/base/byte_view.h"

#include <stdexcept>

namespace zorbit {

// The two read messages; the header declares them extern so other files can refer to the same
// text.
const char* const kReadOutOfRange = "ByteView::read außerhalb des Bereichs";
const char* const kSubOutOfRange = "ByteView::sub außerhalb des Bereichs";

void ByteView::checkRead(uint32_t offset, uint32_t width) const {
    if (!fits(offset, width)) throw std::out_of_range(kReadOutOfRange);
}

uint8_t ByteView::u8(uint32_t o) const {
    checkRead(o, 1);
    return data_[o];
}

uint16_t ByteView::u16(uint32_t o) const {
    checkRead(o, 2);
    // Little-endian: bytes 0x34, 0x12 give 0x1234. The shifted value is an int after promotion,
    // hence the cast back to 16 bits.
    return static_cast<uint16_t>(data_[o] | (data_[o + 1] << 8));
}

uint32_t ByteView::u32(uint32_t o) const {
    checkRead(o, 4);
    return uint32_t(data_[o]) | (uint32_t(data_[o + 1]) << 8) | (uint32_t(data_[o + 2]) << 16) |
           (uint32_t(data_[o + 3]) << 24);
}

// The same bits read as two's complement: FF FF FF FF gives -1.
int32_t ByteView::i32(uint32_t o) const { return static_cast<int32_t>(u32(o)); }

uint16_t ByteView::u16be(uint32_t o) const {
    checkRead(o, 2);
    // Big-endian: the same bytes 0x34, 0x12 give 0x3412.
    return static_cast<uint16_t>((data_[o] << 8) | data_[o + 1]);
}

uint32_t ByteView::u32be(uint32_t o) const {
    checkRead(o, 4);
    return (uint32_t(data_[o]) << 24) | (uint32_t(data_[o + 1]) << 16) | (uint32_t(data_[o + 2]) << 8) |
           uint32_t(data_[o + 3]);
}

ByteView ByteView::sub(uint32_t offset, uint32_t length) const {
    if (!fits(offset, length)) throw std::out_of_range(kSubOutOfRange);
    // A default view has no data, and fits allows only sub(0, 0) on it; the null pointer is kept
    // instead of being offset.
    return ByteView(data_ ? data_ + offset : nullptr, length);
}

uint8_t ByteReader::u8() { auto v = view_.u8(pos_); pos_ += 1; return v; }
uint16_t ByteReader::u16() { auto v = view_.u16(pos_); pos_ += 2; return v; }
uint32_t ByteReader::u32() { auto v = view_.u32(pos_); pos_ += 4; return v; }
int32_t ByteReader::i32() { auto v = view_.i32(pos_); pos_ += 4; return v; }
uint16_t ByteReader::u16be() { auto v = view_.u16be(pos_); pos_ += 2; return v; }
uint32_t ByteReader::u32be() { auto v = view_.u32be(pos_); pos_ += 4; return v; }

ByteView ByteReader::bytes(uint32_t length) {
    ByteView v = view_.sub(pos_, length);
    pos_ += length;
    return v;
}

std::string ByteReader::text(uint32_t length) {
    // The bytes are copied as they are, so embedded zero bytes stay in the string.
    ByteView v = bytes(length);
    return std::string(reinterpret_cast<const char*>(v.data()), v.size());
}

void ByteReader::skip(uint32_t n) {
    if (n > remaining()) throw std::out_of_range("ByteReader::skip außerhalb des Bereichs");
    pos_ += n;
}

void ByteReader::seek(uint32_t position) {
    // Seeking to exactly the end is allowed and leaves remaining() at 0.
    if (position > view_.size()) throw std::out_of_range("ByteReader::seek außerhalb des Bereichs");
    pos_ = position;
}

}  // namespace zorbit
