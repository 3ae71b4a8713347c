#pragma once
// The game's sounds on the sound card: a cache of decoded WAV files, the
// mixer, and a thread that keeps the device's ring buffer 100 ms ahead of
// its play cursor. Without a device the same thread mixes at wall-clock
// pace and throws the result away, so playback positions advance alike.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/audio/stop_event.h"
#include "engine/platform/clock.h"
#include "engine/platform/sound_device.h"

namespace zorbit {

class GameArchives;

using SoundDeviceOpener = std::function<std::unique_ptr<SoundDevice>(
    uint32_t rate, uint32_t bufferBytes, const std::function<void(const std::string&)>& warn)>;

class SoundOutput {
public:
    // The default device on window (null: the desktop window).
    SoundOutput(const GameArchives* archives, void* window, uint32_t rate = 22050);
    // Any device and clock (tests, tools).
    SoundOutput(const GameArchives* archives, const SoundDeviceOpener& openDevice, std::unique_ptr<Clock> clock,
                uint32_t rate = 22050);
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    uint32_t play(const std::string& path, float volume, bool loop, float pan);
    // The decoded clip, empty when the file is missing or broken (logged
    // once per path).
    std::shared_ptr<const SoundClip> clip(const std::string& path);
    int64_t positionMs(uint32_t playId) const;
    Mixer& mixer() { return mixer_; }

    // Software-made sound added to the device's stream after the mixer
    // (music from a synthesizer); null to stop. The caller keeps it alive
    // until it is replaced.
    void setStreamSource(StreamSource* source);

    bool deviceActive() const { return deviceActive_.load(); }
    // The device's name as the log gives it, empty without one.
    const std::string& deviceName() const { return deviceName_; }
    uint64_t framesWritten() const { return framesWritten_.load(); }
    uint32_t dropouts() const { return dropouts_.load(); }
    uint32_t bufferBytes() const { return bufferBytes_; }
    uint32_t leadBytes() const { return leadBytes_; }

private:
    void start(const SoundDeviceOpener& openDevice);
    void run();
    void service();
    void mixSilently();

    const GameArchives* archives_;
    Mixer mixer_;
    std::unique_ptr<Clock> clock_;
    std::mutex cacheLock_;
    std::map<std::string, std::shared_ptr<const SoundClip>> cache_;
    std::unique_ptr<SoundDevice> device_;
    std::string deviceName_;
    std::mutex streamLock_;
    StreamSource* stream_ = nullptr;
    const uint32_t bufferBytes_;
    const uint32_t leadBytes_;
    uint32_t writeOffset_ = 0;
    StopEvent stop_;
    std::thread thread_;
    double startTime_ = 0;
    uint64_t silentFrames_ = 0;
    std::vector<int16_t> scratch_;
    std::atomic<bool> deviceActive_{false};
    std::atomic<uint64_t> framesWritten_{0};
    std::atomic<uint32_t> dropouts_{0};
};

}  // namespace zorbit
