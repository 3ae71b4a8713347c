/*
 * Hands a decoded movie track to the sound sink as one clip and reads the clip's position back as
 * the movie's clock. playId_ is 0 whenever this object has no clip.
 */
#include "engine/shell/movie_sound.h"

#include <memory>

#include "engine/audio/wav.h"

namespace zorbit {

SinkMovieSound::~SinkMovieSound() { stop(); }

bool SinkMovieSound::start(const SmackerAudio& audio) {
    // An earlier clip is stopped first, so one object plays at most one clip.
    stop();
    if (!playableSampleRate(audio.rate) || (audio.channels != 1 && audio.channels != 2) ||
        audio.samples.size() < static_cast<size_t>(audio.channels))
        return false;
    auto clip = std::make_shared<SoundClip>();
    clip->sampleRate = audio.rate;
    clip->channels = static_cast<uint16_t>(audio.channels);
    clip->samples = audio.samples;
    playId_ = sink_->playClip(std::move(clip), 1.0f);
    return playId_ != 0;
}

double SinkMovieSound::positionMs() const {
    return playId_ == 0 ? -1.0 : static_cast<double>(sink_->positionMs(playId_));
}

void SinkMovieSound::stop() {
    if (playId_ != 0) sink_->stop(playId_);
    playId_ = 0;
}

}  // namespace zorbit
