#pragma once
// The sound card as the sound output needs it: one looping 16-bit stereo
// ring buffer with play and write cursors (DirectSound 8 on Windows, an SDL
// audio device natively). Calls that fail raise std::runtime_error with the
// message "DirectSound: <call> fehlgeschlagen (HRESULT 0x........)" (or
// "SDL: ..." natively).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zorbit {

class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    // False when the buffer was lost and could not be restored: the caller
    // gives up this turn.
    virtual bool cursors(uint32_t& play, uint32_t& write) = 0;
    // Locks bytes at offset (a multiple of 4) and calls fill once per
    // locked region with its samples and its number of frames. Returns the
    // bytes locked, 0 when a lost buffer could not be restored.
    virtual uint32_t write(uint32_t offset, uint32_t bytes,
                           const std::function<void(int16_t* samples, uint32_t frames)>& fill) = 0;
    virtual void stop() = 0;
    // How the log names the device ("Ton: <name> 22050 Hz ...").
    virtual std::string name() const { return "DirectSound"; }
};

// Opens the default device with a looping buffer of bufferBytes, silent and
// playing; the first write goes to the write cursor. window may be null
// (the desktop window is used). warn receives lines for the log about
// steps that failed without stopping the set-up.
std::unique_ptr<SoundDevice> openSoundDevice(void* window, uint32_t rate, uint32_t bufferBytes,
                                             const std::function<void(const std::string&)>& warn);

// Sound made in software that is heard through the sound output's own
// stream: it adds frames x 2 samples (16-bit stereo, left and right
// interleaved, at the output's rate) to what the mixer made. Called from the
// sound output's thread.
class StreamSource {
public:
    virtual ~StreamSource() = default;
    virtual void addTo(int16_t* samples, uint32_t frames, uint32_t rate) = 0;
};

// The MIDI output: packed short messages, or nothing when no device opened.
class MidiOutput {
public:
    virtual ~MidiOutput() = default;
    virtual void send(uint32_t message) = 0;
    // Silences the device before it is closed.
    virtual void reset() = 0;
    // A software synthesizer is heard through the sound output's stream; a
    // MIDI port plays by itself (null).
    virtual StreamSource* stream() { return nullptr; }
    // How the log names the device ("Ton: ..., Musik: <name>").
    virtual std::string name() const { return "MIDI"; }
};

struct MidiOpenResult {
    std::unique_ptr<MidiOutput> output;  // null when none could be opened
    uint32_t error = 0;
    uint32_t deviceCount = 0;
    // Natively: why there is no output (logged instead of the midiOutOpen
    // error), and what was opened (logged instead of the MIDI port's line).
    std::string failure;
    std::string opened;
};

constexpr uint32_t kMidiMapper = 0xFFFFFFFFu;
MidiOpenResult openMidiOutput(uint32_t deviceId);

// A 1 ms system timer resolution for the music thread's 2 ms wake-ups;
// the destructor gives it back when it was granted.
class TimerResolution {
public:
    TimerResolution();
    ~TimerResolution();
    TimerResolution(const TimerResolution&) = delete;
    TimerResolution& operator=(const TimerResolution&) = delete;
    bool granted() const { return granted_; }

private:
    bool granted_ = false;
};

// Raises the calling thread to above-normal priority where the platform
// has one.
void raiseCurrentThreadPriority();

}  // namespace zorbit
