/*
 * Builds WAV files byte by byte: riffChunk frames any body with a four-character id and a
 * little-endian size, wavFormat makes the 16-byte PCM format body, and riffWave wraps the chunks
 * in the RIFF WAVE container. writeWav joins one format chunk and one data chunk, and toneWav
 * feeds it samples from toneData, so the same pieces also serve for hand-built layouts.
 */
#include "testkit/wav_writer.h"

#include <cmath>

namespace zorbit::testkit {
namespace {

// Little-endian, lowest byte first, as RIFF stores every number.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

}  // namespace

std::vector<uint8_t> riffChunk(const std::string& id, const std::vector<uint8_t>& body, bool pad) {
    std::vector<uint8_t> out(id.begin(), id.end());
    // Short ids are padded with spaces and longer ones are cut to four characters; the size field
    // counts only the body, never the pad byte.
    out.resize(4, ' ');
    put32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (pad && (body.size() & 1)) out.push_back(0);
    return out;
}

std::vector<uint8_t> wavFormat(uint16_t channels, uint16_t bits, uint32_t rate, uint16_t tag) {
    std::vector<uint8_t> f;
    put16(f, tag);
    put16(f, channels);
    put32(f, rate);
    // Bytes per sample frame: 2 channels of 16 bits give 4, so 22050 Hz gives a byte rate of
    // 88200.
    const uint32_t block = uint32_t(channels) * bits / 8;
    put32(f, rate * block);
    put16(f, static_cast<uint16_t>(block));
    put16(f, bits);
    return f;
}

std::vector<uint8_t> riffWave(const std::vector<std::vector<uint8_t>>& chunks, uint32_t riffSize) {
    std::vector<uint8_t> body = {'W', 'A', 'V', 'E'};
    for (const auto& c : chunks) body.insert(body.end(), c.begin(), c.end());
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    // The true size counts "WAVE" and every chunk, but not the first eight bytes.
    put32(out, riffSize ? riffSize : static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<uint8_t> writeWav(uint16_t channels, uint16_t bits, uint32_t rate, const std::vector<uint8_t>& data) {
    return riffWave({riffChunk("fmt ", wavFormat(channels, bits, rate)), riffChunk("data", data)});
}

std::vector<uint8_t> toneData(uint16_t channels, uint16_t bits, uint32_t frames, uint32_t seed) {
    std::vector<uint8_t> out;
    uint32_t noise = seed * 2654435761u + 1;
    for (uint32_t i = 0; i < frames; ++i)
        for (uint16_t c = 0; c < channels; ++c) {
            // A linear congruential step; its bits 8..31 give noise in -0.5..0.5, scaled to ±0.05
            // beside the 0.9 sine.
            noise = noise * 1664525u + 1013904223u;
            // The squared term raises the frequency over time, and each channel has its own base
            // frequency.
            const double phase = double(i) * (0.05 + 0.03 * c) + double(i) * i * 1e-5;
            const double v = 0.9 * std::sin(phase) + 0.1 * (double(noise >> 8) / 16777216.0 - 0.5);
            const auto s = static_cast<int32_t>(std::lround(std::fmax(-1.0, std::fmin(1.0, v)) * 32767));
            if (bits == 8) {
                // Shifts signed 16-bit to unsigned 8-bit: -32767 gives 0, 0 gives 128, and 32767
                // gives 255. Any bits value other than 8 is written as 16-bit two's complement.
                out.push_back(static_cast<uint8_t>((s + 32768) >> 8));
            } else {
                put16(out, static_cast<uint16_t>(s));
            }
        }
    return out;
}

std::vector<uint8_t> toneWav(uint16_t channels, uint16_t bits, uint32_t rate, uint32_t frames, uint32_t seed) {
    return writeWav(channels, bits, rate, toneData(channels, bits, frames, seed));
}

}  // namespace zorbit::testkit
