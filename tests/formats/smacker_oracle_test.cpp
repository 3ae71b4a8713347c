// Our decoder against ffmpeg on the test kit's movies: the same palette
// indices, the same palette and the same samples, frame by frame.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "engine/formats/smacker.h"
#include "testkit/smk_movies.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

#ifndef _WIN32
// Runs the command through the shell and collects all of its standard output. If the pipe cannot
// be opened the result is empty, which then fails the size check.
std::vector<uint8_t> outputOf(const std::string& command) {
    std::vector<uint8_t> out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    uint8_t buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.insert(out.end(), buf, buf + n);
    pclose(p);
    return out;
}

// An exit status of 0 from ffmpeg -version is taken to mean that ffmpeg can be run; its output is
// discarded.
bool haveFfmpeg() { return system("ffmpeg -version >/dev/null 2>&1") == 0; }
#endif

TEST(SmackerOracle, FramesPaletteAndSamplesEqualFfmpeg) {
#ifdef _WIN32
    GTEST_SKIP() << "ffmpeg runs with the native build";
#else
    if (!haveFfmpeg()) GTEST_SKIP() << "ffmpeg not installed";
    test::ScratchDir dir;
    for (const auto& [name, movie] : testkit::smkOracleMovies()) {
        SCOPED_TRACE(name);
        std::vector<uint8_t> bytes = testkit::writeSmk(movie);
        std::string path = dir.file(name + ".smk");
        dir.write(name + ".smk", bytes);
        std::vector<uint8_t> video = outputOf("ffmpeg -v error -i " + path +
                                              " -map 0:v:0 -fps_mode passthrough -f rawvideo -pix_fmt pal8 -");
        // The audio comes as signed 16-bit little-endian samples, two bytes each.
        std::vector<uint8_t> audio = outputOf("ffmpeg -v error -i " + path + " -map 0:a:0 -f s16le -");

        SmackerMovie m(ByteView(bytes.data(), static_cast<uint32_t>(bytes.size())));
        const size_t pixels = static_cast<size_t>(m.width()) * static_cast<size_t>(m.height());
        const size_t frameBytes = pixels + 1024;
        ASSERT_EQ(video.size(), frameBytes * static_cast<size_t>(m.frameCount()));
        for (int32_t f = 0; f < m.frameCount(); ++f) {
            ASSERT_TRUE(m.nextFrame());
            const uint8_t* ref = video.data() + frameBytes * static_cast<size_t>(f);
            ASSERT_EQ(0, std::memcmp(ref, m.pixels().data(), pixels)) << "frame " << f;
            for (size_t i = 0; i < 256; ++i) {
                const uint8_t* e = ref + pixels + 4 * i;  // B, G, R, A
                // Repacked as R << 16 | G << 8 | B to match the decoder's palette entries.
                uint32_t rgb = static_cast<uint32_t>(e[2]) << 16 | static_cast<uint32_t>(e[1]) << 8 | e[0];
                ASSERT_EQ(rgb, m.palette()[i]) << "frame " << f << " entry " << i;
            }
            // The kit's own pictures, so both decoders also agree with the source.
            ASSERT_EQ(movie.frames[static_cast<size_t>(f)].pixels, m.pixels()) << "frame " << f;
        }
        // After the last frame nextFrame must report the end.
        EXPECT_FALSE(m.nextFrame());

        SmackerAudio a = m.decodeAudio();
        ASSERT_EQ(a.rate, movie.audio->rate);
        ASSERT_EQ(a.channels, movie.audio->stereo ? 2 : 1);
        ASSERT_EQ(audio.size(), 2 * a.samples.size());
        // This raw byte compare relies on the host storing int16 samples little-endian, as s16le
        // does.
        ASSERT_EQ(0, std::memcmp(audio.data(), a.samples.data(), audio.size()));
        // The count must also equal the kit's source samples.
        ASSERT_EQ(a.samples.size(), movie.audio->samples.size());
    }
#endif
}

}  // namespace
}  // namespace zorbit
