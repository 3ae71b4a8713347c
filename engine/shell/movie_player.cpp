/*
 * Plays one Smacker movie out of a pack, from a mapped file or from given bytes. Its clock follows
 * the sound's position while the movie's audio plays, and otherwise the elapsed time it is given.
 * Skipping, or a damaged frame, stops the sound and ends the movie.
 */
#include "engine/shell/movie_player.h"

#include <algorithm>
#include <stdexcept>

#include "engine/base/log.h"

namespace zorbit {

MoviePlayer::MoviePlayer(const std::string& packPath, int32_t number, MovieSound* sound)
    : mapping_(std::make_unique<MappedFile>(packPath)), sound_(sound) {
    open(mapping_->view(), packPath, number);
}

MoviePlayer::MoviePlayer(ByteView pack, const std::string& packPath, int32_t number, MovieSound* sound)
    : sound_(sound) {
    open(pack, packPath, number);
}

MoviePlayer::~MoviePlayer() {
    if (soundPlaying_) sound_->stop();
}

void MoviePlayer::open(ByteView pack, const std::string& packPath, int32_t number) {
    std::vector<SmackerMovieInfo> movies = findSmackerMovies(pack);
    // Negative or too-large numbers throw, naming the pack.
    if (number < 0 || static_cast<size_t>(number) >= movies.size())
        throw std::runtime_error("Film " + std::to_string(number) + " fehlt in " + packPath);
    uint32_t offset = movies[static_cast<size_t>(number)].offset;
    movie_ = std::make_unique<SmackerMovie>(pack.sub(offset, pack.size() - offset));
    movie_->nextFrame();
    if (sound_) {
        SmackerAudio audio = movie_->decodeAudio();
        if (!audio.samples.empty()) soundPlaying_ = sound_->start(audio);
    }
    logMessage("Film %d aus %s: %dx%d, %d Bilder", number, packPath.c_str(), movie_->width(), movie_->height(),
               movie_->frameCount());
}

void MoviePlayer::advance(double elapsedMs) {
    if (skipped_) return;
    // With sound, the clock takes the sound's position but never goes backwards. Without sound,
    // negative elapsed times are ignored.
    double p = soundPlaying_ ? sound_->positionMs() : -1;
    if (p >= 0)
        clock_ = std::max(clock_, p);
    else
        clock_ += std::max(elapsedMs, 0.0);
    try {
        // Decodes frames until the next frame is not yet due or the movie has none left. For
        // example, with 50 ms frames, a clock of 120 at frame 0 advances to frame 2, since frame 3
        // starts at 150.
        while ((movie_->frameIndex() + 1) * movie_->frameMs() <= clock_ && movie_->nextFrame()) {
        }
    } catch (const std::exception& e) {
        // A damaged frame ends the movie where it is; the game goes on.
        logMessage("%s", e.what());
        skip();
    }
}

// With 100 frames of 50 ms, the movie runs until the clock reaches 5000.
bool MoviePlayer::running() const { return !skipped_ && movie_->frameCount() * movie_->frameMs() > clock_; }

void MoviePlayer::skip() {
    skipped_ = true;
    if (soundPlaying_) sound_->stop();
    // Cleared so that the destructor does not stop the sound a second time.
    soundPlaying_ = false;
}

}  // namespace zorbit
