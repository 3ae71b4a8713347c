#pragma once
// WAV files as the game stores its sounds (PCM, 8 or 16 bit, mono or
// stereo) and the decoded clips the mixer plays.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/byte_view.h"

namespace zorbit {

// A parsed WAV file; data points into the caller's bytes.
struct WavData {
    uint16_t channels = 0;
    uint16_t bitsPerSample = 0;
    uint32_t sampleRate = 0;
    const uint8_t* data = nullptr;
    uint32_t dataSize = 0;
    std::vector<std::string> chunkIds;
};

// Decoded sound, shared by the cache and every playing voice.
struct SoundClip {
    uint32_t sampleRate = 0;
    uint16_t channels = 0;
    std::vector<int16_t> samples;  // channels × frames, interleaved

    uint32_t frames() const {
        return channels ? static_cast<uint32_t>(samples.size() / channels) : 0;
    }
};

// The sample rates the sound output plays (others are refused as implausible).
constexpr bool playableSampleRate(uint32_t rate) { return rate >= 4000 && rate <= 96000; }

WavData parseWav(ByteView bytes);
std::shared_ptr<SoundClip> makeSoundClip(const WavData& wav);

}  // namespace zorbit
