/*
 * Generates deterministic test movies from a three-word hash. Each picture is drawn over the
 * previous frame's picture, with every block's kind chosen by the hash. The palette shifts a
 * little per frame, and the audio is a sine tone with hashed noise. smkOracleMovies adds header
 * options to these and names each movie after what it exercises.
 */
#include "testkit/smk_movies.h"

#include <cmath>

namespace zorbit::testkit {

namespace {

// The same inputs always give the same word, so every generated movie is identical from run to
// run.
uint32_t mix(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    return h ^ (h >> 12);
}

}  // namespace

std::vector<uint8_t> smkTestPicture(int32_t w, int32_t h, int32_t f, const std::vector<uint8_t>& previous) {
    // previous must hold w × h pixels; without it all pixels start at 0, so kind 3 leaves zeros in
    // frame 0. Pixels past the last whole 4 × 4 block column or row are never written.
    std::vector<uint8_t> pic = previous.empty() ? std::vector<uint8_t>(static_cast<size_t>(w * h), 0) : previous;
    const int32_t bw = w / 4, bh = h / 4;
    for (int32_t b = 0; b < bw * bh; ++b) {
        uint32_t u = static_cast<uint32_t>(b), ff = static_cast<uint32_t>(f);
        // Long stretches of one solid colour in the top rows make long runs.
        uint32_t kind = b / bw < bh / 3 && f % 2 == 1 ? 0 : mix(u / 3, ff, 1) % 6;
        // Adding 1 to 200 keeps c1 different from c0 even after the 8-bit wrap.
        uint8_t c0 = static_cast<uint8_t>(mix(u, ff, 2)), c1 = static_cast<uint8_t>(c0 + 1 + mix(u, ff, 3) % 200);
        if (kind == 0 && b / bw < bh / 3 && f % 2 == 1) c0 = static_cast<uint8_t>(f * 17);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                uint8_t& p = pic[static_cast<size_t>((b / bw * 4 + y) * w + b % bw * 4 + x)];
                uint32_t r = mix(u, ff, static_cast<uint32_t>(10 + 4 * y + x));
                // sq depends only on x & 2 and y & 2, so each 2 × 2 square is one colour. row
                // depends on x and y & 2, so rows 0 and 1 match, as do rows 2 and 3.
                uint32_t sq = mix(u, ff, static_cast<uint32_t>(40 + (y & 2) * 2 + (x & 2)));
                uint32_t row = mix(u, ff, static_cast<uint32_t>(60 + (y & 2) * 4 + x));
                switch (kind) {
                case 0: p = c0; break;
                case 1: p = r & 1 ? c1 : c0; break;
                case 2: p = static_cast<uint8_t>(r >> 8); break;
                case 3: break;
                case 4: p = static_cast<uint8_t>(sq >> 8); break;
                default: p = static_cast<uint8_t>(row >> 8);
                }
            }
    }
    return pic;
}

std::vector<uint32_t> smkTestPalette(int32_t f) {
    std::vector<uint32_t> pal(256);
    for (uint32_t i = 0; i < 256; ++i) {
        // Shifted by f entries: the next frame's palette is mostly a copy.
        uint32_t j = (i + static_cast<uint32_t>(f) * 3) & 255;
        pal[i] = (j & 63) << 16 | ((j * 5) & 63) << 8 | ((j >> 2) ^ 21);
    }
    for (uint32_t i = 200; i < 256; ++i) pal[i] = 0x010203 * ((i - 200) & 15);  // kept and fresh entries
    return pal;
}

SmkAudio smkTestAudio(uint32_t rate, bool stereo, bool wide, bool compressed, size_t sampleFrames) {
    SmkAudio a{rate, stereo, wide, compressed, {}};
    for (size_t i = 0; i < sampleFrames; ++i)
        for (int c = 0; c < (stereo ? 2 : 1); ++c) {
            double tone = std::sin(static_cast<double>(i) * (0.05 + 0.03 * c));
            // Noise runs from -3 to 3, so 8-bit samples stay between 35 and 221.
            int32_t noise = static_cast<int32_t>(mix(static_cast<uint32_t>(i), static_cast<uint32_t>(c), 9) % 7) - 3;
            a.samples.push_back(wide ? static_cast<int32_t>(tone * 12000) + noise * 40
                                     : 128 + static_cast<int32_t>(tone * 90) + noise);
        }
    return a;
}

SmkMovie smkTestMovie(bool smk4, int32_t w, int32_t h, int32_t frames, bool ring) {
    SmkMovie m;
    m.smk4 = smk4;
    m.width = w;
    m.height = h;
    std::vector<uint8_t> pic;
    for (int32_t f = 0; f < frames; ++f) {
        pic = smkTestPicture(w, h, f, pic);
        m.frames.push_back({pic, smkTestPalette(f), {}});
    }
    if (ring) {
        m.ring = true;
        // writeSmk leaves this extra frame out of the header's frame count.
        m.frames.push_back({m.frames[0].pixels, smkTestPalette(0), {}});
    }
    return m;
}

std::vector<std::pair<std::string, SmkMovie>> smkOracleMovies() {
    std::vector<std::pair<std::string, SmkMovie>> out;
    SmkMovie a = smkTestMovie(false, 32, 24, 4);
    a.rate = 66;
    // Sample counts are whole multiples of the frame count, so every frame gets the same share,
    // here 1455 sample frames. Movie c has 5 frames with its ring frame, hence 5 × 2205.
    a.audio = smkTestAudio(22050, false, true, true, 4 * 1455);
    out.emplace_back("smk2-dpcm16-mono", a);

    SmkMovie b = smkTestMovie(true, 48, 32, 5);
    b.rate = -6667;
    b.audio = smkTestAudio(11025, true, false, false, 5 * 735);
    out.emplace_back("smk4-raw8-stereo", b);

    SmkMovie c = smkTestMovie(true, 32, 32, 4, true);
    c.useCache = true;
    c.audio = smkTestAudio(22050, true, false, true, 5 * 2205);
    out.emplace_back("smk4-cache-ring-dpcm8-stereo", c);

    SmkMovie d = smkTestMovie(false, 128, 64, 3);
    d.audio = smkTestAudio(8000, false, true, false, 3 * 800);
    out.emplace_back("smk2-long-runs-raw16-mono", d);

    SmkMovie e = smkTestMovie(true, 64, 64, 3);
    e.variants = false;
    e.audio = smkTestAudio(44100, true, true, true, 3 * 4410);
    out.emplace_back("smk4-plain-dpcm16-stereo", e);

    SmkMovie f = smkTestMovie(false, 16, 16, 3);
    f.overlongLastRun = true;
    f.audio = smkTestAudio(11025, false, false, true, 3 * 1102);
    out.emplace_back("smk2-dpcm8-mono", f);
    return out;
}

}  // namespace zorbit::testkit
