// Level objects: teleporters and secret teleporter triggers, static
// hazards, spot lights, rolling balls (the level's and the wand's) and
// object droppers. Each moves only through its own timed events; the
// sprites go out as scene changes. Records that never leave their list are
// named by index in events, the others (teleporters, dropped objects) by id.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/game/area_profile.h"
#include "engine/game/game.h"
#include "engine/game/item_tables.h"
#include "engine/level/tile_bits.h"

namespace zorbit {
namespace {


// Rows are looked up by their first field through areaProfile; any area not listed gets the first
// row.
constexpr AreaProfile kAreas[] = {
    {1, "SINK", "", 0, 0, ""},
    {2, "SINK", "", 0, 0, ""},
    {3, "BURN", "EXPLODE", 1050, 0, "LAVAGEYSER"},
    {4, "FALL", "EXPLODE", 2480, 0, "CANDLEUP"},
    {5, "FALL", "FALL", 4280, 1400, "TRAPDOOROPEN"},
    {6, "MELT", "ELECTROCUTE", 1760, 0, ""},
    {7, "SINK", "EXPLODE", 1560, 0, ""},
    {8, "FALL", "EXPLODE", 1050, 0, "LAVAGEYSER"},
};

// Distance in king moves: 1 means the same tile or one of its eight neighbours.
int32_t chebyshev(int32_t c, int32_t r, int32_t c2, int32_t r2) { return std::max(std::abs(c - c2), std::abs(r - r2)); }

// Rounded half away from zero; positions far beyond any map (huge radii or
// rectangles in a damaged level) stop at the ends of the range.
int32_t roundHalfAway(double v) {
    // 2.5 gives 3, -2.5 gives -3 and -2.4 gives -2. NaN fails both range tests below and becomes
    // the int32 minimum.
    const double r = v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
    if (!(r > -2147483648.0)) return std::numeric_limits<int32_t>::min();
    if (!(r < 2147483647.0)) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(r);
}

// Euclidean distance in pixels.
double distance(double x, double y, double x2, double y2) { return std::sqrt((x - x2) * (x - x2) + (y - y2) * (y - y2)); }

// Pixel centre of a tile: tile 0 gives 16 and tile 5 gives 176.
int32_t centreOf(int32_t tile) { return tile * 32 + 16; }

// Tiles 201 to 208 are arrows; the ones that differ by 4 point the same way.
bool isArrow(int32_t tile) { return tile >= 201 && tile <= 208; }

// Sets the step direction, with dy -1 pointing up the map. For a tile that is not an arrow, dx and
// dy keep their values.
void arrowDirection(int32_t tile, int32_t& dx, int32_t& dy) {
    switch (tile) {
        case 201: case 205: dx = 0; dy = -1; break;
        case 202: case 206: dx = 0; dy = 1; break;
        case 203: case 207: dx = -1; dy = 0; break;
        case 204: case 208: dx = 1; dy = 0; break;
        default: break;
    }
}

}  // namespace

// Falls back to the first row, so the caller always gets a profile.
const AreaProfile& areaProfile(int32_t area) {
    for (const AreaProfile& p : kAreas)
        if (p.area == area) return p;
    return kAreas[0];
}

// --- sprites and shared helpers ---------------------------------------------------

int32_t Game::showSprite(int32_t& spriteId, int32_t objectIndex, const std::string& picture,
                         const std::string& animation, const std::string& option, int32_t layer, double x, double y) {
    // Any earlier sprite held in spriteId is hidden first. A fresh id is then written back through
    // the reference and returned, so the caller's field always names the sprite on show. Scene
    // change kind 1 shows, 2 moves and 0 hides.
    Impl& s = *impl_;
    if (spriteId != 0) hideSprite(spriteId);
    spriteId = s.nextObjectId++;
    SceneChange c;
    c.kind = 1;
    c.objectIndex = objectIndex;
    c.spriteId = spriteId;
    c.x = roundHalfAway(x);
    c.y = roundHalfAway(y);
    c.picture = picture;
    c.animation = animation;
    c.option = option;
    c.layer = layer;
    s.sceneChanges.push_back(std::move(c));
    return spriteId;
}

void Game::moveSprite(int32_t spriteId, double x, double y) {
    SceneChange c;
    c.kind = 2;
    c.spriteId = spriteId;
    c.x = roundHalfAway(x);
    c.y = roundHalfAway(y);
    impl_->sceneChanges.push_back(std::move(c));
}

void Game::hideSprite(int32_t spriteId) {
    SceneChange c;
    c.kind = 0;
    c.spriteId = spriteId;
    impl_->sceneChanges.push_back(std::move(c));
}

// A one-off effect goes out as a notice rather than as a scene change, so it has no sprite id to
// hide later.
void Game::playEffect(const std::string& picture, const std::string& animation, int32_t x, int32_t y) {
    GameNotice n;
    n.kind = kNoticeEffect;
    n.x = x;
    n.y = y;
    n.picture = picture;
    n.animation = animation;
    addNotice(std::move(n));
}

// A walking grunt counts as being on the tile it is entering.
TilePoint Game::hazardTile(const Grunt& g) const {
    return g.moving ? TilePoint{g.nextColumn, g.nextRow} : TilePoint{g.column, g.row};
}

// Area 5 gives "AREA5".
std::string Game::areaText() const { return "AREA" + std::to_string(impl_->area()); }

void Game::melt(Grunt& g) {
    if (g.dead) return;
    // The position is read before kill. kill stores "MELT" as the special animation, so the
    // removal event adds no second puddle besides this one.
    const auto [x, y] = pixelPosition(g);
    kill(g, "MELT");
    requestSound("ZORBIT/SOUNDZ/DEATHZ/DEATHZMELT1A", x, y);
    placePuddle(g.column, g.row, g.colour);
}

void Game::squash(Grunt& g) {
    if (g.dead) return;
    const auto [x, y] = pixelPosition(g);
    kill(g, "SQUASH");
    requestSound("ZORBIT/SOUNDZ/DEATHZ/DEATHZSQUASH1A", x, y);
}

// Every living grunt near the tile whose pixel position passes the test.
std::vector<int32_t> Game::gruntsNear(int32_t column, int32_t row,
                                      const std::function<bool(int32_t, int32_t)>& isClose) const {
    // Each candidate must first be within one tile (by its hazardTile) of the given tile, then
    // pass the pixel test. Ids are returned rather than references, so callers look each grunt up
    // again as they kill.
    std::vector<int32_t> hit;
    for (const Grunt& g : impl_->grunts) {
        if (g.dead || g.removed) continue;
        const TilePoint t = hazardTile(g);
        if (chebyshev(t.column, t.row, column, row) > 1) continue;
        const auto [x, y] = pixelPosition(g);
        if (isClose(x, y)) hit.push_back(g.id);
    }
    return hit;
}

// --- teleporters ----------------------------------------------------------------------

void Game::showTeleporter(Teleporter& t) {
    // The state is clamped to 0..2 to pick the opening, open or closing animation. "Blue" and
    // "Red" get their own tints, and any other colour is drawn green.
    static constexpr const char* kAnimations[] = {"TELEPORTEROPEN", "TELEPORTER", "TELEPORTERCLOSE"};
    const char* option = t.colour == "Blue" ? "#0088FF" : t.colour == "Red" ? "#FF0000" : "#00FF00";
    showSprite(t.spriteId, -1, "GAME/IMAGEZ/WORMHOLE",
               std::string("GAME/ANIZ/") + kAnimations[std::clamp(t.state, 0, 2)] + ".ANI", option, 1,
               centreOf(t.column), centreOf(t.row));
}

void Game::openTeleporter(TilePoint at, TilePoint target, const std::string& colour, bool oneShot,
                          int32_t closeDelay, const TilePoint* returnTile) {
    // push_back can move every teleporter record, so the new record is started through back(), not
    // through an earlier reference.
    Impl& s = *impl_;
    Teleporter t;
    t.id = s.nextTeleporterId++;
    t.column = at.column;
    t.row = at.row;
    t.targetColumn = target.column;
    t.targetRow = target.row;
    if (returnTile) {
        t.hasReturn = 1;
        t.returnColumn = returnTile->column;
        t.returnRow = returnTile->row;
    }
    t.colour = colour;
    t.oneShot = oneShot ? 1 : 0;
    t.closeDelay = closeDelay;
    s.teleporters.push_back(t);
    beginTeleporter(s.teleporters.back());
}

void Game::beginTeleporter(Teleporter& t) {
    // State 0 is opening. Event 43 makes the teleporter usable 1000 ms later.
    t.state = 0;
    showTeleporter(t);
    requestSound("GAME/SOUNDZ/TELEPORTEROPEN", centreOf(t.column), centreOf(t.row));
    schedule(1000, TimedEvent{43, t.id});
}

Teleporter* Game::teleporter(int32_t id) {
    for (Teleporter& t : impl_->teleporters)
        if (t.id == id) return &t;
    return nullptr;
}

void Game::closeTeleporter(Teleporter& t) {
    // Closing twice does nothing. Event 45 erases the record and its sprite 1000 ms later.
    if (t.state == 2) return;
    t.state = 2;
    showTeleporter(t);
    requestSound("GAME/SOUNDZ/TELEPORTERCLOSE", centreOf(t.column), centreOf(t.row));
    TimedEvent e;
    e.kind = 45;
    e.target = t.id;
    schedule(1000, e);
}

void Game::sendThroughTeleporter(Grunt& g, int32_t teleporterId) {
    Impl& s = *impl_;
    Teleporter* found = teleporter(teleporterId);
    if (!found) return;
    // A copy, because the openTeleporter calls below push new teleporters and may move the record
    // that found points to.
    const Teleporter t = *found;
    // A target off the map would put the grunt where no tile is; such a teleporter only closes.
    closeTeleporter(*found);
    const TilePoint target{t.targetColumn, t.targetRow}, own{t.column, t.row};
    // A target off the map leaves the grunt where it is.
    if (!s.inside(target.column, target.row)) return;
    // The arrival side is one-shot and closes after 3370 ms. teleportOnArrival and event 43 skip
    // one-shot teleporters, so nothing can pass back through it.
    openTeleporter(target, target, t.colour, true, 3370, nullptr);
    // With a return tile, a usable teleporter opens there that leads back to this teleporter's own
    // tile.
    if (t.hasReturn) openTeleporter({t.returnColumn, t.returnRow}, own, t.colour, false, 0, nullptr);
    if (t.colour == "Green") {
        // The reopening event carries the old tile in p, q and its target in r, serial.
        schedule(5370, TimedEvent{46, 0, t.targetRow, t.column, t.row, t.targetColumn});
    }
    int32_t& mine = s.occupancy[static_cast<size_t>(s.index(g.column, g.row))];
    if (mine == g.id) mine = 0;
    if (g.moving) {
        int32_t& next = s.occupancy[static_cast<size_t>(s.index(g.nextColumn, g.nextRow))];
        if (next == g.id) next = 0;
    }
    // A different grunt standing on the target is squashed, and the arriving grunt takes over the
    // tile.
    const int32_t there = s.occupant(target.column, target.row);
    if (there != 0 && there != g.id) {
        if (Grunt* other = s.grunt(there)) squash(*other);
    }
    s.occupancy[static_cast<size_t>(s.index(target.column, target.row))] = g.id;
    g.column = g.nextColumn = target.column;
    g.row = g.nextRow = target.row;
    g.moving = 0;
    g.linearMotion = 0;
    // Event 47 after 1770 ms makes the grunt ready and has it decide again, unless another action
    // has bumped its serial by then.
    ++g.actionSerial;
    schedule(1770, TimedEvent{47, g.id, g.actionSerial});
}

bool Game::teleportOnArrival(Grunt& g) {
    Impl& s = *impl_;
    // The index advances only past triggers that do not match. A used trigger is erased, so each
    // fires once, and every trigger on the tile fires in this one pass.
    for (size_t i = 0; i < s.secretTeleporterTriggers.size();) {
        const SecretTeleporterTrigger t = s.secretTeleporterTriggers[i];
        if (t.column != g.column || t.row != g.row) {
            ++i;
            continue;
        }
        s.secretTeleporterTriggers.erase(s.secretTeleporterTriggers.begin() + static_cast<std::ptrdiff_t>(i));
        if (g.owner == 0) s.secretSpotFound = 1;
        const TilePoint back{t.value3, t.value4};
        // Opens a red teleporter at value1/value2 leading to extra5/extra6, with value3/value4 as
        // its return tile and extra10 as its close delay.
        openTeleporter({t.value1, t.value2}, {t.extra5, t.extra6}, "Red", false, t.extra10, &back);
        requestVoice(g, "VOICES/SECRETSPOT/SECRETSPOT", {"A", "B", "C", "D", "E", "F", "G"});
    }
    for (const Teleporter& t : s.teleporters) {
        // Only an open (state 1) teleporter that is not one-shot carries the grunt. Returning true
        // ends this grunt's arrival checks.
        if (t.column != g.column || t.row != g.row || t.state != 1 || t.oneShot) continue;
        sendThroughTeleporter(g, t.id);
        return true;
    }
    return false;
}

// --- static hazards ------------------------------------------------------------------------

void Game::showHazard(StaticHazard& h) {
    const std::string area = areaText();
    // An idle hazard shows the IDLE animation and an active one shows GO.
    showSprite(h.spriteId, h.objectIndex, area + "/IMAGEZ/STATICHAZARD",
               area + "/ANIZ/STATICHAZARD" + (h.idle ? "IDLE" : "GO") + ".ANI", "", 1, centreOf(h.column),
               centreOf(h.row));
}

void Game::startHazardPhase(size_t index, int32_t active, int32_t total) {
    StaticHazard& h = impl_->staticHazards[index];
    const AreaProfile& area = areaProfile(impl_->area());
    h.idle = 0;
    showHazard(h);
    // A profile value of 0 means the default: hit tests start at 250 ms and stop before 750 ms.
    // With a hazardCycle of 1050, they stop before 800 ms.
    const int32_t hitStart = area.hitStart == 0 ? 250 : area.hitStart;
    const int32_t lastHit = area.hazardCycle == 0 ? 750 : area.hazardCycle - 250;
    TimedEvent e;
    e.target = static_cast<int32_t>(index);
    e.kind = 49;
    // One hit test every 100 ms. With the defaults and active 1000, tests run at 250, 350, 450,
    // 550 and 650 ms.
    for (int32_t d = hitStart; d < lastHit && d < active; d += 100) schedule(static_cast<uint32_t>(d), e);
    e.kind = 50;
    // Event 50 ends the active part and carries in p the rest time until the next start, which is
    // total minus active.
    e.p = std::max(0, total - active);
    schedule(static_cast<uint32_t>(std::max(0, active)), e);
    if (*area.hazardSound)
        requestSound(areaText() + "/SOUNDZ/" + area.hazardSound, centreOf(h.column), centreOf(h.row));
}

int32_t Game::hazardCycle() const {
    const int32_t cycle = areaProfile(impl_->area()).hazardCycle;
    return cycle == 0 ? 1000 : cycle;
}

// From one start of the active phase to the next. A rest time that would
// make the period 0 or less reads as the active length.
int64_t Game::hazardPeriod(const StaticHazard& h) const {
    // l is the active window. With a cycle of 1000: a rest of 700 gives 2200, a rest of 0 gives
    // 3000, and a rest of -2000 gives -500, which reads as 3000.
    const int64_t l = hazardCycle() + 500;
    const int64_t period = l + (h.restTime != 0 ? h.restTime : l);
    return period < 1 ? 2 * l : period;
}

void Game::startStaticHazard(size_t index, uint32_t preRoll) {
    StaticHazard& h = impl_->staticHazards[index];
    const int32_t cycle = hazardCycle();
    const int32_t l = cycle + 500;
    const int64_t period = hazardPeriod(h);
    // preRoll is time already past at start. While the start delay is not yet used up, the hazard
    // waits idle for the rest of it.
    const int64_t m = static_cast<int64_t>(h.startDelay) - preRoll;
    TimedEvent start;
    start.kind = 48;
    start.target = static_cast<int32_t>(index);
    if (m >= 1) {
        h.idle = 1;
        showHazard(h);
        schedule(static_cast<uint32_t>(std::min<int64_t>(m, INT32_MAX)), start);
        return;
    }
    // u is how far into its period the hazard already is. With a cycle of 1000, a rest of 700, a
    // start delay of 0 and a preRoll of 4000, u = 1800, which is past l = 1500, so the hazard
    // idles and starts 400 ms later.
    const uint32_t u = (preRoll - static_cast<uint32_t>(h.startDelay)) % static_cast<uint32_t>(period);
    if (u >= static_cast<uint32_t>(l)) {
        h.idle = 1;
        showHazard(h);
        schedule(static_cast<uint32_t>(period) - u, start);
        return;
    }
    // Joins the active part midway: with a preRoll of 2500 and the same values, u = 300, so active
    // = 1000, total = 1900 and the rest is 900.
    const int32_t active = std::min(l - static_cast<int32_t>(u), cycle);
    const int64_t total = (h.restTime != 0 ? period : l) - static_cast<int64_t>(u);
    startHazardPhase(index, active, static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX)));
}

void Game::hazardHitTest(size_t index) {
    const StaticHazard& h = impl_->staticHazards[index];
    // A grunt dies when its pixel is within 14 of the hazard's tile centre. An empty hazardDeath
    // in the profile reads as "SINK".
    const double cx = centreOf(h.column), cy = centreOf(h.row);
    const std::vector<int32_t> hit =
        gruntsNear(h.column, h.row, [&](int32_t x, int32_t y) { return distance(x, y, cx, cy) < 14.0; });
    const char* death = areaProfile(impl_->area()).hazardDeath;
    for (int32_t id : hit)
        if (Grunt* g = impl_->grunt(id)) kill(*g, *death ? death : "SINK");
}

// --- spot lights -------------------------------------------------------------------------------

std::pair<double, double> Game::spotLightPosition(const SpotLight& l, uint32_t t) const {
    const double pi = 3.14159265358979323846;
    // Paused time is taken off, so the light resumes where it stopped. One full circle takes 2 *
    // period ms.
    const double turn = static_cast<double>(t - l.pausedTotal) / (2.0 * l.period);
    // At turn 0 the angle is pi, so the light sits radius tiles to the left of its centre. Radius
    // 2 at column 5 gives x = -64 + 176 = 112. The direction of travel comes from clockwise.
    const double angle = (l.clockwise ? 1.0 : -1.0) * turn * 2.0 * pi + pi;
    const double x = roundHalfAway(std::cos(angle) * l.radius * 32.0) + centreOf(l.column);
    const double y = roundHalfAway(std::sin(angle) * l.radius * 32.0) + centreOf(l.row);
    return {x, y};
}

void Game::spotLightTick(size_t index) {
    Impl& s = *impl_;
    // The tick is rescheduled every 100 ms before the pause check, so ticks go on while the light
    // is paused.
    schedule(100, TimedEvent{51, static_cast<int32_t>(index)});
    SpotLight& l = s.spotLights[index];
    if (l.paused) return;
    const auto [x, y] = spotLightPosition(l, s.time);
    moveSprite(l.spriteId, x, y);
    std::vector<int32_t> hit;
    // No tile prefilter here: any living grunt within 16 pixels of the light dies.
    for (const Grunt& g : s.grunts) {
        if (g.dead || g.removed) continue;
        const auto [gx, gy] = pixelPosition(g);
        if (distance(gx, gy, x, y) <= 16.0) hit.push_back(g.id);
    }
    for (int32_t id : hit)
        if (Grunt* g = s.grunt(id)) kill(*g, "KAROKE");
    if (hit.empty()) return;
    SpotLight& light = s.spotLights[index];
    light.paused = 1;
    light.pauseStart = s.time;
    // The light stays paused for 13650 ms, the same length as a "KAROKE" death in deathDuration.
    // Event 52 then adds the pause to pausedTotal.
    schedule(13650, TimedEvent{52, static_cast<int32_t>(index)});
}

// --- rolling balls ---------------------------------------------------------------------------------

bool Game::ballEnters(size_t index) {
    Impl& s = *impl_;
    RollingBall& b = s.rollingBalls[index];
    // The tests run in this order, so a blocked or wall bit wins over hole, deadly and water.
    const uint32_t a = s.wordAOrWall(b.nextColumn, b.nextRow);
    const char* kind = nullptr;
    const char* sound = nullptr;
    const std::string area = areaText();
    if (a & (kABlocked | kAWall)) {
        kind = "EXPLOSION";
        sound = "ROLLINGBALLEXPLOSION";
    } else if (a & kAHole) {
        kind = "SINKHOLE";
        sound = "ROLLINGBALLWATER";
    } else if (a & kADeadly) {
        kind = "SINKDEATH";
        sound = "ROLLINGBALLDEATH";
        playEffect(area + "/IMAGEZ/DEATHSPLASH", area + "/ANIZ/DEATHSPLASH", centreOf(b.nextColumn),
                   centreOf(b.nextRow));
    } else if (a & kAWater) {
        kind = "SINKWATER";
        sound = "ROLLINGBALLWATER";
    }
    if (!kind) {
        // On a free tile the ball presses its switches. Event 57 with r = 1 releases them 100 ms
        // later, and false lets the ball roll on.
        pressSwitchesUnderBall(b.nextColumn, b.nextRow);
        schedule(100, TimedEvent{57, 0, 0, b.nextColumn, b.nextRow, 1});
        return false;
    }
    endBall(index, kind, sound);
    return true;
}

void Game::endBall(size_t index, const std::string& kind, const std::string& sound) {
    Impl& s = *impl_;
    RollingBall& b = s.rollingBalls[index];
    const std::string area = areaText();
    // finished stops both the position updates and the steps. The record stays in its list, so
    // other balls' indices stay valid.
    b.finished = 1;
    requestSound(area + "/SOUNDZ/" + sound, centreOf(b.column), centreOf(b.row));
    // The end animation starts on the current tile and is then moved to the tile being entered.
    // Event 58 hides it after 1000 ms.
    showSprite(b.spriteId, -1, area + "/IMAGEZ/ROLLINGBALL/" + (kind == "EXPLOSION" ? "EXPLOSION" : "SINK"),
               area + "/ANIZ/ROLLINGBALL" + kind + ".ANI", "", 1, centreOf(b.column), centreOf(b.row));
    moveSprite(b.spriteId, centreOf(b.nextColumn), centreOf(b.nextRow));
    schedule(1000, TimedEvent{58, static_cast<int32_t>(index)});
}

void Game::ballPositionUpdate(size_t index) {
    Impl& s = *impl_;
    const RollingBall& b = s.rollingBalls[index];
    if (b.finished) return;
    schedule(100, TimedEvent{57, static_cast<int32_t>(index)});
    // The fraction of the step done, capped at 1. With a stepTime of 300, 150 ms in gives 0.5, or
    // 16 pixels along.
    const double f = std::min(1.0, static_cast<double>(s.time - b.stepStart) / b.stepTime);
    const double x = centreOf(b.column) + b.dx * 32.0 * f, y = centreOf(b.row) + b.dy * 32.0 * f;
    moveSprite(b.spriteId, x, y);
    // Grunts within one tile of the ball's current tile and 14 pixels of its drawn position are
    // squashed.
    const std::vector<int32_t> hit =
        gruntsNear(b.column, b.row, [&](int32_t gx, int32_t gy) { return distance(gx, gy, x, y) <= 14.0; });
    for (int32_t id : hit)
        if (Grunt* g = s.grunt(id)) squash(*g);
}

void Game::ballStepEnds(size_t index) {
    Impl& s = *impl_;
    if (s.rollingBalls[index].finished) return;
    // The entry test is on the tile the ball is moving into, so an ended ball never takes the
    // step.
    if (ballEnters(index)) return;
    RollingBall& b = s.rollingBalls[index];
    b.column = b.nextColumn;
    b.row = b.nextRow;
    b.stepStart = s.time;
    // An arrow under the new tile turns the ball before the next tile is chosen.
    if (isArrow(s.tileAt(b.column, b.row))) arrowDirection(s.tileAt(b.column, b.row), b.dx, b.dy);
    b.nextColumn = b.column + b.dx;
    b.nextRow = b.row + b.dy;
    requestSound(areaText() + "/SOUNDZ/ROLLINGBALL", centreOf(b.column), centreOf(b.row));
    TimedEvent e;
    e.kind = 56;
    e.target = static_cast<int32_t>(index);
    schedule(static_cast<uint32_t>(b.stepTime), e);
}

void Game::startRollingBall(size_t index) {
    Impl& s = *impl_;
    RollingBall& b = s.rollingBalls[index];
    // No animation is given, so the sprite shows the picture for the ball's direction name.
    showSprite(b.spriteId, b.objectIndex, areaText() + "/IMAGEZ/ROLLINGBALL/" + b.direction, "", "", 1,
               centreOf(b.column), centreOf(b.row));
    if (isArrow(s.tileAt(b.column, b.row))) arrowDirection(s.tileAt(b.column, b.row), b.dx, b.dy);
    b.nextColumn = b.column + b.dx;
    b.nextRow = b.row + b.dy;
    b.stepStart = s.time;
    // The first tile entered is tested at once, so a ball facing a wall ends at start.
    if (ballEnters(index)) return;
    ballPositionUpdate(index);
    TimedEvent e;
    e.kind = 56;
    e.target = static_cast<int32_t>(index);
    // Read through the index again rather than through b.
    schedule(static_cast<uint32_t>(s.rollingBalls[index].stepTime), e);
}

void Game::rollingBallBurst(Grunt& caster) {
    Impl& s = *impl_;
    // The eight neighbours. Each ball rolls outward from the caster at 300 ms per tile.
    static constexpr int32_t kDx[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
    static constexpr int32_t kDy[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
    for (int i = 0; i < 8; ++i) {
        const int32_t c = caster.column + kDx[i], r = caster.row + kDy[i];
        // A neighbour that is blocked or a wall gets no ball.
        if (s.wordAOrWall(c, r) & (kABlocked | kAWall)) continue;
        RollingBall b;
        b.column = b.nextColumn = c;
        b.row = b.nextRow = r;
        b.dx = kDx[i];
        b.dy = kDy[i];
        b.stepTime = 300;
        b.stepStart = s.time;
        // Diagonals take their north or south name: dx -1, dy -1 gives "NORTH".
        b.direction = kDy[i] < 0 ? "NORTH" : kDy[i] > 0 ? "SOUTH" : kDx[i] < 0 ? "WEST" : "EAST";
        b.nextColumn = c + b.dx;
        b.nextRow = r + b.dy;
        s.rollingBalls.push_back(b);
        const size_t index = s.rollingBalls.size() - 1;
        // The reference is taken after push_back, which may have moved the list.
        RollingBall& made = s.rollingBalls[index];
        showSprite(made.spriteId, -1, areaText() + "/IMAGEZ/ROLLINGBALL/" + made.direction, "", "", 1,
                   centreOf(c), centreOf(r));
        flashAt(c, r);
        ballPositionUpdate(index);
        TimedEvent e;
        e.target = static_cast<int32_t>(index);
        e.kind = 56;
        schedule(300, e);
        e.kind = 59;
        // Event 59 explodes the ball after 5000 ms if it is still rolling.
        schedule(5000, e);
    }
}

// --- object droppers ------------------------------------------------------------------------------

void Game::startObjectDropper(size_t index) {
    Impl& s = *impl_;
    ObjectDropper& d = s.objectDroppers[index];
    // The dropper runs from 96 pixels before one edge to 96 pixels past the other, which is 32 *
    // (tiles + 6) pixels, so the period is (tiles + 6) * stepTime.
    const double w = s.width * 32.0, h = s.height * 32.0;
    const double cx = centreOf(d.column), cy = centreOf(d.row);
    int32_t tiles = 0;
    double along = 0;
    if (d.direction == "EAST" || d.direction == "WEST") {
        const bool east = d.direction == "EAST";
        d.runStartX = east ? -96.0 : w + 96.0;
        d.runEndX = east ? w + 96.0 : -96.0;
        d.runStartY = d.runEndY = cy;
        tiles = s.width;
        along = std::abs(cx - d.runStartX);
    } else {
        const bool south = d.direction == "SOUTH";
        d.runStartY = south ? -96.0 : h + 96.0;
        d.runEndY = south ? h + 96.0 : -96.0;
        d.runStartX = d.runEndX = cx;
        tiles = s.height;
        along = std::abs(cy - d.runStartY);
    }
    d.period = int64_t{tiles + 6} * d.stepTime;
    // A negative start puts the sprite over its own tile at time 0. For EAST, a width of 10,
    // column 2 and a stepTime of 100: along = 176, the run is 512 and the period 1600, so
    // periodStart = -550 and x = -96 + 512 * 550 / 1600 = 80.
    d.periodStart = -static_cast<int64_t>(along / (32.0 * (tiles + 6)) * static_cast<double>(d.period));
    d.nextDrop = 0;
    showSprite(d.spriteId, d.objectIndex, areaText() + "/IMAGEZ/OBJECTDROPPER/" + d.direction, "", "@50", 2,
               d.runStartX, d.runStartY);
    dropperTick(index);
}

void Game::dropperTick(size_t index) {
    Impl& s = *impl_;
    // Rescheduled every 50 ms.
    schedule(50, TimedEvent{61, static_cast<int32_t>(index)});
    ObjectDropper& d = s.objectDroppers[index];
    const int64_t now = s.time;
    if (d.period > 0)
        while (now - d.periodStart >= d.period) d.periodStart += d.period;
    const double f = d.period > 0 ? static_cast<double>(now - d.periodStart) / d.period : 0.0;
    const double x = d.runStartX + (d.runEndX - d.runStartX) * f, y = d.runStartY + (d.runEndY - d.runStartY) * f;
    moveSprite(d.spriteId, x, y);
    // Every falling object, from any dropper, sinks from 160 pixels up to its drop point over 1000
    // ms.
    for (const DroppedObject& o : s.droppedObjects) {
        if (o.landed) continue;
        const double fall = std::min(1.0, static_cast<double>(s.time - o.dropTime) / 1000.0);
        moveSprite(o.spriteId, o.x, o.y - (1.0 - fall) * 160.0);
    }
    if (s.time < d.nextDrop) return;
    for (const Grunt& g : s.grunts) {
        if (g.dead || g.removed) continue;
        // Only human grunts are targets: in battles those of active players with difficulty -1,
        // and otherwise player 0's.
        if (s.battleRunning) {
            const BattlePlayer& p = s.battlePlayers[g.owner & 3];
            if (!p.active || p.difficulty != -1) continue;
        } else if (g.owner != 0) {
            continue;
        }
        const auto [gx, gy] = pixelPosition(g);
        // The target must be within 50 pixels of the dropper sprite. At most one object drops per
        // tick, and then the dropper waits 5000 ms.
        if (distance(gx, gy, x, y) > 50.0) continue;
        const std::string area = areaText();
        DroppedObject o;
        o.id = s.nextDroppedObjectId++;
        // The object is tied to the tile the target stands on or is entering at drop time.
        const TilePoint t = hazardTile(g);
        o.column = t.column;
        o.row = t.row;
        o.x = gx;
        o.y = gy;
        o.dropTime = s.time;
        showSprite(o.shadowSpriteId, -1, area + "/IMAGEZ/OBJECTDROPPER/SHADOW", area + "/ANIZ/DROPPEDOBJECTSHADOW.ANI",
                   "@50", 1, gx, gy);
        showSprite(o.spriteId, -1, area + "/IMAGEZ/OBJECTDROPPER/OBJECT", area + "/ANIZ/DROPPEDOBJECT.ANI", "", 2, gx,
                   gy - 160);
        schedule(1000, TimedEvent{62, o.id});
        s.droppedObjects.push_back(o);
        s.objectDroppers[index].nextDrop = s.time + 5000;
        return;
    }
}

void Game::droppedObjectLands(int32_t id) {
    Impl& s = *impl_;
    auto it = std::find_if(s.droppedObjects.begin(), s.droppedObjects.end(),
                           [&](const DroppedObject& o) { return o.id == id; });
    if (it == s.droppedObjects.end()) return;
    // Once landed, dropperTick stops moving the object.
    it->landed = 1;
    const DroppedObject o = *it;
    const std::string area = areaText();
    // showSprite hides the falling sprite and assigns a new id through this local copy. The record
    // is looked up again to store that id.
    int32_t sprite = o.spriteId;
    showSprite(sprite, -1, area + "/IMAGEZ/OBJECTDROPPER/OBJECT", area + "/ANIZ/DROPPEDOBJECTHIT.ANI", "", 2, o.x, o.y);
    it = std::find_if(s.droppedObjects.begin(), s.droppedObjects.end(),
                      [&](const DroppedObject& d) { return d.id == id; });
    it->spriteId = sprite;
    // Grunts within one tile of the object's tile and 16 pixels of its drop point are squashed.
    // Event 63 removes both sprites and the record 800 ms later.
    const std::vector<int32_t> hit = gruntsNear(
        o.column, o.row, [&](int32_t gx, int32_t gy) { return distance(gx, gy, o.x, o.y) <= 16.0; });
    for (int32_t victim : hit)
        if (Grunt* g = s.grunt(victim)) squash(*g);
    schedule(800, TimedEvent{63, id});
}

// --- start and events ----------------------------------------------------------------------------------

void Game::startLevelObjects(uint32_t preRoll) {
    // preRoll shifts only the static hazards; the other objects start from time 0.
    Impl& s = *impl_;
    for (Teleporter& t : s.teleporters) beginTeleporter(t);
    for (size_t i = 0; i < s.staticHazards.size(); ++i) startStaticHazard(i, preRoll);
    for (size_t i = 0; i < s.spotLights.size(); ++i) {
        SpotLight& l = s.spotLights[i];
        const auto [x, y] = spotLightPosition(l, 0);
        showSprite(l.spriteId, l.objectIndex, "AREA5/IMAGEZ/SPOTLIGHT", "", "brighten", 2, x, y);
        spotLightTick(i);
    }
    for (size_t i = 0; i < s.kitchenSlimes.size(); ++i) startKitchenSlime(i);
    for (size_t i = 0; i < s.rollingBalls.size(); ++i) startRollingBall(i);
    for (size_t i = 0; i < s.objectDroppers.size(); ++i) startObjectDropper(i);
    for (size_t i = 0; i < s.rainClouds.size(); ++i) startRainCloud(i);
}

bool Game::handleObjectEvent(const TimedEvent& e) {
    if (handlePickupEvent(e)) return true;
    if (handleToyEvent(e)) return true;
    if (handleComputerEvent(e)) return true;
    Impl& s = *impl_;
    const size_t index = static_cast<size_t>(e.target);
    // Events that name a record by index are ignored when the index is negative or past the end of
    // its list.
    auto within = [&](size_t count) { return e.target >= 0 && index < count; };
    switch (e.kind) {
        case 43:
            if (Teleporter* t = teleporter(e.target)) {
                t->state = 1;
                showTeleporter(*t);
                // Without a close delay, an open teleporter stays open until something else closes
                // it.
                if (t->closeDelay > 0) {
                    schedule(static_cast<uint32_t>(t->closeDelay), TimedEvent{44, t->id});
                }
                if (t->oneShot) return true;
                // Copied first, because sendThroughTeleporter opens new teleporters and may move
                // the record t points to. Only the first standing grunt on the tile is sent.
                const int32_t id = t->id, column = t->column, row = t->row;
                for (Grunt& g : s.grunts) {
                    if (g.dead || g.removed || g.moving || g.column != column || g.row != row) continue;
                    sendThroughTeleporter(g, id);
                    break;
                }
            }
            return true;
        case 44:
            if (Teleporter* t = teleporter(e.target)) closeTeleporter(*t);
            return true;
        case 45:
            for (size_t i = 0; i < s.teleporters.size(); ++i) {
                if (s.teleporters[i].id != e.target) continue;
                if (s.teleporters[i].spriteId != 0) hideSprite(s.teleporters[i].spriteId);
                s.teleporters.erase(s.teleporters.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
            return true;
        case 46:
            // The green teleporter reopens at its old tile with its old target.
            openTeleporter({e.p, e.q}, {e.r, e.serial}, "Green", false, 0, nullptr);
            return true;
        case 47:
            // Ignored if another action has bumped the grunt's serial since the teleport.
            if (Grunt* g = s.grunt(e.target); g && g->actionSerial == e.serial) {
                g->activity = kActivityReady;
                g->activityStart = s.time;
                decide(*g);
            }
            return true;
        case 48:
            if (within(s.staticHazards.size())) {
                const StaticHazard& h = s.staticHazards[index];
                // A full active part. The whole phase is the period when a rest is set, and
                // otherwise only the active window.
                const int64_t total = h.restTime != 0 ? hazardPeriod(h) : hazardCycle() + 500;
                startHazardPhase(index, hazardCycle(), static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX)));
            }
            return true;
        case 49:
            if (within(s.staticHazards.size())) hazardHitTest(index);
            return true;
        case 50:
            if (within(s.staticHazards.size())) {
                StaticHazard& h = s.staticHazards[index];
                h.idle = 1;
                showHazard(h);
                schedule(static_cast<uint32_t>(std::max(0, e.p)), TimedEvent{48, e.target});
            }
            return true;
        case 51:
            if (within(s.spotLights.size())) spotLightTick(index);
            return true;
        case 52:
            if (within(s.spotLights.size())) {
                SpotLight& l = s.spotLights[index];
                // The pause length is added to pausedTotal, so spotLightPosition continues from
                // the stop point.
                l.pausedTotal += s.time - l.pauseStart;
                l.paused = 0;
            }
            return true;
        case 53:
        case 54:
        case 55:
            return handleSlimeOrCloudEvent(e);
        case 56:
            if (within(s.rollingBalls.size())) ballStepEnds(index);
            return true;
        case 57:
            // An r of 1 marks the switch release that ballEnters schedules. Other 57 events are
            // ball position updates.
            if (e.r == 1) {
                releaseSwitchesOnTile(e.p, e.q);
            } else if (within(s.rollingBalls.size())) {
                ballPositionUpdate(index);
            }
            return true;
        case 58:
            if (within(s.rollingBalls.size()) && s.rollingBalls[index].spriteId != 0) {
                hideSprite(s.rollingBalls[index].spriteId);
                s.rollingBalls[index].spriteId = 0;
            }
            return true;
        case 59:
            // The lifetime end of a wand ball; it does nothing if the ball has already ended.
            if (within(s.rollingBalls.size()) && !s.rollingBalls[index].finished)
                endBall(index, "EXPLOSION", "ROLLINGBALLEXPLOSION");
            return true;
        case 61:
            if (within(s.objectDroppers.size())) dropperTick(index);
            return true;
        case 62:
            droppedObjectLands(e.target);
            return true;
        case 63:
            // Both the object and shadow sprites are hidden before the record is erased.
            for (size_t i = 0; i < s.droppedObjects.size(); ++i) {
                if (s.droppedObjects[i].id != e.target) continue;
                hideSprite(s.droppedObjects[i].spriteId);
                hideSprite(s.droppedObjects[i].shadowSpriteId);
                s.droppedObjects.erase(s.droppedObjects.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
            return true;
        default:
            return false;
    }
}

}  // namespace zorbit
