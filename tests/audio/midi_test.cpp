/*
 * Builds Standard MIDI Files byte by byte and checks what parseMidi makes of them: event times
 * under division and tempo, running status, how two tracks merge, the counters in MidiSong, and
 * the exact message of each rejection. chunk and file lay out the bytes big-endian. Each test then
 * reads fields of the returned MidiSong, or uses test::messageOf to get the text of the exception
 * parseMidi throws.
 */
#include <gtest/gtest.h>

#include "engine/audio/midi.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

ByteView view(const std::vector<uint8_t>& b) { return ByteView(b.data(), static_cast<uint32_t>(b.size())); }

// Writes the four-byte id, then the body length big-endian from the top byte down, so a 6-byte
// body gets 0, 0, 0, 6.
std::vector<uint8_t> chunk(const char* id, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> out(id, id + 4);
    const auto n = static_cast<uint32_t>(body.size());
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(n >> s));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<uint8_t> file(uint16_t format, uint16_t tracks, uint16_t division,
                          const std::vector<std::vector<uint8_t>>& bodies) {
    // The header body holds the format (one byte after a zero), the track count and the division,
    // each as a big-endian 16-bit value; the track count is written as given, so it can disagree
    // with the number of bodies.
    auto out = chunk("MThd", {0, static_cast<uint8_t>(format), static_cast<uint8_t>(tracks >> 8),
                              static_cast<uint8_t>(tracks), static_cast<uint8_t>(division >> 8),
                              static_cast<uint8_t>(division)});
    for (const auto& b : bodies) {
        auto c = chunk("MTrk", b);
        out.insert(out.end(), c.begin(), c.end());
    }
    return out;
}

TEST(Midi, TimesFollowDivisionAndTempo) {
    // Division 96 without tempo: 1/192 s per tick; a tempo of 1000000 at
    // tick 96 makes later ticks 1/96 s. Running status carries the second
    // note-on.
    auto f = file(0, 1, 96,
                  {{0x00, 0x90, 60, 100, 0x60, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40, 0x00, 0x80, 60, 0, 0x60, 62, 90,
                    0x30, 0xFF, 0x2F, 0x00}});
    MidiSong s = parseMidi(view(f));
    ASSERT_EQ(s.events.size(), 3u);
    // The note-off sits at tick 96, which at 1/192 s per tick is 0.5 s; the next event comes 96
    // ticks later at 1/96 s each, hence 1.5, and the end marker 48 ticks on gives the duration of
    // 2.0.
    EXPECT_DOUBLE_EQ(s.events[1].time, 0.5);
    EXPECT_DOUBLE_EQ(s.events[2].time, 1.5);
    // The status goes in the low byte, then the two data bytes: 0x80, 62 (0x3E) and 90 (0x5A).
    EXPECT_EQ(s.events[2].message, 0x5A3E80u);
    EXPECT_DOUBLE_EQ(s.duration, 2.0);
    EXPECT_EQ(s.endTick, 240u);
    // Only channel messages land in events; the tempo and end marker are counted here instead.
    EXPECT_EQ(s.metaEvents, 2u);
    EXPECT_EQ(s.tempoEvents, 1u);
    EXPECT_TRUE(s.allTracksEnded);
}

TEST(Midi, TracksMergeStablyAndMayEndWithoutMarker) {
    auto f = file(1, 2, 0xE728,  // SMPTE 25 fps × 40 = 1 ms per tick
                  {{0x0A, 0xC0, 5, 0x00, 0xF0, 0x01, 0xF7, 0x00, 0xFF, 0x2F, 0x00}, {0x0A, 0xC1, 6, 0x14, 0xB1, 7, 99}});
    MidiSong s = parseMidi(view(f));
    // Both program changes fall at tick 10 and track 0's comes first; the second track's
    // controller at tick 10 + 20 = 30 is 30 ms.
    ASSERT_EQ(s.events.size(), 3u);
    EXPECT_EQ(s.events[0].message, 0x05C0u);
    EXPECT_EQ(s.events[1].message, 0x06C1u);
    EXPECT_DOUBLE_EQ(s.events[2].time, 0.03);
    EXPECT_FALSE(s.allTracksEnded);
    EXPECT_EQ(s.sysexEvents, 1u);
    EXPECT_EQ(s.tracks, 2u);
}

TEST(Midi, EveryMessageOfTheReader) {
    auto headerOnly = chunk("MThd", {0, 0, 0, 1, 0, 60});
    auto badLength = headerOnly;
    // Lowers the last byte of the big-endian header length from 6 to 5.
    badLength[7] = 5;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::string message;
    };
    auto over = file(0, 1, 60, {{0x00, 0xFF, 0x2F, 0x00}});
    // The 26-byte file puts the track's length field at bytes 18 to 21; byte 21 becomes 9 while
    // only 4 body bytes follow.
    over[over.size() - 5] = 9;
    // In the sysex case an F0 event clears running status, so the bare data byte 0x40 after it is
    // refused; in the last case a note-on stops after its first data byte.
    const Case cases[] = {
        {"no header", {'M', 'T', 'h', 'x', 0, 0, 0, 6, 0, 0, 0, 1, 0, 60}, "MIDI: kein MThd-Kopf"},
        {"header length 5", badLength, "MIDI: MThd-Länge unplausibel"},
        {"format 3", file(3, 1, 60, {{0x00, 0xFF, 0x2F, 0x00}}), "MIDI: Format 3 unbekannt"},
        {"division 0", file(0, 1, 0, {{0x00, 0xFF, 0x2F, 0x00}}), "MIDI: Zeitbasis 0"},
        {"track past the end", over, "MIDI: Spur reicht über das Dateiende"},
        {"no track", headerOnly, "MIDI: keine Spur"},
        {"track count", file(0, 2, 60, {{0x00, 0xFF, 0x2F, 0x00}}), "MIDI: Kopf nennt 2 Spuren, gefunden 1"},
        {"five-byte VLQ", file(0, 1, 60, {{0x81, 0x81, 0x81, 0x81, 0x01, 0xC0, 1}}), "MIDI: VLQ länger als 4 Byte"},
        {"data byte after sysex", file(0, 1, 60, {{0x00, 0x90, 1, 2, 0x00, 0xF0, 0x00, 0x00, 0x40, 0x40}}),
         "MIDI: Datenbyte ohne Running Status"},
        {"system message", file(0, 1, 60, {{0x00, 0xF2, 0, 0}}), "MIDI: Systemnachricht 242 in einer Datei"},
        {"SMPTE of 0 ticks", file(0, 1, 0xE700, {{0x00, 0xFF, 0x2F, 0x00}}), "MIDI: SMPTE-Zeitbasis unplausibel"},
        {"data cut short", file(0, 1, 60, {{0x00, 0x90, 60}}), kReadOutOfRange},
    };
    // Each case's what labels its failure output, so a wrong message names the broken case.
    for (const Case& c : cases) EXPECT_EQ(test::messageOf([&] { parseMidi(view(c.bytes)); }), c.message) << c.what;
}

}  // namespace
}  // namespace zorbit
