/*
 * Wraps a FluidSynth synthesizer as the engine's MIDI output and stream source. The constructor
 * creates the settings, then the synth, then loads the SoundFont. send() decodes packed short
 * messages into FluidSynth calls, and render() or addTo() pull interleaved stereo floats and turn
 * them into 16-bit samples. The object owns both handles and frees them in reverse order of
 * creation, also on each failing step of the constructor.
 */
#include "engine/platform/fluid_synth_output.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zorbit {

namespace {

// FluidSynth's own messages go to standard error; the engine logs its own
// lines instead.
void quiet(int, const char*, void*) {}

void silenceFluidSynthLog() {
    // Installs the no-op handler for every level from FLUID_PANIC to FLUID_DBG. It runs before the
    // settings exist, so messages during construction are dropped as well.
    for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level) fluid_set_log_function(level, quiet, nullptr);
}

class FluidSynth final : public FluidSynthOutput {
public:
    FluidSynth(const std::string& soundFont, uint32_t rate) : rate_(rate) {
        silenceFluidSynthLog();
        settings_ = new_fluid_settings();
        if (!settings_) throw std::runtime_error("FluidSynth: keine Einstellungen");
        fluid_settings_setnum(settings_, "synth.sample-rate", double(rate));
        // The SoundFont stays in ordinary memory: locking it needs rights a
        // player's process does not have.
        fluid_settings_setint(settings_, "synth.lock-memory", 0);
        synth_ = new_fluid_synth(settings_);
        // Each failure frees what already exists before throwing, because the destructor does not
        // run for a constructor that throws.
        if (!synth_) {
            delete_fluid_settings(settings_);
            throw std::runtime_error("FluidSynth: Synthesizer nicht startbar");
        }
        if (fluid_synth_sfload(synth_, soundFont.c_str(), 1) == FLUID_FAILED) {
            delete_fluid_synth(synth_);
            delete_fluid_settings(settings_);
            throw std::runtime_error("SoundFont " + soundFont + " nicht ladbar");
        }
    }

    ~FluidSynth() override {
        delete_fluid_synth(synth_);
        delete_fluid_settings(settings_);
    }

    // The packed short message of the Windows MIDI calls: status in bits
    // 0-7, the data bytes in bits 8-15 and 16-23.
    void send(uint32_t message) override {
        // The channel is the low nibble of the status byte, and the data bytes are masked to 7
        // bits: 0x00403C90 gives status 0x90, channel 0, key 0x3C and velocity 0x40.
        const int status = message & 0xF0, channel = message & 0x0F;
        const int a = (message >> 8) & 0x7F, b = (message >> 16) & 0x7F;
        switch (status) {
        case 0x80: fluid_synth_noteoff(synth_, channel, a); break;
        case 0x90:
            // A note-on with velocity 0 counts as a note-off, as MIDI defines.
            if (b == 0) fluid_synth_noteoff(synth_, channel, a);
            else fluid_synth_noteon(synth_, channel, a, b);
            break;
        case 0xA0: fluid_synth_key_pressure(synth_, channel, a, b); break;
        case 0xB0: fluid_synth_cc(synth_, channel, a, b); break;
        case 0xC0: fluid_synth_program_change(synth_, channel, a); break;
        case 0xD0: fluid_synth_channel_pressure(synth_, channel, a); break;
        // Joins the two 7-bit bytes, low byte first, into a 14-bit value: a = 0 and b = 0x40 give
        // 8192, the centre.
        case 0xE0: fluid_synth_pitch_bend(synth_, channel, a | b << 7); break;
        // System messages (status 0xF0) and anything else are ignored.
        default: break;
        }
    }

    // Channel -1 silences every channel at once.
    void reset() override { fluid_synth_all_sounds_off(synth_, -1); }
    StreamSource* stream() override { return this; }
    std::string name() const override { return "FluidSynth"; }
    uint32_t rate() const override { return rate_; }

    void render(int16_t* out, uint32_t frames) override {
        // Two floats per frame: left at even indices and right at odd ones, as the offsets 0 and 1
        // with stride 2 ask for.
        floats_.resize(size_t(frames) * 2);
        // Floats, not FluidSynth's 16-bit output: that one dithers, so even
        // silence would come out as noise of one step.
        fluid_synth_write_float(synth_, static_cast<int>(frames), floats_.data(), 0, 2, floats_.data(), 1, 2);
        // out must have room for frames * 2 samples.
        for (size_t i = 0; i < floats_.size(); ++i) out[i] = toSample(floats_[i]);
    }

    void addTo(int16_t* samples, uint32_t frames, uint32_t rate) override {
        // At another rate every note would sound at the wrong pitch.
        if (rate != rate_) return;
        mix_.resize(size_t(frames) * 2);
        render(mix_.data(), frames);
        // Adds with saturation, so music over loud sounds clips at the 16-bit limits instead of
        // wrapping around: 30000 + 10000 gives 32767.
        for (size_t i = 0; i < mix_.size(); ++i)
            samples[i] = static_cast<int16_t>(std::clamp(int32_t(samples[i]) + mix_[i], -32768, 32767));
    }

    std::vector<std::pair<int32_t, int32_t>> soundingNotes() override {
        // The vector starts out all null, so any slot FluidSynth leaves unfilled ends the loop
        // below at the first null.
        std::vector<fluid_voice_t*> voices(size_t(fluid_synth_get_polyphony(synth_)) + 1, nullptr);
        fluid_synth_get_voicelist(synth_, voices.data(), static_cast<int>(voices.size()), -1);
        std::vector<std::pair<int32_t, int32_t>> notes;
        for (fluid_voice_t* v : voices) {
            if (!v) break;
            if (fluid_voice_is_on(v)) notes.emplace_back(fluid_voice_get_channel(v), fluid_voice_get_key(v));
        }
        // Several voices can sound for one channel and key. Sorting and unique leave each pair
        // once, ordered by channel and then by key.
        std::sort(notes.begin(), notes.end());
        notes.erase(std::unique(notes.begin(), notes.end()), notes.end());
        return notes;
    }

private:
    static int16_t toSample(float v) {
        // Scales [-1, 1] to ±32767 with rounding and clamps anything louder: 0.5 gives 16384
        // (lround of 16383.5), and -1.2 gives -32768.
        return static_cast<int16_t>(std::clamp(std::lround(double(v) * 32767.0), -32768L, 32767L));
    }

    const uint32_t rate_;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    // Scratch buffers are reused across calls, so rendering allocates only when the frame count
    // grows.
    std::vector<float> floats_;
    std::vector<int16_t> mix_;
};

}  // namespace

std::unique_ptr<FluidSynthOutput> openFluidSynth(const std::string& soundFont, uint32_t rate) {
    return std::make_unique<FluidSynth>(soundFont, rate);
}

}  // namespace zorbit
