/*
 * Plays game sounds on a sound device, or mixes them silently when none opens. Construction opens
 * the device with a 500 ms ring buffer and starts one worker thread. run wakes every 10 ms and
 * either calls service or calls mixSilently. service tops the ring up to the lead ahead of the
 * play cursor with mixer output plus any stream source. mixSilently advances the mixer at clock
 * pace. Once service throws, silent mixing takes over for the rest of the object's life. clip
 * decodes each WAV path once, caching failures as empty entries, and play hands the clips to the
 * mixer.
 */
#include "engine/audio/sound_output.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <system_error>

#include "engine/data/rez_archive.h"
#include "engine/base/log.h"

namespace zorbit {

SoundOutput::SoundOutput(const GameArchives* archives, void* window, uint32_t rate)
    : SoundOutput(archives,
                  [window](uint32_t r, uint32_t bytes, const std::function<void(const std::string&)>& warn) {
                      return openSoundDevice(window, r, bytes, warn);
                  },
                  createSystemClock(), rate) {}

SoundOutput::SoundOutput(const GameArchives* archives, const SoundDeviceOpener& openDevice,
                         std::unique_ptr<Clock> clock, uint32_t rate)
    : archives_(archives),
      mixer_(rate),
      clock_(std::move(clock)),
      bufferBytes_(mixer_.outputRate() * 500 / 1000 * 4),
      leadBytes_(mixer_.outputRate() * 100 / 1000 * 4) {
    start(openDevice);
}

void SoundOutput::start(const SoundDeviceOpener& openDevice) {
    const uint32_t rate = mixer_.outputRate();
    try {
        device_.reset();
        device_ = openDevice(rate, bufferBytes_, [](const std::string& line) {
            logMessage("Ton: %s, Ausgabe läuft trotzdem", line.c_str());
        });
        if (!device_) throw std::runtime_error("DirectSound: kein Gerät");
        uint32_t play = 0, write = 0;
        if (!device_->cursors(play, write)) throw std::runtime_error("DirectSound: Puffer verloren");
        // Writing begins at the device's write cursor, reduced into the ring.
        writeOffset_ = write % bufferBytes_;
        deviceName_ = device_->name();
        deviceActive_ = true;
        logMessage("Ton: %s %u Hz 16 Bit Stereo, Puffer %u ms, Vorlauf %u ms", deviceName_.c_str(), rate, 500u, 100u);
    } catch (const std::exception& e) {
        // Any failure while opening leaves the object without a device; the thread below still
        // starts and mixes silently.
        device_.reset();
        deviceName_.clear();
        deviceActive_ = false;
        logMessage("Ton aus (läuft still weiter): %s", e.what());
    }
    // The silent mix counts from here, whether or not a device opened.
    startTime_ = clock_->seconds();
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        // Without a thread nothing would service the device, so the device is released before the
        // error leaves the constructor.
        device_.reset();
        throw std::runtime_error("Ton: Faden nicht startbar");
    }
}

SoundOutput::~SoundOutput() {
    // The thread is stopped and joined before the device is stopped and released, because service
    // uses the device and the counters.
    stop_.set();
    if (thread_.joinable()) thread_.join();
    if (device_) device_->stop();
    logMessage("Ton: %.1f s ausgegeben, %u Aussetzer", double(framesWritten_.load()) / mixer_.outputRate(),
               dropouts_.load());
    device_.reset();
    std::lock_guard<std::mutex> guard(cacheLock_);
    cache_.clear();
}

void SoundOutput::run() {
    raiseCurrentThreadPriority();
    // wait returns true once stop_ is set, which ends the loop; otherwise each turn follows a 10
    // ms wait.
    while (!stop_.wait(10)) {
        if (deviceActive_) {
            try {
                service();
            } catch (const std::exception& e) {
                logMessage("Ton: Ausgabe beendet, läuft still weiter: %s", e.what());
                // After a failure the device is stopped and silent mixing restarts from now with
                // its frame count reset.
                deviceActive_ = false;
                device_->stop();
                startTime_ = clock_->seconds();
                silentFrames_ = 0;
            }
        } else {
            mixSilently();
        }
    }
}

void SoundOutput::mixSilently() {
    // Frames due since startTime_: after 2 s at 22050 Hz the target is 44100 frames.
    const double elapsed = std::max(0.0, clock_->seconds() - startTime_);
    const auto target = static_cast<uint64_t>(double(mixer_.outputRate()) * elapsed);
    if (target <= silentFrames_) return;
    // At most one second per turn: a stalled thread skips the rest rather
    // than mixing a backlog.
    const auto n = static_cast<uint32_t>(std::min<uint64_t>(mixer_.outputRate(), target - silentFrames_));
    // Two samples per stereo frame.
    scratch_.resize(size_t(n) * 2);
    mixer_.mix(scratch_.data(), n);
    silentFrames_ = target;
}

void SoundOutput::service() {
    const uint32_t size = bufferBytes_;
    uint32_t play = 0, write = 0;
    if (!device_->cursors(play, write)) return;
    play %= size;
    write %= size;
    // Bytes from the play cursor to the next write position around the ring: size 44100, play
    // 44000 and writeOffset_ 500 give queued = 600.
    uint32_t queued = (size - play + writeOffset_) % size;
    const uint32_t guard = (size - play + write) % size;
    // guard is the span from the play cursor to the write cursor, which must not be written.
    // target keeps at least the lead, and at least a quarter lead past the write cursor: guard
    // 1000 with lead 8820 gives max(8820, 3205) = 8820.
    const uint32_t target = std::max(leadBytes_, guard + leadBytes_ / 4);
    // Queued data short of the write cursor means the play cursor overtook it; more than target
    // means writeOffset_ no longer matches the cursors.
    if (queued < guard || queued > target) {
        // The data ran out (or the offset went stale): start again at the
        // write cursor.
        writeOffset_ = write;
        // A reset before anything was written is the start, not a dropout.
        if (framesWritten_.load() != 0) ++dropouts_;
        queued = guard;
    }
    if (queued >= target) return;
    // Rounded down to whole frames: target 8820 and queued 3001 give 5819 & ~3 = 5816 bytes.
    const uint32_t bytes = (target - queued) & ~3u;
    if (bytes == 0) return;
    // The mixer fills the frames, then the stream source adds to them under streamLock_, so
    // setStreamSource cannot swap it mid-write. The offset and frame count advance by the byte
    // count that write returns.
    const uint32_t locked = device_->write(writeOffset_, bytes, [this](int16_t* samples, uint32_t frames) {
        mixer_.mix(samples, frames);
        std::lock_guard<std::mutex> guard(streamLock_);
        if (stream_) stream_->addTo(samples, frames, mixer_.outputRate());
    });
    writeOffset_ = (writeOffset_ + locked) % size;
    framesWritten_ += locked / 4;
}

void SoundOutput::setStreamSource(StreamSource* source) {
    std::lock_guard<std::mutex> guard(streamLock_);
    stream_ = source;
}

std::shared_ptr<const SoundClip> SoundOutput::clip(const std::string& path) {
    std::string key = path;
    // Keys always end in ".WAV", so a path with and without the extension shares one entry.
    if (key.size() < 4 || key.compare(key.size() - 4, 4, ".WAV") != 0) key += ".WAV";
    std::lock_guard<std::mutex> guard(cacheLock_);
    auto hit = cache_.find(key);
    if (hit != cache_.end()) return hit->second;
    std::shared_ptr<const SoundClip> loaded;
    try {
        const RezEntry* entry = archives_ ? archives_->find(key) : nullptr;
        if (!entry) throw std::runtime_error("nicht im Archiv");
        loaded = makeSoundClip(parseWav(archives_->view(*entry)));
    } catch (const std::exception& e) {
        logMessage("Ton: %s: %s", key.c_str(), e.what());
    }
    // Failures are cached as empty pointers as well, so a missing or broken file is loaded and
    // logged only once.
    cache_.emplace(key, loaded);
    return loaded;
}

uint32_t SoundOutput::play(const std::string& path, float volume, bool loop, float pan) {
    return mixer_.play(clip(path), volume, loop, pan);
}

int64_t SoundOutput::positionMs(uint32_t playId) const {
    const int64_t ms = mixer_.positionMs(playId);
    // Negative positions pass through unchanged, and without a device nothing trails.
    if (ms < 0 || !deviceActive_) return ms;
    // What is heard trails what was mixed by the lead.
    return ms <= 100 ? 0 : ms - 100;
}

}  // namespace zorbit
