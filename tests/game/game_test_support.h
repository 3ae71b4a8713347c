#pragma once
// Small hand-built game states for the simulation tests: an open floor of
// the given size (no tile rules: every tile is plain ground) and grunts put
// straight into the state.

#include <memory>
#include <set>
#include <string>

#include "engine/game/game.h"

namespace zorbit::test {

inline void makeOpenFloor(Game& game, int32_t width, int32_t height, std::set<std::string> sounds = {}) {
    Game::Impl& s = game.state();
    s.width = width;
    s.height = height;
    s.tiles.assign(static_cast<size_t>(width * height), 1);
    s.occupancy.assign(static_cast<size_t>(width * height), 0);
    s.grunts.reserve(64);  // tests keep references to the grunts they place
    s.availableSounds = std::make_shared<const std::set<std::string>>(std::move(sounds));
}

inline Grunt& placeGrunt(Game& game, int32_t id, uint32_t owner, int32_t column, int32_t row) {
    Game::Impl& s = game.state();
    Grunt g;
    g.id = id;
    g.owner = owner;
    g.column = g.nextColumn = g.homeColumn = column;
    g.row = g.nextRow = g.homeRow = row;
    s.grunts.push_back(g);
    s.occupancy[static_cast<size_t>(s.index(column, row))] = id;
    return s.grunts.back();
}

inline uint32_t centre(int32_t tile) { return static_cast<uint32_t>(tile * 32 + 16); }

}  // namespace zorbit::test
