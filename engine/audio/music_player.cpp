/*
 * Plays XMI or MID pieces from the game archives on a MIDI output driven by its own timing thread.
 * The thread advances the sequencer by the clock's elapsed time under the player's lock. Each
 * public call that touches the sequencer or the song cache takes the same lock. Songs are loaded
 * once and cached by name, failures included. Without a MIDI output the sequencer still runs and
 * its messages go nowhere.
 */
#include "engine/audio/music_player.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <system_error>

#include "engine/audio/xmi.h"
#include "engine/base/text.h"
#include "engine/data/rez_archive.h"
#include "engine/base/log.h"

namespace zorbit {

MusicPlayer::MusicPlayer(const GameArchives* archives, uint32_t deviceId)
    : MusicPlayer(archives, deviceId, openMidiOutput(deviceId), createSystemClock()) {}

MusicPlayer::MusicPlayer(const GameArchives* archives, uint32_t deviceId, MidiOpenResult opened,
                         std::unique_ptr<Clock> clock)
    : archives_(archives), output_(std::move(opened.output)), clock_(std::move(clock)) {
    if (!output_ && !opened.failure.empty()) {
        logMessage("Musik aus (läuft still weiter): %s", opened.failure.c_str());
    } else if (!output_) {
        logMessage("Musik aus (läuft still weiter): midiOutOpen fehlgeschlagen (Fehler %u, %u Geräte)", opened.error,
                   opened.deviceCount);
    } else if (!opened.opened.empty()) {
        logMessage("Musik: %s", opened.opened.c_str());
    } else if (deviceId == kMidiMapper) {
        logMessage("Musik: MIDI-Mapper geöffnet");
    } else {
        logMessage("Musik: MIDI-Ausgabe %u geöffnet", deviceId);
    }
    MidiOutput* output = output_.get();
    // The lambda captures the raw output, which stays valid until output_ is reset in the
    // destructor after the thread has joined; with no output every send does nothing.
    send_ = [output](uint32_t message) {
        if (output) output->send(message);
    };
    timer_ = std::make_unique<TimerResolution>();
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        // If the thread cannot start, the output and timer are released here before throwing,
        // since a constructor that throws runs no destructor of its own class.
        if (output_) output_->reset();
        output_.reset();
        timer_.reset();
        throw std::runtime_error("Musik: Faden nicht startbar");
    }
}

MusicPlayer::~MusicPlayer() {
    // The thread is joined before the lock is taken, so it cannot be inside advance while the
    // sequencer stops and the output is reset.
    stop_.set();
    if (thread_.joinable()) thread_.join();
    std::lock_guard<std::mutex> guard(lock_);
    sequencer_.stop(send_);
    if (output_) output_->reset();
    output_.reset();
    timer_.reset();
    cache_.clear();
}

void MusicPlayer::run() {
    raiseCurrentThreadPriority();
    double previous = clock_->seconds();
    do {
        const double now = clock_->seconds();
        // A stall is not caught up: at most a quarter second per turn.
        const double elapsed = std::clamp(now - previous, 0.0, 0.25);
        previous = now;
        std::lock_guard<std::mutex> guard(lock_);
        sequencer_.advance(elapsed, send_);
    } while (!stop_.wait(2));
}

// Callers must hold lock_. A name without .XMI or .MID gets .XMI appended, so "TITLE" becomes
// "TITLE.XMI".
std::shared_ptr<const MidiSong> MusicPlayer::load(const std::string& path) {
    std::string key = path;
    if (!endsWith(key, ".XMI") && !endsWith(key, ".MID")) key += ".XMI";
    auto hit = cache_.find(key);
    if (hit != cache_.end()) return hit->second;
    std::shared_ptr<const MidiSong> song;
    try {
        const RezEntry* entry = archives_ ? archives_->find(key) : nullptr;
        if (!entry) throw std::runtime_error("Datei fehlt in den Spieldaten: " + key);
        const ByteView bytes = archives_->view(*entry);
        if (endsWith(key, ".MID")) {
            song = std::make_shared<MidiSong>(parseMidi(bytes));
        } else {
            XmiStats stats;
            // XMI is first turned into Standard MIDI bytes, then parsed like a MID file.
            const std::vector<uint8_t> midi = convertXmi(bytes, 0, stats);
            song = std::make_shared<MidiSong>(parseMidi(ByteView(midi.data(), static_cast<uint32_t>(midi.size()))));
            logMessage("Musik: %s gewandelt, %u Noten, %.1f s", key.c_str(), unsigned(stats.notes), song->duration);
        }
    } catch (const std::exception& e) {
        logMessage("Musik: %s: %s", key.c_str(), e.what());
    }
    // A failed load is cached as null, so it is logged once and not retried.
    cache_.emplace(key, song);
    return song;
}

std::shared_ptr<const MidiSong> MusicPlayer::song(const std::string& path) {
    std::lock_guard<std::mutex> guard(lock_);
    return load(path);
}

bool MusicPlayer::play(const std::string& path, bool loop) {
    std::lock_guard<std::mutex> guard(lock_);
    auto song = load(path);
    if (!song) return false;
    sequencer_.play(std::move(song), loop, send_);
    return true;
}

bool MusicPlayer::playIntroThen(const std::string& intro, const std::string& piece) {
    std::lock_guard<std::mutex> guard(lock_);
    auto first = load(intro);
    auto second = load(piece);
    if (!first && !second) return false;
    // The intro plays once with the piece queued to loop after it; if only the piece loads it
    // loops alone, and if only the intro loads it plays once.
    if (first) {
        sequencer_.play(std::move(first), false, send_);
        if (second) sequencer_.queue(std::move(second), true);
    } else {
        sequencer_.play(std::move(second), true, send_);
    }
    return true;
}

void MusicPlayer::stop() {
    std::lock_guard<std::mutex> guard(lock_);
    sequencer_.stop(send_);
}

void MusicPlayer::setVolume(float volume) {
    std::lock_guard<std::mutex> guard(lock_);
    sequencer_.setVolume(volume, send_);
}

}  // namespace zorbit
