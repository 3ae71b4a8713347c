/*
 * Renders short mono sounds into a buffer of doubles at a fixed rate and packs them as 8-bit or
 * 16-bit WAV data. tone, noise and rest append one after another, while mix, addNote and addNoise
 * sum into the frames already there. Every wave is built from a rational sine approximation, and
 * noise comes from a seeded linear congruential generator.
 */
#include "testkit/demo/demo_synth.h"

#include <algorithm>
#include <cmath>

#include "engine/base/fnv1a.h"
#include "testkit/wav_writer.h"

namespace zorbit::testkit::demo {

namespace {

// sin(2π × turns), Bhaskara's rational approximation: close enough to hear
// as a sine, and free of library calls whose last bits differ.
double sine(double turns) {
    // Keeps the fractional turn, then mirrors the second half with a negative sign. At turns 0.25,
    // u = 0.5 and p = 0.25, so the result is 4/4 = 1.
    double x = turns - std::floor(turns);
    double sign = 1;
    if (x >= 0.5) x -= 0.5, sign = -1;
    const double u = 2 * x, p = u * (1 - u);
    return sign * 16 * p / (5 - 4 * p);
}

double waveAt(Wave wave, double phase) {
    switch (wave) {
        case Wave::Sine: return sine(phase);
        // The first three odd harmonics at 1, 1/3 and 1/5, scaled by 0.8.
        case Wave::Square: return 0.8 * (sine(phase) + sine(3 * phase) / 3 + sine(5 * phase) / 5);
        case Wave::Buzz: {
            double s = 0;
            for (int k = 1; k <= 6; ++k) s += sine(k * phase) / k;
            return 0.55 * s;
        }
    }
    // Reached only for a value outside the three enumerators.
    return 0;
}

}  // namespace

Sound& Sound::tone(double f0, double f1, int ms, double level, Wave wave) {
    // Phase is summed frame by frame, so a sweep stays continuous. 100 ms at 11025 Hz gives 1102
    // frames.
    const uint32_t n = frames(ms);
    double phase = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const double p = static_cast<double>(i) / n;
        phase += (f0 + (f1 - f0) * p) / rate_;
        out_.push_back(level * envelope(i, n) * waveAt(wave, phase));
    }
    return *this;
}

// The low-pass loses level as it smooths; the factor gives some of it back.
Sound& Sound::noise(int ms, double level, double smooth) {
    const uint32_t n = frames(ms);
    double y = 0;
    for (uint32_t i = 0; i < n; ++i) {
        y += (white() - y) * (1 - smooth);
        // With smooth 0.55, for example, the gain is 2.1.
        out_.push_back(level * envelope(i, n) * y * (1 + smooth * 2));
    }
    return *this;
}

Sound& Sound::steadyNoise(int ms, double level, double smooth, bool swell) {
    const uint32_t n = frames(ms);
    double y = 0;
    for (uint32_t i = 0; i < n; ++i) {
        y += (white() - y) * (1 - smooth);
        // With swell, the level is 0.2 at the start, 1.0 halfway and 0.2 again at the end.
        const double shape = swell ? 0.6 - 0.4 * sine(0.25 + static_cast<double>(i) / n) : 1.0;
        out_.push_back(level * shape * y * (1 + smooth * 2));
    }
    return *this;
}

Sound& Sound::rest(int ms) {
    out_.insert(out_.end(), frames(ms), 0.0);
    return *this;
}

Sound& Sound::mix(const Sound& other) {
    // A shorter other leaves this sound's tail as it was.
    if (other.out_.size() > out_.size()) out_.resize(other.out_.size(), 0.0);
    for (size_t i = 0; i < other.out_.size(); ++i) out_[i] += other.out_[i];
    return *this;
}

void Sound::addNote(uint32_t at, double hz, uint32_t n, double level, Wave wave) {
    if (out_.size() < at + n) out_.resize(at + n, 0.0);
    double phase = 0;
    for (uint32_t i = 0; i < n; ++i) {
        phase += hz / rate_;
        out_[at + i] += level * envelope(i, n) * waveAt(wave, phase);
    }
}

void Sound::addNoise(uint32_t at, uint32_t n, double level) {
    if (out_.size() < at + n) out_.resize(at + n, 0.0);
    for (uint32_t i = 0; i < n; ++i) out_[at + i] += level * envelope(i, n) * white();
}

std::vector<uint8_t> Sound::wav(uint16_t bits) const {
    std::vector<uint8_t> data;
    for (double v : out_) {
        // Summed pieces can go past ±1, so values are clipped before packing.
        v = std::clamp(v, -1.0, 1.0);
        if (bits == 8) {
            // 8-bit data is unsigned and centred at 128: -1, 0 and 1 become 1, 128 and 255.
            data.push_back(static_cast<uint8_t>(128 + static_cast<int>(std::floor(v * 127 + 0.5))));
        } else {
            // 16-bit data is signed, low byte first.
            const auto s = static_cast<int16_t>(std::floor(v * 32767 + 0.5));
            data.push_back(static_cast<uint8_t>(s & 0xFF));
            data.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
        }
    }
    return writeWav(1, bits, rate_, data);
}

// 4 ms rise, then a fall that is quick at first and slow at the end.
double Sound::envelope(uint32_t i, uint32_t n) const {
    // The rise takes rate/250 frames, which is 44 at 11025 Hz. At i = n/2 the fall gives 0.2 +
    // 0.15 = 0.35.
    const double attack = std::min(1.0, static_cast<double>(i) * 250 / rate_);
    const double e = 1 - static_cast<double>(i) / n;
    return attack * (0.4 * e + 0.6 * e * e);
}

double Sound::white() {
    noise_ = noise_ * 1664525u + 1013904223u;
    // The top 24 bits are scaled into [-1, 1).
    return static_cast<double>(noise_ >> 8) / 8388608.0 - 1;
}

uint32_t hashOf(const std::string& text) {
    return fnv1a32(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace zorbit::testkit::demo
