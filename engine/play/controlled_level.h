#pragma once
// What the in-level controls steer and read of the level they run in: the
// game their orders go to, the status bar, the camera over the play area,
// the level clock and the few facts they judge by, and what they leave
// behind (key actions, target markers, a sound). Level play implements it;
// the controls see nothing else of the run.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/play/play_area.h"

namespace zorbit {

class Game;
class GameArchives;
class ImageCache;
class LevelSounds;
class StatusBar;
struct TilePoint;

class ControlledLevel {
public:
    virtual ~ControlledLevel() = default;

    // Every order goes through the game, so that recordings and matches see it.
    virtual Game& game() = 0;
    virtual StatusBar& bar() = 0;

    // --- the camera ------------------------------------------------------------
    virtual PlayArea area() const = 0;
    virtual double scrollSpeed() const = 0;  // level pixels per second
    virtual void setCamera(double x, double y) = 0;
    virtual void centreOn(double worldX, double worldY) = 0;
    // Keeps the camera over the level, or centres a level smaller than the play area.
    virtual void limitCamera() = 0;

    // --- the level -------------------------------------------------------------
    virtual uint64_t levelTime() const = 0;
    // In a match an order shows in the selection only after a round trip:
    // false until then for orders given since that level time.
    virtual bool selectionSettled(uint64_t since) const = 0;
    // The exits, the player's own first.
    virtual const std::vector<TilePoint>& exitTiles() const = 0;
    virtual bool quitQuestionOpen() const = 0;

    // --- what the controls leave behind ----------------------------------------
    // A key action ("save", "music", ...) for the application.
    virtual void addKeyAction(const std::string& action) = 0;
    // A target marker at a level pixel, started now, drawn over the level.
    virtual void addMarker(const std::string& animation, const std::string& pictures, int32_t x, int32_t y,
                           const std::string& colour) = 0;
    virtual LevelSounds& sounds() = 0;

    // --- what the controls draw with -----------------------------------------------
    virtual ImageCache& cache() = 0;
    virtual const GameArchives& archives() const = 0;
};

}  // namespace zorbit
