/*
 * Implements level sounds on a SoundSink. Positional sounds and voices take gain and pan from
 * positionalGain, measured against the view last passed to setView, and are not started when the
 * gain falls below audibleGain. voices_ keeps each grunt's current voice so that a new line stops
 * the old one; stopAll clears that map along with the sink.
 */
#include "engine/play/sink_level_sounds.h"

#include <algorithm>

namespace zorbit {

namespace {
// Sounds quieter than this are skipped rather than played.
constexpr double audibleGain = 0.01;
// The player's own grunts are heard wherever they are.
constexpr double ownVoiceGain = 0.5;
}  // namespace

void SinkLevelSounds::playPositional(const std::string& path, int32_t x, int32_t y, double volume) {
    const SoundPlacement p = positionalGain(x, y, view_);
    const double gain = p.gain * volume;
    // For example, a placement gain of 0.04 at volume 0.2 gives 0.008, so nothing is played.
    if (gain < audibleGain) return;
    sink_.play(path, static_cast<float>(gain), static_cast<float>(p.pan), false);
}

uint32_t SinkLevelSounds::playVoice(int32_t gruntId, const std::string& path, int32_t x, int32_t y, bool ownGrunt) {
    // A grunt never speaks twice at once, even when its new line is not heard.
    uint32_t& voice = voices_[gruntId];
    if (voice != 0) sink_.stop(voice);
    SoundPlacement p = positionalGain(x, y, view_);
    if (ownGrunt) p.gain = std::max(p.gain, ownVoiceGain);
    // Storing 0 when the line is too quiet means the next call has nothing to stop.
    voice = p.gain >= audibleGain ? sink_.play(path, static_cast<float>(p.gain), static_cast<float>(p.pan), false) : 0;
    return voice;
}

uint32_t SinkLevelSounds::playAmbient(const std::string& path, double gain, bool loop) {
    return sink_.play(path, static_cast<float>(gain), 0.0f, loop);
}

void SinkLevelSounds::setGain(uint32_t playId, double gain) { sink_.setGain(playId, static_cast<float>(gain)); }

void SinkLevelSounds::stop(uint32_t playId) { sink_.stop(playId); }

void SinkLevelSounds::stopAll() {
    sink_.stopAll();
    voices_.clear();
}

void SinkLevelSounds::setVolumes(double sound, double music) {
    sink_.setVolumes(static_cast<float>(sound), static_cast<float>(music));
}

void SinkLevelSounds::setVoiceVolume(double voice) { sink_.setVoiceVolume(static_cast<float>(voice)); }

void SinkLevelSounds::playMusic(const MusicChoice& music) { sink_.playMusic(music.intro, music.piece); }

}  // namespace zorbit
