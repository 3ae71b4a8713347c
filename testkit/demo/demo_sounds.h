#pragma once
// What the demo lets the player hear: level sounds, the grunts' voices,
// ambience and music, all synthesised here in a few hundred kilobytes, and
// the ambience level that places sound sources on a meadow. A few sounds
// are left out on purpose, so that the engine's way of going on without a
// sound shows too.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "testkit/rez_writer.h"

namespace zorbit::testkit::demo {

// Every sound and voice the demo's levels and menus ask for (minus the
// missing ones), the music of area 1 and 2, the curse, the credits and the
// menu screens, the ambience level and its windmill.
void addDemoSounds(RezWriter& rez);

// The level whose sound sources sit in ponds and rivers, reached with "-level 9".
constexpr const char* kDemoAmbienceLevel = "AREA1/WORLDZ/LEVEL9.WWD";
// Its level file.
std::vector<uint8_t> demoAmbienceLevelFile();

// Archive paths the demo asks for but leaves out on purpose, with their
// extension: some voices and sounds, an ambient sound, a windmill sound
// and area 2's intro music.
const std::vector<std::string>& demoMissingSounds();

// Sounds the simulation asks for in the demo's levels by name (without
// ".WAV"), beyond the voice tables and the tile changes of area 1.
const std::vector<std::string>& demoLevelSoundNames();

// The parts of addDemoSounds; each adds its files by archive path.
using SoundFiles = std::map<std::string, std::vector<uint8_t>>;
// The areas', the curse's and the credits' XMI music and the screens' WAV tunes.
void addDemoMusic(SoundFiles& files);
// The ambience level with its windmill pictures and animation, and their sounds.
void addAmbience(RezWriter& rez, SoundFiles& files);

}  // namespace zorbit::testkit::demo
