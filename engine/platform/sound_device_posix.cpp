#include <exception>
#include <stdexcept>

#include "engine/base/files.h"
#include "engine/platform/fluid_soundfont.h"
#include "engine/platform/fluid_synth_output.h"
#include "engine/platform/sdl_sound_device.h"
#include "engine/platform/sound_device.h"
#include "engine/base/setting_lines.h"
#include "engine/base/environment.h"
#include "engine/base/run_flags.h"

namespace zorbit {

namespace {
// The rate of the sound output whose stream the synthesizer joins.
constexpr uint32_t kStreamRate = 22050;
}  // namespace

// The native sound goes through SDL; background runs stay silent, so tests
// and tools never depend on a sound card.
std::unique_ptr<SoundDevice> openSoundDevice(void*, uint32_t rate, uint32_t bufferBytes,
                                             const std::function<void(const std::string&)>&) {
    if (isBackgroundRun()) throw std::runtime_error("SDL: im Hintergrundlauf ohne Tonausgabe");
    return openSdlSoundDevice(rate, bufferBytes);
}

// The native music is FluidSynth, heard through the sound output's stream.
MidiOpenResult openMidiOutput(uint32_t) {
    MidiOpenResult result;
    if (isBackgroundRun()) {
        result.failure = "im Hintergrundlauf ohne Synthesizer";
        return result;
    }
    const std::string settingFile = joinPath(executableDirectory(), "music.ini");
    const SoundFontChoice choice =
        findSoundFont(getEnvironment("ZORBIT_SOUNDFONT").value_or(""),
                      soundFontSetting(readTextFile(settingFile).value_or("")), settingFile, debianSoundFontPlaces(),
                      [](const std::string& path) { return fileExists(path); });
    if (choice.path.empty()) {
        result.failure = "keine SoundFont gefunden (gesucht: " + choice.looked + ")";
        return result;
    }
    try {
        result.output = openFluidSynth(choice.path, kStreamRate);
        result.opened = "FluidSynth mit " + choice.path;
    } catch (const std::exception& e) {
        result.failure = e.what();
    }
    return result;
}

TimerResolution::TimerResolution() = default;
TimerResolution::~TimerResolution() = default;

void raiseCurrentThreadPriority() {}

}  // namespace zorbit
