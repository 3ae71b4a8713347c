// Kitchen slimes creeping round their rectangles, rain clouds and UFOs
// travelling their closed paths.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "engine/game/game.h"

namespace zorbit {
namespace {

// Moves timed level hazards and kills the grunts they touch. Kitchen slimes walk tile by tile
// round the border of their rectangle, drawn between tiles on each 50 ms tick, and melt grunts
// within 10 pixels. Rain clouds and UFOs follow a closed list of tile points, pausing at each;
// clouds electrocute grunts within 32 pixels, and UFOs melt those under either of two rotating
// beams. Each tick reschedules itself first, and handleSlimeOrCloudEvent routes event kinds 53, 54
// and 55 back to the ticks by index.
constexpr double kPi = 3.14159265358979323846;

int32_t centreOf(int32_t tile) { return tile * 32 + 16; }
double distance(double x, double y, double x2, double y2) { return std::sqrt((x - x2) * (x - x2) + (y - y2) * (y - y2)); }

bool insideRect(const KitchenSlime& k, int32_t x, int32_t y) {
    return x >= k.left && x <= k.right && y >= k.top && y <= k.bottom;
}

// Speeds and pauses below 1 would stall or rewind the path; they read as the defaults.
int32_t cloudSpeed(const RainCloud& r) { return r.speed < 1 ? 1000 : r.speed; }
// A zero pause is kept; only a negative one reads as 3000.
int32_t cloudPause(const RainCloud& r) { return r.pause < 0 ? 3000 : r.pause; }
int32_t beamTime(const RainCloud& r) { return r.beamTime < 1 ? 1000 : r.beamTime; }

// Paths are closed, so the last point's segment runs back to the first. Length is in tiles: (2,3)
// to (5,7) is 5.
double segmentLength(const RainCloud& r, size_t i) {
    const TilePoint a = r.path[i], b = r.path[(i + 1) % r.path.size()];
    return std::sqrt(static_cast<double>(b.column - a.column) * (b.column - a.column) +
                     static_cast<double>(b.row - a.row) * (b.row - a.row));
}

// Milliseconds for one segment: travel at speed ms per tile, truncated, plus the pause. In the
// example above, speed 1000 and pause 3000 give 8000.
int64_t segmentDuration(const RainCloud& r, size_t i) {
    return static_cast<int64_t>(segmentLength(r, i) * cloudSpeed(r)) + cloudPause(r);
}

}  // namespace

// Clockwise, the slime goes east along the top, south down the right edge, west along the bottom
// and north up the left; otherwise it goes the reverse way. A tile off the border is sent west
// clockwise and east otherwise.
void Game::chooseSlimeStep(KitchenSlime& k) {
    const int32_t x = k.column, y = k.row;
    int32_t dx = 0, dy = 0;
    if (k.left == k.right && k.top == k.bottom) {
        // A single tile: the slime's next tile is its own.
    } else if (k.clockwise) {
        auto rightEdge = [&] {
            if (y == k.bottom) dx = -1;
            else dy = 1;
        };
        if (x == k.right) rightEdge();
        else if (y == k.top) dx = 1;
        else if (x != k.left) dx = -1;
        else dy = -1;
    } else {
        if (x == k.left && y != k.bottom) dy = 1;
        else if (y == k.top && x != k.left) dx = -1;
        else if (x == k.right && y != k.top) dy = -1;
        else dx = 1;
    }
    // A rectangle one tile wide has no way round: the slime turns along its line.
    if (!insideRect(k, x + dx, y + dy)) {
        // The reverse is tried first, then north, south, west and east. In column 5, rows 2..6,
        // clockwise from (5,6), west fails, east fails, and north to (5,5) is taken. With no tile
        // free the slime stays put.
        const int32_t tries[5][2] = {{-dx, -dy}, {0, -1}, {0, 1}, {-1, 0}, {1, 0}};
        dx = dy = 0;
        for (const auto& t : tries) {
            if (!insideRect(k, x + t[0], y + t[1])) continue;
            dx = t[0];
            dy = t[1];
            break;
        }
    }
    k.nextColumn = x + dx;
    k.nextRow = y + dy;
    // Vertical moves win the name, and a slime that stays put shows WEST. The sprite is replaced
    // only when the name differs from the last one shown.
    const char* name = dy < 0 ? "NORTH" : dy > 0 ? "SOUTH" : dx <= 0 ? "WEST" : "EAST";
    if (k.direction != name) {
        k.direction = name;
        showSprite(k.spriteId, k.objectIndex, std::string("AREA6/IMAGEZ/KITCHENSLIME/") + name, "", "", 1,
                   centreOf(k.column), centreOf(k.row));
    }
}

// The first step starts now; the tick places the sprite and starts the chain of ticks.
void Game::startKitchenSlime(size_t index) {
    KitchenSlime& k = impl_->kitchenSlimes[index];
    k.stepStart = impl_->time;
    chooseSlimeStep(k);
    slimeTick(index);
}

void Game::slimeTick(size_t index) {
    Impl& s = *impl_;
    // Scheduled before anything else, so the slime keeps ticking every 50 ms whatever happens
    // below.
    schedule(50, TimedEvent{55, static_cast<int32_t>(index)});
    KitchenSlime& k = s.kitchenSlimes[index];
    const int32_t stepTime = k.stepTime < 1 ? 2000 : k.stepTime;
    // Catches up on every whole step since the last tick. With stepTime 2000 and 4500 ms elapsed,
    // the slime moves two tiles and is 0.25 of the way into the third.
    while (s.time - k.stepStart >= static_cast<uint32_t>(stepTime)) {
        k.stepStart += static_cast<uint32_t>(stepTime);
        k.column = k.nextColumn;
        k.row = k.nextRow;
        chooseSlimeStep(k);
    }
    const double f = static_cast<double>(s.time - k.stepStart) / stepTime;
    const double x = centreOf(k.column) + (centreOf(k.nextColumn) - centreOf(k.column)) * f;
    const double y = centreOf(k.row) + (centreOf(k.nextRow) - centreOf(k.row)) * f;
    moveSprite(k.spriteId, x, y);
    // The test uses the slime's pixel position between tiles.
    const std::vector<int32_t> hit =
        gruntsNear(k.column, k.row, [&](int32_t gx, int32_t gy) { return distance(gx, gy, x, y) <= 10.0; });
    for (int32_t id : hit)
        if (Grunt* g = s.grunt(id)) melt(*g);
}

std::pair<double, double> Game::cloudPosition(const RainCloud& r) const {
    const TilePoint a = r.path[static_cast<size_t>(r.segment)];
    // A single-point path stays at its point.
    if (r.path.size() < 2) return {static_cast<double>(centreOf(a.column)), static_cast<double>(centreOf(a.row))};
    const TilePoint b = r.path[static_cast<size_t>(r.segment + 1) % r.path.size()];
    // The 32s cancel, so travel takes length times speed ms. Clamping the fraction at 1 holds the
    // cloud at the segment's end for the pause, and zero travel counts as arrived.
    const double travel = segmentLength(r, static_cast<size_t>(r.segment)) * 32.0 * cloudSpeed(r) / 32.0;
    double h = 1.0;
    if (travel > 0) h = std::clamp(static_cast<double>(impl_->time - r.segmentStart) / travel, 0.0, 1.0);
    return {centreOf(a.column) + (centreOf(b.column) - centreOf(a.column)) * h,
            centreOf(a.row) + (centreOf(b.row) - centreOf(a.row)) * h};
}

void Game::startRainCloud(size_t index) {
    Impl& s = *impl_;
    RainCloud& r = s.rainClouds[index];
    // An empty path leaves the cloud unshown and never ticking.
    if (r.path.empty()) return;
    r.segment = 0;
    r.segmentStart = s.time;
    r.beamStart = s.time;
    const TilePoint first = r.path.front();
    const double x = centreOf(first.column), y = centreOf(first.row);
    if (r.ufo) {
        showSprite(r.spriteId, r.objectIndex, "", areaText() + "/ANIZ/UFO.ANI", "@60", 2, x, y);
        for (int32_t& beam : r.beamSprites) showSprite(beam, -1, "AREA8/IMAGEZ/SPOTLIGHT", "", "brighten", 2, x, y);
        // UFOs also restart their beam sweep every beamTime ms through kind 54 events.
        schedule(static_cast<uint32_t>(beamTime(r)), TimedEvent{54, static_cast<int32_t>(index)});
    } else {
        showSprite(r.spriteId, r.objectIndex, "AREA7/IMAGEZ/RAINCLOUD", "", "#000000", 1, x, y);
    }
    cloudTick(index);
}

void Game::cloudTick(size_t index) {
    Impl& s = *impl_;
    RainCloud& r = s.rainClouds[index];
    if (r.path.empty()) return;
    // Rescheduled first: every 50 ms for a UFO, 100 ms for a cloud.
    schedule(r.ufo ? 50 : 100, TimedEvent{53, static_cast<int32_t>(index)});
    if (r.path.size() >= 2) {
        for (;;) {
            const int64_t duration = segmentDuration(r, static_cast<size_t>(r.segment));
            // Advances past every finished segment. A zero duration, as from two equal points with
            // pause 0, stops the loop instead of spinning.
            if (duration <= 0 || static_cast<int64_t>(s.time - r.segmentStart) < duration) break;
            r.segmentStart += static_cast<uint32_t>(duration);
            r.segment = static_cast<int32_t>((static_cast<size_t>(r.segment) + 1) % r.path.size());
        }
    }
    const auto [x, y] = cloudPosition(r);
    moveSprite(r.spriteId, x, y);
    std::array<std::pair<double, double>, 2> beams{};
    if (r.ufo) {
        // Each kind 54 event resets beamStart after beamTime ms, so sweep climbs only to about
        // 0.5, half a turn. The two beams point opposite ways, 64 pixels out, so together they
        // cover the whole circle; beamDirection sets the turning sense.
        const double sweep =
            std::clamp(static_cast<double>(s.time - r.beamStart) / (beamTime(r) * 2.0), 0.0, 1.0);
        for (size_t i = 0; i < 2; ++i) {
            const double a = sweep * 2.0 * kPi * (r.beamDirection ? 1.0 : -1.0) + (i == 1 ? kPi : 0.0);
            beams[i] = {x + std::cos(a) * 64.0, y + std::sin(a) * 64.0};
            moveSprite(r.beamSprites[i], beams[i].first, beams[i].second);
        }
    }
    std::vector<int32_t> hit;
    for (const Grunt& g : s.grunts) {
        if (g.dead || g.removed) continue;
        const auto [gx, gy] = pixelPosition(g);
        // Distances are measured to each grunt's drawn position, which lies between tiles
        // mid-step.
        const bool struck = r.ufo ? distance(gx, gy, beams[0].first, beams[0].second) <= 20.0 ||
                                        distance(gx, gy, beams[1].first, beams[1].second) <= 20.0
                                  : distance(gx, gy, x, y) <= 32.0;
        if (struck) hit.push_back(g.id);
    }
    const bool ufo = r.ufo;
    // Hits are gathered first and each grunt is looked up again before acting, so the scan of
    // s.grunts ends before any grunt is melted or killed.
    for (int32_t id : hit) {
        Grunt* g = s.grunt(id);
        if (!g) continue;
        if (ufo) melt(*g);
        else kill(*g, "ELECTROCUTE");
    }
}

// Returns true for kinds 53, 54 and 55 even when the index is out of range, so the event is
// consumed; other kinds return false.
bool Game::handleSlimeOrCloudEvent(const TimedEvent& e) {
    Impl& s = *impl_;
    const size_t index = static_cast<size_t>(e.target);
    switch (e.kind) {
        case 53:
            if (e.target >= 0 && index < s.rainClouds.size()) cloudTick(index);
            return true;
        case 54:
            if (e.target >= 0 && index < s.rainClouds.size()) {
                s.rainClouds[index].beamStart = s.time;
                // The same event is scheduled again, so the beam restart repeats every beamTime
                // ms.
                schedule(static_cast<uint32_t>(beamTime(s.rainClouds[index])), e);
            }
            return true;
        case 55:
            if (e.target >= 0 && index < s.kitchenSlimes.size()) slimeTick(index);
            return true;
        default:
            return false;
    }
}

}  // namespace zorbit
