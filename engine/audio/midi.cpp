/*
 * Parses a Standard MIDI File into one list of channel messages stamped in seconds. readTrack
 * decodes each MTrk chunk into tick-stamped entries (channel messages and tempo changes), all
 * appended to one shared vector. parseMidi then orders the entries of all tracks by tick and walks
 * them once, turning ticks into seconds with the tempo in force at each point. Meta and
 * system-exclusive events are only counted, and the song's length runs to the last tick reached by
 * any track.
 */
#include "engine/audio/midi.h"

#include "engine/audio/midi_numbers.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace zorbit {
namespace {

uint32_t readVlq(ByteReader& r) { return readMidiVlq(r, "MIDI: VLQ länger als 4 Byte"); }

struct Entry {
    uint64_t tick;  // 64-bit: many long deltas must not wrap and reorder the song
    bool tempo;
    uint32_t value;  // packed message or microseconds per quarter note
};

// One MTrk chunk; returns whether it ended with FF 2F.
bool readTrack(ByteView data, MidiSong& song, std::vector<Entry>& entries, uint64_t& endTick) {
    ByteReader r(data);
    uint64_t tick = 0;
    uint8_t running = 0;
    bool ended = false;
    // A chunk ends at FF 2F or when its bytes run out; any bytes after the end event are not read.
    while (!ended && r.remaining() > 0) {
        tick += readVlq(r);
        uint8_t status = r.u8();
        bool haveFirst = false;
        uint8_t first = 0;
        // A data byte where a status is expected reuses the last channel status (running status),
        // and that byte is already the first data byte.
        if (status < 0x80) {
            if (!running) throw std::runtime_error("MIDI: Datenbyte ohne Running Status");
            first = status;
            haveFirst = true;
            status = running;
        }
        if (status < 0xF0) {
            running = status;
            if (!haveFirst) first = r.u8();
            uint32_t message = status | uint32_t(first & 0x7F) << 8;
            const uint8_t kind = status & 0xF0;
            // Program change (C0) and channel pressure (D0) carry one data byte, all others two;
            // 90 3C 64 packs to 0x643C90.
            if (kind != 0xC0 && kind != 0xD0) message |= uint32_t(r.u8() & 0x7F) << 16;
            entries.push_back({tick, false, message});
        } else if (status == 0xF0 || status == 0xF7) {
            r.skip(readVlq(r));
            ++song.sysexEvents;
            // System-exclusive and meta events cancel running status, so a data byte right after
            // them throws.
            running = 0;
        } else if (status == 0xFF) {
            const uint8_t type = r.u8();
            const uint32_t length = readVlq(r);
            const ByteView meta = r.bytes(length);
            ++song.metaEvents;
            running = 0;
            if (type == 0x2F) ended = true;
            // Set Tempo: three big-endian bytes of microseconds per quarter note; other lengths
            // are ignored.
            if (type == 0x51 && length == 3) {
                entries.push_back({tick, true, uint32_t(meta.u8(0)) << 16 | uint32_t(meta.u8(1)) << 8 | meta.u8(2)});
                ++song.tempoEvents;
            }
        } else {
            // The remaining system messages F1 to FE cannot appear in a file.
            throw std::runtime_error("MIDI: Systemnachricht " + std::to_string(status) + " in einer Datei");
        }
        endTick = std::max(endTick, tick);
    }
    return ended;
}

}  // namespace

MidiSong parseMidi(ByteView bytes) {
    if (bytes.size() < 14 || bytes.u32be(0) != 0x4D546864u /* MThd */)
        throw std::runtime_error("MIDI: kein MThd-Kopf");
    const uint32_t headerLength = bytes.u32be(4);
    // The header must fit in the bytes after its own eight-byte chunk head.
    if (headerLength < 6 || headerLength > bytes.size() - 8) throw std::runtime_error("MIDI: MThd-Länge unplausibel");
    MidiSong song;
    song.format = bytes.u16be(8);
    if (song.format > 2) throw std::runtime_error("MIDI: Format " + std::to_string(song.format) + " unbekannt");
    const uint16_t declaredTracks = bytes.u16be(10);
    song.division = bytes.u16be(12);
    if (song.division == 0) throw std::runtime_error("MIDI: Zeitbasis 0");

    std::vector<Entry> entries;
    entries.reserve(bytes.size() / 4);
    uint64_t endTick = 0;
    const uint64_t end = bytes.size();
    uint64_t pos = 8 + uint64_t(headerLength);
    // Chunks are walked by their declared length; types other than MTrk are skipped, and a
    // trailing piece shorter than a chunk head is ignored.
    while (pos + 8 <= end) {
        const auto at = static_cast<uint32_t>(pos);
        const uint32_t length = bytes.u32be(at + 4);
        if (length > end - pos - 8) throw std::runtime_error("MIDI: Spur reicht über das Dateiende");
        if (bytes.u32be(at) == 0x4D54726Bu /* MTrk */) {
            ++song.tracks;
            if (!readTrack(bytes.sub(at + 8, length), song, entries, endTick)) song.allTracksEnded = false;
        }
        pos += 8 + uint64_t(length);
    }
    if (song.tracks == 0) throw std::runtime_error("MIDI: keine Spur");
    if (song.tracks != declaredTracks)
        throw std::runtime_error("MIDI: Kopf nennt " + std::to_string(declaredTracks) + " Spuren, gefunden " +
                                 std::to_string(song.tracks));
    // A single track (every converted piece) is in order already.
    const auto byTick = [](const Entry& a, const Entry& b) { return a.tick < b.tick; };
    // stable_sort keeps same-tick entries in track order and, within a track, in file order, so a
    // note-off before a note-on at one tick stays first.
    if (!std::is_sorted(entries.begin(), entries.end(), byTick))
        std::stable_sort(entries.begin(), entries.end(), byTick);
    song.events.reserve(entries.size());

    // Until the first tempo event, 120 beats per minute holds: 0.5 s per quarter note divided by
    // ticks per quarter.
    const bool smpte = song.division & 0x8000;
    double secondsPerTick = 0.5 / song.division;
    if (smpte) {
        // SMPTE division: the high byte is the negated frame rate and the low byte the ticks per
        // frame; 0xE728 gives 25 frames times 40 ticks, 1 ms per tick. Tempo events then change
        // nothing.
        const int fps = -static_cast<int8_t>(song.division >> 8);
        const int perFrame = song.division & 0xFF;
        if (perFrame == 0) throw std::runtime_error("MIDI: SMPTE-Zeitbasis unplausibel");
        secondsPerTick = 1.0 / (double(perFrame) * fps);
    }
    double time = 0;
    uint64_t previous = 0;
    for (const Entry& e : entries) {
        // Time accumulates interval by interval, so a tempo change only affects later ticks:
        // 500000 µs at 480 ticks per quarter gives about 1.04 ms per tick.
        time += double(e.tick - previous) * secondsPerTick;
        previous = e.tick;
        if (!e.tempo) {
            // Ticks beyond 32 bits are clamped, while the seconds stay exact.
            song.events.push_back({time, static_cast<uint32_t>(std::min<uint64_t>(e.tick, 0xFFFFFFFFu)), e.value});
        } else if (!smpte && e.value != 0) {
            secondsPerTick = e.value / 1000000.0 / song.division;
        }
    }
    song.endTick = static_cast<uint32_t>(std::min<uint64_t>(endTick, 0xFFFFFFFFu));
    // The duration reaches past the last entry to the last tick of any track, at the final tempo.
    song.duration = double(endTick - previous) * secondsPerTick + time;
    return song;
}

}  // namespace zorbit
