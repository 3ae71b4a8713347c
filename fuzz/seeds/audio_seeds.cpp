/*
 * Builds the seed inputs for the wav, music and sequencer harnesses, each as a SeedSet of named
 * byte vectors made by a lambda. The WAV seeds are complete files. The music seeds start with the
 * choice byte that fuzz_music reads first: below 0x80 selects XMI conversion, and 0x80 or above
 * selects a standard MIDI file. The sequencer seeds follow that harness's raw byte layout.
 */
#include "engine/audio/xmi.h"
#include "fuzz/seeds/seed_registry.h"
#include "testkit/wav_writer.h"
#include "testkit/xmi_writer.h"

namespace zorbit::fuzzseeds {
namespace {

using testkit::riffChunk;
using testkit::wavFormat;

// The tones cover mono and stereo, 8 and 16 bits, and rates up to 96000, the harness's upper
// limit. odd-chunks puts a LIST chunk before fmt, uses 4000 Hz (the lower limit) and sets the RIFF
// size to 0xFFFFFFF0.
SeedSet wav("wav", [] {
    Seeds s;
    s.push_back({"mono8", testkit::toneWav(1, 8, 11025, 60)});
    s.push_back({"stereo8", testkit::toneWav(2, 8, 8000, 41)});
    s.push_back({"mono16", testkit::toneWav(1, 16, 22050, 50)});
    s.push_back({"stereo16", testkit::toneWav(2, 16, 96000, 33)});
    s.push_back({"odd-chunks", testkit::riffWave({riffChunk("LIST", {1, 2, 3}), riffChunk("fmt ", wavFormat(1, 16, 4000)),
                                                 riffChunk("data", {1, 2, 3, 4, 5}, false)},
                                                0xFFFFFFF0u)});
    return s;
});

// Example: tag 1 makes fuzz_music convert with argument 1 & 3 = 1, and because bit 0 is set it
// plays with the first flag on.
std::vector<uint8_t> tagged(uint8_t tag, const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> out = {tag};
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

SeedSet music("music", [] {
    using testkit::XmiEvents;
    Seeds s;
    // Controllers 116 and 117 on two channels, around a note and a wait, together with tempo,
    // sysex and a text meta event, so the converter meets each of these event kinds.
    auto loops = XmiEvents().controller(0, 116, 2).note(0, 60, 100, 10).wait(20).controller(0, 117, 127)
                     .controller(1, 116, 0).controller(1, 117, 127).tempo(400000).sysex({0x41, 0xF7})
                     .meta(0x01, {'x'}).end().bytes();
    s.push_back({"xmi-loops", tagged(0, testkit::writeXmi({loops}))});
    s.push_back({"xmi-tune", tagged(1, testkit::writeXmi({testkit::tuneEvents(2, 3, false), testkit::tuneEvents(3, 4, true)},
                                                         {true, true, true, false}))});
    testkit::XmiOptions bare;
    bare.bareForm = true;
    s.push_back({"xmi-bare", tagged(2, testkit::writeXmi({XmiEvents().note(3, 40, 0, 0).note(3, 41, 9, 0).end().bytes()},
                                                         bare))});
    XmiStats stats;
    auto xmi = testkit::writeXmi({testkit::tuneEvents(2, 5, true)});
    // The converter's own output, fed back as a standard MIDI file through tag 0x80.
    s.push_back({"midi-converted",
                 tagged(0x80, convertXmi(ByteView(xmi.data(), static_cast<uint32_t>(xmi.size())), 0, stats))});
    // Two tracks, SMPTE time, running status, sysex and a track without end.
    s.push_back({"midi-smpte", tagged(0x81, {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 0xE7, 0x28,
                                             'M', 'T', 'r', 'k', 0, 0, 0, 14, 0x00, 0x90, 60, 100, 0x10, 61, 90,
                                             0x00, 0xF0, 0x01, 0xF7, 0x00, 0xFF, 0x2F,
                                             'M', 'T', 'r', 'k', 0, 0, 0, 7, 0x05, 0xB1, 7, 99, 0x81, 0x00, 0xC1})});
    return s;
});

SeedSet sequencer("sequencer", [] {
    Seeds s;
    // scale bit, duration, flags, then (delta, status, data1, data2) groups.
    s.push_back({"loop-of-no-length", {1, 0, 9, 0, 0x30, 116, 0, 0, 0x10, 60, 100, 0, 0x30, 117, 127}});
    // Flags 3 set play's flag and queue the song once more without the queue flag; the advances
    // grow by 0.002 s each.
    s.push_back({"counted-loops", {0, 200, 3, 0, 0x30, 116, 2, 5, 0x10, 60, 100, 5, 0x00, 60, 0, 9, 0x30, 117, 127,
                                   1, 0x37, 7, 64, 3, 0x40, 5, 0}});
    // Five 116s before two 117s, advanced in 0.25 s steps.
    s.push_back({"five-nested", {0, 50, 8, 0, 0x30, 116, 1, 0, 0x30, 116, 1, 0, 0x30, 116, 1, 0, 0x30, 116, 1, 0,
                                 0x30, 116, 1, 2, 0x30, 117, 127, 2, 0x30, 117, 10}});
    return s;
});

}  // namespace
}  // namespace zorbit::fuzzseeds
