/*
 * Tests the Smacker movie reader on movies from the test kit. Some are whole movies written by
 * writeSmk, others are built from RawSmk, where header fields, bit-packed trees, frame types and
 * frame bytes can be set one by one. Each case constructs a SmackerMovie over the bytes, which
 * already refuses bad headers and trees. It then steps through frames with nextFrame and reads
 * pixels, palette, frame index, overruns or decodeAudio. Separate cases cover scanning a pack for
 * movies, palette commands, the rate word, widening and capping audio samples, and finding the
 * pack file and movie numbers in a directory.
 */
#include "engine/formats/smacker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/base/files.h"
#include "testkit/smk_movies.h"
#include "testkit/smk_writer.h"
#include "testkit/zlib_writer.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

using testkit::RawSmk;

ByteView view(const std::vector<uint8_t>& b) { return ByteView(b.data(), static_cast<uint32_t>(b.size())); }

// Four absent trees: every type word is 0, a mono block of colour 0 that
// reads no bits.
const std::vector<uint8_t> kNoTrees{0};

// Trees where only TYPE is present: a single leaf, so every block is the
// given type word and costs no bits.
std::vector<uint8_t> singleTypeTree(uint16_t word) {
    testkit::BitWriter w;
    w.bits(0, 3);                                   // map, colour, full absent
    w.bits(1, 1);                                   // type present
    // Each byte tree is a present bit, a 0 marking a leaf, the leaf's byte and a closing 0.
    w.bits(1, 1).bits(0, 1).bits(word & 0xFF, 8).bits(0, 1);  // low bytes: one leaf
    // For example, 3 | 9 << 8 puts 3 in the low tree and 9 in the high tree.
    w.bits(1, 1).bits(0, 1).bits(word >> 8, 8).bits(0, 1);    // high bytes: one leaf
    for (uint32_t e : {0xFFF0u, 0xFFF1u, 0xFFF2u}) w.bits(e, 16);
    w.bits(0, 1).bits(0, 1);                        // the root is a leaf; closing bit
    return w.bytes();
}

// A one-frame movie with no trees, the given frame type byte and the given frame bytes.
RawSmk oneFrame(std::vector<uint8_t> data, uint8_t type) {
    RawSmk r;
    r.trees = kNoTrees;
    r.types = {type};
    r.frameData = {std::move(data)};
    return r;
}

TEST(Smacker, FrameRateWordsGiveMilliseconds) {
    // A positive rate is milliseconds per frame and a negative one is hundredths of a millisecond,
    // so -6667 gives 66.67. Zero gives 100 ms, the same as -10000.
    struct Case {
        int32_t rate;
        double ms;
    } cases[] = {{-10000, 100}, {0, 100}, {66, 66}, {-6667, 66.67}, {1, 1}};
    for (const Case& c : cases) {
        RawSmk r = oneFrame({0, 0, 0, 0}, 0);
        r.rate = c.rate;
        std::vector<uint8_t> b = testkit::rawSmk(r);
        EXPECT_DOUBLE_EQ(SmackerMovie(view(b)).frameMs(), c.ms) << c.rate;
    }
}

TEST(Smacker, RingFrameIsOneMoreFrame) {
    testkit::SmkMovie m = testkit::smkTestMovie(false, 16, 16, 10, true);
    std::vector<uint8_t> b = testkit::writeSmk(m);
    SmackerMovie movie(view(b));
    // Ten frames plus the ring frame make 11, and the ring frame brings back frame 0's picture.
    EXPECT_EQ(movie.frameCount(), 11);
    for (int i = 0; i < 11; ++i) ASSERT_TRUE(movie.nextFrame());
    EXPECT_EQ(movie.pixels(), m.frames[0].pixels);
    EXPECT_FALSE(movie.nextFrame());
    // frameIndex stays at 10, the last decoded frame, after the end is reported.
    EXPECT_EQ(movie.frameIndex(), 10);
}

TEST(Smacker, DamagedHeadersAreRefused) {
    // A header needs 104 bytes, so cutting to 103 fails like a wrong version byte. Width must be
    // above 0, height at most 4096, and the frame count between 1 and 100000. Fifty frames with
    // the data of one run the frame table past the file.
    struct Case {
        const char* what;
        std::function<void(RawSmk&)> change;
        size_t cut;  // bytes kept, 0: all
        const char* message;
    } cases[] = {
        {"short", [](RawSmk&) {}, 103, "Smacker: kein SMK2/SMK4-Kopf"},
        {"SMK3", [](RawSmk& r) { r.version = '3'; }, 0, "Smacker: kein SMK2/SMK4-Kopf"},
        {"width 0", [](RawSmk& r) { r.width = 0; }, 0, "Smacker: unplausibler Kopf"},
        {"height 4097", [](RawSmk& r) { r.height = 4097; }, 0, "Smacker: unplausibler Kopf"},
        {"no frames", [](RawSmk& r) { r.frames = 0; }, 0, "Smacker: unplausibler Kopf"},
        {"100001 frames", [](RawSmk& r) { r.frames = 100001; }, 0, "Smacker: unplausibler Kopf"},
        {"frame table cut", [](RawSmk& r) { r.frames = 50; }, 0, "Smacker: Kopf abgeschnitten"},
        // 104 + 5 + 0xFFFFFFF8 wraps to a small number in 32 bits.
        {"tree size wraps", [](RawSmk& r) { r.treeSize = 0xFFFFFFF8u; }, 0, "Smacker: Kopf abgeschnitten"},
    };
    for (const Case& c : cases) {
        RawSmk r = oneFrame({0, 0, 0, 0}, 0);
        c.change(r);
        std::vector<uint8_t> b = testkit::rawSmk(r);
        if (c.cut) b.resize(c.cut);
        EXPECT_EQ(test::messageOf([&] { SmackerMovie m(view(b)); }), c.message) << c.what;
    }
}

TEST(Smacker, DeepTreesAreRefused) {
    testkit::BitWriter small;
    small.bits(1, 1).bits(1, 1);  // map present, its low-byte tree present
    // 300 node bits in a row make a chain deeper than the reader allows.
    for (int i = 0; i < 300; ++i) small.bits(1, 1);
    testkit::BitWriter big;
    // The map is present with both byte trees absent, then come three 16-bit zero words, then 300
    // node bits in the large tree itself.
    big.bits(1, 1).bits(0, 1).bits(0, 1).bits(0, 16).bits(0, 16).bits(0, 16);
    for (int i = 0; i < 300; ++i) big.bits(1, 1);
    // Shallow but with 512 leaves: more than any 8-bit tree can need.
    testkit::BitWriter wide;
    wide.bits(1, 1).bits(1, 1);
    // Leaves sit at depth 9, so there are 2^9 = 512 of them with value 0, and the tree is refused
    // with the same message as the deep chain.
    std::function<void(int)> full = [&](int depth) {
        if (depth == 9) {
            wide.bits(0, 1).bits(0, 8);
            return;
        }
        wide.bits(1, 1);
        full(depth + 1);
        full(depth + 1);
    };
    full(0);
    struct Case {
        std::vector<uint8_t> trees;
        const char* message;
    } cases[] = {{small.bytes(), "Smacker: Baum zu tief"},
                 {big.bytes(), "Smacker: großer Baum zu tief"},
                 {wide.bytes(), "Smacker: Baum zu tief"}};
    for (const Case& c : cases) {
        RawSmk r = oneFrame({0, 0, 0, 0}, 0);
        r.trees = c.trees;
        std::vector<uint8_t> b = testkit::rawSmk(r);
        EXPECT_EQ(test::messageOf([&] { SmackerMovie m(view(b)); }), c.message);
    }
}

TEST(Smacker, PackScanSkipsGarbageAndDamagedHeaders) {
    std::vector<uint8_t> a = testkit::writeSmk(testkit::smkTestMovie(false, 16, 16, 2));
    std::vector<uint8_t> b = testkit::writeSmk(testkit::smkTestMovie(true, 16, 8, 3));
    // A header whose frames claim far more than the pack holds ends the scan.
    RawSmk endless = oneFrame({0, 0, 0, 0}, 0);
    // The single frame claims 0xFFFFFFFC bytes.
    endless.sizes = {0xFFFFFFFCu};
    std::vector<uint8_t> tail = testkit::rawSmk(endless);
    std::vector<uint8_t> garbage{'S', 'M', 'K', '2', 'S', 'M', 'K'};
    // Three movies must be found: a after the 7 garbage bytes, b after the 104-byte damaged header
    // and more garbage, and the endless one right after b, whose size exceeds the pack. The final
    // a is not reached.
    std::vector<uint8_t> pack =
        testkit::moviePack({garbage, a, testkit::damagedSmkHeader(), garbage, b, tail, a});
    std::vector<SmackerMovieInfo> found = findSmackerMovies(view(pack));
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].offset, garbage.size());
    EXPECT_EQ(found[0].size, a.size());
    EXPECT_EQ(found[0].frames, 2);
    EXPECT_EQ(found[1].offset, garbage.size() + a.size() + 104 + garbage.size());
    EXPECT_EQ(found[1].frames, 3);
    EXPECT_EQ(found[2].offset, found[1].offset + b.size());
    EXPECT_GT(found[2].size, pack.size());
    // Seven bytes that start with SMK2 yield nothing.
    EXPECT_TRUE(findSmackerMovies(view(garbage)).empty());
}

TEST(Smacker, PaletteCommands) {
    // Frame 0 sets entries 0..255 to (i & 63, 63 - (i & 63), 7); frame 1
    // runs the commands under test over it.
    std::vector<uint8_t> first{0};
    for (int i = 0; i < 256; ++i) {
        first.push_back(static_cast<uint8_t>(i & 63));
        first.push_back(static_cast<uint8_t>(63 - (i & 63)));
        first.push_back(7);
    }
    while (first.size() % 4) first.push_back(0x80);  // keeps, never read as colours
    // The first byte is the chunk's length in 4-byte units, counting itself: 1 + 768 = 769 bytes,
    // padded to 772, gives 193.
    first[0] = static_cast<uint8_t>(first.size() / 4);
    auto before = [](uint32_t i) { return testkit::smkWiden((i & 63) << 16 | (63 - (i & 63)) << 8 | 7); };
    // Bytes of 0x80 and up keep (b & 0x7F) + 1 entries. Bytes 0x40 to 0x7F copy (b & 0x3F) + 1
    // entries from the index in the next byte. Lower bytes start a red, green, blue triple. So
    // 0x85 keeps entries 0 to 5 and the triple sets entry 6. 0x7F 250 asks for 64 entries, but the
    // source ends after 250 to 255, so six are copied and the next triple lands on entry 6.
    struct Case {
        const char* what;
        std::vector<uint8_t> commands;
        std::vector<std::pair<uint32_t, uint32_t>> expect;  // entry, colour
    } cases[] = {
        {"0x85 keeps 6", {0x85, 1, 2, 3}, {{5, before(5)}, {6, testkit::smkWiden(0x010203)}, {7, before(7)}}},
        {"0x41 10 copies 2 from 10", {0x41, 10, 0x30, 0, 0}, {{0, before(10)}, {1, before(11)}, {2, 0xC30000}}},
        {"copies read the old palette", {0x3F, 0, 0, 0x40, 0}, {{0, 0xFF0000}, {1, before(0)}}},
        {"colour bytes keep 6 bits", {0x3F, 0xFF, 0x7F}, {{0, 0xFFFFFF}}},
        {"copy stops at entry 255", {0xFF, 0xFE, 0x7F, 250}, {{255, before(250)}, {0, before(0)}}},
        {"copy source stops at 255", {0x7F, 250, 0x2A, 0, 0}, {{5, before(255)}, {6, testkit::smkWiden(0x2A0000)}, {0, before(250)}}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> second{0};
        second.insert(second.end(), c.commands.begin(), c.commands.end());
        while (second.size() % 4) second.push_back(0x80);
        second[0] = static_cast<uint8_t>(second.size() / 4);
        RawSmk r;
        r.frames = 2;
        r.trees = kNoTrees;
        // Frame type 1 on both frames marks a palette chunk.
        r.types = {1, 1};
        r.frameData = {first, second};
        std::vector<uint8_t> b = testkit::rawSmk(r);
        SmackerMovie m(view(b));
        ASSERT_TRUE(m.nextFrame());
        // After frame 0 the palette holds the widened ramp.
        EXPECT_EQ(m.palette()[200], before(200));
        ASSERT_TRUE(m.nextFrame());
        for (auto [entry, colour] : c.expect) EXPECT_EQ(m.palette()[entry], colour) << c.what << " entry " << entry;
    }
}

TEST(Smacker, DamagedFramesAreCountedAndSkipped) {
    // Frame 1 is damaged, frame 2 paints the picture with colour 9.
    std::vector<uint8_t> solid = singleTypeTree(3 | 9 << 8);
    // Neither damaged frame throws. nextFrame still returns true and frameIndex advances to 1,
    // then frame 2 decodes normally.
    struct Case {
        const char* what;
        std::vector<uint8_t> frame;
        uint8_t type;
    } cases[] = {
        {"palette chunk of length 0", {0, 0x85, 0, 0}, 1},
        {"audio chunk shorter than its length field", {2, 0, 0, 0, 0, 0, 0, 0}, 2},
    };
    for (const Case& c : cases) {
        RawSmk r;
        r.frames = 3;
        r.trees = solid;
        r.types = {0, c.type, 0};
        r.frameData = {{0, 0, 0, 0}, c.frame, {0, 0, 0, 0}};
        // Frame 0 must not paint: a picture of width 4 has one block.
        r.width = 4;
        r.height = 4;
        std::vector<uint8_t> b = testkit::rawSmk(r);
        SmackerMovie m(view(b));
        ASSERT_TRUE(m.nextFrame());
        ASSERT_EQ(m.pixels()[0], 9);
        ASSERT_TRUE(m.nextFrame()) << c.what;
        EXPECT_EQ(m.frameIndex(), 1);
        ASSERT_TRUE(m.nextFrame()) << c.what;
        EXPECT_EQ(m.frameIndex(), 2);
        EXPECT_FALSE(m.nextFrame());
    }
}

TEST(Smacker, ChunksBeyondTheirFrameAreErrors) {
    // A palette length of 2 means 8 bytes in a 4-byte frame, and an audio length of 9 exceeds its
    // 8-byte frame. Type 4 leaves a 2-byte frame too short for an audio chunk. Unlike the counted
    // damage above, these throw from nextFrame.
    struct Case {
        std::vector<uint8_t> frame;
        uint8_t type;
        const char* message;
    } cases[] = {
        {{2, 0, 0, 0}, 1, "Smacker: Palette zu lang"},
        {{9, 0, 0, 0, 0, 0, 0, 0}, 2, "Smacker: Tonblock abgeschnitten"},
        {{0, 0}, 4, "Smacker: Tonblock abgeschnitten"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> b = testkit::rawSmk(oneFrame(c.frame, c.type));
        SmackerMovie m(view(b));
        EXPECT_EQ(test::messageOf([&] { m.nextFrame(); }), c.message);
    }
}

TEST(Smacker, FramesPastTheDataEndTheMovie) {
    testkit::SmkMovie mv = testkit::smkTestMovie(true, 32, 32, 3);
    std::vector<uint8_t> b = testkit::writeSmk(mv);
    // Cutting the last byte leaves the third frame incomplete, so two frames decode and the third
    // ends the movie instead of throwing.
    b.resize(b.size() - 1);
    SmackerMovie m(view(b));
    EXPECT_TRUE(m.nextFrame());
    EXPECT_TRUE(m.nextFrame());
    EXPECT_FALSE(m.nextFrame());
    EXPECT_EQ(m.frameIndex(), 1);
}

TEST(Smacker, TruncatedVideoReadsZeroBits) {
    // Frame 0 of a busy picture with its video stream cut to 4 bytes: the
    // blocks decoded before the cut are right, nothing is read past it.
    testkit::SmkMovie mv = testkit::smkTestMovie(false, 64, 64, 1);
    mv.frames[0].palette.clear();
    std::vector<uint8_t> b = testkit::writeSmk(mv);
    // The tree size is read little-endian from header bytes 52 to 55.
    uint32_t treeSize = b[52] | b[53] << 8 | b[54] << 16 | static_cast<uint32_t>(b[55]) << 24;
    // The frame data starts after the 104-byte header, the 5 bytes of the one frame's size and
    // type, and the trees.
    size_t frameStart = 104 + 5 + treeSize;
    b.resize(frameStart + 4);
    // The frame size at byte 104 is set to 4 to match the cut.
    b[104] = 4;
    b[105] = b[106] = b[107] = 0;
    SmackerMovie m(view(b));
    ASSERT_TRUE(m.nextFrame());
    // Reads past the stream are counted as overruns, while the first block still matches the
    // source picture.
    EXPECT_GT(m.overruns(), 0u);
    EXPECT_EQ(m.pixels()[0], mv.frames[0].pixels[0]);
}

TEST(Smacker, EightBitSamplesWiden) {
    // 8-bit samples are unsigned around 128 and widen as (s - 128) × 256, so 255 gives 127 × 256 =
    // 32512 and 0 gives -32768, in raw and compressed form alike.
    struct Case {
        bool compressed;
        std::vector<int32_t> samples;
        std::vector<int16_t> expect;
    } cases[] = {
        {false, {128, 0, 255}, {0, -32768, 32512}},
        {true, {128, 0, 255, 128}, {0, -32768, 32512, 0}},
    };
    for (const Case& c : cases) {
        testkit::SmkMovie mv = testkit::smkTestMovie(false, 16, 16, 1);
        mv.audio = testkit::SmkAudio{11025, false, false, c.compressed, c.samples};
        std::vector<uint8_t> b = testkit::writeSmk(mv);
        SmackerAudio a = SmackerMovie(view(b)).decodeAudio();
        EXPECT_EQ(a.samples, c.expect);
        EXPECT_EQ(a.channels, 1);
        EXPECT_EQ(a.rate, 11025u);
    }
}

TEST(Smacker, DpcmClaimsAreCapped) {
    // A chunk of single-leaf trees claims 100 MB of samples for free; a
    // one-frame movie of 100 ms keeps no more than its running time plus a
    // second.
    testkit::BitWriter w;
    w.bits(1, 1).bits(0, 1).bits(1, 1);                       // present, mono, 16-bit
    // Both byte trees are single leaves of 0, so no bits are read per sample.
    for (int t = 0; t < 2; ++t) w.bits(1, 1).bits(0, 1).bits(0, 8).bits(0, 1);
    // These two bytes form the first sample, 0x1234.
    w.bits(0x12, 8).bits(0x34, 8);
    std::vector<uint8_t> bits = w.bytes();
    std::vector<uint8_t> chunk{0, 0, 0, 0, 0, 0xE1, 0xF5, 0x05};  // length, then 100000000 bytes unpacked
    chunk.insert(chunk.end(), bits.begin(), bits.end());
    while (chunk.size() % 4) chunk.push_back(0);
    // The length byte counts the whole chunk, including the length field itself.
    chunk[0] = static_cast<uint8_t>(chunk.size());
    RawSmk r = oneFrame(chunk, 2);
    // The sample rate is 22050, held in the low bits.
    r.rateWord = 1u << 31 | 1u << 30 | 1u << 29 | 22050;
    std::vector<uint8_t> b = testkit::rawSmk(r);
    SmackerAudio a = SmackerMovie(view(b)).decodeAudio();
    ASSERT_FALSE(a.samples.empty());
    EXPECT_EQ(a.samples[0], 0x1234);
    // The cap is 100 ms plus one second: 22050 × 1.1 = 24255 samples, plus one for rounding.
    EXPECT_LE(a.samples.size(), static_cast<size_t>(22050 * 1.1) + 1);
}

TEST(Smacker, MoviesInThePack) {
    test::ScratchDir dir;
    // A directory without the pack gives an empty string.
    EXPECT_EQ(moviePackIn(dir.path()), "");
    std::filesystem::create_directories(dir.file("MOVIEZ"));
    dir.write("MOVIEZ/ZORBITLO.FEC", {1});
    EXPECT_EQ(moviePackIn(dir.path()), resolvePath(joinPath(joinPath(dir.path(), "MOVIEZ"), "ZORBITLO.FEC")));
    // Once both files exist, ZORBIT.FEC is chosen over ZORBITLO.FEC.
    dir.write("MOVIEZ/ZORBIT.FEC", {1});
    EXPECT_EQ(moviePackIn(dir.path()), resolvePath(joinPath(joinPath(dir.path(), "MOVIEZ"), "ZORBIT.FEC")));
    EXPECT_EQ(movieNumber("LOGO"), 0);
    EXPECT_EQ(movieNumber("INTRO"), 1);
    EXPECT_EQ(movieNumber("FINAL"), 2);
    // Names are matched case-sensitively, and unknown ones give -1.
    EXPECT_EQ(movieNumber("logo"), -1);
}

}  // namespace
}  // namespace zorbit
