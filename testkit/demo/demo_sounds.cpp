// The demo's sounds, voices and music. Everything is synthesised from
// +, *, / and floor only, so that every compiler and C library writes the
// same bytes. Sizes are kept small: voices and most sounds are 8-bit mono
// at 11025 Hz, a few sounds 16-bit or 22050 Hz so that every coding plays.

#include "testkit/demo/demo_sounds.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/game/voice_tables.h"
#include "engine/level/tile_rules.h"
#include "testkit/ani_writer.h"
#include "testkit/demo/demo_art.h"
#include "testkit/demo/demo_play.h"
#include "testkit/wav_writer.h"
#include "testkit/wwd_writer.h"
#include "testkit/xmi_writer.h"

namespace zorbit::testkit::demo {

namespace {

// --- synthesis ---------------------------------------------------------------------------------------

// sin(2π × turns), Bhaskara's rational approximation: close enough to hear
// as a sine, and free of library calls whose last bits differ.
double sine(double turns) {
    double x = turns - std::floor(turns);
    double sign = 1;
    if (x >= 0.5) x -= 0.5, sign = -1;
    const double u = 2 * x, p = u * (1 - u);
    return sign * 16 * p / (5 - 4 * p);
}

enum class Wave { Sine, Square, Buzz };

double waveAt(Wave wave, double phase) {
    switch (wave) {
        case Wave::Sine: return sine(phase);
        case Wave::Square: return 0.8 * (sine(phase) + sine(3 * phase) / 3 + sine(5 * phase) / 5);
        case Wave::Buzz: {
            double s = 0;
            for (int k = 1; k <= 6; ++k) s += sine(k * phase) / k;
            return 0.55 * s;
        }
    }
    return 0;
}

// A mono sound built piece by piece; pieces follow each other, mix() lays
// one over what is there.
class Sound {
public:
    explicit Sound(uint32_t rate = 11025, uint32_t seed = 1) : rate_(rate), noise_(seed * 2654435761u + 1) {}

    // A chirp from f0 to f1 Hz with a quick attack and a falling tail.
    Sound& tone(double f0, double f1, int ms, double level, Wave wave = Wave::Sine) {
        const uint32_t n = frames(ms);
        double phase = 0;
        for (uint32_t i = 0; i < n; ++i) {
            const double p = static_cast<double>(i) / n;
            phase += (f0 + (f1 - f0) * p) / rate_;
            out_.push_back(level * envelope(i, n) * waveAt(wave, phase));
        }
        return *this;
    }
    // Noise through a one-pole low-pass: smooth 0 is hiss, 0.9 a rumble.
    Sound& noise(int ms, double level, double smooth) {
        const uint32_t n = frames(ms);
        double y = 0;
        for (uint32_t i = 0; i < n; ++i) {
            y += (white() - y) * (1 - smooth);
            out_.push_back(level * envelope(i, n) * y * (1 + smooth * 2));
        }
        return *this;
    }
    // Noise without a fall, for loops; swell makes its level rise and fall once.
    Sound& steadyNoise(int ms, double level, double smooth, bool swell) {
        const uint32_t n = frames(ms);
        double y = 0;
        for (uint32_t i = 0; i < n; ++i) {
            y += (white() - y) * (1 - smooth);
            const double shape = swell ? 0.6 - 0.4 * sine(0.25 + static_cast<double>(i) / n) : 1.0;
            out_.push_back(level * shape * y * (1 + smooth * 2));
        }
        return *this;
    }
    Sound& rest(int ms) {
        out_.insert(out_.end(), frames(ms), 0.0);
        return *this;
    }
    // Lays other over this sound from its start.
    Sound& mix(const Sound& other) {
        if (other.out_.size() > out_.size()) out_.resize(other.out_.size(), 0.0);
        for (size_t i = 0; i < other.out_.size(); ++i) out_[i] += other.out_[i];
        return *this;
    }
    // A note of a tune at frame `at`, added to what sounds there.
    void addNote(uint32_t at, double hz, uint32_t n, double level, Wave wave) {
        if (out_.size() < at + n) out_.resize(at + n, 0.0);
        double phase = 0;
        for (uint32_t i = 0; i < n; ++i) {
            phase += hz / rate_;
            out_[at + i] += level * envelope(i, n) * waveAt(wave, phase);
        }
    }
    void addNoise(uint32_t at, uint32_t n, double level) {
        if (out_.size() < at + n) out_.resize(at + n, 0.0);
        for (uint32_t i = 0; i < n; ++i) out_[at + i] += level * envelope(i, n) * white();
    }
    void resize(uint32_t n) { out_.resize(n, 0.0); }
    uint32_t rate() const { return rate_; }

    std::vector<uint8_t> wav(uint16_t bits) const {
        std::vector<uint8_t> data;
        for (double v : out_) {
            v = std::clamp(v, -1.0, 1.0);
            if (bits == 8) {
                data.push_back(static_cast<uint8_t>(128 + static_cast<int>(std::floor(v * 127 + 0.5))));
            } else {
                const auto s = static_cast<int16_t>(std::floor(v * 32767 + 0.5));
                data.push_back(static_cast<uint8_t>(s & 0xFF));
                data.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
            }
        }
        return writeWav(1, bits, rate_, data);
    }

private:
    uint32_t frames(int ms) const { return rate_ * static_cast<uint32_t>(ms) / 1000; }
    // 4 ms rise, then a fall that is quick at first and slow at the end.
    double envelope(uint32_t i, uint32_t n) const {
        const double attack = std::min(1.0, static_cast<double>(i) * 250 / rate_);
        const double e = 1 - static_cast<double>(i) / n;
        return attack * (0.4 * e + 0.6 * e * e);
    }
    double white() {
        noise_ = noise_ * 1664525u + 1013904223u;
        return static_cast<double>(noise_ >> 8) / 8388608.0 - 1;
    }

    uint32_t rate_;
    uint32_t noise_;
    std::vector<double> out_;
};

uint32_t hashOf(const std::string& text) {
    uint32_t h = 2166136261u;
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return h;
}

// --- level sounds ---------------------------------------------------------------------------------

const std::vector<std::string>& levelSoundNames() {
    static const std::vector<std::string> names = {
        "GAME/SOUNDZ/STRIKE",
        "GAME/SOUNDZ/SWITCHDOWN",
        "GAME/SOUNDZ/SWITCHUP",
        "GAME/SOUNDZ/SECRETSWITCH",
        "GAME/SOUNDZ/BRICKBREAK",
        "GAME/SOUNDZ/FINISHLEVEL",
        "GAME/SOUNDZ/POWERUP",
        "GAME/SOUNDZ/TREASURE",
        "GAME/SOUNDZ/STATZTABTOGGLE",
        "GAME/SOUNDZ/GOOCOOKING1",
        "GAME/SOUNDZ/COOKINGCOMPLETE",
        "GAME/SOUNDZ/TIMEBOMB1",
        "GAME/SOUNDZ/EXPLOSION1",
        "GAME/SOUNDZ/TELEPORTEROPEN",
        "GAME/SOUNDZ/TELEPORTERCLOSE",
        "ZORBIT/SOUNDZ/NORMALGRUNT/IMPACTMM1",
        "ZORBIT/SOUNDZ/NORMALGRUNT/IMPACTMM2",
        "ZORBIT/SOUNDZ/NORMALGRUNT/IMPACTMM3",
        "ZORBIT/SOUNDZ/NORMALGRUNT/IMPACTMM4",
        "ZORBIT/SOUNDZ/NORMALGRUNT/NORMALGRUNTD1A",
        "ZORBIT/SOUNDZ/DEATHZ/DEATHZHOLEZ1",
        "ZORBIT/SOUNDZ/DEATHZ/DEATHZSINK1",
        "ZORBIT/SOUNDZ/DEATHZ/DEATHZSQUASH1A",
        "ZORBIT/SOUNDZ/DEATHZ/DEATHZMELT1A",
        "ZORBIT/SOUNDZ/DEATHZ/DEATHZBURN1A",
        "ZORBIT/SOUNDZ/DEATHZ/DEATHZEXPLODE1A",
        "ZORBIT/SOUNDZ/SHOVELGRUNT/LOSEITEM",
        "ZORBIT/SOUNDZ/CLUBGRUNT/LOSEITEM",
        "ZORBIT/SOUNDZ/GAUNTLETZGRUNT/LOSEITEM",
        "ZORBIT/SOUNDZ/GOOBERGRUNT/GOOBERGRUNTUI1",
        "ZORBIT/SOUNDZ/TOOBGRUNT/TOOBZGRUNTUI1B",
    };
    return names;
}

// The sounds of area 1's tile changes (bridges, rocks, switches, pyramids).
std::set<std::string> tileSoundNames() {
    std::set<std::string> names;
    const TileRules rules(1);
    for (int32_t tile = 1; tile <= kTileCount; ++tile) {
        TileChangeTexts texts;
        rules.change(tile, &texts);
        if (!texts.sound.empty()) names.insert(texts.sound);
    }
    return names;
}

bool endsWith(const std::string& s, const char* tail) {
    const std::string t = tail;
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// One recipe per kind of event; anything not named gets a chirp of its own.
std::vector<uint8_t> levelSound(const std::string& name) {
    const uint32_t h = hashOf(name);
    if (endsWith(name, "/FINISHLEVEL")) {
        // 16-bit at the output's own rate: the mixer passes it through untouched.
        Sound s(22050);
        for (double hz : {523.25, 659.25, 783.99}) s.tone(hz, hz, 90, 0.6, Wave::Square);
        s.tone(1046.5, 1046.5, 320, 0.6, Wave::Square);
        return s.wav(16);
    }
    Sound s(11025, h);
    uint16_t bits = 8;
    if (endsWith(name, "/STRIKE")) {
        Sound hit(11025, h);
        hit.tone(300, 110, 90, 0.6, Wave::Square);
        s.noise(70, 0.7, 0.3).mix(hit);
        bits = 16;
    } else if (endsWith(name, "SWITCHDOWN")) {
        s.tone(760, 480, 60, 0.7, Wave::Square);
    } else if (endsWith(name, "SWITCHUP")) {
        s.tone(480, 760, 60, 0.7, Wave::Square);
    } else if (endsWith(name, "/SECRETSWITCH")) {
        s.tone(880, 880, 60, 0.6).tone(1175, 1175, 60, 0.6).tone(1568, 1568, 160, 0.6);
    } else if (endsWith(name, "BRICKBREAK") || endsWith(name, "ROCKBREAK")) {
        Sound thud(11025, h);
        thud.tone(140, 60, 160, 0.6);
        s.noise(260, 0.7, 0.55).mix(thud);
    } else if (endsWith(name, "/POWERUP")) {
        s.tone(400, 1600, 260, 0.6, Wave::Square);
    } else if (endsWith(name, "/TREASURE")) {
        s.tone(1319, 1319, 60, 0.5).tone(1760, 1760, 140, 0.5);
    } else if (endsWith(name, "/STATZTABTOGGLE")) {
        s.tone(1200, 1000, 25, 0.6, Wave::Square);
    } else if (endsWith(name, "/GOOCOOKING1")) {
        for (int i = 0; i < 4; ++i) s.tone(180 + 40 * i, 260 + 40 * i, 50, 0.5).rest(30);
    } else if (endsWith(name, "/COOKINGCOMPLETE")) {
        s.tone(988, 980, 300, 0.6);
    } else if (endsWith(name, "/TIMEBOMB1")) {
        s.tone(2000, 2000, 15, 0.6, Wave::Square);
    } else if (endsWith(name, "EXPLOSION1") || endsWith(name, "EXPLODE1A")) {
        s.noise(500, 0.9, 0.8);
    } else if (endsWith(name, "/TELEPORTEROPEN")) {
        s.tone(200, 1200, 300, 0.5, Wave::Buzz);
    } else if (endsWith(name, "/TELEPORTERCLOSE")) {
        s.tone(1200, 200, 300, 0.5, Wave::Buzz);
    } else if (name.find("/IMPACTMM") != std::string::npos) {
        Sound thump(11025, h);
        thump.tone(220 + h % 60, 90, 80, 0.6);
        s.noise(50, 0.6, 0.4).mix(thump);
    } else if (endsWith(name, "/NORMALGRUNTD1A") || endsWith(name, "/DEATHZMELT1A")) {
        s.tone(420, 110, 420, 0.6, Wave::Buzz);
    } else if (endsWith(name, "/DEATHZHOLEZ1")) {
        s.tone(1400, 180, 520, 0.5);
    } else if (endsWith(name, "/DEATHZSINK1")) {
        for (int i = 0; i < 5; ++i) s.tone(300 + 80 * i, 500 + 90 * i, 45, 0.5).rest(20);
    } else if (endsWith(name, "/DEATHZSQUASH1A")) {
        s.noise(120, 0.8, 0.6);
    } else if (endsWith(name, "/DEATHZBURN1A")) {
        s.noise(420, 0.6, 0.15);
    } else if (endsWith(name, "/LOSEITEM")) {
        s.tone(620, 300, 130, 0.6, Wave::Square);
    } else if (name.find("BRIDGE") != std::string::npos || name.find("PYRAMID") != std::string::npos) {
        Sound hum(11025, h);
        hum.tone(90, 70, 380, 0.5, Wave::Square);
        s.noise(380, 0.4, 0.92).mix(hum);
    } else {
        // A chirp whose pitch and direction the name decides.
        const double from = 300 + h % 700, to = 300 + (h >> 10) % 900;
        s.tone(from, to, 120 + static_cast<int>((h >> 20) % 120), 0.6, (h & 1) ? Wave::Square : Wave::Buzz);
    }
    return s.wav(bits);
}

// --- voices -------------------------------------------------------------------------------------------

// A grunt's line: two or three syllables of a buzzing voice whose pitch the
// line's name decides, a little higher for questions ("SELECT"), lower for
// dying.
std::vector<uint8_t> voiceSound(const std::string& path) {
    const uint32_t h = hashOf(path);
    Sound s(11025, h);
    double pitch = 170 + h % 90;
    if (path.find("SELECTGRUNT") != std::string::npos) pitch += 60;
    if (path.find("DEATH") != std::string::npos) pitch -= 50;
    const int syllables = 2 + static_cast<int>((h >> 8) % 2);
    for (int i = 0; i < syllables; ++i) {
        const double rise = static_cast<double>(static_cast<int>((h >> (12 + 4 * i)) % 9) - 4) * 12;
        s.tone(pitch, pitch + rise, 35 + static_cast<int>((h >> (i * 3)) % 25), 0.7, Wave::Buzz);
        s.rest(8);
        pitch += rise / 2;
    }
    return s.wav(8);
}

// --- ambience -----------------------------------------------------------------------------------------

std::vector<uint8_t> ambientSound(const std::string& name) {
    if (name == "WIND" || name == "RIVER") {
        // Steady noise; the wind swells and falls once per loop, so the joins stay smooth.
        Sound s(11025, name == "WIND" ? 7 : 9);
        if (name == "WIND") s.steadyNoise(1200, 0.5, 0.93, true);
        else s.steadyNoise(1000, 0.4, 0.6, false);
        return s.wav(8);
    }
    if (name == "FROGS") {
        Sound s(11025, 10);
        s.tone(260, 200, 90, 0.7, Wave::Buzz).rest(60).tone(240, 180, 110, 0.7, Wave::Buzz);
        return s.wav(8);
    }
    // BIRDS: three quick twitters.
    Sound s(22050, 11);
    for (int i = 0; i < 3; ++i) s.tone(2600 + 300 * i, 3600 + 200 * i, 70, 0.5).rest(50);
    return s.wav(8);
}

// --- music -------------------------------------------------------------------------------------------

// A tune of two parts written as "C5:2 E5:2 R:4 ..." where the number counts
// eighths; 30 ticks of the XMI clock (1/120 s) make an eighth at 120 beats per minute.
struct Tune {
    const char* melody;
    const char* bass;
    uint8_t melodyProgram, bassProgram;
    uint32_t eighth;  // ticks per eighth
    bool loop;
};

struct TuneNote {
    uint32_t tick, length;
    uint8_t channel, key, velocity;
};

uint8_t keyOf(const std::string& name) {
    static const int steps[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    int key = steps[name[0] - 'A'];
    size_t i = 1;
    if (name[i] == '#') ++key, ++i;
    else if (name[i] == 'b') --key, ++i;
    const int octave = name[i] - '0';
    return static_cast<uint8_t>(12 * (octave + 1) + key);
}

// The notes of one part and its length in ticks.
uint32_t readPart(const char* text, uint8_t channel, uint8_t velocity, uint32_t eighth, std::vector<TuneNote>& out) {
    uint32_t tick = 0;
    std::string token;
    const std::string all = std::string(text) + " ";
    for (char c : all) {
        if (c != ' ' && c != '|') {
            token += c;
            continue;
        }
        if (token.empty()) continue;
        const size_t colon = token.find(':');
        const uint32_t length = static_cast<uint32_t>(std::stoi(token.substr(colon + 1))) * eighth;
        if (token[0] != 'R') {
            const uint8_t accent = tick % (eighth * 8) == 0 ? 12 : 0;
            out.push_back({tick, length - length / 8, channel, keyOf(token.substr(0, colon)),
                           static_cast<uint8_t>(velocity + accent)});
        }
        tick += length;
        token.clear();
    }
    return tick;
}

struct Score {
    std::vector<TuneNote> notes;
    uint32_t ticks = 0;
};

Score scoreOf(const Tune& t) {
    Score s;
    s.ticks = std::max(readPart(t.melody, 0, 96, t.eighth, s.notes), readPart(t.bass, 1, 84, t.eighth, s.notes));
    std::stable_sort(s.notes.begin(), s.notes.end(), [](const TuneNote& a, const TuneNote& b) { return a.tick < b.tick; });
    return s;
}

std::vector<uint8_t> xmiOf(const Tune& t) {
    const Score score = scoreOf(t);
    XmiEvents e;
    e.program(0, t.melodyProgram).program(1, t.bassProgram).controller(0, 7, 110).controller(1, 7, 100);
    e.controller(0, 10, 48).controller(1, 10, 80);  // melody a little left, bass a little right
    if (t.loop) e.controller(0, 116, 0);  // repeat for ever
    uint32_t now = 0;
    for (const TuneNote& n : score.notes) {
        e.wait(n.tick - now);
        now = n.tick;
        e.note(n.channel, n.key, n.velocity, n.length);
    }
    e.wait(score.ticks - now);
    if (t.loop) e.controller(0, 117, 127);
    return writeXmi({e.end().bytes()});
}

// The same tune played by the synthesiser, for the screens whose music is a WAV file.
std::vector<uint8_t> wavOf(const Tune& t) {
    const Score score = scoreOf(t);
    Sound s(11025);
    auto at = [&](uint32_t tick) { return static_cast<uint32_t>(static_cast<uint64_t>(tick) * s.rate() / 120); };
    for (const TuneNote& n : score.notes) {
        // Equal temperament by doubling and halving from A4, in plain arithmetic.
        double hz = 440;
        int k = n.key - 69;
        for (; k >= 12; k -= 12) hz *= 2;
        for (; k < 0; k += 12) hz /= 2;
        for (; k > 0; --k) hz *= 1.0594630943592953;
        const double level = n.velocity / 127.0 * (n.channel == 0 ? 0.35 : 0.3);
        s.addNote(at(n.tick), hz, at(n.length), level, n.channel == 0 ? Wave::Square : Wave::Sine);
    }
    // A soft brush on every beat.
    for (uint32_t tick = 0; tick < score.ticks; tick += t.eighth * 2) s.addNoise(at(tick), at(t.eighth) / 3, 0.08);
    s.resize(at(score.ticks));
    return s.wav(8);
}

struct Piece {
    const char* path;
    Tune tune;
};

// Our own tunes, a few bars each.
const std::vector<Piece>& pieces() {
    static const std::vector<Piece> list = {
        // Area 1: a meadow in C for odd levels, a walk in A minor for even ones.
        {"AREA1/MIDIZ/INTRO0.XMI", {"C5:1 E5:1 G5:1 C6:5", "C3:8", 73, 33, 30, false}},
        {"AREA1/MIDIZ/AMBIENT0.XMI",
         {"E5:2 G5:2 A5:2 G5:2 | E5:2 D5:2 C5:4 | D5:2 E5:2 G5:2 E5:2 | D5:6 R:2",
          "C3:4 G2:4 | A2:4 E2:4 | F2:4 C3:4 | G2:8", 73, 33, 30, true}},
        {"AREA1/MIDIZ/INTRO1.XMI", {"E5:2 D5:2 C5:2 B4:2", "E2:8", 71, 33, 30, false}},
        {"AREA1/MIDIZ/AMBIENT1.XMI",
         {"A4:2 C5:2 E5:3 D5:1 | C5:2 B4:2 A4:4 | F4:2 A4:2 C5:2 B4:2 | A4:6 R:2",
          "A2:8 | E2:8 | F2:8 | E2:4 A2:4", 71, 33, 30, true}},
        // Area 2: only the pieces; the intros are missing, so its levels start straight into them.
        {"AREA2/MIDIZ/AMBIENT0.XMI",
         {"G4:2 B4:2 D5:2 B4:2 | C5:2 A4:2 F#4:4 | G4:2 A4:2 B4:2 D5:2 | G5:6 R:2",
          "G2:8 | D2:8 | C3:8 | G2:8", 24, 32, 30, true}},
        {"AREA2/MIDIZ/AMBIENT1.XMI",
         {"D5:3 F5:1 A5:2 G5:2 | F5:2 E5:2 D5:4 | C5:2 D5:2 E5:2 F5:2 | D5:8",
          "D3:8 | C3:8 | Bb2:8 | D3:8", 24, 32, 30, true}},
        // The curse: slow and crooked.
        {"GAME/MIDIZ/CURSE.XMI",
         {"E5:3 F5:1 E5:2 R:2 | D#5:3 E5:1 B4:4 | C5:2 B4:2 A#4:2 B4:2 | E4:8",
          "E2:8 | E2:8 | F2:8 | E2:8", 19, 43, 40, true}},
        // The credits: eight bars to read by.
        {"STATEZ/CREDITZ/MIDIZ/PLAY.XMI",
         {"C5:2 E5:2 G5:2 E5:2 | F5:2 A5:2 G5:4 | E5:2 C5:2 D5:2 B4:2 | C5:6 R:2 | "
          "A4:2 C5:2 F5:2 E5:2 | D5:2 G5:2 E5:4 | F5:2 D5:2 B4:2 D5:2 | C5:8",
          "C3:4 G2:4 | F2:4 C3:4 | G2:4 G2:4 | C3:8 | F2:4 A2:4 | G2:4 C3:4 | G2:8 | C3:8", 0, 33, 30, true}},
    };
    return list;
}

// The menus' music is WAV: short loops of the synthesiser.
const std::vector<Piece>& wavePieces() {
    static const std::vector<Piece> list = {
        {"STATEZ/ATTRACT/SOUNDZ/TITLE.WAV", {"C5:1 G4:1 C5:1 E5:1 G5:2 E5:2 | F5:2 D5:2 C5:4", "C3:8 | G2:4 C3:4", 0, 0, 24, true}},
        {"STATEZ/MENU/SOUNDZ/MENU.WAV", {"E5:2 C5:2 D5:2 G4:2 | A4:2 B4:2 C5:4", "C3:4 G2:4 | F2:4 C3:4", 0, 0, 24, true}},
        {"STATEZ/BOOTY/SOUNDZ/LOOP.WAV", {"G5:1 E5:1 C5:2 G5:1 E5:1 C5:2 | D5:2 F5:2 E5:4", "C3:8 | G2:8", 0, 0, 24, true}},
    };
    return list;
}

// --- the ambience level -------------------------------------------------------------------------------

// A long meadow between a frog pond (left) and a river (right), a windmill
// in the middle: scroll along it to hear the sources come and go.
const LevelText kAmbience = {kDemoAmbienceLevel, "Demo 9: Sounds of the Meadow",
                             {"############################################",
                              "#.......,,,...........................~~~..#",
                              "#.S..~~~~.........,,.................~~~...#",
                              "#.P..~~~~..............h.............===.W.#",
                              "#.S..~~~~............................~~~...#",
                              "#......,,,.........,,,...............~~~.E.#",
                              "#....................................~~~...#",
                              "############################################"}};

WwdObject sourceObject(const char* animation, int32_t volume, WwdRect area, WwdRect timing) {
    WwdObject o;
    o.logic = "GlobalAmbientSound";
    o.name = "GlobalAmbientSound";
    o.animation = animation;
    o.value4 = volume;  // per cent of a fifth: 500 is full volume
    o.extra1 = area.left;
    o.extra2 = area.top;
    o.extra3 = area.right;
    o.extra4 = area.bottom;
    o.rect1 = timing;  // on min, on max, off min, off max; off min 0 loops
    return o;
}

std::vector<uint8_t> ambienceLevel() {
    WwdLevel level = buildDemoLevel(kAmbience);
    std::vector<WwdObject>& objects = level.planes[1].objects;
    const WwdRect everywhere{0, 0, 0, 0};
    const WwdRect loops{0, 0, 0, 0};
    std::vector<WwdObject> added = {
        sourceObject("LEVEL_AMBIENT_WIND", 150, everywhere, loops),
        // Without the "LEVEL_" prefix the name still points into the area's folder.
        sourceObject("AMBIENT_RIVER", 400, WwdRect{960, -256, 1408, 768}, loops),
        sourceObject("LEVEL_AMBIENT_FROGS", 500, WwdRect{0, -256, 480, 768}, WwdRect{300, 700, 1500, 4000}),
        sourceObject("LEVEL_AMBIENT_BIRDS", 250, everywhere, WwdRect{200, 400, 3000, 7000}),
        sourceObject("LEVEL_AMBIENT_OWL", 300, everywhere, WwdRect{0, 0, 6000, 9000}),  // its sound is missing
        sourceObject("LEVEL_AMBIENT_AREA1LOOP", 500, everywhere, loops),  // a name of this form makes no source
    };
    WwdObject mill;
    mill.logic = mill.name = "EyeCandyAni";
    mill.imageSet = mill.animation = "LEVEL_WINDMILL";
    mill.x = 20 * 32 + 16;
    mill.y = 1 * 32 + 24;
    mill.z = 1000;
    added.push_back(mill);
    for (WwdObject& o : added) {
        o.id = static_cast<int32_t>(objects.size() + 1);
        objects.push_back(o);
    }
    return writeWwd(level);
}

// The windmill turns in four pictures; two of them creak, one of those may squeak instead.
void addWindmill(RezWriter& rez, std::map<std::string, std::vector<uint8_t>>& sounds) {
    for (int n = 1; n <= 4; ++n) {
        Canvas c(48, 64);
        c.triangle(14, 63, 34, 63, 24, 22, kWood + 3);
        c.rect(21, 50, 6, 13, kWood + 1);
        const int dx[4] = {0, 14, 20, 14}, dy[4] = {20, 14, 0, -14};
        const int k = n - 1;
        const int ax = dx[k % 4], ay = dy[k % 4];
        c.line(24 - ax, 20 - ay, 24 + ax, 20 + ay, kGreyLight);
        c.line(24 + ay, 20 - ax, 24 - ay, 20 + ax, kGreyLight);
        c.line(25 - ax, 20 - ay, 25 + ax, 20 + ay, kWhite);
        c.line(25 + ay, 20 - ax, 25 - ay, 20 + ax, kWhite);
        c.disc(24, 20, 3, kRed + 4);
        c.outline(kBlack);
        rez.add(framePath("AREA1/IMAGEZ/WINDMILL", n), c.pid(24, 40));
    }
    std::vector<AniFrame> frames;
    for (int n = 1; n <= 4; ++n) {
        AniFrame f;
        f.picture = static_cast<uint16_t>(n);
        f.duration = 300;
        if (n == 1) f.event = "LEVEL_WINDMILL_CREAK";
        if (n == 3) f.event = "LEVEL_WINDMILL_CREAK LEVEL_WINDMILL_SQUEAK TURN";
        if (!f.event.empty()) f.flags = kAniFrameHasEvent;
        frames.push_back(f);
    }
    rez.add("AREA1/ANIZ/WINDMILL.ANI", writeAni("WINDMILL", frames));
    Sound creak(11025, 12);
    creak.tone(340, 260, 220, 0.5, Wave::Buzz);
    sounds["AREA1/SOUNDZ/WINDMILL/CREAK.WAV"] = creak.wav(8);
}

}  // namespace

const std::vector<std::string>& demoMissingSounds() {
    static const std::vector<std::string> missing = {
        "VOICES/ACKNOWLEDGE/GOODCOMMANDJ.WAV",
        "VOICES/ZORBIT/NORMALGRUNT/DEATHZ2.WAV",
        "ZORBIT/SOUNDZ/NORMALGRUNT/IMPACTMM4.WAV",
        "AREA1/SOUNDZ/AMBIENT/OWL.WAV",
        "AREA1/SOUNDZ/WINDMILL/SQUEAK.WAV",
        "AREA2/MIDIZ/INTRO0.XMI",
        "AREA2/MIDIZ/INTRO1.XMI",
    };
    return missing;
}

const std::vector<std::string>& demoLevelSoundNames() { return levelSoundNames(); }

void addDemoSounds(RezWriter& rez) {
    std::map<std::string, std::vector<uint8_t>> files;  // each path once, in a fixed order
    for (const std::string& name : levelSoundNames()) files[name + ".WAV"] = levelSound(name);
    for (const std::string& name : tileSoundNames()) files[name + ".WAV"] = levelSound(name);
    for (VoiceGroup group : allVoiceGroups()) {
        const VoiceTable& table = voiceTable(group);
        for (const std::string& suffix : table.suffixes) {
            const std::string path = table.prefix + suffix;
            files[path + ".WAV"] = voiceSound(path);
        }
    }
    for (const char* name : {"WIND", "RIVER", "FROGS", "BIRDS"})
        files[std::string("AREA1/SOUNDZ/AMBIENT/") + name + ".WAV"] = ambientSound(name);
    for (const Piece& p : pieces()) files[p.path] = xmiOf(p.tune);
    for (const Piece& p : wavePieces()) files[p.path] = wavOf(p.tune);
    addWindmill(rez, files);
    rez.add(kDemoAmbienceLevel, ambienceLevel());

    for (const std::string& path : demoMissingSounds()) files.erase(path);
    for (const auto& [path, bytes] : files) rez.add(path, bytes);
}

}  // namespace zorbit::testkit::demo
