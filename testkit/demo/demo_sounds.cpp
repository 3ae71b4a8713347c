// The demo's level sounds and voices, and the whole audible folder put
// together. Sizes are kept small: voices and most sounds are 8-bit mono at
// 11025 Hz, a few sounds 16-bit or 22050 Hz so that every coding plays.

#include "engine/base/text.h"
#include "testkit/demo/demo_sounds.h"

#include <set>

#include "engine/game/voice_tables.h"
#include "engine/level/tile_rules.h"
#include "testkit/demo/demo_synth.h"

namespace zorbit::testkit::demo {

namespace {

// --- level sounds ---------------------------------------------------------------------------------

// The sounds of area 1's tile changes (bridges, rocks, switches, pyramids).
std::set<std::string> tileSoundNames() {
    // Asks area 1's tile rules for the change of each tile number from 1 to kTileCount and keeps
    // every sound name those changes name. The set drops duplicates when several tiles share a
    // sound, and it yields the names in sorted order.
    std::set<std::string> names;
    const TileRules rules(1);
    for (int32_t tile = 1; tile <= kTileCount; ++tile) {
        TileChangeTexts texts;
        rules.change(tile, &texts);
        // Tiles whose change plays no sound leave the text empty and are skipped.
        if (!texts.sound.empty()) names.insert(texts.sound);
    }
    return names;
}

// One recipe per kind of event; anything not named gets a chirp of its own.
std::vector<uint8_t> levelSound(const std::string& name) {
    // The name's hash seeds the noise and picks pitches, so a given name gives the same bytes on
    // every run.
    const uint32_t h = hashOf(name);
    // The tests run in order and the first match wins. Tests with a leading slash match only a
    // whole last part, while tests without one also match longer endings. For example,
    // "ZORBIT/SOUNDZ/DEATHZ/DEATHZEXPLODE1A" ends in "EXPLODE1A" and gets the explosion noise.
    if (endsWith(name, "/FINISHLEVEL")) {
        // 16-bit at the output's own rate: the mixer passes it through untouched.
        Sound s(22050);
        // Three 90 ms steps, then a 320 ms note an octave above the first, each appended after the
        // last: 590 ms in all.
        for (double hz : {523.25, 659.25, 783.99}) s.tone(hz, hz, 90, 0.6, Wave::Square);
        s.tone(1046.5, 1046.5, 320, 0.6, Wave::Square);
        return s.wav(16);
    }
    // Every other sound is 11025 Hz and 8-bit unless a branch changes bits.
    Sound s(11025, h);
    uint16_t bits = 8;
    if (endsWith(name, "/STRIKE")) {
        Sound hit(11025, h);
        hit.tone(300, 110, 90, 0.6, Wave::Square);
        // mix lays the 90 ms hit over the 70 ms noise from the start and stretches the result to
        // 90 ms. The strike is the one 16-bit sound at 11025 Hz.
        s.noise(70, 0.7, 0.3).mix(hit);
        bits = 16;
    } else if (endsWith(name, "SWITCHDOWN")) {
        // SWITCHDOWN falls from 760 to 480 Hz, and SWITCHUP below rises over the same span.
        s.tone(760, 480, 60, 0.7, Wave::Square);
    } else if (endsWith(name, "SWITCHUP")) {
        s.tone(480, 760, 60, 0.7, Wave::Square);
    } else if (endsWith(name, "/SECRETSWITCH")) {
        s.tone(880, 880, 60, 0.6).tone(1175, 1175, 60, 0.6).tone(1568, 1568, 160, 0.6);
    } else if (endsWith(name, "BRICKBREAK") || endsWith(name, "ROCKBREAK")) {
        Sound thud(11025, h);
        thud.tone(140, 60, 160, 0.6);
        s.noise(260, 0.7, 0.55).mix(thud);
    } else if (endsWith(name, "/POWERUP")) {
        s.tone(400, 1600, 260, 0.6, Wave::Square);
    } else if (endsWith(name, "/TREASURE")) {
        s.tone(1319, 1319, 60, 0.5).tone(1760, 1760, 140, 0.5);
    } else if (endsWith(name, "/STATZTABTOGGLE")) {
        s.tone(1200, 1000, 25, 0.6, Wave::Square);
    } else if (endsWith(name, "/GOOCOOKING1")) {
        // Four 50 ms steps, each followed by 30 ms of silence and each 40 Hz higher: 180→260,
        // 220→300, 260→340 and 300→380 Hz, 320 ms in all.
        for (int i = 0; i < 4; ++i) s.tone(180 + 40 * i, 260 + 40 * i, 50, 0.5).rest(30);
    } else if (endsWith(name, "/COOKINGCOMPLETE")) {
        s.tone(988, 980, 300, 0.6);
    } else if (endsWith(name, "/TIMEBOMB1")) {
        s.tone(2000, 2000, 15, 0.6, Wave::Square);
    } else if (endsWith(name, "EXPLOSION1") || endsWith(name, "EXPLODE1A")) {
        s.noise(500, 0.9, 0.8);
    } else if (endsWith(name, "/TELEPORTEROPEN")) {
        s.tone(200, 1200, 300, 0.5, Wave::Buzz);
    } else if (endsWith(name, "/TELEPORTERCLOSE")) {
        s.tone(1200, 200, 300, 0.5, Wave::Buzz);
    } else if (name.find("/IMPACTMM") != std::string::npos) {
        Sound thump(11025, h);
        thump.tone(220 + h % 60, 90, 80, 0.6);
        s.noise(50, 0.6, 0.4).mix(thump);
    } else if (endsWith(name, "/NORMALGRUNTD1A") || endsWith(name, "/DEATHZMELT1A")) {
        s.tone(420, 110, 420, 0.6, Wave::Buzz);
    } else if (endsWith(name, "/DEATHZHOLEZ1")) {
        s.tone(1400, 180, 520, 0.5);
    } else if (endsWith(name, "/DEATHZSINK1")) {
        // Five rising steps of 45 ms, each followed by 20 ms of silence: 325 ms.
        for (int i = 0; i < 5; ++i) s.tone(300 + 80 * i, 500 + 90 * i, 45, 0.5).rest(20);
    } else if (endsWith(name, "/DEATHZSQUASH1A")) {
        s.noise(120, 0.8, 0.6);
    } else if (endsWith(name, "/DEATHZBURN1A")) {
        s.noise(420, 0.6, 0.15);
    } else if (endsWith(name, "/LOSEITEM")) {
        s.tone(620, 300, 130, 0.6, Wave::Square);
    } else if (name.find("BRIDGE") != std::string::npos || name.find("PYRAMID") != std::string::npos) {
        Sound hum(11025, h);
        hum.tone(90, 70, 380, 0.5, Wave::Square);
        s.noise(380, 0.4, 0.92).mix(hum);
    } else {
        // A chirp whose pitch and direction the name decides.
        const double from = 300 + h % 700, to = 300 + (h >> 10) % 900;
        s.tone(from, to, 120 + static_cast<int>((h >> 20) % 120), 0.6, (h & 1) ? Wave::Square : Wave::Buzz);
    }
    return s.wav(bits);
}

// --- voices -------------------------------------------------------------------------------------------

// A grunt's line: two or three syllables of a buzzing voice whose pitch the
// line's name decides, a little higher for questions ("SELECT"), lower for
// dying.
std::vector<uint8_t> voiceSound(const std::string& path) {
    const uint32_t h = hashOf(path);
    Sound s(11025, h);
    // The base pitch is 170 to 259 Hz. A path can contain both SELECTGRUNT and DEATH, and then
    // both shifts apply.
    double pitch = 170 + h % 90;
    if (path.find("SELECTGRUNT") != std::string::npos) pitch += 60;
    if (path.find("DEATH") != std::string::npos) pitch -= 50;
    // Bit 8 of the hash picks 2 or 3 syllables.
    const int syllables = 2 + static_cast<int>((h >> 8) % 2);
    for (int i = 0; i < syllables; ++i) {
        // Each syllable bends by -48 to +48 Hz in steps of 12, taken from its own 4 bits of the
        // hash. The next syllable starts half that bend higher, so the line drifts over its
        // syllables.
        const double rise = static_cast<double>(static_cast<int>((h >> (12 + 4 * i)) % 9) - 4) * 12;
        s.tone(pitch, pitch + rise, 35 + static_cast<int>((h >> (i * 3)) % 25), 0.7, Wave::Buzz);
        s.rest(8);
        pitch += rise / 2;
    }
    return s.wav(8);
}

}  // namespace

// Unlike demoLevelSoundNames, these paths carry their extension, and two of them are XMI music
// rather than WAV.
const std::vector<std::string>& demoMissingSounds() {
    static const std::vector<std::string> missing = {
        "VOICES/ACKNOWLEDGE/GOODCOMMANDJ.WAV",
        "VOICES/ZORBIT/NORMALGRUNT/DEATHZ2.WAV",
        "ZORBIT/SOUNDZ/NORMALGRUNT/IMPACTMM4.WAV",
        "AREA1/SOUNDZ/AMBIENT/OWL.WAV",
        "AREA1/SOUNDZ/WINDMILL/SQUEAK.WAV",
        "AREA2/MIDIZ/INTRO0.XMI",
        "AREA2/MIDIZ/INTRO1.XMI",
    };
    return missing;
}

// The names carry no extension; addDemoSounds appends ".WAV".
const std::vector<std::string>& demoLevelSoundNames() {
    static const std::vector<std::string> names = {
        "GAME/SOUNDZ/STRIKE",
        "GAME/SOUNDZ/SWITCHDOWN",
        "GAME/SOUNDZ/SWITCHUP",
        "GAME/SOUNDZ/SECRETSWITCH",
        "GAME/SOUNDZ/BRICKBREAK",
        "GAME/SOUNDZ/FINISHLEVEL",
        "GAME/SOUNDZ/POWERUP",
        "GAME/SOUNDZ/TREASURE",
        "GAME/SOUNDZ/STATZTABTOGGLE",
        "GAME/SOUNDZ/GOOCOOKING1",
        "GAME/SOUNDZ/COOKINGCOMPLETE",
        "GAME/SOUNDZ/TIMEBOMB1",
        "GAME/SOUNDZ/EXPLOSION1",
        "GAME/SOUNDZ/TELEPORTEROPEN",
        "GAME/SOUNDZ/TELEPORTERCLOSE",
        "ZORBIT/SOUNDZ/NORMALGRUNT/IMPACTMM1",
        "ZORBIT/SOUNDZ/NORMALGRUNT/IMPACTMM2",
        "ZORBIT/SOUNDZ/NORMALGRUNT/IMPACTMM3",
        "ZORBIT/SOUNDZ/NORMALGRUNT/IMPACTMM4",
        "ZORBIT/SOUNDZ/NORMALGRUNT/NORMALGRUNTD1A",
        "ZORBIT/SOUNDZ/DEATHZ/DEATHZHOLEZ1",
        "ZORBIT/SOUNDZ/DEATHZ/DEATHZSINK1",
        "ZORBIT/SOUNDZ/DEATHZ/DEATHZSQUASH1A",
        "ZORBIT/SOUNDZ/DEATHZ/DEATHZMELT1A",
        "ZORBIT/SOUNDZ/DEATHZ/DEATHZBURN1A",
        "ZORBIT/SOUNDZ/DEATHZ/DEATHZEXPLODE1A",
        "ZORBIT/SOUNDZ/SHOVELGRUNT/LOSEITEM",
        "ZORBIT/SOUNDZ/CLUBGRUNT/LOSEITEM",
        "ZORBIT/SOUNDZ/GAUNTLETZGRUNT/LOSEITEM",
        "ZORBIT/SOUNDZ/GOOBERGRUNT/GOOBERGRUNTUI1",
        "ZORBIT/SOUNDZ/TOOBGRUNT/TOOBZGRUNTUI1B",
    };
    return names;
}


void addDemoSounds(RezWriter& rez) {
    // Writing the same path twice keeps the last bytes. A tile sound that is also in the list
    // gives the same bytes, because levelSound depends only on the name.
    SoundFiles files;  // each path once, in a fixed order
    for (const std::string& name : demoLevelSoundNames()) files[name + ".WAV"] = levelSound(name);
    for (const std::string& name : tileSoundNames()) files[name + ".WAV"] = levelSound(name);
    for (VoiceGroup group : allVoiceGroups()) {
        const VoiceTable& table = voiceTable(group);
        for (const std::string& suffix : table.suffixes) {
            const std::string path = table.prefix + suffix;
            files[path + ".WAV"] = voiceSound(path);
        }
    }
    // The music and ambience parts add into the same map; addAmbience also gets rez for what it
    // writes there itself.
    addDemoMusic(files);
    addAmbience(rez, files);

    // Erasing after every part has added its files removes a missing path whichever part made it.
    // A path no part added is simply not there to erase.
    for (const std::string& path : demoMissingSounds()) files.erase(path);
    // The files reach the archive in sorted path order.
    for (const auto& [path, bytes] : files) rez.add(path, bytes);
}

}  // namespace zorbit::testkit::demo
