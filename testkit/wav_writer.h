#pragma once
// Writes WAV files: PCM in every coding the engine accepts, synthesised
// tones, and chunk layouts that exercise the reader's edge cases.

#include <cstdint>
#include <string>
#include <vector>

namespace zorbit::testkit {

// A RIFF chunk: id, little-endian size, body, and the pad byte of an odd
// body unless pad is false.
std::vector<uint8_t> riffChunk(const std::string& id, const std::vector<uint8_t>& body, bool pad = true);
// A "fmt " body of 16 bytes.
std::vector<uint8_t> wavFormat(uint16_t channels, uint16_t bits, uint32_t rate, uint16_t tag = 1);
// "RIFF" + size + "WAVE" + the chunks; riffSize 0 means the true size.
std::vector<uint8_t> riffWave(const std::vector<std::vector<uint8_t>>& chunks, uint32_t riffSize = 0);

// A plain WAV file of raw sample bytes.
std::vector<uint8_t> writeWav(uint16_t channels, uint16_t bits, uint32_t rate, const std::vector<uint8_t>& data);
// frames of a two-tone chirp with some noise, in the given coding; loud
// enough to use the whole range.
std::vector<uint8_t> toneData(uint16_t channels, uint16_t bits, uint32_t frames, uint32_t seed = 1);
std::vector<uint8_t> toneWav(uint16_t channels, uint16_t bits, uint32_t rate, uint32_t frames, uint32_t seed = 1);

}  // namespace zorbit::testkit
