#pragma once
// The demo's synthesiser: chirps, noise and notes laid into a mono buffer
// and written as an 8-bit or 16-bit WAV. Built from +, *, / and floor
// only, so that every compiler and C library writes the same bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace zorbit::testkit::demo {

enum class Wave { Sine, Square, Buzz };

// A mono sound built piece by piece; pieces follow each other, mix() lays
// one over what is there.
class Sound {
public:
    explicit Sound(uint32_t rate = 11025, uint32_t seed = 1) : rate_(rate), noise_(seed * 2654435761u + 1) {}

    // A chirp from f0 to f1 Hz with a quick attack and a falling tail.
    Sound& tone(double f0, double f1, int ms, double level, Wave wave = Wave::Sine);
    // Noise through a one-pole low-pass: smooth 0 is hiss, 0.9 a rumble.
    Sound& noise(int ms, double level, double smooth);
    // Noise without a fall, for loops; swell makes its level rise and fall once.
    Sound& steadyNoise(int ms, double level, double smooth, bool swell);
    Sound& rest(int ms);
    // Lays other over this sound from its start.
    Sound& mix(const Sound& other);
    // A note of a tune at frame `at`, added to what sounds there.
    void addNote(uint32_t at, double hz, uint32_t frames, double level, Wave wave);
    void addNoise(uint32_t at, uint32_t frames, double level);
    void resize(uint32_t frames) { out_.resize(frames, 0.0); }
    uint32_t rate() const { return rate_; }

    std::vector<uint8_t> wav(uint16_t bits) const;

private:
    uint32_t frames(int ms) const { return rate_ * static_cast<uint32_t>(ms) / 1000; }
    double envelope(uint32_t i, uint32_t n) const;
    double white();

    uint32_t rate_;
    uint32_t noise_;
    std::vector<double> out_;
};

// A fixed hash of a name, for sounds that differ by name.
uint32_t hashOf(const std::string& text);

}  // namespace zorbit::testkit::demo
