#include <stdexcept>

#include "engine/platform/sound_device.h"

namespace zorbit {

// Native builds have no sound card: the output runs silent and music is
// sequenced without being heard.
std::unique_ptr<SoundDevice> openSoundDevice(void*, uint32_t, uint32_t, const std::function<void(const std::string&)>&) {
    throw std::runtime_error("DirectSound: auf dieser Plattform nicht vorhanden");
}

MidiOpenResult openMidiOutput(uint32_t) { return {nullptr, 2, 0}; }

TimerResolution::TimerResolution() = default;
TimerResolution::~TimerResolution() = default;

void raiseCurrentThreadPriority() {}

}  // namespace zorbit
