#pragma once
// Which screen the application is in: the one value that its step, its
// drawing and the screen id switch on.
//
// A network match is no state of its own: it runs beside them (its lobby is a
// menu page, its level a level), and the application treats it first in
// every step, whatever the state.

#include <cstdint>

namespace zorbit {

enum class AppState : int32_t {
    // A movie plays; it takes the input and the whole picture.
    movie,
    // The loading page chose a level, which starts at the next step; the
    // page stays on screen until then.
    levelLoading,
    // A level runs and has the input and the picture.
    level,
    // A page (options or help) is open over a running level, which waits
    // under it (a match's level runs on).
    pageOverLevel,
    // No level runs: the pages of the frontend (title, menus with the
    // lobby, help, credits, loading, result).
    menus,
};

// What is on screen, from the facts in their order of precedence: a movie
// covers everything, a chosen level is loaded before anything else is
// looked at, and a page may lie over the running level.
constexpr AppState appStateOf(bool moviePlaying, bool levelChosen, bool levelRunning, bool pageOverLevel) {
    if (moviePlaying) return AppState::movie;
    if (levelChosen) return AppState::levelLoading;
    if (levelRunning) return pageOverLevel ? AppState::pageOverLevel : AppState::level;
    return AppState::menus;
}

}  // namespace zorbit
