/*
 * Registers "link_frames" seeds. Each seed is a count byte, that many piece-size bytes, then a
 * stream of frames; each frame is a 16-bit little-endian length and that many copies of one fill
 * byte. The seeds cover forty small frames, six frames near 4096 bytes, a stream cut short and
 * then given a 4097-byte frame, and an empty frame between two short ones.
 */
#include "fuzz/seeds/seed_registry.h"

namespace zorbit::fuzzseeds {
namespace {

// Low byte first; a length over 65535 keeps only its low 16 bits in the header while all its fill
// bytes are still written.
void addFrame(std::vector<uint8_t>& out, size_t length, uint8_t fill) {
    out.push_back(static_cast<uint8_t>(length & 0xFF));
    out.push_back(static_cast<uint8_t>(length >> 8));
    out.insert(out.end(), length, fill);
}

// Piece sizes first (see fuzz_link_frames.cpp), then the stream.
std::vector<uint8_t> withPieces(std::vector<uint8_t> sizes, const std::vector<uint8_t>& stream) {
    std::vector<uint8_t> out{static_cast<uint8_t>(sizes.size())};
    out.insert(out.end(), sizes.begin(), sizes.end());
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

SeedSet linkFrames("link_frames", [] {
    Seeds s;
    std::vector<uint8_t> turns;
    // i % 3 * 19 is 0, 19 or 38, so frame lengths cycle 6, 25, 44.
    for (int i = 0; i < 40; ++i) addFrame(turns, 6 + i % 3 * 19, static_cast<uint8_t>(i));
    s.push_back({"small-messages", withPieces({0, 3, 1}, turns)});
    std::vector<uint8_t> large;
    for (int i = 0; i < 6; ++i) addFrame(large, 4096 - i, static_cast<uint8_t>(i));
    s.push_back({"full-messages", withPieces({255, 7, 128}, large)});
    std::vector<uint8_t> bad = turns;
    // Keeps 40 bytes: the 8-byte first frame, the 27-byte second, and 5 of the third's 46 bytes.
    bad.resize(40);
    addFrame(bad, 4097, 1);
    s.push_back({"bad-length", withPieces({2}, bad)});
    std::vector<uint8_t> zero;
    addFrame(zero, 3, 9);
    // Two zero bytes form a frame header of length 0 with no body.
    zero.push_back(0);
    zero.push_back(0);
    addFrame(zero, 3, 9);
    s.push_back({"zero-length", withPieces({0}, zero)});
    return s;
});

}  // namespace
}  // namespace zorbit::fuzzseeds
