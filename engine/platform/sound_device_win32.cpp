/*
 * Puts the sound card and the MIDI port of Windows behind SoundDevice and MidiOutput: DirectSound
 * 8 for the looping ring buffer, WinMM for MIDI short messages, and WinMM again for the 1 ms timer
 * period. openSoundDevice builds a DirectSoundDevice, whose open creates the device, sets the
 * priority level, tries to give the primary buffer the stream's format, then creates, zero-fills
 * and starts the looping secondary buffer. cursors and write each restore a lost buffer once and
 * retry, and close releases the three interfaces in reverse order of creation.
 */
#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include <cstdio>
#include <stdexcept>

#include "engine/platform/sound_device.h"

namespace zorbit {
namespace {

// snprintf bounds the text to 160 bytes, so a long call name is cut short rather than overrunning;
// check uses it, and so does the warning about the primary buffer's format.
std::string failed(const char* call, HRESULT hr) {
    char text[160];
    std::snprintf(text, sizeof text, "%s fehlgeschlagen (HRESULT 0x%08lX)", call, static_cast<unsigned long>(hr));
    return text;
}

// Any failure HRESULT throws; success codes other than S_OK pass.
void check(const char* call, HRESULT hr) {
    if (FAILED(hr)) throw std::runtime_error("DirectSound: " + failed(call, hr));
}

// Nulling the pointer makes a repeated release a no-op.
template <class T>
void release(T*& p) {
    if (p) p->Release();
    p = nullptr;
}

class DirectSoundDevice : public SoundDevice {
public:
    DirectSoundDevice(HWND window, uint32_t rate, uint32_t bufferBytes,
                      const std::function<void(const std::string&)>& warn) {
        // A constructor that throws never reaches the destructor, so whatever open created before
        // the failure is released here before the exception goes on.
        try {
            open(window, rate, bufferBytes, warn);
        } catch (...) {
            close();
            throw;
        }
    }
    ~DirectSoundDevice() override { close(); }

    bool cursors(uint32_t& play, uint32_t& write) override {
        DWORD p = 0, w = 0;
        HRESULT hr = secondary_->GetCurrentPosition(&p, &w);
        // A lost buffer gets one Restore and one retry; a failed Restore returns false, and any
        // other failure of the retry throws through check.
        if (hr == DSERR_BUFFERLOST) {
            if (!restore()) return false;
            hr = secondary_->GetCurrentPosition(&p, &w);
        }
        check("GetCurrentPosition", hr);
        play = p;
        write = w;
        return true;
    }

    uint32_t write(uint32_t offset, uint32_t bytes,
                   const std::function<void(int16_t*, uint32_t)>& fill) override {
        void *a = nullptr, *b = nullptr;
        DWORD na = 0, nb = 0;
        // When offset + bytes passes the buffer's end, Lock gives two regions: with 8000 bytes,
        // offset 7000 and 2000 asked, a is 1000 bytes at 7000 and b is 1000 at 0, so fill runs
        // twice with 250 frames each.
        HRESULT hr = secondary_->Lock(offset, bytes, &a, &na, &b, &nb, 0);
        if (hr == DSERR_BUFFERLOST) {
            if (!restore()) return 0;
            hr = secondary_->Lock(offset, bytes, &a, &na, &b, &nb, 0);
        }
        check("Lock", hr);
        // A frame is 4 bytes (two 16-bit channels); a region shorter than one frame is not filled.
        if (a && na >= 4) fill(static_cast<int16_t*>(a), na / 4);
        if (b && nb >= 4) fill(static_cast<int16_t*>(b), nb / 4);
        secondary_->Unlock(a, na, b, nb);
        // The bytes actually locked, which the caller uses rather than the amount asked for.
        return na + nb;
    }

    void stop() override {
        if (secondary_) secondary_->Stop();
    }

private:
    void open(HWND window, uint32_t rate, uint32_t bufferBytes, const std::function<void(const std::string&)>& warn) {
        check("DirectSoundCreate8", DirectSoundCreate8(nullptr, &device_, nullptr));
        // The priority level is what allows the primary buffer's format to be set; without a
        // window the desktop window stands in.
        check("SetCooperativeLevel",
              device_->SetCooperativeLevel(window ? window : GetDesktopWindow(), DSSCL_PRIORITY));
        WAVEFORMATEX format{};
        format.wFormatTag = WAVE_FORMAT_PCM;
        format.nChannels = 2;
        format.nSamplesPerSec = rate;
        format.wBitsPerSample = 16;
        // Two channels of 2 bytes give 4 bytes a frame; at 22050 Hz that is 88200 bytes a second.
        format.nBlockAlign = 4;
        format.nAvgBytesPerSec = rate * 4;
        DSBUFFERDESC primaryDesc{};
        primaryDesc.dwSize = sizeof primaryDesc;
        primaryDesc.dwFlags = DSBCAPS_PRIMARYBUFFER;
        // The primary buffer is optional: when it cannot be created or given the format, set-up
        // goes on with at most a warning.
        if (SUCCEEDED(device_->CreateSoundBuffer(&primaryDesc, &primary_, nullptr))) {
            HRESULT hr = primary_->SetFormat(&format);
            if (FAILED(hr)) warn(failed("Format des primären Puffers", hr));
        }
        DSBUFFERDESC desc{};
        desc.dwSize = sizeof desc;
        // GETCURRENTPOSITION2 asks for the accurate play cursor; GLOBALFOCUS keeps the buffer
        // audible while another window has the focus.
        desc.dwFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_GLOBALFOCUS;
        desc.dwBufferBytes = bufferBytes;
        desc.lpwfxFormat = &format;
        IDirectSoundBuffer* buffer = nullptr;
        check("CreateSoundBuffer", device_->CreateSoundBuffer(&desc, &buffer, nullptr));
        secondary_ = buffer;
        void *a = nullptr, *b = nullptr;
        DWORD na = 0, nb = 0;
        // Zeroing the whole buffer before Play makes the loop start in silence.
        check("Lock", secondary_->Lock(0, bufferBytes, &a, &na, &b, &nb, 0));
        if (a) ZeroMemory(a, na);
        if (b) ZeroMemory(b, nb);
        secondary_->Unlock(a, na, b, nb);
        check("Play", secondary_->Play(0, 0, DSBPLAY_LOOPING));
    }

    bool restore() {
        // Restore does not restart playback, so looping play is started again from position 0.
        if (FAILED(secondary_->Restore())) return false;
        secondary_->Play(0, 0, DSBPLAY_LOOPING);
        return true;
    }

    void close() {
        release(secondary_);
        release(primary_);
        release(device_);
    }

    IDirectSound8* device_ = nullptr;
    IDirectSoundBuffer* primary_ = nullptr;
    IDirectSoundBuffer* secondary_ = nullptr;
};

class WinmmMidiOutput : public MidiOutput {
public:
    explicit WinmmMidiOutput(HMIDIOUT handle) : handle_(handle) {}
    ~WinmmMidiOutput() override { midiOutClose(handle_); }
    void send(uint32_t message) override { midiOutShortMsg(handle_, message); }
    void reset() override { midiOutReset(handle_); }

private:
    HMIDIOUT handle_;
};

}  // namespace

std::unique_ptr<SoundDevice> openSoundDevice(void* window, uint32_t rate, uint32_t bufferBytes,
                                             const std::function<void(const std::string&)>& warn) {
    return std::make_unique<DirectSoundDevice>(static_cast<HWND>(window), rate, bufferBytes, warn);
}

MidiOpenResult openMidiOutput(uint32_t deviceId) {
    MidiOpenResult result;
    HMIDIOUT handle = nullptr;
    // kMidiMapper selects the MIDI mapper; any other id is passed on as a device number, with no
    // callback.
    MMRESULT r = midiOutOpen(&handle, deviceId == kMidiMapper ? MIDI_MAPPER : deviceId, 0, 0, CALLBACK_NULL);
    // On failure output stays null and the error and the device count go to the log.
    if (r != MMSYSERR_NOERROR) {
        result.error = r;
        result.deviceCount = midiOutGetNumDevs();
        return result;
    }
    result.output = std::make_unique<WinmmMidiOutput>(handle);
    return result;
}

// timeEndPeriod runs only when timeBeginPeriod succeeded, keeping the two calls paired.
TimerResolution::TimerResolution() : granted_(timeBeginPeriod(1) == TIMERR_NOERROR) {}
TimerResolution::~TimerResolution() {
    if (granted_) timeEndPeriod(1);
}

void raiseCurrentThreadPriority() { SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL); }

}  // namespace zorbit
