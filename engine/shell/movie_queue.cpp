/*
 * Plays queued movie names one after another through a single MoviePlayer. play appends names and
 * starts one when none runs, startNext opens the next name that opens, step advances or skips the
 * running movie and then moves on, and render draws it over black. skippable_ is cleared at each
 * start and set only by a step in which no button or Esc is held.
 */
#include "engine/shell/movie_queue.h"

#include <exception>
#include <utility>

#include "engine/formats/smacker.h"
#include "engine/render/movie_frame.h"
#include "engine/base/log.h"

namespace zorbit {

MovieQueue::MovieQueue(std::string packPath, MovieSound* sound) : packPath_(std::move(packPath)), sound_(sound) {}

MovieQueue::~MovieQueue() = default;

void MovieQueue::play(const std::vector<std::string>& names) {
    // Without a pack nothing is ever queued, so playing() stays false and step keeps returning
    // false.
    if (packPath_.empty()) return;
    queue_.insert(queue_.end(), names.begin(), names.end());
    if (!player_) startNext();
}

void MovieQueue::startNext() {
    // The old player goes first, so a queue that runs dry leaves player_ null, and that is how
    // step reports the end.
    player_.reset();
    while (!queue_.empty()) {
        const std::string name = queue_.front();
        queue_.pop_front();
        // A click still held from the menu entry must not skip the new movie.
        skippable_ = false;
        try {
            player_ = std::make_unique<MoviePlayer>(packPath_, movieNumber(name), sound_);
            return;
        } catch (const std::exception& e) {
            logMessage("%s", e.what());
        }
    }
}

bool MovieQueue::step(uint32_t ms, const FrameInput& input) {
    if (!player_) return false;
    const bool held = input.leftDown || input.rightDown || input.esc;
    bool next = false;
    if (!held) {
        skippable_ = true;
        player_->advance(ms);
        next = !player_->running();
    } else if (skippable_) {
        player_->skip();
        next = true;
    }
    if (!next) return false;
    startNext();
    // True also when every remaining name failed to open.
    return player_ == nullptr;
}

void MovieQueue::render(Surface& surface) const {
    surface.fill(0);
    if (player_) drawMovieFrame(surface, player_->movie());
}

}  // namespace zorbit
