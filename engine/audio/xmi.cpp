/*
 * Converts one sequence of an XMI file into a format-0 standard MIDI file. convertXmi splits the
 * IFF chunks, collects the XMID forms from either a CAT or a single FORM, picks the requested one
 * and reads its EVNT chunk. XMI note-ons carry their duration, so each becomes a note-on plus a
 * note-off at a later tick in an EventList. The list is then stably sorted by tick and written out
 * with delta times. stats is reset and filled along the way, and malformed input throws
 * std::runtime_error.
 */
#include "engine/audio/xmi.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "engine/audio/midi_numbers.h"

namespace zorbit {
namespace {

struct Chunk {
    std::string id;
    ByteView body;
};

// IFF chunks with big-endian lengths, padded to even length. Positions are
// 64-bit so that a length near 4 GiB cannot wrap past the end.
std::vector<Chunk> splitChunks(ByteView bytes) {
    std::vector<Chunk> chunks;
    const uint64_t end = bytes.size();
    uint64_t pos = 0;
    while (pos + 8 <= end) {
        const auto at = static_cast<uint32_t>(pos);
        std::string id(reinterpret_cast<const char*>(bytes.data() + at), 4);
        const uint32_t length = bytes.u32be(at + 4);
        // The check is written as end - pos - 8 so that a length near 4 GiB cannot overflow the
        // sum; the loop condition keeps that difference from underflowing.
        if (length > end - pos - 8) throw std::runtime_error("XMI: Block \"" + id + "\" reicht über das Ende");
        chunks.push_back({id, bytes.sub(at + 8, length)});
        // An odd length is followed by a pad byte, which is skipped.
        pos += 8 + uint64_t(length) + (length & 1u);
    }
    return chunks;
}

bool hasType(const Chunk& c, const char* type) {
    // An IFF form's type is the first four bytes of its body.
    return c.body.size() >= 4 && std::equal(type, type + 4, c.body.data());
}

ByteView behindType(const Chunk& c) { return c.body.sub(4, c.body.size() - 4); }

uint32_t readXmiVlq(ByteReader& r) { return readMidiVlq(r, "XMI: VLQ länger als 4 Byte"); }

// An event's bytes live in one shared pool, so that a long piece costs no
// allocation per event.
struct Emitted {
    // offset and length locate the event's bytes in EventList::pool.
    uint64_t tick;
    uint32_t offset, length;
};

class EventList {
public:
    void add(uint64_t tick, std::initializer_list<uint8_t> bytes) {
        events.push_back({tick, static_cast<uint32_t>(pool.size()), static_cast<uint32_t>(bytes.size())});
        pool.insert(pool.end(), bytes);
    }
    // A status, a type byte when given, the re-encoded length and the data.
    void addWithData(uint64_t tick, std::initializer_list<uint8_t> head, ByteView data) {
        const auto start = static_cast<uint32_t>(pool.size());
        pool.insert(pool.end(), head);
        // The length goes ahead of the data as a MIDI variable-length quantity, whatever form it
        // had in the XMI.
        writeMidiVlq(pool, data.size());
        pool.insert(pool.end(), data.data(), data.data() + data.size());
        events.push_back({tick, start, static_cast<uint32_t>(pool.size() - start)});
    }
    std::vector<Emitted> events;
    std::vector<uint8_t> pool;
};

void putVlq(std::vector<uint8_t>& out, uint64_t value) {
    // A delta too large for a MIDI variable-length quantity is refused with an error.
    if (value > kMaxMidiVlq)
        throw std::runtime_error("XMI: Abstand von " + std::to_string(value) +
                                 " Ticks passt in keine MIDI-Datei");
    writeMidiVlq(out, static_cast<uint32_t>(value));
}

}  // namespace

std::vector<uint8_t> convertXmi(ByteView bytes, uint32_t sequence, XmiStats& stats) {
    // Because stats is reset first, a throw leaves only what was counted before it.
    stats = XmiStats{};
    std::vector<ByteView> sequences;
    for (const Chunk& top : splitChunks(bytes)) {
        if (top.id == "FORM" && hasType(top, "XDIR")) {
            // Of the XDIR form, only the sequence count from INFO is kept.
            for (const Chunk& sub : splitChunks(behindType(top)))
                if (sub.id == "INFO" && sub.body.size() >= 2) stats.declaredSequences = sub.body.u16(0);
        } else if (top.id == "CAT " && hasType(top, "XMID")) {
            for (const Chunk& sub : splitChunks(behindType(top)))
                if (sub.id == "FORM" && hasType(sub, "XMID")) sequences.push_back(behindType(sub));
        } else if (top.id == "FORM" && hasType(top, "XMID")) {
            sequences.push_back(behindType(top));
        }
    }
    stats.sequences = static_cast<uint32_t>(sequences.size());
    if (sequences.empty()) throw std::runtime_error("XMI: kein FORM XMID gefunden");
    if (sequence >= sequences.size())
        throw std::runtime_error("XMI: Stück " + std::to_string(sequence) + " gibt es nicht (" +
                                 std::to_string(sequences.size()) + " vorhanden)");
    ByteView events;
    bool haveEvents = false;
    // When a sequence has several EVNT chunks, the last one is used.
    for (const Chunk& c : splitChunks(sequences[sequence])) {
        if (c.id == "TIMB") stats.hasTimbres = true;
        if (c.id == "RBRN") stats.hasBranches = true;
        if (c.id == "EVNT") {
            events = c.body;
            haveEvents = true;
        }
    }
    if (!haveEvents) throw std::runtime_error("XMI: EVNT-Block fehlt");

    EventList out;
    // Capacity guesses based on the EVNT size; the vectors still grow past them if needed.
    out.events.reserve(events.size() / 2);
    out.pool.reserve(events.size() * 2);
    uint64_t tick = 0, lastOff = 0;
    bool ended = false;
    ByteReader r(events);
    while (!ended && r.remaining() > 0) {
        const uint32_t at = r.pos();
        const uint8_t status = r.u8();
        // Bytes below 0x80 are XMI delays and add up: delays of 127, 127 and 16 advance the tick
        // by 270.
        if (status < 0x80) {
            tick += status;
            continue;
        }
        ++stats.events;
        const uint8_t kind = status & 0xF0;
        if (kind == 0x90) {
            const uint8_t note = r.u8(), velocity = r.u8();
            // XMI stores the note's length right after the note-on instead of a separate note-off.
            const uint32_t duration = readXmiVlq(r);
            // The note-off uses the note-on's channel and a release velocity of 64.
            const uint8_t off = static_cast<uint8_t>(0x80 | (status & 0x0F));
            // A zero velocity produces only the note-off.
            if (velocity == 0) {
                out.add(tick, {off, note, 64});
            } else {
                out.add(tick, {status, note, velocity});
                // The off comes at least one tick after the on: duration 0 at tick 100 puts the
                // off at 101.
                const uint64_t offTick = tick + std::max<uint32_t>(duration, 1);
                out.add(offTick, {off, note, 64});
                ++stats.notes;
                lastOff = std::max(lastOff, offTick);
            }
        } else if (kind == 0xB0) {
            const uint8_t controller = r.u8(), value = r.u8();
            // Loop controllers are only counted; they pass into the output like any other
            // controller.
            if (controller == 116) ++stats.loopStarts;
            if (controller == 117) ++stats.loopEnds;
            out.add(tick, {status, controller, value});
        } else if (kind == 0xC0 || kind == 0xD0) {
            out.add(tick, {status, r.u8()});
        } else if (kind == 0x80 || kind == 0xA0 || kind == 0xE0) {
            const uint8_t a = r.u8(), b = r.u8();
            out.add(tick, {status, a, b});
        } else if (status == 0xF0 || status == 0xF7) {
            const uint32_t length = readXmiVlq(r);
            // Sysex keeps its status byte, followed by the re-encoded length and the data.
            out.addWithData(tick, {status}, r.bytes(length));
        } else if (status == 0xFF) {
            const uint8_t type = r.u8();
            const uint32_t length = readXmiVlq(r);
            const ByteView data = r.bytes(length);
            if (type == 0x2F) {
                // The end marker stops reading; the output writes its own end marker at endTick.
                ended = true;
            } else if (type == 0x51) {
                // Only the first three-byte tempo is recorded. No XMI tempo event reaches the
                // output.
                if (length == 3 && stats.firstTempo == 0)
                    stats.firstTempo = (uint32_t(data.u8(0)) << 16) | (uint32_t(data.u8(1)) << 8) | data.u8(2);
            } else {
                out.addWithData(tick, {0xFF, type}, data);
            }
        } else {
            throw std::runtime_error("XMI: unbekannter Status " + std::to_string(status) + " bei Byte " +
                                     std::to_string(at));
        }
    }
    if (!ended) throw std::runtime_error("XMI: keine Endmarke (FF 2F) im EVNT-Block");
    // The track ends at the later of the last note-off and the last delay, so trailing notes keep
    // their full length.
    const uint64_t endTick = std::max(lastOff, tick);
    stats.endTick = endTick;

    // A stable sort keeps events on the same tick in the order they were read, so a note-off added
    // earlier stays ahead of a later note-on at that tick.
    std::stable_sort(out.events.begin(), out.events.end(),
                     [](const Emitted& a, const Emitted& b) { return a.tick < b.tick; });
    // The track opens with a tempo meta event at tick 0. Since XMI tempos are dropped, this one
    // holds for the whole piece.
    std::vector<uint8_t> track = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20};
    track.reserve(out.pool.size() + 2 * out.events.size() + 16);
    uint64_t previous = 0;
    for (const Emitted& e : out.events) {
        // Ticks are sorted, so each delta is non-negative.
        putVlq(track, e.tick - previous);
        track.insert(track.end(), out.pool.begin() + e.offset, out.pool.begin() + e.offset + e.length);
        previous = e.tick;
    }
    // The end marker's delta is zero when the last event falls at endTick.
    putVlq(track, endTick - previous);
    track.insert(track.end(), {0xFF, 0x2F, 0x00});

    // The header chunk is followed by the track chunk's id; its length and the track are appended
    // below.
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 60, 'M', 'T', 'r', 'k'};
    const auto length = static_cast<uint32_t>(track.size());
    // The track length is written big-endian, most significant byte first.
    for (int shift = 24; shift >= 0; shift -= 8) file.push_back(static_cast<uint8_t>(length >> shift));
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

}  // namespace zorbit
