// Audio track 0 of a Smacker movie, raw or DPCM, as 16-bit PCM.

#include <algorithm>

#include "engine/formats/smacker.h"
#include "engine/formats/smacker_bits.h"

namespace zorbit {

namespace {

using smacker::BitReader;
using smacker::SmallTree;

// Zero-bit codes let a few bytes of DPCM claim any number of samples, so
// the unpacked size a chunk states is trusted only this far, and the movie
// as a whole only as far as its running time with a second to spare.
constexpr uint32_t kMaxChunkBytes = 1u << 20;
constexpr size_t kMaxMovieSamples = 32u << 20;

inline int16_t widen8(uint32_t s) { return static_cast<int16_t>(static_cast<int32_t>(s & 0xFF) * 256 - 32768); }

void decodeDpcm(ByteView chunk, bool stereo, bool wide, std::vector<int16_t>& out, size_t cap) {
    if (chunk.size() < 4) return;
    uint32_t unpacked = std::min(chunk.u32(0), kMaxChunkBytes);
    BitReader in(chunk.sub(4, chunk.size() - 4));
    if (!in.bit()) return;
    // Stereo and width are fixed for the whole track by the header; a chunk
    // that says otherwise cannot join the same stream.
    if ((in.bit() != 0) != stereo || (in.bit() != 0) != wide) return;
    const int ch = stereo ? 2 : 1;
    SmallTree trees[4];
    for (int i = 0; i < ch * (wide ? 2 : 1); ++i) trees[i] = smacker::readWrappedTree(in);
    uint32_t p[2] = {0, 0};
    for (int k = ch - 1; k >= 0; --k) {
        if (wide) {
            uint32_t hi = in.bits(8);
            p[k] = hi << 8 | in.bits(8);
        } else {
            p[k] = in.bits(8);
        }
    }
    size_t n = unpacked / (wide ? 2u : 1u);
    n = std::min(n, cap > out.size() ? cap - out.size() : 0);
    for (size_t i = 0; i < n; ++i) {
        int k = static_cast<int>(i % static_cast<size_t>(ch));
        if (i >= static_cast<size_t>(ch)) {
            if (wide) {
                uint32_t lo = smacker::decode(trees[2 * k], in);
                uint32_t d = lo | static_cast<uint32_t>(smacker::decode(trees[2 * k + 1], in)) << 8;
                p[k] = (p[k] + d) & 0xFFFF;
            } else {
                p[k] = (p[k] + smacker::decode(trees[k], in)) & 0xFF;
            }
        }
        out.push_back(wide ? static_cast<int16_t>(static_cast<uint16_t>(p[k])) : widen8(p[k]));
    }
}

void decodeRaw(ByteView chunk, bool wide, std::vector<int16_t>& out, size_t cap) {
    size_t n = wide ? chunk.size() / 2 : chunk.size();
    n = std::min(n, cap > out.size() ? cap - out.size() : 0);
    for (size_t i = 0; i < n; ++i)
        out.push_back(wide ? static_cast<int16_t>(chunk.u16(static_cast<uint32_t>(2 * i)))
                           : widen8(chunk.u8(static_cast<uint32_t>(i))));
}

}  // namespace

SmackerAudio SmackerMovie::decodeAudio() const {
    SmackerAudio audio;
    const uint32_t rate = audioRate_ & 0xFFFFFF;
    if (!(audioRate_ & (1u << 30)) || rate == 0) return audio;
    audio.rate = rate;
    audio.channels = (audioRate_ & (1u << 28)) ? 2 : 1;
    const bool compressed = audioRate_ & (1u << 31), wide = audioRate_ & (1u << 29);
    const double seconds = frameCount_ * frameMs_ / 1000.0 + 1.0;
    const size_t cap = static_cast<size_t>(std::min(static_cast<double>(kMaxMovieSamples),
                                                    seconds * rate * audio.channels));
    uint64_t at = firstFrame_;
    for (size_t f = 0; f < sizes_.size(); ++f) {
        const uint32_t size = sizes_[f];
        if (at + size > data_.size()) break;
        ByteView frame = data_.sub(static_cast<uint32_t>(at), size);
        at += size;
        if (!(types_[f] & 2)) continue;
        uint32_t pos = 0;
        if (types_[f] & 1) {
            pos = size > 0 ? frame.u8(0) * 4u : 0;
            if (pos == 0) continue;  // damaged frame
        }
        if (size < 8 || pos > size - 8) continue;
        uint32_t length = frame.u32(pos);
        if (length < 4 || length > size - pos) continue;
        ByteView chunk = frame.sub(pos + 4, length - 4);
        if (compressed)
            decodeDpcm(chunk, audio.channels == 2, wide, audio.samples, cap);
        else
            decodeRaw(chunk, wide, audio.samples, cap);
    }
    return audio;
}

}  // namespace zorbit
