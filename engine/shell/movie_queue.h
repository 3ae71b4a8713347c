#pragma once
// The movies the application is to show one after the other: the start
// movies, or one chosen on the movies screen. A click or Esc skips the
// running movie once the buttons and Esc that were held when it began have
// been let go.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/frame_input.h"
#include "engine/picture/surface.h"
#include "engine/shell/movie_player.h"

namespace zorbit {

class MovieQueue {
public:
    // packPath: the movie pack, empty when none was found (nothing plays
    // then); sound may be null (movies keep their own time).
    explicit MovieQueue(std::string packPath = "", MovieSound* sound = nullptr);
    ~MovieQueue();
    MovieQueue(const MovieQueue&) = delete;
    MovieQueue& operator=(const MovieQueue&) = delete;

    void setSound(MovieSound* sound) { sound_ = sound; }
    const std::string& packPath() const { return packPath_; }

    // Queues the movies ("LOGO", "INTRO", "FINAL") behind those still to
    // come; the first starts at once when none is showing. A movie that
    // cannot be opened is logged and passed over.
    void play(const std::vector<std::string>& names);
    bool playing() const { return player_ != nullptr; }
    // One step of ms milliseconds; true in the step in which the last
    // queued movie ended.
    bool step(uint32_t ms, const FrameInput& input);
    // Black, with the running movie's frame fitted and centred.
    void render(Surface& surface) const;
    const MoviePlayer* player() const { return player_.get(); }

private:
    void startNext();

    std::string packPath_;
    MovieSound* sound_;
    std::deque<std::string> queue_;
    std::unique_ptr<MoviePlayer> player_;
    bool skippable_ = false;
};

}  // namespace zorbit
