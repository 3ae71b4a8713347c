#pragma once
// Writes XMI music: an event builder for the EVNT data and the IFF
// container around one or more sequences.

#include <cstdint>
#include <string>
#include <vector>

namespace zorbit::testkit {

// EVNT data, written in the order of the calls.
class XmiEvents {
public:
    // Delay bytes (0x7F at most each).
    XmiEvents& wait(uint32_t ticks);
    XmiEvents& note(uint8_t channel, uint8_t key, uint8_t velocity, uint32_t duration);
    XmiEvents& controller(uint8_t channel, uint8_t number, uint8_t value);
    XmiEvents& program(uint8_t channel, uint8_t program);
    XmiEvents& tempo(uint32_t microsecondsPerQuarter);
    XmiEvents& meta(uint8_t type, const std::vector<uint8_t>& data);
    XmiEvents& sysex(const std::vector<uint8_t>& data);
    XmiEvents& raw(const std::vector<uint8_t>& bytes);
    XmiEvents& end();
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// XMI variable-length quantity (big-endian 7-bit groups).
void putXmiVlq(std::vector<uint8_t>& out, uint32_t value);
// An IFF chunk with a big-endian length, padded to even length.
std::vector<uint8_t> iffChunk(const std::string& id, const std::vector<uint8_t>& body);

struct XmiOptions {
    bool directory = true;  // FORM XDIR with INFO before the CAT
    bool timbres = true;    // a TIMB chunk in each sequence
    bool branches = false;  // an RBRN chunk in each sequence
    bool bareForm = false;  // one FORM XMID at the top level instead of a CAT
};

std::vector<uint8_t> writeXmi(const std::vector<std::vector<uint8_t>>& sequences, const XmiOptions& options = {});

// A small tune of our own: a melody and a bass over the given number of
// bars, with an optional loop (controllers 116/117) around the bars.
std::vector<uint8_t> tuneEvents(uint32_t bars, uint32_t seed, bool loop);

}  // namespace zorbit::testkit
