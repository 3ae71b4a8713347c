/*
 * Reads PCM WAV files into WavData and decodes them into 16-bit clips. parseWav walks the RIFF
 * chunks and keeps the fmt fields and a pointer to the data chunk. It rejects anything but 1 or 2
 * channels of 8- or 16-bit PCM at a playable rate. makeSoundClip then converts that data to
 * signed, interleaved 16-bit samples. WavData points into the caller's bytes, so those bytes must
 * outlive the call to makeSoundClip.
 */
#include "engine/audio/wav.h"

#include <algorithm>
#include <stdexcept>

namespace zorbit {

WavData parseWav(ByteView bytes) {
    const uint32_t n = bytes.size();
    if (n < 12 || bytes.u32be(0) != 0x52494646u /* RIFF */ || bytes.u32be(8) != 0x57415645u /* WAVE */)
        throw std::runtime_error("WAV: kein RIFF/WAVE-Kopf");
    // 64-bit positions: a size word near 4 GiB plus the header and the pad
    // byte must not wrap back into the file.
    const uint64_t end = std::min<uint64_t>(n, uint64_t(bytes.u32(4)) + 8);
    WavData wav;
    bool haveFmt = false, haveData = false;
    uint64_t pos = 12;
    // The RIFF size word can stop the walk short of the file's end but never extend it. A trailing
    // partial chunk header is ignored.
    while (pos + 8 <= end) {
        const auto at = static_cast<uint32_t>(pos);
        std::string id(reinterpret_cast<const char*>(bytes.data() + at), 4);
        const uint32_t size = bytes.u32(at + 4);
        const uint64_t payload = pos + 8;
        // end - payload cannot underflow, because the loop condition guarantees pos + 8 <= end.
        if (size > end - payload) throw std::runtime_error("WAV: Block \"" + id + "\" reicht über das Dateiende");
        wav.chunkIds.push_back(id);
        const ByteView chunk = bytes.sub(static_cast<uint32_t>(payload), size);
        if (id == "fmt ") {
            if (size < 16) throw std::runtime_error("WAV: fmt-Block zu kurz");
            const uint16_t tag = chunk.u16(0);
            if (tag != 1) throw std::runtime_error("WAV: Formatkennung " + std::to_string(tag) + " statt PCM (1)");
            wav.channels = chunk.u16(2);
            wav.sampleRate = chunk.u32(4);
            wav.bitsPerSample = chunk.u16(14);
            haveFmt = true;
        } else if (id == "data") {
            // A later data chunk replaces an earlier one, and likewise for fmt.
            wav.data = chunk.data();
            wav.dataSize = size;
            haveData = true;
        }
        // An odd-sized chunk is followed by a pad byte: a 5-byte chunk at 12 moves pos to 12 + 8 +
        // 5 + 1 = 26.
        pos = payload + size + (size & 1u);
    }
    if (!haveFmt || !haveData) throw std::runtime_error("WAV: fmt- oder data-Block fehlt");
    if (wav.channels != 1 && wav.channels != 2)
        throw std::runtime_error("WAV: " + std::to_string(wav.channels) + " Kanäle nicht unterstützt");
    if (wav.bitsPerSample != 8 && wav.bitsPerSample != 16)
        throw std::runtime_error("WAV: " + std::to_string(wav.bitsPerSample) + " Bit nicht unterstützt");
    if (!playableSampleRate(wav.sampleRate))
        throw std::runtime_error("WAV: unplausible Abtastrate " + std::to_string(wav.sampleRate));
    return wav;
}

std::shared_ptr<SoundClip> makeSoundClip(const WavData& wav) {
    auto clip = std::make_shared<SoundClip>();
    clip->sampleRate = wav.sampleRate;
    clip->channels = wav.channels;
    const uint32_t frameBytes = uint32_t(wav.channels) * wav.bitsPerSample / 8;
    // Only reached when a caller builds WavData itself, since parseWav refuses zero channels or
    // bits.
    if (frameBytes == 0) return clip;
    // A partial trailing frame is dropped: 1001 bytes of 16-bit stereo (4 bytes per frame) give
    // 250 frames, or 500 samples.
    const size_t count = size_t(wav.dataSize / frameBytes) * wav.channels;
    clip->samples.resize(count);
    const uint8_t* d = wav.data;
    if (wav.bitsPerSample == 16) {
        // Little-endian 16-bit samples, low byte first.
        for (size_t i = 0; i < count; ++i)
            clip->samples[i] = static_cast<int16_t>(uint16_t(d[2 * i] | (d[2 * i + 1] << 8)));
    } else {
        // 8-bit samples are unsigned around 128: byte 0 gives -32768, 128 gives 0 and 255 gives
        // 32512.
        for (size_t i = 0; i < count; ++i) clip->samples[i] = static_cast<int16_t>(int32_t(d[i]) * 256 - 32768);
    }
    return clip;
}

}  // namespace zorbit
