/*
 * Produces XMI data in two layers: XmiEvents appends EVNT bytes in call order, with delays as
 * plain bytes and note durations as variable-length quantities, and writeXmi wraps each finished
 * event list in IFF chunks, optionally under a directory form. tuneEvents drives the builder to
 * make a short tune that is the same for the same seed.
 */
#include "testkit/xmi_writer.h"

#include <algorithm>

namespace zorbit::testkit {

// Splits the value into 7-bit groups lowest first, then emits them highest first with bit 7 set on
// all but the last: 200 gives 0x81 0x48, and 0 gives a single 0 byte; five groups cover 32 bits.
void putXmiVlq(std::vector<uint8_t>& out, uint32_t value) {
    uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = static_cast<uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value);
    while (n > 1) out.push_back(static_cast<uint8_t>(groups[--n] | 0x80));
    out.push_back(groups[0]);
}

XmiEvents& XmiEvents::wait(uint32_t ticks) {
    // Long delays become a run of bytes: 300 ticks give 127, 127, 46; zero ticks write nothing.
    while (ticks > 0) {
        const uint32_t step = std::min<uint32_t>(ticks, 0x7F);
        bytes_.push_back(static_cast<uint8_t>(step));
        ticks -= step;
    }
    return *this;
}

XmiEvents& XmiEvents::note(uint8_t channel, uint8_t key, uint8_t velocity, uint32_t duration) {
    // A note-on followed by its duration, with no separate note-off event; the channel is ORed in
    // unmasked, so it must be 0..15.
    bytes_.insert(bytes_.end(), {static_cast<uint8_t>(0x90 | channel), key, velocity});
    putXmiVlq(bytes_, duration);
    return *this;
}

XmiEvents& XmiEvents::controller(uint8_t channel, uint8_t number, uint8_t value) {
    bytes_.insert(bytes_.end(), {static_cast<uint8_t>(0xB0 | channel), number, value});
    return *this;
}

XmiEvents& XmiEvents::program(uint8_t channel, uint8_t program) {
    bytes_.insert(bytes_.end(), {static_cast<uint8_t>(0xC0 | channel), program});
    return *this;
}

XmiEvents& XmiEvents::tempo(uint32_t us) {
    // Three big-endian bytes; any bits above the low 24 are dropped.
    return meta(0x51, {static_cast<uint8_t>(us >> 16), static_cast<uint8_t>(us >> 8), static_cast<uint8_t>(us)});
}

XmiEvents& XmiEvents::meta(uint8_t type, const std::vector<uint8_t>& data) {
    bytes_.insert(bytes_.end(), {0xFF, type});
    putXmiVlq(bytes_, static_cast<uint32_t>(data.size()));
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    return *this;
}

XmiEvents& XmiEvents::sysex(const std::vector<uint8_t>& data) {
    bytes_.push_back(0xF0);
    putXmiVlq(bytes_, static_cast<uint32_t>(data.size()));
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    return *this;
}

XmiEvents& XmiEvents::raw(const std::vector<uint8_t>& bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

// Writes FF 2F 00, the end-of-track meta event.
XmiEvents& XmiEvents::end() { return meta(0x2F, {}); }

std::vector<uint8_t> iffChunk(const std::string& id, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> out(id.begin(), id.end());
    out.resize(4, ' ');
    const auto n = static_cast<uint32_t>(body.size());
    // The length is big-endian and counts only the body; an odd body gets a zero pad byte after
    // it.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(n >> shift));
    out.insert(out.end(), body.begin(), body.end());
    if (n & 1) out.push_back(0);
    return out;
}

namespace {
std::vector<uint8_t> typed(const char* type, const std::vector<uint8_t>& rest) {
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), rest.begin(), rest.end());
    return body;
}
}  // namespace

std::vector<uint8_t> writeXmi(const std::vector<std::vector<uint8_t>>& sequences, const XmiOptions& o) {
    std::vector<uint8_t> forms;
    for (const auto& events : sequences) {
        std::vector<uint8_t> inner;
        if (o.timbres) {
            auto t = iffChunk("TIMB", {1, 0, 0, 0});
            inner.insert(inner.end(), t.begin(), t.end());
        }
        if (o.branches) {
            auto b = iffChunk("RBRN", {0, 0});
            inner.insert(inner.end(), b.begin(), b.end());
        }
        auto e = iffChunk("EVNT", events);
        inner.insert(inner.end(), e.begin(), e.end());
        auto form = iffChunk("FORM", typed("XMID", inner));
        forms.insert(forms.end(), form.begin(), form.end());
        // With bareForm only the first sequence's FORM is returned; with no sequences the loop
        // never runs and a CAT is written instead.
        if (o.bareForm) return form;
    }
    std::vector<uint8_t> out;
    if (o.directory) {
        const auto n = static_cast<uint16_t>(sequences.size());
        // The INFO body is the sequence count as a little-endian 16-bit number.
        out = iffChunk("FORM", typed("XDIR", iffChunk("INFO", {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8)})));
    }
    auto cat = iffChunk("CAT ", typed("XMID", forms));
    out.insert(out.end(), cat.begin(), cat.end());
    return out;
}

std::vector<uint8_t> tuneEvents(uint32_t bars, uint32_t seed, bool loop) {
    static const uint8_t scale[] = {60, 62, 64, 65, 67, 69, 71, 72};
    XmiEvents e;
    // Sets a program on both channels, then controller 7 (volume) on each.
    e.program(0, 73).program(1, 32).controller(0, 7, 110).controller(1, 7, 90);
    if (loop) e.controller(0, 116, 0);
    uint32_t r = seed * 2654435761u + 7;
    for (uint32_t bar = 0; bar < bars; ++bar) {
        // The bass key is 36 plus the scale note's pitch class, so 67 gives 43; it is held 110 of
        // the bar's 120 ticks.
        e.note(1, static_cast<uint8_t>(36 + scale[bar % 8] % 12), 90, 110);
        for (int beat = 0; beat < 4; ++beat) {
            r = r * 1664525u + 1013904223u;
            // Bits 24 and up pick the scale step and bits 16 and up give a velocity of 70..109;
            // four 25-tick notes, each followed by a 30-tick wait, make each bar 120 ticks.
            e.note(0, scale[(r >> 24) % 8], static_cast<uint8_t>(70 + (r >> 16) % 40), 25);
            e.wait(30);
        }
    }
    if (loop) e.controller(0, 117, 127);
    return e.end().bytes();
}

}  // namespace zorbit::testkit
