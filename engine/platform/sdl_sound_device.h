#pragma once
// The sound card natively: an SDL audio device that plays the sound
// output's ring buffer, 16-bit stereo at the output's rate.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/sound_device.h"

namespace zorbit {

// Opens SDL's default audio device and starts it playing a silent ring of
// bufferBytes. Raises "SDL: ..." when SDL has no audio driver or device, and
// when all it found is its dummy driver that nobody asked for (it would
// swallow the sound without a word).
std::unique_ptr<SoundDevice> openSdlSoundDevice(uint32_t rate, uint32_t bufferBytes);

}  // namespace zorbit
