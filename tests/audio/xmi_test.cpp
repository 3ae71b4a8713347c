/*
 * Converts XMI event streams from the testkit into Standard MIDI File bytes with convertXmi and
 * checks the output byte for byte. It also checks the statistics, each error message, and the
 * timing parseMidi reads from a converted file. smf builds the expected file: a format-0 header
 * with one track at division 60, opening with a tempo event. Each conversion case lists only the
 * track events after that tempo event.
 */
#include <gtest/gtest.h>

#include "engine/audio/midi.h"
#include "engine/audio/xmi.h"
#include "testkit/xmi_writer.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

using testkit::XmiEvents;

ByteView view(const std::vector<uint8_t>& b) { return ByteView(b.data(), static_cast<uint32_t>(b.size())); }

// Wraps convertXmi for tests that ignore the statistics; sequence picks which piece of a
// multi-piece file is converted.
std::vector<uint8_t> convert(const std::vector<uint8_t>& xmi, uint32_t sequence = 0) {
    XmiStats stats;
    return convertXmi(view(xmi), sequence, stats);
}

std::vector<uint8_t> smf(const std::vector<uint8_t>& trackBody) {
    // 0x07A120 is 500000 µs per quarter note; with division 60 that gives 120 ticks per second.
    std::vector<uint8_t> track = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20};
    track.insert(track.end(), trackBody.begin(), trackBody.end());
    std::vector<uint8_t> f = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 60, 'M', 'T', 'r', 'k', 0, 0, 0,
                              static_cast<uint8_t>(track.size())};
    f.insert(f.end(), track.begin(), track.end());
    return f;
}

TEST(Xmi, ConversionIsByteExact) {
    struct Case {
        const char* what;
        XmiEvents events;
        std::vector<uint8_t> track;  // behind the tempo event
    };
    // Each XMI note carries a duration, and the conversion adds a note-off 80 with velocity 64
    // that many ticks later, or one tick later for 0. Velocity 0 yields the note-off alone. Delay
    // bytes 127 + 127 + 16 = 270 become the MIDI delta 0x82 0x0E (2 × 128 + 14). In the overlap
    // case both note-offs fall on tick 20, the earlier note's first, and the end marker follows
    // them rather than sitting at tick 6.
    const Case cases[] = {
        {"note with duration", XmiEvents().note(0, 60, 100, 10).end(),
         {0x00, 0x90, 60, 100, 0x0A, 0x80, 60, 64, 0x00, 0xFF, 0x2F, 0x00}},
        {"duration 0 ends one tick later", XmiEvents().note(2, 61, 90, 0).end(),
         {0x00, 0x92, 61, 90, 0x01, 0x82, 61, 64, 0x00, 0xFF, 0x2F, 0x00}},
        {"velocity 0 is only a note-off", XmiEvents().wait(5).note(1, 62, 0, 40).end(),
         {0x05, 0x81, 62, 64, 0x00, 0xFF, 0x2F, 0x00}},
        {"delays add up to 270", XmiEvents().raw({0x7F, 0x7F, 0x10}).program(3, 7).end(),
         {0x82, 0x0E, 0xC3, 7, 0x00, 0xFF, 0x2F, 0x00}},
        {"tempo dropped, other meta kept", XmiEvents().tempo(400000).meta(0x01, {'h', 'i'}).wait(3).end(),
         {0x00, 0xFF, 0x01, 0x02, 'h', 'i', 0x03, 0xFF, 0x2F, 0x00}},
        {"sysex re-encoded", XmiEvents().sysex({0x41, 0x10, 0xF7}).end(),
         {0x00, 0xF0, 0x03, 0x41, 0x10, 0xF7, 0x00, 0xFF, 0x2F, 0x00}},
        {"overlapping notes sorted stably, tail to the last note-off",
         XmiEvents().note(0, 60, 100, 20).wait(5).controller(0, 7, 90).note(0, 64, 80, 15).wait(1).end(),
         {0x00, 0x90, 60, 100, 0x05, 0xB0, 7, 90, 0x00, 0x90, 64, 80, 0x0F, 0x80, 60, 64, 0x00, 0x80, 64, 64, 0x00,
          0xFF, 0x2F, 0x00}},
    };
    for (const Case& c : cases) EXPECT_EQ(convert(testkit::writeXmi({c.events.bytes()})), smf(c.track)) << c.what;
}

TEST(Xmi, ContainersAndStatistics) {
    // One note, controllers 116 and 117 and a tempo; the counts below expect one loop start, one
    // loop end, a first tempo of 500000, five events in all and an end tick set by the 10-tick
    // note.
    auto first = XmiEvents().controller(0, 116, 2).note(0, 60, 100, 10).controller(0, 117, 127).tempo(500000).end();
    // Only the first note has a velocity, so this sequence counts one note.
    auto second = XmiEvents().note(0, 50, 100, 0).note(0, 51, 0, 0).end();
    testkit::XmiOptions options;
    options.branches = true;
    auto xmi = testkit::writeXmi({first.bytes(), second.bytes()}, options);
    XmiStats stats;
    convertXmi(view(xmi), 0, stats);
    EXPECT_EQ(stats.sequences, 2u);
    EXPECT_EQ(stats.declaredSequences, 2u);
    EXPECT_EQ(stats.notes, 1u);
    EXPECT_EQ(stats.events, 5u);
    EXPECT_EQ(stats.loopStarts, 1u);
    EXPECT_EQ(stats.loopEnds, 1u);
    EXPECT_EQ(stats.firstTempo, 500000u);
    EXPECT_EQ(stats.endTick, 10u);
    EXPECT_TRUE(stats.hasTimbres);
    EXPECT_TRUE(stats.hasBranches);
    // Converting the second piece does not add to the earlier counts: one note for velocity 100,
    // none for velocity 0.
    convertXmi(view(xmi), 1, stats);
    EXPECT_EQ(stats.notes, 1u);
    EXPECT_EQ(test::messageOf([&] { convert(xmi, 2); }), "XMI: Stück 2 gibt es nicht (2 vorhanden)");
    testkit::XmiOptions bare;
    bare.bareForm = true;
    // A sequence without the outer container converts to the same bytes.
    EXPECT_EQ(convert(testkit::writeXmi({second.bytes()}, bare)), convert(testkit::writeXmi({second.bytes()})));
}

TEST(Xmi, EveryMessageOfTheConverter) {
    auto good = XmiEvents().end().bytes();
    auto noEvnt = testkit::iffChunk("FORM", {'X', 'M', 'I', 'D', 'T', 'I', 'M', 'B', 0, 0, 0, 0});
    auto longChunk = testkit::writeXmi({good});
    longChunk[longChunk.size() - 5] = 0x40;  // the EVNT length grows past the end
    auto huge = testkit::iffChunk("FORM", {'X', 'D', 'I', 'R'});
    huge[4] = 0xFF, huge[5] = 0xFF, huge[6] = 0xFF, huge[7] = 0xFF;  // a length near 4 GiB
    // Delay bytes add up beyond the largest MIDI delta (2^28 − 1).
    auto longGap = XmiEvents().controller(0, 7, 100).wait(0x10000000).end().bytes();
    struct Case {
        const char* what;
        std::vector<uint8_t> xmi;
        std::string message;
    };
    // Status F3 reads as 243 and sits at byte 1 of the EVNT data, after the delay byte 5;
    // 0x10000000 ticks is 2^28, one more than a MIDI delta holds.
    const Case cases[] = {
        {"no sequence", testkit::iffChunk("FORM", {'X', 'D', 'I', 'R'}), "XMI: kein FORM XMID gefunden"},
        {"chunk past the end", longChunk, "XMI: Block \"EVNT\" reicht über das Ende"},
        {"length near 4 GiB", huge, "XMI: Block \"FORM\" reicht über das Ende"},
        {"no EVNT", noEvnt, "XMI: EVNT-Block fehlt"},
        {"five-byte VLQ", testkit::writeXmi({{0x90, 60, 100, 0x81, 0x81, 0x81, 0x81, 0x01}}),
         "XMI: VLQ länger als 4 Byte"},
        {"unknown status", testkit::writeXmi({{0x05, 0xF3, 0x00}}), "XMI: unbekannter Status 243 bei Byte 1"},
        {"no end marker", testkit::writeXmi({XmiEvents().note(0, 60, 1, 1).bytes()}),
         "XMI: keine Endmarke (FF 2F) im EVNT-Block"},
        {"data ends inside an event", testkit::writeXmi({{0xB0, 7}}), kReadOutOfRange},
        {"gap too long for a MIDI file", testkit::writeXmi({longGap}),
         "XMI: Abstand von 268435456 Ticks passt in keine MIDI-Datei"},
    };
    for (const Case& c : cases) EXPECT_EQ(test::messageOf([&] { convert(c.xmi); }), c.message) << c.what;
}

TEST(Xmi, ConvertedSongsRunAtOneHundredTwentyTicksPerSecond) {
    // A wait of 120 ticks is 1.0 s at 120 ticks per second, and the 60-tick note ends 0.5 s later.
    auto xmi = testkit::writeXmi({XmiEvents().wait(120).note(0, 60, 100, 60).end().bytes()});
    auto midi = convert(xmi);
    MidiSong song = parseMidi(view(midi));
    ASSERT_EQ(song.events.size(), 2u);
    EXPECT_DOUBLE_EQ(song.events[0].time, 1.0);
    EXPECT_DOUBLE_EQ(song.events[1].time, 1.5);
    EXPECT_DOUBLE_EQ(song.duration, 1.5);
    EXPECT_EQ(song.division, 60);
    EXPECT_EQ(song.tempoEvents, 1u);
}

}  // namespace
}  // namespace zorbit
