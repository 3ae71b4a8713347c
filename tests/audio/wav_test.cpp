/*
 * Feeds parseWav RIFF/WAVE files built with the testkit writer and checks every rejection message,
 * the layouts it accepts, and how makeSoundClip turns the result into 16-bit samples. Each error
 * case breaks one rule: the header, chunk bounds against the file end and the RIFF size, fmt size
 * and tag, presence of fmt and data, channels, bit depth or sample rate. WavData reports the
 * chosen format, the data size and the id of every chunk walked.
 */
#include <gtest/gtest.h>

#include "engine/audio/wav.h"
#include "testkit/wav_writer.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

using testkit::riffChunk;
using testkit::riffWave;
using testkit::wavFormat;

ByteView view(const std::vector<uint8_t>& b) { return ByteView(b.data(), static_cast<uint32_t>(b.size())); }

// Drops the last byte of the format body, leaving a 15-byte fmt chunk.
std::vector<uint8_t> fmt15() {
    auto f = wavFormat(1, 16, 22050);
    f.pop_back();
    return f;
}

TEST(Wav, EveryMessageOfTheReader) {
    const std::vector<uint8_t> data = {1, 2, 3, 4};
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        std::string message;
    };
    // A RIFF size near 4 GiB makes the reader bound chunks by the file's end; the data chunk added
    // below then claims 4 bytes with only 3 present.
    std::vector<uint8_t> shortChunk = riffWave({riffChunk("fmt ", wavFormat(1, 16, 22050))}, 0xFFFFFFF0u);
    auto trunc = riffChunk("data", data);
    trunc.resize(trunc.size() - 1);
    shortChunk.insert(shortChunk.end(), trunc.begin(), trunc.end());
    // The short-RIFF case counts 4 for "WAVE", 24 for the fmt chunk, 8 for the data header and 2
    // of the 4 data bytes. So data crosses the stated end although the file holds all of it. Tag
    // 0xFFFE reads as 65534, and 3999 and 96001 lie just outside the 4000 and 96000 accepted
    // below.
    const Case cases[] = {
        {"too short", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V'}, "WAV: kein RIFF/WAVE-Kopf"},
        {"no WAVE", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, "WAV: kein RIFF/WAVE-Kopf"},
        {"chunk past the end", shortChunk, "WAV: Block \"data\" reicht über das Dateiende"},
        {"chunk past a short RIFF size",
         riffWave({riffChunk("fmt ", wavFormat(1, 16, 22050)), riffChunk("data", data)}, 4 + 24 + 8 + 2),
         "WAV: Block \"data\" reicht über das Dateiende"},
        {"fmt of 15 bytes", riffWave({riffChunk("fmt ", fmt15()), riffChunk("data", data)}), "WAV: fmt-Block zu kurz"},
        {"not PCM", riffWave({riffChunk("fmt ", wavFormat(1, 16, 22050, 0xFFFE)), riffChunk("data", data)}),
         "WAV: Formatkennung 65534 statt PCM (1)"},
        {"no data", riffWave({riffChunk("fmt ", wavFormat(1, 16, 22050))}), "WAV: fmt- oder data-Block fehlt"},
        {"no fmt", riffWave({riffChunk("data", data)}), "WAV: fmt- oder data-Block fehlt"},
        {"3 channels", testkit::writeWav(3, 16, 22050, data), "WAV: 3 Kanäle nicht unterstützt"},
        {"24 bits", testkit::writeWav(1, 24, 22050, data), "WAV: 24 Bit nicht unterstützt"},
        {"3999 Hz", testkit::writeWav(1, 16, 3999, data), "WAV: unplausible Abtastrate 3999"},
        {"96001 Hz", testkit::writeWav(1, 16, 96001, data), "WAV: unplausible Abtastrate 96001"},
    };
    for (const Case& c : cases) EXPECT_EQ(test::messageOf([&] { parseWav(view(c.file)); }), c.message) << c.what;
}

TEST(Wav, AcceptedLayouts) {
    const std::vector<uint8_t> odd = {9, 9, 9};
    // A RIFF size near 4 GiB falls back to the file's end; an odd chunk is
    // followed by its pad byte; the last fmt and data win.
    auto file = riffWave({riffChunk("LIST", odd), riffChunk("fmt ", wavFormat(2, 8, 11025)),
                          riffChunk("fmt ", wavFormat(1, 16, 4000)), riffChunk("data", {1, 0}),
                          riffChunk("data", {5, 0, 6, 0})},
                         0xFFFFFFFFu);
    WavData w = parseWav(view(file));
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.bitsPerSample, 16);
    EXPECT_EQ(w.sampleRate, 4000u);
    EXPECT_EQ(w.dataSize, 4u);
    // Both fmt and both data chunks are walked and listed, and the later of each is used: mono
    // 16-bit at 4000 Hz with the bytes 5, 0, 6, 0.
    EXPECT_EQ(w.chunkIds, (std::vector<std::string>{"LIST", "fmt ", "fmt ", "data", "data"}));
    EXPECT_EQ(makeSoundClip(w)->samples, (std::vector<int16_t>{5, 6}));
    // A final odd chunk without its pad byte ends the walk cleanly.
    auto unpadded = riffWave({riffChunk("fmt ", wavFormat(1, 8, 96000)), riffChunk("data", odd, false)});
    EXPECT_EQ(parseWav(view(unpadded)).dataSize, 3u);
    // A chunk header cut short at the end is not read.
    auto cut = riffWave({riffChunk("fmt ", wavFormat(1, 8, 8000)), riffChunk("data", {1, 2})});
    // Six trailing bytes are fewer than an 8-byte chunk header, so the walk stops after the two
    // real chunks.
    cut.insert(cut.end(), {'x', 'y', 'z', 'w', 1, 0});
    EXPECT_EQ(parseWav(view(cut)).chunkIds.size(), 2u);
}

TEST(Wav, DecodingDropsPartialFramesAndCentresEightBit) {
    // 10 bytes at 4 bytes per stereo frame give 2 frames, and the last 2 bytes are dropped.
    auto stereo = testkit::writeWav(2, 16, 22050, {1, 0, 2, 0, 3, 0, 4, 0, 5, 0});  // 4n + 2 bytes
    auto clip = makeSoundClip(parseWav(view(stereo)));
    EXPECT_EQ(clip->frames(), 2u);
    EXPECT_EQ(clip->samples, (std::vector<int16_t>{1, 2, 3, 4}));
    auto eight = testkit::writeWav(1, 8, 8000, {0, 128, 255});
    // Eight-bit samples are unsigned around 128 and scaled by 256: (0 − 128) × 256 = −32768, 128
    // gives 0, and (255 − 128) × 256 = 32512.
    EXPECT_EQ(makeSoundClip(parseWav(view(eight)))->samples, (std::vector<int16_t>{-32768, 0, 32512}));
    auto negative = testkit::writeWav(1, 16, 8000, {0x00, 0x80, 0xFF, 0xFF});
    // Sixteen-bit data is signed little-endian: 00 80 is −32768 and FF FF is −1.
    EXPECT_EQ(makeSoundClip(parseWav(view(negative)))->samples, (std::vector<int16_t>{-32768, -1}));
}

}  // namespace
}  // namespace zorbit
