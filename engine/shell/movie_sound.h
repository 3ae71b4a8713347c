#pragma once
// A movie's sound through the engine's audio output: the decoded track
// plays as one clip, and its position in the mix is the movie's clock.

#include <cstdint>

#include "engine/audio/sound_sink.h"
#include "engine/shell/movie_player.h"

namespace zorbit {

class SinkMovieSound : public MovieSound {
public:
    explicit SinkMovieSound(SoundSink& sink) : sink_(&sink) {}
    ~SinkMovieSound() override;
    SinkMovieSound(const SinkMovieSound&) = delete;
    SinkMovieSound& operator=(const SinkMovieSound&) = delete;

    // Refuses a track the output cannot play (a rate outside its range, an
    // odd channel count, no samples), so that the movie keeps its own time.
    bool start(const SmackerAudio& audio) override;
    // −1 once the clip has ended or was stopped.
    double positionMs() const override;
    void stop() override;

private:
    SoundSink* sink_;
    uint32_t playId_ = 0;
};

}  // namespace zorbit
