#pragma once
// Smacker movies (SMK2 and SMK4): the game keeps its logo, intro and final
// movie back to back in one movie pack. The decoder turns one movie into
// 8-bit frames with a 256-colour palette and its first audio track into
// 16-bit PCM, decoded once when the movie opens.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/byte_view.h"

namespace zorbit {

constexpr uint32_t kSmackerHeaderSize = 104;
constexpr int32_t kSmackerMaxSide = 4096;
constexpr int32_t kSmackerMaxFrames = 100000;

// "ZORBIT.FEC", else "ZORBITLO.FEC", in "MOVIEZ" below the folder; empty
// when neither exists.
std::string moviePackIn(const std::string& folder);
// "LOGO" 0, "INTRO" 1, "FINAL" 2, anything else -1.
int32_t movieNumber(const std::string& name);

// A Huffman tree of 16-bit values with the three escape codes that repeat
// one of the three most recent values.
class SmackerBigTree {
public:
    struct Node {
        int32_t one = 0;     // index of the 1-branch of an inner node; the 0-branch follows it directly
        uint16_t value = 0;  // leaf value, or the escape's slot
        uint8_t kind = 0;    // 0 inner, 1 leaf, 2 escape
    };
    std::vector<Node> nodes;  // empty: the tree is absent and every value is 0
    // Decoding tables, the root's first: an entry per pattern of a table's
    // next bits gives the bits taken (bits 0-4) and either the value reached
    // (kind 1 or 2 in bits 5-6, value or escape slot in bits 8-23) or, for a
    // code that goes on (kind 0), the bit count (bits 7-10) and the offset
    // (bits 11 and up) of the table that continues it.
    static constexpr int kRootBits = 11, kInnerBits = 6;
    std::vector<uint32_t> lookup;
    uint32_t rootBits = 0;
    std::array<uint16_t, 3> recent{};
};

struct SmackerAudio {
    std::vector<int16_t> samples;  // interleaved when stereo
    uint32_t rate = 0;
    int32_t channels = 1;
};

struct SmackerMovieInfo {
    uint32_t offset = 0;  // inside the pack
    uint64_t size = 0;    // header to the end of the last frame
    int32_t frames = 0;
    double frameMs = 0;
};

class SmackerMovie {
public:
    // Reads the header, the frame table and the four trees of the movie at
    // the start of the data (which may go on past the movie). Raises the
    // "Smacker: ..." messages.
    explicit SmackerMovie(ByteView data);

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    // Including the ring frame when the header announces one.
    int32_t frameCount() const { return frameCount_; }
    double frameMs() const { return frameMs_; }
    bool smk4() const { return smk4_; }
    uint32_t audioRateWord() const { return audioRate_; }
    // Header to the end of the last frame; may exceed the data.
    uint64_t byteSize() const { return end_; }

    // Decodes the next frame into the frame buffer and palette. False when
    // every frame is done or the next one would extend past the data. A
    // frame whose palette chunk has length 0 or whose audio chunk is
    // shorter than its own length field is counted but leaves the picture
    // as it was.
    bool nextFrame();
    int32_t frameIndex() const { return frame_; }
    const std::array<uint32_t, 256>& palette() const { return palette_; }  // 0x00RRGGBB
    const std::vector<uint8_t>& pixels() const { return pixels_; }          // width × height indices
    // Bit-stream overruns so far (missing bits read as 0).
    uint32_t overruns() const { return overruns_; }

    // Audio track 0 of the whole movie; empty when the track is absent.
    SmackerAudio decodeAudio() const;

private:
    void decodePalette(ByteView chunk);
    void decodeVideo(ByteView data);

    ByteView data_;
    int32_t width_ = 0, height_ = 0, frameCount_ = 0;
    double frameMs_ = 100;
    bool smk4_ = false;
    uint32_t audioRate_ = 0;
    std::vector<uint32_t> sizes_;
    std::vector<uint8_t> types_;
    std::array<SmackerBigTree, 4> trees_;  // map, colour, full, type
    uint64_t firstFrame_ = 0, next_ = 0, end_ = 0;
    int32_t frame_ = -1;
    std::array<uint32_t, 256> palette_{};
    std::vector<uint8_t> pixels_;
    uint32_t overruns_ = 0;
};

// Offsets of the movies in a pack: every offset holding "SMK2" or "SMK4" is
// tried, a movie found is skipped whole, and the scan only moves forward.
std::vector<SmackerMovieInfo> findSmackerMovies(ByteView pack);

}  // namespace zorbit
