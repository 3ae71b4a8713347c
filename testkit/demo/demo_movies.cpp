/*
 * Builds three small SMK movies entirely from code and packs them into the demo's movie file. Each
 * movie starts from `sized`, which fixes the 160 × 120 frame size, and gets its frames from
 * `draw`, which fills one 8-bit index picture per frame. The frames use palettes from
 * `clayPalette`, set on only some frames. `makeDemoMoviePack` puts a leading byte block and the
 * logo, intro and final movies, in that order, into one pack. `writeDemoMovies` creates the folder
 * before writing it.
 */
#include "testkit/demo/demo_movies.h"

#include <cmath>
#include <filesystem>

#include "engine/base/files.h"
#include "testkit/smk_writer.h"

namespace zorbit::testkit::demo {

namespace {

constexpr int32_t kW = 160, kH = 120;
constexpr double kPi = 3.14159265358979323846;

// Entry i: a ramp from deep blue through clay orange to white (6-bit
// components).
std::vector<uint32_t> clayPalette(int32_t shift) {
    std::vector<uint32_t> p(256);
    for (int32_t i = 0; i < 256; ++i) {
        // The shift is clamped at 255, so with a shift the top entries all repeat the last colour;
        // for example t = 0 gives (0, 0, 20) and t = 255 gives (63, 58, 56).
        int32_t t = std::min(255, i + shift);
        uint32_t r = static_cast<uint32_t>(std::min(63, t / 3));
        // Green stays 0 until t reaches 80; the max(0, …) keeps the negative quotients out.
        uint32_t g = static_cast<uint32_t>(std::max(0, std::min(63, (t - 80) / 3)));
        uint32_t b = static_cast<uint32_t>(t < 64 ? 20 + t / 4 : std::max(0, std::min(63, (t - 170) * 2 / 3)));
        p[static_cast<size_t>(i)] = r << 16 | g << 8 | b;
    }
    return p;
}

// cell: the picture is drawn in cell × cell squares, which keeps the
// movies small (solid blocks for 4, 2 × 2 full blocks for 2).
template <typename F>
std::vector<uint8_t> draw(int32_t cell, F colour) {
    // Row-major, one palette index per pixel, 19200 bytes.
    std::vector<uint8_t> pic(static_cast<size_t>(kW * kH));
    for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x)
            pic[static_cast<size_t>(y * kW + x)] = colour(x / cell * cell + cell / 2, y / cell * cell + cell / 2);
    return pic;
}

SmkMovie sized(int32_t rate) {
    SmkMovie m;
    m.width = kW;
    m.height = kH;
    m.rate = rate;
    return m;
}

SmkMovie logo() {
    SmkMovie m = sized(80);
    for (int32_t f = 0; f < 16; ++f) {
        // The ring's radius grows from 8 to 45.5 over the 16 frames while the dot's angle advances
        // 0.4 radians per frame.
        double r = 8 + f * 2.5, a = f * 0.4;
        double ox = kW / 2 + std::cos(a) * r, oy = kH / 2 + std::sin(a) * r * 0.6;
        SmkFrame fr{draw(4, [&](int32_t x, int32_t y) {
                        // The vertical distance is divided by 0.6, so the ring is an ellipse that
                        // is flatter than it is wide.
                        double d = std::hypot(x - kW / 2.0, (y - kH / 2.0) / 0.6);
                        // The dot is tested first, so it is drawn over the ring.
                        if (std::hypot(x - ox, y - oy) < 7) return uint8_t{250};
                        if (std::abs(d - r) < 3) return static_cast<uint8_t>(120 + f * 6);
                        return static_cast<uint8_t>(8 + y / 8);
                    }),
                    f % 4 == 0 ? clayPalette(f * 2) : std::vector<uint32_t>{}, {}};
        m.frames.push_back(std::move(fr));
    }
    return m;
}

SmkMovie intro() {
    SmkMovie m = sized(-10000);  // 100 ms in units of 10 µs
    m.smk4 = true;
    const int32_t frames = 20;
    for (int32_t f = 0; f < frames; ++f) {
        SmkFrame fr{draw(2, [&](int32_t x, int32_t y) {
                        // A lump of clay rolling across a striped floor.
                        double cx = 20 + f * 6.0, cy = 70 + std::sin(f * 0.6) * 6;
                        // The floor stripes are 8 pixels wide and move 4 pixels per frame.
                        if (y > 90) return static_cast<uint8_t>((x + f * 4) / 8 % 2 ? 40 : 50);
                        double d = std::hypot(x - cx, y - cy);
                        if (d < 16) return static_cast<uint8_t>(200 - d * 4);
                        return static_cast<uint8_t>(4 + y / 6);
                    }),
                    f == 0 ? clayPalette(0) : std::vector<uint32_t>{}, {}};
        m.frames.push_back(std::move(fr));
    }
    SmkAudio a{11025, true, true, true, {}};
    // 11025 × 20 / 10 = 22050 sample pairs, two seconds: the same length as 20 frames of 100 ms.
    const size_t n = static_cast<size_t>(a.rate) * frames / 10;
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / a.rate;
        // The envelope rises over the first quarter second and falls over the last one.
        double env = std::min(1.0, t * 4) * std::min(1.0, (2.0 - t) * 4);
        double pan = t / 2.0;  // the sound follows the lump from left to right
        double s = std::sin(2 * kPi * (220 + 110 * t) * t) * 6000 * env;
        // The left and right samples are pushed alternately, so the samples are interleaved left
        // then right.
        a.samples.push_back(static_cast<int32_t>(s * (1 - pan)));
        a.samples.push_back(static_cast<int32_t>(s * pan));
    }
    m.audio = a;
    return m;
}

SmkMovie final() {
    SmkMovie m = sized(100);
    m.ring = true;
    for (int32_t f = 0; f < 10; ++f) {
        SmkFrame fr{draw(4, [&](int32_t x, int32_t y) {
                        // Rings pulsing out from the centre; frame 10 would equal frame 0.
                        double d = std::hypot(x - kW / 2.0, y - kH / 2.0);
                        // The +100 keeps the value positive before % 8: at d = 0 and f = 9 it is
                        // 92.8. The result is one of eight indices, 20 to 216 in steps of 28.
                        return static_cast<uint8_t>(static_cast<int32_t>(d / 6 - f * 0.8 + 100) % 8 * 28 + 20);
                    }),
                    f == 0 ? clayPalette(10) : std::vector<uint32_t>{}, {}};
        m.frames.push_back(std::move(fr));
    }
    // An eleventh frame repeats frame 0's pixels without a palette.
    m.frames.push_back({m.frames[0].pixels, {}, {}});
    return m;
}

}  // namespace

std::vector<uint8_t> makeDemoMoviePack() {
    // Other bytes before the first movie, as the game's pack may have.
    return moviePack({{'C', 'L', 'A', 'Y', 'F', 'O', 'R', 'G', 'E', 0}, writeSmk(logo()), writeSmk(intro()),
                      writeSmk(final())});
}

void writeDemoMovies(const std::string& dest) {
    // The folder must exist before `writeFile` can create the pack inside it.
    std::filesystem::create_directories(std::filesystem::path(dest) / "MOVIEZ");
    writeFile(joinPath(joinPath(dest, "MOVIEZ"), "ZORBIT.FEC"), makeDemoMoviePack());
}

}  // namespace zorbit::testkit::demo
