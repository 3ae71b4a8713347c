/*
 * Checks ByteView reads in both byte orders and its bounds rule, then ByteReader, which walks a
 * view with a position that moves only when a read succeeds. Each bounds case is compared with the
 * exception text messageOf returns, or with "(keine Ausnahme)" when no exception is expected.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "engine/base/byte_view.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

using test::messageOf;
const std::string kRead = "ByteView::read außerhalb des Bereichs";
const std::string kSub = "ByteView::sub außerhalb des Bereichs";

TEST(ByteView, ReadsLittleAndBigEndianValues) {
    std::vector<uint8_t> b = {0x01, 0x02, 0x03, 0x04, 0xFF, 0xFF, 0xFF, 0xFF};
    ByteView v(b.data(), 8);
    EXPECT_EQ(v.u8(0), 0x01);
    EXPECT_EQ(v.u16(0), 0x0201);
    EXPECT_EQ(v.u32(0), 0x04030201u);
    // FF FF FF FF read as a signed 32-bit value is −1.
    EXPECT_EQ(v.i32(4), -1);
    EXPECT_EQ(v.u16be(0), 0x0102);
    EXPECT_EQ(v.u32be(0), 0x01020304u);
    // Reads bytes 1 to 4, so the first 0xFF lands in the top byte.
    EXPECT_EQ(v.u32(1), 0xFF040302u);  // unaligned
}

TEST(ByteView, BoundsRuleNeverWraps) {
    std::vector<uint8_t> b(8, 0);
    ByteView v(b.data(), 8);
    // A read of n bytes at offset o fits only when o + n ≤ size, and offsets near UINT32_MAX are
    // refused rather than wrapped to a small sum; sub allows an empty view at exactly the end.
    struct Case {
        const char* what;
        std::function<void()> access;
        std::string message;
    } cases[] = {
        {"32-bit at n-4", [&] { v.u32(4); }, "(keine Ausnahme)"},
        {"32-bit at n-3", [&] { v.u32(5); }, kRead},
        {"32-bit in a view of 3", [&] { ByteView(b.data(), 3).u32(0); }, kRead},
        {"8-bit at the largest offset", [&] { v.u8(UINT32_MAX); }, kRead},
        {"16-bit big-endian past end", [&] { v.u16be(7); }, kRead},
        {"sub(8,0) at the end", [&] { EXPECT_EQ(v.sub(8, 0).size(), 0u); }, "(keine Ausnahme)"},
        {"sub(9,0) past the end", [&] { v.sub(9, 0); }, kSub},
        {"sub whose sum would wrap", [&] { v.sub(4, UINT32_MAX); }, kSub},
        {"sub(2,0) of size 2", [&] { EXPECT_TRUE(ByteView(b.data(), 2).sub(2, 0).empty()); }, "(keine Ausnahme)"},
        {"sub(3,0) of size 2", [&] { ByteView(b.data(), 2).sub(3, 0); }, kSub},
    };
    for (const Case& c : cases) EXPECT_EQ(messageOf(c.access), c.message) << c.what;
}

TEST(ByteReader, AdvancesAndKeepsPositionOnFailure) {
    std::vector<uint8_t> b = {1, 0, 2, 0, 0, 0, 'a', 'b', 'c'};
    ByteReader r(ByteView(b.data(), static_cast<uint32_t>(b.size())));
    EXPECT_EQ(r.u16(), 1);
    EXPECT_EQ(r.u32(), 2u);
    EXPECT_EQ(r.pos(), 6u);
    // Only 3 bytes remain; the failed read leaves the position at 6.
    EXPECT_EQ(messageOf([&] { r.u32(); }), kRead);
    EXPECT_EQ(r.pos(), 6u);
    // text fails with the sub message, so it takes its bytes through sub.
    EXPECT_EQ(messageOf([&] { r.text(4); }), kSub);
    EXPECT_EQ(r.pos(), 6u);
    EXPECT_EQ(r.text(3), "abc");
    EXPECT_EQ(r.remaining(), 0u);
    EXPECT_EQ(messageOf([&] { r.skip(1); }), "ByteReader::skip außerhalb des Bereichs");
    // Seeking to the size itself is allowed; one past it throws and leaves the position where it
    // was.
    r.seek(9);
    EXPECT_EQ(r.remaining(), 0u);
    EXPECT_EQ(messageOf([&] { r.seek(10); }), "ByteReader::seek außerhalb des Bereichs");
    EXPECT_EQ(r.pos(), 9u);
    r.seek(0);
    // bytes returns a view of the next two bytes, read from its own offset 0.
    EXPECT_EQ(r.bytes(2).u16(0), 1);
}

TEST(ByteView, EmptyViewIsValid) {
    ByteView v;
    EXPECT_EQ(v.size(), 0u);
    EXPECT_TRUE(v.sub(0, 0).empty());
    // A default view has size 0: empty sub-views succeed, but any read throws.
    EXPECT_EQ(messageOf([&] { v.u8(0); }), kRead);
}

}  // namespace
}  // namespace zorbit
