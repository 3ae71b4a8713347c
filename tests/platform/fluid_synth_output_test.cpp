#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/audio/midi_sequencer.h"
#include "engine/audio/xmi.h"
#include "engine/base/files.h"
#include "engine/platform/fluid_synth_output.h"
#include "testkit/demo/demo_sounds.h"

namespace zorbit {
namespace {

const char* const kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr uint32_t kRate = 22050;

std::shared_ptr<const MidiSong> demoSong(const std::string& path) {
    testkit::demo::SoundFiles files;
    testkit::demo::addDemoMusic(files);
    const std::vector<uint8_t>& xmi = files.at(path);
    XmiStats stats;
    const std::vector<uint8_t> midi = convertXmi(ByteView(xmi.data(), uint32_t(xmi.size())), 0, stats);
    return std::make_shared<MidiSong>(parseMidi(ByteView(midi.data(), uint32_t(midi.size()))));
}

bool isNoteOn(uint32_t m) { return (m & 0xF0) == 0x90 && ((m >> 16) & 0x7F) != 0; }
bool isNoteOff(uint32_t m) { return (m & 0xF0) == 0x80 || ((m & 0xF0) == 0x90 && ((m >> 16) & 0x7F) == 0); }

// The sequencer plays a piece of the demo's music into FluidSynth: every
// note the piece holds reaches the synthesizer in order, at every moment the
// notes FluidSynth holds on are the ones the messages left sounding, and
// what it renders is clearly audible.
TEST(FluidSynthOutput, PlaysTheNotesTheSequencerSendsAudibly) {
    if (!fileExists(kSoundFont)) GTEST_SKIP() << "skipped: no " << kSoundFont << " (timgm6mb-soundfont)";
    std::unique_ptr<FluidSynthOutput> synth = openFluidSynth(kSoundFont, kRate);
    ASSERT_NE(synth->stream(), nullptr);
    EXPECT_EQ(synth->name(), "FluidSynth");
    const auto song = demoSong("AREA1/MIDIZ/INTRO0.XMI");

    std::vector<uint32_t> noteOns;
    std::set<std::pair<int32_t, int32_t>> sounding;
    const MidiSend send = [&](uint32_t m) {
        const std::pair<int32_t, int32_t> note{int32_t(m & 0x0F), int32_t((m >> 8) & 0x7F)};
        if (isNoteOn(m)) {
            noteOns.push_back(m);
            sounding.insert(note);
        } else if (isNoteOff(m)) {
            sounding.erase(note);
        }
        synth->send(m);
    };
    MidiSequencer sequencer;
    sequencer.play(song, false, send);

    const uint32_t frames = kRate / 50;  // 20 ms turns, as the music thread's are in effect
    std::vector<int16_t> out(size_t(frames) * 2);
    double energy = 0;
    uint64_t samples = 0;
    int32_t mismatches = 0;
    for (double t = 0; t < song->duration + 0.5; t += 0.02) {
        sequencer.advance(0.02, send);
        const auto held = synth->soundingNotes();
        if (std::set<std::pair<int32_t, int32_t>>(held.begin(), held.end()) != sounding) ++mismatches;
        synth->render(out.data(), frames);
        for (int16_t s : out) energy += double(s) * s;
        samples += out.size();
    }
    EXPECT_EQ(mismatches, 0);

    std::vector<uint32_t> expected;
    for (const MidiEvent& e : song->events)
        if (isNoteOn(e.message)) expected.push_back(e.message);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(noteOns, expected);
    const double rms = std::sqrt(energy / double(samples));
    EXPECT_GT(rms, 300.0) << "the music is barely audible";
    EXPECT_TRUE(synth->soundingNotes().empty());
}

// Silence is silence: no dither noise of one step, so a synthesizer with
// nothing to play adds nothing to the sound output's stream, and a stream at
// another rate is left alone rather than played at the wrong pitch.
TEST(FluidSynthOutput, AddsNothingWhenSilentOrAtAnotherRate) {
    if (!fileExists(kSoundFont)) GTEST_SKIP() << "skipped: no " << kSoundFont << " (timgm6mb-soundfont)";
    std::unique_ptr<FluidSynthOutput> synth = openFluidSynth(kSoundFont, kRate);
    std::vector<int16_t> stream(2000, 1234);
    synth->stream()->addTo(stream.data(), 1000, kRate);
    EXPECT_EQ(stream, std::vector<int16_t>(2000, 1234));

    synth->send(0x90 | 60 << 8 | 127 << 16);
    synth->stream()->addTo(stream.data(), 1000, 44100);
    EXPECT_EQ(stream, std::vector<int16_t>(2000, 1234));
    synth->stream()->addTo(stream.data(), 1000, kRate);
    EXPECT_NE(stream, std::vector<int16_t>(2000, 1234));
    // A reset silences everything from the next block on.
    synth->reset();
    synth->stream()->addTo(stream.data(), 1000, kRate);
    EXPECT_TRUE(synth->soundingNotes().empty());
}

TEST(FluidSynthOutput, AMissingSoundFontIsRefusedWithItsPath) {
    try {
        openFluidSynth("/nowhere/none.sf2", kRate);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "SoundFont /nowhere/none.sf2 nicht ladbar");
    }
}

}  // namespace
}  // namespace zorbit
