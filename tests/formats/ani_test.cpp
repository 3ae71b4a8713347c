/*
 * Builds ANI files with testkit::writeAni and decodes them with decodeAni. It checks the decoded
 * frames, the error raised for a file cut at each byte offset, and the 10000-frame limit. It also
 * checks how timingOf and frameAt turn frame durations into the frame shown at a given time,
 * either looping or played once.
 */
#include <gtest/gtest.h>

#include "engine/formats/ani.h"
#include "testkit/ani_writer.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

using test::messageOf;

AniFile decode(const std::vector<uint8_t>& b) { return decodeAni(b.data(), static_cast<uint32_t>(b.size())); }

TEST(Ani, DecodesImageSetFramesAndEventTexts) {
    // Fields are flags, picture, duration and event text; 65535 covers the largest picture and
    // duration values.
    std::vector<AniFrame> frames = {
        {0x0000, 1, 100, ""},
        {0x0002, 2, 50, "GAME_FOOTSTEP1 GAME_FOOTSTEP2"},
        {0x8001, 0, 65535, ""},
        {0x0003, 65535, 0, ""},  // an empty event text still has its NUL
    };
    AniFile a = decode(testkit::writeAni("GRUNTZ/IMAGEZ/SHOVEL", frames));
    EXPECT_EQ(a.imageSet, "GRUNTZ/IMAGEZ/SHOVEL");
    ASSERT_EQ(a.frames.size(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(a.frames[i].flags, frames[i].flags) << i;
        EXPECT_EQ(a.frames[i].picture, frames[i].picture) << i;
        EXPECT_EQ(a.frames[i].duration, frames[i].duration) << i;
        EXPECT_EQ(a.frames[i].event, frames[i].event) << i;
    }
    std::vector<FrameTiming> t = timingOf(a);
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[1].duration, 50);
    EXPECT_TRUE(t[1].visible);
    // The frame with flags 0x8001 is the hidden one; the frames with flags 0, 2 and 3 are visible.
    EXPECT_FALSE(t[2].visible);
    EXPECT_EQ(t[2].duration, 65535);
    // Total is 100 + 50 + 65535 + 0 = 65685; hidden frames still count.
    EXPECT_EQ(totalDuration(t), 100 + 50 + 65535);
}

TEST(Ani, FrameCountLimitAndEveryErrorMessage) {
    std::vector<uint8_t> good = testkit::writeAni("SET", {{2, 1, 10, "A"}});
    std::vector<uint8_t> noNul = good;
    // Drops the event text's final NUL, so its read runs past the end.
    noNul.pop_back();
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        {"19 bytes", std::vector<uint8_t>(good.begin(), good.begin() + 19), "ByteView::read außerhalb des Bereichs"},
        {"10001 frames", testkit::writeAni("", {}, 10001), "ANI: unplausible Bildanzahl"},
        {"text past the end", std::vector<uint8_t>(good.begin(), good.begin() + 34),
         "ByteView::sub außerhalb des Bereichs"},
        {"flags cut", std::vector<uint8_t>(good.begin(), good.begin() + 36), "ByteView::read außerhalb des Bereichs"},
        {"unread bytes cut", std::vector<uint8_t>(good.begin(), good.begin() + 40),
         "ByteReader::seek außerhalb des Bereichs"},
        {"picture cut", std::vector<uint8_t>(good.begin(), good.begin() + 44), "ByteView::read außerhalb des Bereichs"},
        {"tail cut", std::vector<uint8_t>(good.begin(), good.begin() + 54), "ByteReader::seek außerhalb des Bereichs"},
        {"event without NUL", noNul, "ByteView::read außerhalb des Bereichs"},
        {"more frames declared than stored", testkit::writeAni("SET", {{0, 1, 10, ""}}, 2),
         "ByteView::read außerhalb des Bereichs"},
    };
    // Each cut offset lands inside a different field, and each field reports its own message.
    for (const Case& c : cases) EXPECT_EQ(messageOf([&] { decode(c.bytes); }), c.message) << c.name;

    // 10000 frames are accepted; the case list above shows 10001 refused.
    EXPECT_EQ(decode(testkit::writeAni("", std::vector<AniFrame>(10000, {0, 1, 1, ""}))).frames.size(), 10000u);
    AniFile empty = decode(testkit::writeAni("X", {}));
    EXPECT_TRUE(empty.frames.empty());
    // With no frames there is nothing to show, so frameAt returns -1.
    EXPECT_EQ(frameAt(timingOf(empty), 0, false), -1);
    // A huge declared count over little data is refused frame by frame, not allocated up front.
    EXPECT_EQ(messageOf([&] { decode(testkit::writeAni("", {}, 10000)); }), "ByteView::read außerhalb des Bereichs");
}

std::vector<FrameTiming> timing(std::initializer_list<int32_t> durations) {
    std::vector<FrameTiming> t;
    for (int32_t d : durations) t.push_back({d, true});
    return t;
}

// Looping takes the time modulo the total: 250 in {100, 100, 0} is 50, so frame 0. Played once, a
// time past the end holds the last frame with a nonzero duration (frame 1), and negative times
// give frame 0. Zero-length frames are skipped: in {0, 30, 0, 20} time 0 is frame 1 and time 30 is
// frame 3. 599 mod 60 = 59 falls in frame 2, and 2^40 is a multiple of 65536, so it is frame 0.
TEST(Ani, FrameAtLoopsOrHoldsTheLastShownFrame) {
    struct Case {
        std::vector<FrameTiming> list;
        int64_t t;
        bool once;
        int frame;
    } cases[] = {
        {{}, 0, false, -1},
        {{}, 500, true, -1},
        {timing({100, 100, 0}), 250, false, 0},
        {timing({100, 100, 0}), 250, true, 1},
        {timing({100, 100, 0}), 199, true, 1},
        {timing({100, 100, 0}), 200, false, 0},
        {timing({100, 100, 0}), 100, false, 1},
        {timing({100, 100, 0}), 99, false, 0},
        {timing({100, 100, 0}), -50, false, 0},
        {timing({100, 100, 0}), -5000, true, 0},
        {timing({0, 0, 0}), 12345, false, 0},
        {timing({0, 0, 0}), 12345, true, 0},
        {timing({0, 30, 0, 20}), 0, false, 1},
        {timing({0, 30, 0, 20}), 30, false, 3},
        {timing({0, 30, 0, 20}), 1000000, true, 3},
        {timing({10, 20, 30}), 10 * 60 - 1, false, 2},
        {timing({65535, 1}), int64_t(1) << 40, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frameAt(c.list, c.t, c.once), c.frame) << "t=" << c.t << " once=" << c.once;
}

}  // namespace
}  // namespace zorbit
