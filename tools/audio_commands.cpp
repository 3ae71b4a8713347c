// wav, xmi and midi: a sound as the mixer receives it, a converted piece of
// music with the conversion's statistics, and a MIDI file as the sequencer
// plays it.

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/audio/midi.h"
#include "engine/audio/wav.h"
#include "engine/audio/xmi.h"
#include "engine/base/files.h"
#include "engine/data/rez_archive.h"
#include "tools/tool_command.h"

namespace zorbit::tool {
namespace {

// Finds the path in the merged archives and returns a view of its bytes. A missing path throws
// instead of yielding an empty view.
ByteView fileOf(const GameArchives& archives, const std::string& path) {
    const RezEntry* e = archives.find(path);
    if (!e) throw std::runtime_error("Datei fehlt in den Spieldaten: " + path);
    return archives.view(*e);
}

// Appends the low `bytes` bytes of v, lowest first (little-endian). For example, put(out, 0x1234,
// 2) appends 0x34 and then 0x12.
void put(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// 16-bit PCM at the clip's rate and channels.
std::vector<uint8_t> pcmWav(const SoundClip& clip) {
    // Data size in bytes is two per 16-bit sample, and the samples count every channel.
    const auto data = static_cast<uint32_t>(clip.samples.size() * 2);
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    // The RIFF size counts everything after this field: 4 for "WAVE", 24 for the fmt chunk with
    // its header, and 8 for the data header, so 36 plus the data.
    put(out, 36 + data, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(out, 16, 4);
    // Format tag 1 (uncompressed PCM), then the channel count and the rate.
    put(out, 1, 2);
    put(out, clip.channels, 2);
    put(out, clip.sampleRate, 4);
    // Byte rate and block align. For example, 22050 Hz stereo gives 22050*2*2 = 88200 bytes per
    // second and 4 bytes per frame.
    put(out, clip.sampleRate * clip.channels * 2, 4);
    put(out, clip.channels * 2u, 2);
    put(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put(out, data, 4);
    for (int16_t s : clip.samples) put(out, static_cast<uint16_t>(s), 2);
    return out;
}

// Always prints nine decimals, so 0.5 becomes 0.500000000.
std::string number(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.9f", v);
    return text;
}

ToolCommand wav("wav", "GAMEDIR PATH OUT.wav", [](const Args& a) {
    if (a.size() != 3) throw UsageError{};
    auto archives = GameArchives::open(a[0]);
    // The JSON below reports the source file's own header fields. The written WAV holds the clip's
    // 16-bit form, and "frames" is taken from the clip.
    const WavData w = parseWav(fileOf(*archives, a[1]));
    auto clip = makeSoundClip(w);
    writeFile(a[2], pcmWav(*clip));
    std::string out = "{\"channels\": " + std::to_string(w.channels) +
                      ", \"bitsPerSample\": " + std::to_string(w.bitsPerSample) +
                      ", \"sampleRate\": " + std::to_string(w.sampleRate) +
                      ", \"dataSize\": " + std::to_string(w.dataSize) + ", \"frames\": " +
                      std::to_string(clip->frames()) + ", \"chunks\": [";
    // Chunk IDs are listed in the order parseWav recorded them, each escaped by jsonString.
    for (size_t i = 0; i < w.chunkIds.size(); ++i) out += (i ? ", " : "") + jsonString(w.chunkIds[i]);
    writeStdout(out + "]}\n");
    return 0;
});

ToolCommand xmi("xmi", "GAMEDIR PATH OUT.mid [--sequence N]", [](const Args& a) {
    // Accepts three arguments, or five when "--sequence N" is added.
    if (a.size() != 3 && a.size() != 5) throw UsageError{};
    uint32_t sequence = 0;
    if (a.size() == 5) {
        // N must be made only of digits, at most nine of them, so strtoul's result always fits in
        // uint32_t (999999999 < 4294967295).
        if (a[3] != "--sequence" || a[4].empty() || a[4].find_first_not_of("0123456789") != std::string::npos ||
            a[4].size() > 9)
            throw UsageError{};
        sequence = static_cast<uint32_t>(std::strtoul(a[4].c_str(), nullptr, 10));
    }
    auto archives = GameArchives::open(a[0]);
    XmiStats s;
    // sequence selects what convertXmi converts, and it fills s with the statistics printed below.
    const std::vector<uint8_t> midi = convertXmi(fileOf(*archives, a[1]), sequence, s);
    writeFile(a[2], midi);
    writeStdout("{\"sequences\": " + std::to_string(s.sequences) +
                ", \"declaredSequences\": " + std::to_string(s.declaredSequences) +
                ", \"notes\": " + std::to_string(s.notes) + ", \"events\": " + std::to_string(s.events) +
                ", \"loopStarts\": " + std::to_string(s.loopStarts) + ", \"loopEnds\": " + std::to_string(s.loopEnds) +
                ", \"firstTempo\": " + std::to_string(s.firstTempo) + ", \"endTick\": " + std::to_string(s.endTick) +
                ", \"timbres\": " + (s.hasTimbres ? "true" : "false") +
                ", \"branches\": " + (s.hasBranches ? "true" : "false") + "}\n");
    return 0;
});

ToolCommand midi("midi", "FILE", [](const Args& a) {
    if (a.size() != 1) throw UsageError{};
    const std::vector<uint8_t> bytes = readFile(a[0]);
    const MidiSong song = parseMidi(ByteView(bytes.data(), static_cast<uint32_t>(bytes.size())));
    std::string out = "{\"format\": " + std::to_string(song.format) + ", \"division\": " +
                      std::to_string(song.division) + ", \"tracks\": " + std::to_string(song.tracks) +
                      ", \"metaEvents\": " + std::to_string(song.metaEvents) +
                      ", \"sysexEvents\": " + std::to_string(song.sysexEvents) +
                      ", \"tempoEvents\": " + std::to_string(song.tempoEvents) +
                      ", \"allTracksEnded\": " + (song.allTracksEnded ? "true" : "false") +
                      ", \"endTick\": " + std::to_string(song.endTick) + ", \"duration\": " + number(song.duration) +
                      ", \"events\": [";
    for (size_t i = 0; i < song.events.size(); ++i) {
        const MidiEvent& e = song.events[i];
        // Prints the event's time, its tick, its status byte (the lowest byte of message) and its
        // first data byte.
        out += std::string(i ? ", " : "") + "{\"time\": " + number(e.time) + ", \"tick\": " + std::to_string(e.tick) +
               ", \"bytes\": [" + std::to_string(e.message & 0xFF) + ", " + std::to_string((e.message >> 8) & 0xFF);
        // Program change (0xC0) and channel pressure (0xD0) carry only one data byte, so no third
        // byte is printed for them. For example, message 0x00403C90 prints [144, 60, 64].
        const uint32_t kind = e.message & 0xF0;
        if (kind != 0xC0 && kind != 0xD0) out += ", " + std::to_string((e.message >> 16) & 0xFF);
        out += "]}";
    }
    writeStdout(out + "]}\n");
    return 0;
});

}  // namespace
}  // namespace zorbit::tool
