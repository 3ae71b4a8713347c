#pragma once
// Where the native music finds its General MIDI SoundFont: the environment
// variable "ZORBIT_SOUNDFONT", then the "soundfont" line of "music.ini"
// beside the engine, then the places where Debian's SoundFont packages put
// theirs.

#include <functional>
#include <string>
#include <vector>

namespace zorbit {

struct SoundFontChoice {
    std::string path;    // empty when none was found
    std::string looked;  // every place asked, in order, for the log line
};

// Debian's standard places: the alternative default-GM.sf2 first (it points
// to whichever GM SoundFont package the system prefers), then the small
// TimGM6mb and the larger FluidR3 of their own packages.
const std::vector<std::string>& debianSoundFontPlaces();

// The first of the environment's path, the setting's path (an empty one is
// not set) and the standard places that exists. A path given by the
// environment or the setting that does not exist is passed over, and the
// log line says so.
SoundFontChoice findSoundFont(const std::string& environment, const std::string& setting,
                              const std::string& settingFile, const std::vector<std::string>& places,
                              const std::function<bool(const std::string&)>& exists);

// The "soundfont" value of a music.ini text (the last such line), trimmed;
// empty when there is none.
std::string soundFontSetting(const std::string& text);

}  // namespace zorbit
