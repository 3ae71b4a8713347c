/*
 * Tests raw DEFLATE decoding and the zlib container around it. Streams come either from the
 * testkit encoders or are written bit by bit with BitWriter, then go through inflateRaw or
 * zlibDecompress and are compared with the expected bytes or with the thrown message. The helpers
 * make repeatable sample data, assign canonical Huffman codes and write the start of a dynamic
 * block, so a test can emit code-length symbols by hand. Error cases cover each inflate and zlib
 * message, and the last tests cover output limits and Adler-32.
 */
#include <gtest/gtest.h>

#include "engine/data/zlib.h"
#include "testkit/zlib_writer.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

using test::messageOf;
using testkit::BitWriter;
using testkit::Deflate;
using Bytes = std::vector<uint8_t>;

// Builds repeatable data in groups of four bytes {k, 1, 0, 0}, where k comes from a linear
// congruential generator and lies in 0..39, so the same input is produced on every run.
Bytes levelLike(size_t n) {
    Bytes b(n);
    uint32_t s = 12345;
    for (size_t i = 0; i < n; ++i) {
        // The arithmetic wraps modulo 2^32 because s is uint32_t, and the fixed seed keeps the
        // sequence the same.
        s = s * 1103515245 + 12345;
        b[i] = (i % 4 == 0) ? static_cast<uint8_t>((s >> 16) % 40) : (i % 4 == 1 ? 1 : 0);
    }
    return b;
}

Bytes inflateAll(const Bytes& raw) {
    uint32_t used = 0;
    // Passes 0 as the announced output size and ignores the count of bytes used.
    return inflateRaw(raw.data(), static_cast<uint32_t>(raw.size()), 0, &used);
}

// Decodes with no announced size, and the fourth argument (the output limit used in the limit
// test) is left at its default.
Bytes unzlib(const Bytes& z) { return zlibDecompress(z.data(), static_cast<uint32_t>(z.size()), 0); }

// Canonical codes of a set of code lengths (by symbol), as DEFLATE assigns them.
std::vector<uint32_t> canonical(const std::vector<uint8_t>& lengths) {
    // count[l] holds how many symbols have length l, and next[l] is the next code still free at
    // that length.
    unsigned count[16] = {}, next[16] = {};
    for (uint8_t l : lengths) ++count[l];
    // Symbols of length 0 get no code, so they must not shift the codes of the real lengths.
    count[0] = 0;
    // next[len] is the first code of that length: the previous first code plus the codes used at
    // len-1, shifted left by one. For lengths {1,2,2}: next[1]=0 and next[2]=(0+1)<<1=2, so the
    // symbols get 0, 10 and 11.
    for (unsigned len = 1, code = 0; len < 16; ++len) next[len] = code = (code + count[len - 1]) << 1;
    std::vector<uint32_t> codes(lengths.size());
    // Symbols of equal length take consecutive codes in symbol order, and unused symbols keep 0.
    for (size_t s = 0; s < lengths.size(); ++s)
        if (lengths[s]) codes[s] = next[lengths[s]]++;
    return codes;
}

// A dynamic block's header up to its code-length code; gives a writer of
// code-length symbols.
struct Dynamic {
    // The caller's writer; tests keep writing through d.w after the header and between symbols.
    BitWriter& w;
    // Lengths of the code-length code, indexed by code-length symbol 0..18.
    std::vector<uint8_t> cl;
    // Canonical codes for cl, which sym() writes.
    std::vector<uint32_t> codes;
    // Writes BFINAL=1, BTYPE=2, HLIT=nlen-257 and HDIST=ndist-1, then the code-length lengths in
    // the permuted order, leaving out zeros at the end.
    Dynamic(BitWriter& writer, unsigned nlen, unsigned ndist, std::vector<uint8_t> clLengths)
        : w(writer), cl(std::move(clLengths)), codes(canonical(cl)) {
        // DEFLATE's fixed order for sending the 19 code-length lengths.
        static const int kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
        // HCLEN stores count-4, so at least four entries are always sent. For {18,1},{1,2},{2,2}
        // the positions are 0, 17 and 15, so last=17 and 18 entries are written.
        int last = 3;
        for (int i = 0; i < 19; ++i)
            if (cl[kOrder[i]]) last = std::max(last, i);
        w.bits(1, 1).bits(2, 2).bits(nlen - 257, 5).bits(ndist - 1, 5).bits(last + 1 - 4, 4);
        for (int i = 0; i <= last; ++i) w.bits(cl[kOrder[i]], 3);
    }
    // Writes the code-length symbol s as its canonical code of length cl[s], and returns itself so
    // calls can be chained.
    Dynamic& sym(unsigned s) {
        w.code(codes[s], cl[s]);
        return *this;
    }
};

// A table of 19 code-length lengths in which only the listed (symbol, length) pairs are non-zero.
std::vector<uint8_t> clLengths(std::initializer_list<std::pair<int, int>> set) {
    std::vector<uint8_t> l(19, 0);
    for (auto [s, n] : set) l[s] = static_cast<uint8_t>(n);
    return l;
}

// Each case must decode both as a raw stream and wrapped in zlib. A stored block holds at most
// 65535 bytes, so 70000 stored bytes need more than one block, and the sizes 0 and 1 check empty
// and single-byte input.
TEST(Inflate, RoundTripsTestKitStreams) {
    struct Case {
        size_t size;
        Deflate mode;
        uint32_t storedBlock;
    } cases[] = {
        {0, Deflate::kStored, 65535}, {1, Deflate::kStored, 65535},  {70000, Deflate::kStored, 65535},
        {1000, Deflate::kStored, 7},  {0, Deflate::kFixed, 0},       {1, Deflate::kFixed, 0},
        {5000, Deflate::kFixed, 0},   {200000, Deflate::kFixed, 0},
    };
    for (const Case& c : cases) {
        Bytes data = levelLike(c.size);
        Bytes raw = testkit::deflateRaw(data, c.mode, c.storedBlock);
        EXPECT_EQ(inflateAll(raw), data) << c.size;
        EXPECT_EQ(unzlib(testkit::zlibWrap(raw, data)), data) << c.size;
    }
}

TEST(Inflate, OverlappingMatchesRepeatBytes) {
    // "ab" then a match of length 10 at distance 2, then one of 258 at distance 1.
    BitWriter w;
    // Final block (BFINAL 1) with fixed codes (BTYPE 1).
    w.bits(1, 1).bits(1, 2).fixedLiteral('a').fixedLiteral('b');
    // Symbol 264 means length 10 with no extra bits, and distance code 1 means distance 2. The
    // copy overlaps its own output, so it repeats "ab" five times.
    w.fixedLiteral(264).fixedDistance(1);               // length 10, distance 2
    // Symbol 285 is length 258 and distance code 0 is distance 1: the last 'b' is repeated 258
    // times, and symbol 256 ends the block.
    w.fixedLiteral(285).fixedDistance(0).fixedLiteral(256);  // length 258, distance 1
    Bytes expected = {'a', 'b'};
    for (int i = 0; i < 10; ++i) expected.push_back(i % 2 ? 'b' : 'a');
    expected.insert(expected.end(), 258, 'b');
    EXPECT_EQ(inflateAll(w.bytes()), expected);
}

// The count of bytes used must stop at the end of the final block, so the three padding bytes are
// not counted for either block type.
TEST(Inflate, ReportsTheBytesUsedUpToTheFinalBlock) {
    Bytes data = levelLike(3000);
    for (Deflate mode : {Deflate::kStored, Deflate::kFixed}) {
        Bytes raw = testkit::deflateRaw(data, mode);
        Bytes padded = raw;
        padded.insert(padded.end(), {0xAA, 0xBB, 0xCC});
        uint32_t used = 0;
        EXPECT_EQ(inflateRaw(padded.data(), static_cast<uint32_t>(padded.size()), 3000, &used), data);
        EXPECT_EQ(used, raw.size());
    }
}

TEST(Inflate, DynamicBlockWithOneDistanceCodeOfLengthOne) {
    // Literal/length code: 'A' 1 bit, 256 and 257 two bits; one distance code.
    BitWriter w;
    // 258 literal/length lengths (symbols 0..257) and one distance length. Code-length codes: 18
    // is "0", 1 is "10" and 2 is "11".
    Dynamic d(w, 258, 1, clLengths({{18, 1}, {1, 2}, {2, 2}}));
    // Symbol 18 repeats zero 11 plus a 7-bit count times: 54+11 = 65 zeros.
    d.sym(18).w.bits(65 - 11, 7);    // 0..64 unused
    d.sym(1);                        // 'A'
    // 127+11 = 138 zeros.
    d.sym(18).w.bits(127, 7);        // 66..203
    d.sym(18).w.bits(52 - 11, 7);    // 204..255
    // Give symbols 256 and 257 length 2, so their codes are 10 and 11, and 'A' of length 1 gets
    // code 0.
    d.sym(2).sym(2);                 // 256, 257
    // A single distance code of length 1 leaves the code incomplete, and the decoder must still
    // accept it.
    d.sym(1);                        // distance 0
    // Symbol 257 is length 3, so 'A' plus three copies at distance 1 gives four 'A's.
    w.code(0, 1).code(3, 2).code(0, 1).code(2, 2);  // 'A', length 3, distance 1, end
    EXPECT_EQ(inflateAll(w.bytes()), Bytes({'A', 'A', 'A', 'A'}));
}

TEST(Inflate, EmptyFinalStoredBlockGivesNothing) {
    // A stored block with LEN 0 and NLEN 0xFFFF, its one's complement.
    EXPECT_TRUE(inflateAll(BitWriter().bits(1, 1).bits(0, 2).align().bits(0, 16).bits(0xFFFF, 16).bytes()).empty());
    // The zlib header 78 9C, an empty final fixed block (03 00), and the Adler-32 of empty input,
    // which is 1.
    EXPECT_TRUE(unzlib({0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}).empty());
}

TEST(Inflate, EveryFaultHasItsMessage) {
    BitWriter fill;  // enough trailing bits for a full 15-bit code
    struct Case {
        const char* what;
        Bytes stream;
        std::string message;
    };
    std::vector<Case> cases;
    // Empty input must fail with the short-input message.
    cases.push_back({"no input", {}, "inflate: Eingabe zu kurz"});
    // Block type 3 is reserved in DEFLATE.
    cases.push_back({"block type 3", BitWriter().bits(1, 1).bits(3, 2).bytes(), "inflate: Blocktyp 3 gibt es nicht"});
    // NLEN must be the one's complement of LEN, and here both are 5.
    cases.push_back({"stored complement", BitWriter().bits(1, 1).bits(0, 2).align().bits(5, 16).bits(5, 16).bytes(),
                     "inflate: gespeicherter Block mit falscher Länge"});
    // The header promises 5 bytes, but only one follows.
    cases.push_back({"stored bytes missing",
                     BitWriter().bits(1, 1).bits(0, 2).align().bits(5, 16).bits(~5u, 16).bits('x', 8).bytes(),
                     "inflate: Eingabe zu kurz"});
    // The stream ends after 'a', before any end-of-block code.
    cases.push_back({"fixed block cut", BitWriter().bits(1, 1).bits(1, 2).fixedLiteral('a').bytes(),
                     "inflate: Eingabe zu kurz"});
    // HLIT 30 asks for 287 literal/length codes, one more than DEFLATE allows.
    cases.push_back({"287 length codes", BitWriter().bits(1, 1).bits(2, 2).bits(30, 5).bits(0, 5).bits(0, 4).bytes(),
                     "inflate: zu viele Codelängen"});
    // HDIST 30 asks for 31 distance codes, one more than allowed.
    cases.push_back({"31 distance codes", BitWriter().bits(1, 1).bits(2, 2).bits(0, 5).bits(30, 5).bits(0, 4).bytes(),
                     "inflate: zu viele Codelängen"});
    {
        BitWriter w;
        // Symbol 1 gets code 0 and symbol 18 gets code 1, and 257+1 = 258 lengths are expected.
        Dynamic d(w, 257, 1, clLengths({{18, 1}, {1, 1}}));
        d.sym(18).w.bits(127, 7);
        d.sym(18).w.bits(127, 7);  // 276 lengths of 258
        cases.push_back({"repeat past the end", w.bytes(), "inflate: zu viele Codelängen"});
    }
    {
        BitWriter w;
        Dynamic d(w, 257, 1, clLengths({{16, 1}, {1, 1}}));
        // Symbol 16 copies the previous length, but no length has been read yet.
        d.sym(16).w.bits(0, 2);
        cases.push_back({"repeat first", w.bytes(), "inflate: Wiederholung ohne Vorgänger"});
    }
    {
        BitWriter w;
        // Symbols 0, 1 and 18 get codes 00, 01 and 10.
        Dynamic d(w, 257, 1, clLengths({{18, 2}, {1, 2}, {0, 2}}));
        d.sym(1);
        d.sym(18).w.bits(127, 7);
        d.sym(18).w.bits(117 - 11, 7);  // 1 + 138 + 117 = 256: symbol 256 next
        // Symbol 256 gets length 0, so the block has no end code, and the one distance code gets
        // length 1.
        d.sym(0).sym(1);
        cases.push_back({"no end code", w.bytes(), "inflate: kein Blockende-Code"});
    }
    cases.push_back({"over-subscribed code lengths",
                     [] {
                         BitWriter w;
                         // Three codes of length 1 need more than the two one-bit codes there are.
                         Dynamic d(w, 257, 1, clLengths({{0, 1}, {1, 1}, {2, 1}}));
                         return w.bytes();
                     }(),
                     "inflate: übervoller Huffman-Code"});
    {
        BitWriter w;
        // The only code-length symbol is 0, with code 0, so code 1 is left unassigned.
        Dynamic d(w, 257, 1, clLengths({{0, 1}}));
        // Sixteen zero bits follow so that a decoder that reads up to 15 bits at once does not run
        // out first.
        w.code(1, 1).bits(0, 16);  // the unassigned code "1", with 15 bits and more to read
        cases.push_back({"unassigned code", w.bytes(), "inflate: ungültiger Huffman-Code"});
        BitWriter cut;
        Dynamic dc(cut, 257, 1, clLengths({{0, 1}}));
        cut.code(1, 1);  // fewer than 15 bits left: a bitwise decoder runs out first
        cases.push_back({"unassigned code at the end", cut.bytes(), "inflate: Eingabe zu kurz"});
    }
    // The fixed code has codes for symbols 286 and 287, but they are not valid lengths.
    cases.push_back({"length symbol 286",
                     BitWriter().bits(1, 1).bits(1, 2).fixedLiteral('a').fixedLiteral(286).bits(0, 16).bytes(),
                     "inflate: ungültiges Längensymbol"});
    // Fixed 5-bit distance codes include 30 and 31, but they are not valid.
    cases.push_back({"distance symbol 30",
                     BitWriter().bits(1, 1).bits(1, 2).fixedLiteral('a').fixedLiteral(257).fixedDistance(30).bits(0, 16).bytes(),
                     "inflate: ungültiges Distanzsymbol"});
    // A match before any output has nothing to copy from.
    cases.push_back({"match at the start",
                     BitWriter().bits(1, 1).bits(1, 2).fixedLiteral(257).fixedDistance(0).fixedLiteral(256).bytes(),
                     "inflate: Distanz vor dem Anfang"});
    // Distance code 1 means distance 2, but only one byte has been written.
    cases.push_back({"distance past the output",
                     BitWriter().bits(1, 1).bits(1, 2).fixedLiteral('a').fixedLiteral(257).fixedDistance(1).fixedLiteral(256).bytes(),
                     "inflate: Distanz vor dem Anfang"});
    // Each stream must fail with exactly its listed message.
    for (const Case& c : cases) EXPECT_EQ(messageOf([&] { inflateAll(c.stream); }), c.message) << c.what;
}

TEST(Zlib, ContainerRules) {
    Bytes data = levelLike(500);
    Bytes good = testkit::zlibCompress(data);
    Bytes wrongSum = good;
    // Flips one bit of the last Adler-32 trailer byte.
    wrongSum.back() ^= 1;
    // Both trailers cut short still decode, as the cases below expect.
    Bytes noSum(good.begin(), good.end() - 4);
    Bytes partSum(good.begin(), good.end() - 1);
    Bytes trailing = good;
    trailing.push_back(0x55);
    Bytes method7 = good;
    method7[0] = 0x77;
    // The FLG byte is chosen so that 0x77 * 256 + FLG is a multiple of 31, which leaves only the
    // method wrong. 0x7700 % 31 = 22, so FLG = 9.
    method7[1] = static_cast<uint8_t>(31 - (0x7700 % 31));
    Bytes badCheck = good;
    // Changing the low bit of FLG breaks the multiple-of-31 check.
    badCheck[1] ^= 1;
    Bytes dictionary = good;
    dictionary[1] = 0xBB;  // 0x78BB is divisible by 31 and has the dictionary bit
    struct Case {
        const char* what;
        Bytes stream;
        std::string message;  // empty: decodes to data
    } cases[] = {
        {"good", good, ""},
        {"trailer cut off", noSum, ""},
        {"three trailer bytes", partSum, ""},
        {"bytes after the trailer", trailing, ""},
        {"wrong trailer", wrongSum, "zlib: Adler-32 stimmt nicht"},
        {"five bytes", Bytes(good.begin(), good.begin() + 5), "zlib: Eingabe zu kurz"},
        {"method 7", method7, "zlib: kein Deflate-Kopf"},
        {"header check", badCheck, "zlib: kein Deflate-Kopf"},
        {"preset dictionary", dictionary, "zlib: kein Deflate-Kopf"},
        {"stream cut", Bytes(good.begin(), good.begin() + 20), "inflate: Eingabe zu kurz"},
    };
    for (const Case& c : cases) {
        // An empty message means the stream must decode to data.
        if (c.message.empty())
            EXPECT_EQ(unzlib(c.stream), data) << c.what;
        else
            EXPECT_EQ(messageOf([&] { unzlib(c.stream); }), c.message) << c.what;
    }
}

TEST(Zlib, OutputLimitStopsAsSoonAsItIsPassed) {
    Bytes data = levelLike(40000);
    for (Deflate mode : {Deflate::kStored, Deflate::kFixed}) {
        Bytes z = testkit::zlibCompress(data, mode);
        auto n = static_cast<uint32_t>(z.size());
        // The fourth argument is the output limit: exactly 40000 passes, one byte less throws, and
        // a limit of 0 also throws.
        EXPECT_EQ(zlibDecompress(z.data(), n, 40000, 40000), data);
        EXPECT_THROW(zlibDecompress(z.data(), n, 40000, 39999), InflateLimitExceeded);
        EXPECT_THROW(zlibDecompress(z.data(), n, 0, 0), InflateLimitExceeded);
    }
    // An announced size far beyond what the input can give is only a hint.
    Bytes z = testkit::zlibCompress(data);
    // The announced size here is far above the real size, and decoding must still return exactly
    // data.
    EXPECT_EQ(zlibDecompress(z.data(), static_cast<uint32_t>(z.size()), 0x7FFFFFFF), data);
}

TEST(Zlib, Adler32KnownValues) {
    std::string w = "Wikipedia";
    // The standard Adler-32 example string.
    EXPECT_EQ(adler32(reinterpret_cast<const uint8_t*>(w.data()), w.size()), 0x11E60398u);
    // Empty input gives the starting value a=1, b=0.
    EXPECT_EQ(adler32(nullptr, 0), 1u);
    Bytes ff(100000, 0xFF);  // long runs exercise the modulus steps
    uint32_t a = 1, b = 0;
    // A byte-by-byte reference computation modulo 65521, compared with the library result.
    for (uint8_t c : ff) a = (a + c) % 65521, b = (b + a) % 65521;
    EXPECT_EQ(adler32(ff.data(), ff.size()), (b << 16) | a);
}

}  // namespace
}  // namespace zorbit
