// The demo's music: tunes of our own in a small note text, written as XMI
// for the areas, the curse and the credits, and played by the synthesiser
// into WAV loops for the screens whose music is a WAV file.

#include <algorithm>
#include <string>

#include "testkit/demo/demo_sounds.h"
#include "testkit/demo/demo_synth.h"
#include "testkit/xmi_writer.h"

namespace zorbit::testkit::demo {

namespace {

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

}  // namespace

void addDemoMusic(SoundFiles& files) {
    for (const Piece& p : pieces()) files[p.path] = xmiOf(p.tune);
    for (const Piece& p : wavePieces()) files[p.path] = wavOf(p.tune);
}

}  // namespace zorbit::testkit::demo
