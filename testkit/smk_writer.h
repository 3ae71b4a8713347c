#pragma once
// Writes Smacker movies (SMK2 and SMK4) of our own: Huffman trees built
// from the movie's values, every block type chosen from the pictures,
// palette chunks of keep, copy and colour commands, raw or DPCM audio on
// track 0, an optional ring frame; and movie packs with other bytes
// between the movies.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorbit::testkit {

struct SmkFrame {
    std::vector<uint8_t> pixels;    // width × height palette indices
    std::vector<uint32_t> palette;  // 256 words of 6-bit components 0x00RRGGBB; empty: unchanged
    // The palette chunk exactly as written (length byte first), instead of
    // one made from palette.
    std::optional<std::vector<uint8_t>> rawPalette;
};

struct SmkAudio {
    uint32_t rate = 22050;
    bool stereo = false, wide = true, compressed = true;
    // Interleaved when stereo: 0..255 for 8-bit samples, -32768..32767 for 16-bit.
    std::vector<int32_t> samples;
};

struct SmkMovie {
    bool smk4 = false;
    int32_t width = 16, height = 16;
    int32_t rate = 100;  // the header's frame-rate word
    bool ring = false;   // the last frame is the ring frame
    std::vector<SmkFrame> frames;
    std::optional<SmkAudio> audio;
    // Blocks repeating one of the last three values of a tree are coded
    // through its escapes.
    bool useCache = false;
    // SMK4 full blocks take the 2x2 and double variants where they fit.
    bool variants = true;
    // The last run of each frame claims 2048 blocks, more than are left.
    bool overlongLastRun = false;
    // Blocks equal to the previous picture are written as void blocks.
    bool voidBlocks = true;
};

std::vector<uint8_t> writeSmk(const SmkMovie& movie);

// The 6-bit palette word widened as the decoder does (c × 4 + c / 16).
uint32_t smkWiden(uint32_t word6);

// A movie assembled from hand-made parts, for damaged and unusual data.
struct RawSmk {
    char version = '2';
    uint32_t width = 16, height = 16, frames = 1;
    int32_t rate = 100;
    uint32_t flags = 0, rateWord = 0;
    std::optional<uint32_t> treeSize;   // default: the size of trees
    std::vector<uint8_t> trees;
    std::vector<uint8_t> types;         // one per frame entry
    std::vector<std::vector<uint8_t>> frameData;
    std::vector<uint32_t> sizes;        // default: the sizes of frameData
};
std::vector<uint8_t> rawSmk(const RawSmk& raw);

// A 104-byte header whose signature is right but whose size is zero.
std::vector<uint8_t> damagedSmkHeader(bool smk4 = false);

// The parts one after the other.
std::vector<uint8_t> moviePack(const std::vector<std::vector<uint8_t>>& parts);

}  // namespace zorbit::testkit
