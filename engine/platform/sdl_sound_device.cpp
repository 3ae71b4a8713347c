#include "engine/platform/sdl_sound_device.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace zorbit {

namespace {

// About 23 ms at 22050 Hz: short enough for the 100 ms lead the sound
// output keeps ahead of the play cursor.
constexpr Uint16 kDeviceFrames = 512;

std::runtime_error sdlFailed(const char* call) {
    return std::runtime_error(std::string("SDL: ") + call + " fehlgeschlagen (" + SDL_GetError() + ")");
}

// The ring as DirectSound has it: SDL's thread plays from the play cursor
// and leaves silence behind, so data that ran out is never heard twice.
class SdlSoundDevice final : public SoundDevice {
public:
    SdlSoundDevice(uint32_t rate, uint32_t bufferBytes) : ring_(bufferBytes, 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) throw sdlFailed("SDL_InitSubSystem(AUDIO)");
        const char* driver = SDL_GetCurrentAudioDriver();
        driverName_ = driver ? driver : "?";
        const char* wanted = SDL_getenv("SDL_AUDIODRIVER");
        if (SDL_strcasecmp(driverName_.c_str(), "dummy") == 0 && (!wanted || SDL_strcasecmp(wanted, "dummy") != 0)) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            throw std::runtime_error("SDL: kein Tongerät (nur der stumme Treiber dummy)");
        }
        SDL_AudioSpec want{};
        want.freq = static_cast<int>(rate);
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = kDeviceFrames;
        want.callback = &SdlSoundDevice::callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // No changes allowed: SDL converts to what the hardware takes, so
        // the ring always holds the mixer's own format.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ == 0) {
            const std::runtime_error error = sdlFailed("SDL_OpenAudioDevice");
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            throw error;
        }
        chunkBytes_ = std::min<uint32_t>(have.size ? have.size : uint32_t(have.samples) * 4, bufferBytes / 2);
        SDL_PauseAudioDevice(device_, 0);
    }

    ~SdlSoundDevice() override {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool cursors(uint32_t& play, uint32_t& write) override {
        // A device that went away (unplugged, its server gone) stops for
        // good: the sound output goes on silently.
        if (SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED)
            throw std::runtime_error("SDL: Tongerät ausgefallen");
        SDL_LockAudioDevice(device_);
        play = playCursor_;
        SDL_UnlockAudioDevice(device_);
        // The next period SDL takes may already be on its way.
        write = (play + chunkBytes_) % ring_.size();
        return true;
    }

    uint32_t write(uint32_t offset, uint32_t bytes,
                   const std::function<void(int16_t* samples, uint32_t frames)>& fill) override {
        const uint32_t size = static_cast<uint32_t>(ring_.size());
        bytes = std::min(bytes, size) & ~3u;
        // Mixed outside the device's lock, so SDL's thread never waits for
        // the mixer.
        scratch_.resize(bytes / 2);
        fill(scratch_.data(), bytes / 4);
        SDL_LockAudioDevice(device_);
        const uint32_t first = std::min(bytes, size - offset % size);
        std::memcpy(ring_.data() + offset % size, scratch_.data(), first);
        std::memcpy(ring_.data(), reinterpret_cast<const uint8_t*>(scratch_.data()) + first, bytes - first);
        SDL_UnlockAudioDevice(device_);
        return bytes;
    }

    void stop() override { SDL_PauseAudioDevice(device_, 1); }

    std::string name() const override { return "SDL (" + driverName_ + ")"; }

private:
    static void SDLCALL callback(void* self, Uint8* stream, int length) {
        static_cast<SdlSoundDevice*>(self)->play(stream, static_cast<uint32_t>(length));
    }

    // On SDL's audio thread, with the device's lock held.
    void play(Uint8* stream, uint32_t length) {
        const uint32_t size = static_cast<uint32_t>(ring_.size());
        while (length > 0) {
            const uint32_t n = std::min(length, size - playCursor_);
            std::memcpy(stream, ring_.data() + playCursor_, n);
            std::memset(ring_.data() + playCursor_, 0, n);
            playCursor_ = (playCursor_ + n) % size;
            stream += n;
            length -= n;
        }
    }

    std::vector<uint8_t> ring_;
    std::vector<int16_t> scratch_;
    uint32_t playCursor_ = 0;
    uint32_t chunkBytes_ = 0;
    SDL_AudioDeviceID device_ = 0;
    std::string driverName_;
};

}  // namespace

std::unique_ptr<SoundDevice> openSdlSoundDevice(uint32_t rate, uint32_t bufferBytes) {
    return std::make_unique<SdlSoundDevice>(rate, bufferBytes);
}

}  // namespace zorbit
