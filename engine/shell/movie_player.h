#pragma once
// Plays one movie of the movie pack: the frames follow the movie's sound
// when it plays and reports a position, else the elapsed time.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/files.h"
#include "engine/formats/smacker.h"

namespace zorbit {

// The sound output as a movie sees it.
class MovieSound {
public:
    virtual ~MovieSound() = default;
    // Starts the clip at full volume. False when the output cannot play it
    // (a sample rate it does not support, no device): the movie then keeps
    // time by itself.
    virtual bool start(const SmackerAudio& audio) = 0;
    // Milliseconds played so far; negative while unknown.
    virtual double positionMs() const = 0;
    virtual void stop() = 0;
};

class MoviePlayer {
public:
    // Movie number of the pack (0 logo, 1 intro, 2 final); sound may be
    // null. Raises "Film N fehlt in PATH" and the decoder's messages. Shows
    // the first frame at once.
    MoviePlayer(const std::string& packPath, int32_t number, MovieSound* sound);
    // Pack bytes already in memory (tests, tools); they must outlive the player.
    MoviePlayer(ByteView pack, const std::string& packPath, int32_t number, MovieSound* sound);
    ~MoviePlayer();
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    void advance(double elapsedMs);
    bool running() const;
    // A key or click: the movie ends here and its sound stops.
    void skip();

    const SmackerMovie& movie() const { return *movie_; }
    double clockMs() const { return clock_; }
    bool soundPlaying() const { return soundPlaying_; }

private:
    void open(ByteView pack, const std::string& packPath, int32_t number);

    std::unique_ptr<MappedFile> mapping_;
    std::unique_ptr<SmackerMovie> movie_;
    MovieSound* sound_;
    bool soundPlaying_ = false;
    bool skipped_ = false;
    double clock_ = 0;
};

}  // namespace zorbit
