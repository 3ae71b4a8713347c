#pragma once
// How a run starts, decided from its options alone: which program runs,
// whether the opening movies play, what the game opens with, and what ends
// a run that nobody watches. A plain value from a function without side
// effects; `run` and `runMainProgram` carry it out.

#include <string>

#include "engine/shell/launch_options.h"

namespace zorbit {

struct StartPlan {
    // The developer's level preview (-grunts, -grunt-gallery, -music, -sound)
    // instead of the game.
    bool preview = false;

    enum class Movies {
        none,
        // -intro: the logo and the intro whatever the options say.
        always,
        // A plain start: the logo and the intro unless the player's options skip them.
        unlessSkipped,
    };
    Movies movies = Movies::none;

    // What the game opens with; the first that applies, in this order.
    enum class Opening {
        menus,     // the title and the menus
        hostMatch, // -host, on the -level map when one is given
        joinMatch, // -join ADDRESS
        replay,    // -replay FILE
        level,     // -level NAME, with the -cam position when one is given
        menuPage,  // -menu NAME[:ITEM]
    };
    Opening opening = Opening::menus;
    std::string level;       // hostMatch, level: the -level value as given
    std::string address;     // joinMatch
    std::string replayPath;  // replay
    std::string menuName;    // menuPage: the page
    std::string menuItem;    // menuPage: the entry the pointer rests on ("" none)

    // -script: the steps are read and checked before anything else starts.
    bool script = false;
    // -solve: the autopilot plays the level first; the run ends right after it
    // when nothing else would keep a headless run going.
    bool solve = false;
    bool endAfterSolve = false;
    // Not "": the run is refused with this message (a headless run that could
    // never end).
    std::string refusal;
};

// background: the run is a background run (run_flags.h), which plays no movies.
StartPlan planStart(const LaunchOptions& options, bool background);

}  // namespace zorbit
