#pragma once
// The native music's synthesizer: FluidSynth plays the sequencer's MIDI
// messages with a General MIDI SoundFont, and its sound is rendered into
// the sound output's own stream (one device for music and sounds).

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/sound_device.h"

namespace zorbit {

class FluidSynthOutput : public MidiOutput, public StreamSource {
public:
    // Notes FluidSynth holds on now, as (channel, key) pairs in order (the
    // synthesizer's own view of what it was sent; for tests and diagnostics).
    virtual std::vector<std::pair<int32_t, int32_t>> soundingNotes() = 0;
    // Renders frames of 16-bit stereo at the synthesizer's rate into out,
    // replacing what was there.
    virtual void render(int16_t* out, uint32_t frames) = 0;
    virtual uint32_t rate() const = 0;
};

// A synthesizer at rate with the SoundFont loaded; raises
// "SoundFont <path> nicht ladbar" (or "FluidSynth: ...") when it cannot be.
std::unique_ptr<FluidSynthOutput> openFluidSynth(const std::string& soundFont, uint32_t rate);

}  // namespace zorbit
