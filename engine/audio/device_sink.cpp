/*
 * Routes the engine's sound requests to two devices. Sounds go to the sound output's mixer, scaled
 * by the effects or voice volume. XMI music goes to the MIDI music player, and any other music
 * file loops through the mixer. The music player's stream is attached to the output at
 * construction and detached before either is destroyed. The current music pair and the mixer id of
 * WAV music are kept, so a repeated request is ignored and a volume change reaches the playing
 * music.
 */
#include "engine/audio/device_sink.h"

#include <exception>

#include "engine/base/log.h"
#include "engine/base/text.h"

namespace zorbit {

// True for paths starting with "VOICES/" where only the V may be lower case and at least one
// character follows the slash: "VOICES/A.WAV" qualifies, "VOICES/" alone does not.
bool isVoicePath(const std::string& path) {
    return path.size() >= 8 && (path[0] == 'V' || path[0] == 'v') && path.compare(1, 6, "OICES/") == 0;
}

namespace {
// WAV music plays a little below the effects so that it stays behind them.
constexpr float kWavMusicGain = 0.7f;
}  // namespace

// Members are built in declaration order: the sound output before the
// music player, as the log lines show them.
DeviceSink::DeviceSink(void* window, const GameArchives* archives)
    : output_(std::make_unique<SoundOutput>(archives, window, 22050)),
      music_(std::make_unique<MusicPlayer>(archives, kMidiMapper)) {
    start();
}

DeviceSink::DeviceSink(std::unique_ptr<SoundOutput> output, std::unique_ptr<MusicPlayer> music)
    : output_(std::move(output)), music_(std::move(music)) {
    start();
}

// A synthesizer's music is heard through the sound output's stream, so
// music and sounds share one device.
void DeviceSink::start() {
    output_->setStreamSource(music_->stream());
    logMessage("Ton: %s, Musik: %s", output_->deviceActive() ? output_->deviceName().c_str() : "ohne Ausgabe (still)",
               music_->hasDevice() ? music_->deviceName().c_str() : "ohne MIDI-Gerät (still)");
}

DeviceSink::~DeviceSink() {
    // Detached first, so the output no longer reads from the player's stream; then the player goes
    // before the output it feeds.
    output_->setStreamSource(nullptr);
    music_.reset();
    output_.reset();
}

uint32_t DeviceSink::play(const std::string& path, float volume, float pan, bool loop) {
    // Voice files follow the voice volume, everything else the effects volume, times the caller's
    // own volume.
    const float category = isVoicePath(path) ? voices_ : effects_;
    return output_->play(path, category * volume, loop, pan);
}

void DeviceSink::stop(uint32_t playId) { output_->mixer().stop(playId); }

void DeviceSink::setGain(uint32_t playId, float gain) { output_->mixer().setVolume(playId, effects_ * gain); }

void DeviceSink::stopAll() {
    output_->mixer().stopAll();
    // The mixer's stopAll also ended the WAV music voice, so its id and the remembered pair are
    // cleared; otherwise a later playMusic with the same names would return early with nothing
    // playing.
    if (musicPlayId_ != 0) {
        musicPlayId_ = 0;
        intro_.clear();
        piece_.clear();
    }
}

bool DeviceSink::playMusic(const std::string& intro, const std::string& piece) {
    // A repeated request leaves the running music untouched and reports success.
    if (intro == intro_ && piece == piece_) return true;
    intro_ = intro;
    piece_ = piece;
    music_->stop();
    if (musicPlayId_ != 0) {
        output_->mixer().stop(musicPlayId_);
        musicPlayId_ = 0;
    }
    // An empty piece leaves all music stopped and reports false.
    if (piece.empty()) return false;
    // XMI pieces, matched case-insensitively, go to the MIDI player with the intro played once
    // before the looping piece; anything else loops through the mixer, centred and a little
    // quieter.
    if (endsWith(upper(piece), ".XMI")) {
        const bool started = intro.empty() ? music_->play(piece, true) : music_->playIntroThen(intro, piece);
        if (!started) logMessage("Musik %s nicht spielbar", piece.c_str());
        return started;
    }
    musicPlayId_ = output_->play(piece, musicVolume_ * kWavMusicGain, true, 0.0f);
    return musicPlayId_ != 0;
}

uint32_t DeviceSink::playClip(std::shared_ptr<const SoundClip> clip, float volume) {
    return output_->mixer().play(std::move(clip), effects_ * volume, false, 0.0f);
}

int64_t DeviceSink::positionMs(uint32_t playId) { return output_->positionMs(playId); }

void DeviceSink::setVolumes(float effects, float music) {
    effects_ = effects;
    musicVolume_ = music;
    music_->setVolume(music);
    if (musicPlayId_ != 0) output_->mixer().setVolume(musicPlayId_, music * kWavMusicGain);
}

void DeviceSink::setVoiceVolume(float voices) { voices_ = voices; }

}  // namespace zorbit

namespace zorbit {

std::unique_ptr<DeviceSink> openDeviceSink(void* window, const GameArchives* archives) {
    try {
        return std::make_unique<DeviceSink>(window, archives);
    } catch (const std::exception& e) {
        // Any exception from building the output or the music player, such as a thread that cannot
        // start, is logged and becomes a null sink.
        logMessage("%s, das Spiel läuft ohne Ton weiter", e.what());
        return nullptr;
    }
}

}  // namespace zorbit
