// Computer grunts: sight, enemies, engaging, the decision of each kind with
// its searches in random trial order, patrols, retreats, breaking through,
// battle goals, random items and the battle tick of the players.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/game/game.h"
#include "engine/game/item_tables.h"
#include "engine/level/tile_bits.h"

namespace zorbit {
namespace {


// Drives the computer-controlled grunts: computerBehaviour tries, by kind, a fixed series of goals
// (engage the nearest visible enemy it can, go to dig or brick spots or puddles, patrol or go
// home, battle goals, flee time bombs) and otherwise idles and schedules another decision. Each
// goal ends in an order written to the grunt's fields and handed to followMoveOrder or
// followAttackTarget, and a goal counts only when that call succeeds. Searches over several
// targets shuffle them lazily with next(), so equal choices come out in random order. In battles,
// battleTick runs every 100 through event 72: it grows and cooks goo, gives human players timed
// gifts and gives computer players new grunts and random items.
struct Weighted {
    const char* tool;
    int32_t weight;
};
// Weights sum to 2135, the bound randomItem draws from, so the running sum passes any draw by the
// last entry.
constexpr Weighted kTools[21] = {
    {"BOMB", 125}, {"BOOMERANG", 60}, {"BRICK", 100}, {"CLUB", 100}, {"GAUNTLETZ", 200}, {"GLOVEZ", 100},
    {"GOOBER", 200}, {"GRAVITYBOOTZ", 100}, {"GUNHAT", 60}, {"NERFGUN", 75}, {"ROCK", 60}, {"SHIELD", 100},
    {"SHOVEL", 200}, {"SPRING", 100}, {"SPY", 100}, {"SWORD", 75}, {"TIMEBOMB", 100}, {"TOOB", 100},
    {"WAND", 60}, {"WELDER", 60}, {"WINGZ", 60}};
constexpr const char* kRandomToys[10] = {"BABYWALKER", "BEACHBALL", "BIGWHEEL", "GOKART", "JACKINTHEBOX",
                                         "JUMPROPE", "POGOSTICK", "SCROLL", "SQUEAKTOY", "YOYO"};

// Chebyshev distance, where a diagonal step counts as one: (2,3) to (5,4) is 3.
int32_t chebyshev(int32_t c, int32_t r, int32_t c2, int32_t r2) { return std::max(std::abs(c - c2), std::abs(r - r2)); }

// Reach of ranged tools in tiles; 0 means no ranged use, which sightRange treats as no bonus and
// inToolRange as no reach.
int32_t rangeOf(const std::string& tool) {
    if (tool == "BOOMERANG" || tool == "NERFGUN") return 5;
    if (tool == "GUNHAT") return 6;
    if (tool == "ROCK" || tool == "WELDER" || tool == "WINGZ") return 4;
    return 0;
}

// Tools that let a grunt onto water tiles; fleeTileAllowed and retreatStep check this.
bool canSwim(const Grunt& g) { return g.tool == "TOOB" || g.tool == "TOOBWATER" || g.tool == "WINGZ"; }

// A breaker needs both the kind and its matching tool; without it breakThrough drops the order.
bool isBreaker(const Grunt& g) {
    return (g.aiKind == "Gauntletz" && g.tool == "GAUNTLETZ") || (g.aiKind == "TimeBomb" && g.tool == "TIMEBOMB");
}

// A moving grunt is judged by the tile it is stepping into, so sight and chases aim one step ahead
// of a walking enemy.
TilePoint tileOf(const Grunt& g) { return g.moving ? TilePoint{g.nextColumn, g.nextRow} : TilePoint{g.column, g.row}; }

}  // namespace

// One draw of 0..99: weighted gives a tool below 60, a toy from 60 to 89 and BRICK from 90 up;
// unweighted widens the tool share to below 65, with tools picked uniformly.
std::string Game::randomItem(bool weighted) {
    const uint32_t c = next(100);
    if (c >= (weighted ? 60u : 65u)) {
        if (c >= 90) return "BRICK";
        return kRandomToys[next(10)];
    }
    if (!weighted) return kTools[next(21)].tool;
    // Example: h = 700 passes the sums 125, 185, 285, 385, 585 and 685 and stops at 885, on
    // GOOBER.
    const int32_t h = static_cast<int32_t>(next(2135));
    int32_t sum = 0;
    for (const Weighted& w : kTools) {
        sum += w.weight;
        if (sum > h) return w.tool;
    }
    return kTools[20].tool;
}

// A ranged tool widens sight by two less than its reach: sight 5 with GUNHAT (6) gives 9, with
// ROCK (4) gives 7.
int32_t Game::sightRange(const Grunt& g) const {
    const int32_t range = rangeOf(effectiveToolOf(g));
    return g.sight + (range > 0 ? range - 2 : 0);
}

// Measured from the grunt's own tile; distance 0 never counts, and a tool of reach 0 is never in
// range.
bool Game::inToolRange(const Grunt& g, int32_t column, int32_t row) const {
    const int32_t d = chebyshev(g.column, g.row, column, row);
    const int32_t range = rangeOf(effectiveToolOf(g));
    return range > 0 && d > 0 && d <= range;
}

// Rules out same-owner, dead, removed, leaving or zero-health grunts, those still entering or not
// yet dropped in by s.time, and GHOST powerups. Outside battles two nonzero owners are never
// enemies, so only owner 0 fights others there.
bool Game::isEnemyOf(const Grunt& a, const Grunt& b) const {
    const Impl& s = *impl_;
    if (b.owner == a.owner || b.dead || b.removed || b.leaving || b.health == 0) return false;
    if (b.activity == kActivityEntering || s.time < b.dropTime || b.powerup == "GHOST") return false;
    if (!s.isBattle && a.owner != 0 && b.owner != 0) return false;
    return true;
}

// The +2 margin means a grunt with sightRange 5 notices enemies up to 7 tiles away.
bool Game::seesEnemy(const Grunt& a, const Grunt& b) const {
    if (!isEnemyOf(a, b)) return false;
    const TilePoint t = tileOf(b);
    return chebyshev(a.column, a.row, t.column, t.row) <= sightRange(a) + 2;
}

bool Game::engageEnemy(Grunt& g, Grunt& enemy) {
    const TilePoint target = tileOf(enemy);
    const int32_t d = chebyshev(g.column, g.row, target.column, target.row);
    const bool inRange = inToolRange(g, target.column, target.row);
    // PostGuards never leave to chase: they engage only an adjacent enemy or one already in tool
    // range.
    if (g.aiKind == "PostGuard" && d > 1 && !inRange) return false;
    const TilePoint here{g.column, g.row};
    // stopNextTo is set, so reaching a tile beside the enemy is enough.
    bool reachable = findPath(g, here, target, true, false, false).found;
    if (!reachable && !inRange) {
        // A breaker may still take on an unreachable enemy if the search with its last flag set
        // finds a path, the same search breakThrough follows.
        if (!isBreaker(g) || !findPath(g, here, target, true, false, true).found) return false;
    }
    // The detection voice plays only if the grunt was idle, so a grunt switching targets stays
    // silent.
    if (isIdle(g) && !g.aiKind.empty())
        requestVoice(g, "VOICES/ENEMYDETECT/ENEMYSEES", {"A", "B", "C", "E", "F", "G", "H", "I", "J", "K"});
    g.orderPending = 1;
    g.orderColumn = target.column;
    g.orderRow = target.row;
    g.useOnArrival = 1;
    g.attackTarget = enemy.id;
    // Toyers attack with their toy unless it is a SCROLL; lookForEnemy applies the same rule to
    // the enemy's toy.
    g.useToy = g.aiKind == "Toyer" && !g.toy.empty() && g.toy != "SCROLL" ? 1 : 0;
    g.retries = 0;
    // A chase given up at once leaves the grunt free to decide on.
    return followAttackTarget(g);
}

// Guards keep to their post: an enemy whose tile lies beyond the sight
// range plus 2 from home is none of theirs.
bool Game::beyondGuardedArea(const Grunt& g, const Grunt& enemy) const {
    if (g.aiKind != "Defender" && g.aiKind != "ObjectGuard") return false;
    const TilePoint t = tileOf(enemy);
    return chebyshev(t.column, t.row, g.homeColumn, g.homeRow) > sightRange(g) + 2;
}

// Chasers drop an enemy as soon as seesEnemy fails, PostGuards once it is neither adjacent nor in
// tool range, guard kinds once it leaves their area; other kinds keep chasing.
bool Game::givesUpChase(const Grunt& g, const Grunt& enemy) const {
    const std::string& kind = g.aiKind;
    if (beyondGuardedArea(g, enemy)) return true;
    if (kind == "DumbChaser" || kind == "SmartChaser" || kind == "HitAndRun") return !seesEnemy(g, enemy);
    if (kind == "PostGuard") {
        const TilePoint t = tileOf(enemy);
        return chebyshev(g.column, g.row, t.column, t.row) > 1 && !inToolRange(g, t.column, t.row);
    }
    return false;
}

// Gives guard kinds somewhere to go after a dropped chase; false for every other kind.
bool Game::afterGivingUpChase(Grunt& g) {
    if (g.aiKind == "Defender") return goHome(g);
    if (g.aiKind == "ObjectGuard") return patrol(g);
    return false;
}

bool Game::goHome(Grunt& g) {
    // False at home, so computerBehaviour goes on to later goals instead of giving an empty order.
    if (g.column == g.homeColumn && g.row == g.homeRow) return false;
    return startWalkOrder(g, {g.homeColumn, g.homeRow}, false);
}

bool Game::lookForEnemy(Grunt& g) {
    Impl& s = *impl_;
    std::vector<std::pair<int32_t, int32_t>> seen;  // (distance, grunt index)
    for (size_t i = 0; i < s.grunts.size(); ++i) {
        const Grunt& b = s.grunts[i];
        if (!seesEnemy(g, b)) continue;
        const TilePoint t = tileOf(b);
        seen.push_back({chebyshev(g.column, g.row, t.column, t.row), static_cast<int32_t>(i)});
    }
    // stable_sort keeps grunt-index order among equally near enemies, so ties resolve the same way
    // each time.
    std::stable_sort(seen.begin(), seen.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    const int32_t ownDamage = itemInfo(effectiveToolOf(g)).damage;
    for (const auto& [d, index] : seen) {
        Grunt& b = s.grunts[static_cast<size_t>(index)];
        // SmartChasers skip enemies whose tool does more damage than theirs; equal damage is still
        // fought.
        if (g.aiKind == "SmartChaser" && itemInfo(effectiveToolOf(b)).damage > ownDamage) continue;
        if (g.aiKind == "Toyer" && (b.toy.empty() || b.toy == "SCROLL")) continue;
        // A ToolThief with nothing in hand ignores enemies that also carry no tool.
        if (g.aiKind == "ToolThief" && g.tool.empty() && b.tool.empty()) continue;
        if (beyondGuardedArea(g, b)) continue;
        // A failed engage, for lack of a path or PostGuard distance, falls through to the next
        // nearest enemy.
        if (engageEnemy(g, b)) return true;
    }
    return false;
}

bool Game::engageNoticedEnemy(Grunt& g) {
    Grunt* enemy = impl_->grunt(g.noticedEnemy);
    // Cleared before the checks, so a notice is spent once even when the enemy is gone or no
    // longer an enemy.
    g.noticedEnemy = 0;
    if (!enemy || !isEnemyOf(g, *enemy)) return false;
    return engageEnemy(g, *enemy);
}

// Replaces any attack or toy use with a plain move order and reports whether followMoveOrder took
// it.
bool Game::startWalkOrder(Grunt& g, TilePoint target, bool useOnArrival) {
    g.orderPending = 1;
    g.orderColumn = target.column;
    g.orderRow = target.row;
    g.useOnArrival = useOnArrival ? 1 : 0;
    g.useToy = 0;
    g.attackTarget = 0;
    g.retries = 0;
    if (followMoveOrder(g)) return true;
    // An order that ends at once (the grunt is there) still counts when it was used.
    return false;
}

// Shuffles lazily: step c swaps one of the n - c untried candidates into place c, so each is tried
// at most once, in uniformly random order, until one is not the grunt's own tile, can be reached
// and is accepted as a walk order. The vector is taken by value, so reordering it stays local.
bool Game::tryInRandomOrder(Grunt& g, std::vector<TilePoint> candidates, bool stopNextTo, bool useOnArrival) {
    const size_t n = candidates.size();
    for (size_t c = 0; c < n; ++c) {
        // With 3 candidates k ranges over 0..2, then 0..1, then only 0, so the last step never
        // swaps.
        const uint32_t k = next(static_cast<uint32_t>(n - c));
        std::swap(candidates[c], candidates[c + k]);
        const TilePoint t = candidates[c];
        if (t.column == g.column && t.row == g.row) continue;
        if (!findPath(g, {g.column, g.row}, t, stopNextTo, false, false).found) continue;
        if (startWalkOrder(g, t, useOnArrival)) return true;
    }
    return false;
}

bool Game::workSearch(Grunt& g, bool brick) {
    const Impl& s = *impl_;
    // Below 20 stamina no work starts, the same threshold computerBehaviour uses for the enemy
    // search.
    if (g.stamina < 20) return false;
    // r is one beyond sightRange and clamped to the map: at column 1 with r = 6 the columns run 0
    // to 7.
    const int32_t r = sightRange(g) + 1;
    std::vector<TilePoint> candidates;
    // The square of sight, in the same order, but only where it covers the map.
    for (int32_t c = std::max(g.column - r, 0); c <= std::min(g.column + r, s.width - 1); ++c)
        for (int32_t row = std::max(g.row - r, 0); row <= std::min(g.row + r, s.height - 1); ++row) {
            // Brick grunts look for brick spots in wordB, others for diggable tiles in wordA; the
            // walk stops beside the tile and uses the tool on arrival.
            if (brick ? (s.wordB(c, row) & kBBrickSpot) : (s.wordA(c, row) & kADiggable))
                candidates.push_back({c, row});
        }
    return tryInRandomOrder(g, std::move(candidates), true, true);
}

bool Game::puddleSearch(Grunt& g) {
    const Impl& s = *impl_;
    if (g.stamina < 20) return false;
    std::vector<TilePoint> candidates;
    // Puddles marked beingEaten are skipped; reach is sightRange + 1, as in workSearch.
    for (const Puddle& p : s.puddles)
        if (!p.beingEaten && chebyshev(p.column, p.row, g.column, g.row) <= sightRange(g) + 1)
            candidates.push_back({p.column, p.row});
    return tryInRandomOrder(g, std::move(candidates), true, true);
}

bool Game::patrol(Grunt& g) {
    // The eight neighbours of home in ring order, each adjacent to the one before, starting at row
    // - 1 and turning toward column + 1.
    static constexpr int32_t kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    static constexpr int32_t kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    std::vector<TilePoint> ring;
    for (int i = 0; i < 8; ++i) ring.push_back({g.homeColumn + kDx[i], g.homeRow + kDy[i]});
    // On the ring the grunt moves one place on; if that tile can't be reached the patrol fails
    // without trying the others.
    for (size_t i = 0; i < ring.size(); ++i) {
        if (ring[i].column != g.column || ring[i].row != g.row) continue;
        const TilePoint nextTile = ring[(i + 1) % ring.size()];
        if (!findPath(g, {g.column, g.row}, nextTile, false, false, false).found) return false;
        return startWalkOrder(g, nextTile, false);
    }
    auto dist = [&](const TilePoint& t) {
        const double dx = t.column - g.column, dy = t.row - g.row;
        return std::sqrt(dx * dx + dy * dy);
    };
    // Off the ring, the ring tile nearest in straight-line distance that is on the map and
    // reachable is tried first; equal distances keep ring order.
    std::stable_sort(ring.begin(), ring.end(), [&](const TilePoint& a, const TilePoint& b) { return dist(a) < dist(b); });
    for (const TilePoint& t : ring) {
        if (!impl_->inside(t.column, t.row)) continue;
        if (!findPath(g, {g.column, g.row}, t, false, false, false).found) continue;
        if (startWalkOrder(g, t, false)) return true;
    }
    return false;
}

bool Game::fleeTileAllowed(const Grunt& g, TilePoint t) const {
    const Impl& s = *impl_;
    if (!s.inside(t.column, t.row)) return false;
    const uint32_t a = s.wordA(t.column, t.row);
    const bool human = isHumanSide(g);
    if (a & (kABlocked | kAWall)) return false;
    if ((a & kAWater) && !canSwim(g)) return false;
    // Human-side grunts may flee onto deadly, hole, spike and arrow tiles; a computer grunt enters
    // deadly or hole tiles only while flying with WINGZ (wingTime > 0) over a wing-safe tile, and
    // never spikes or arrows.
    if ((a & (kADeadly | kAHole)) && !((g.tool == "WINGZ" && g.wingTime > 0 && (a & kAWingSafe)) || human))
        return false;
    if ((a & (kASpikes | kAArrow)) && !human) return false;
    const Grunt* holder = s.grunt(s.occupant(t.column, t.row));
    // An occupied tile still passes when the holder is this grunt, an ally, or a grunt with a
    // pending order.
    return !holder || holder->id == g.id || holder->owner == g.owner || holder->orderPending;
}

bool Game::fleeTimeBombs(Grunt& g) {
    const Impl& s = *impl_;
    for (const TimeBomb& bomb : s.timeBombs) {
        // Only bombs on or next to the grunt are fled from; the first bomb that yields an escape
        // decides.
        if (chebyshev(bomb.column, bomb.row, g.column, g.row) > 1) continue;
        // The tile opposite the bomb through the grunt: bomb (5,5) and grunt (6,4) give (7,3), two
        // tiles from the bomb.
        const TilePoint mirrored{g.column * 2 - bomb.column, g.row * 2 - bomb.row};
        if (fleeTileAllowed(g, mirrored) && findPath(g, {g.column, g.row}, mirrored, false, false, false).found)
            return startWalkOrder(g, mirrored, false);
        bool any = false;
        TilePoint best{};
        size_t bestSteps = 0;
        for (int32_t dc = -2; dc <= 2; ++dc)
            for (int32_t dr = -2; dr <= 2; ++dr) {
                // Otherwise, of the 16 tiles exactly 2 from the bomb, the one with the shortest
                // path wins; a tie keeps the first found, scanning columns then rows.
                if (std::max(std::abs(dc), std::abs(dr)) != 2) continue;
                const TilePoint t{bomb.column + dc, bomb.row + dr};
                if (!fleeTileAllowed(g, t)) continue;
                const PathResult path = findPath(g, {g.column, g.row}, t, false, false, false);
                if (!path.found || (any && path.steps.size() >= bestSteps)) continue;
                any = true;
                best = t;
                bestSteps = path.steps.size();
            }
        // With no allowed reachable tile for this bomb the loop moves on to the next bomb.
        if (any) return startWalkOrder(g, best, false);
    }
    return false;
}

bool Game::battleGoal(Grunt& g) {
    Impl& s = *impl_;
    // Battle goals need a running, unfinished battle with no outcome yet.
    if (!s.battleRunning || s.battleOver || s.outcome != 0) return false;
    if (g.aiKind == "BattleDefender") {
        std::vector<TilePoint> points;
        // BattleDefenders wander between waypoints whose group equals their owner, picked at
        // random each decision; drawing the current tile gives no order.
        for (const WayPoint& w : s.wayPoints)
            if (w.group == static_cast<int32_t>(g.owner)) points.push_back({w.column, w.row});
        if (points.empty()) return false;
        const TilePoint t = points[next(static_cast<uint32_t>(points.size()))];
        if (t.column == g.column && t.row == g.row) return false;
        return startWalkOrder(g, t, false);
    }
    if (g.aiKind != "BattleAttacker") return false;
    // A player index is a valid target only within 0..3, active and not out.
    auto valid = [&](int32_t p) {
        return p >= 0 && p < 4 && s.battlePlayers[static_cast<size_t>(p)].active &&
               !s.battlePlayers[static_cast<size_t>(p)].out;
    };
    // The target is kept across decisions and replaced only when it stops being valid, by a random
    // other valid player; with none left there is no goal.
    if (!valid(g.targetPlayer)) {
        std::vector<int32_t> others;
        for (int32_t p = 0; p < 4; ++p)
            if (p != static_cast<int32_t>(g.owner) && valid(p)) others.push_back(p);
        if (others.empty()) return false;
        g.targetPlayer = others[next(static_cast<uint32_t>(others.size()))];
    }
    // Only the first exit of the target player is tried, first as a plain walk, then with
    // useOnArrival set.
    for (const Exit& e : s.exits) {
        if (e.player != g.targetPlayer) continue;
        if (startWalkOrder(g, {e.column, e.row}, false)) return true;
        return startWalkOrder(g, {e.column, e.row}, true);
    }
    return false;
}

bool Game::computerBehaviour(Grunt& g) {
    Impl& s = *impl_;
    // Grunts of computer sides without a kind stand where they are put.
    if (g.aiKind.empty()) return false;
    const std::string& kind = g.aiKind;
    // Priority: enemies first (never for PostGuards, and only with stamina 20 or more), then the
    // kind's work, patrol or home, battle goals, and bomb fleeing last.
    if (kind != "PostGuard" && g.stamina >= 20 && lookForEnemy(g)) return true;
    if (kind == "Shovel" && workSearch(g, false)) return true;
    if (kind == "Brick" && workSearch(g, true)) return true;
    if (kind == "Goober" && puddleSearch(g)) return true;
    if (kind == "ObjectGuard" && patrol(g)) return true;
    if (kind == "Defender" && goHome(g)) return true;
    if (s.battleRunning && battleGoal(g)) return true;
    if (kind == "TimeBomb" && fleeTimeBombs(g)) return true;
    // With no goal found the grunt idles and gets event 10 after 500 with its current
    // actionSerial, so it decides again; true is returned because something was scheduled.
    goIdle(g);
    schedule(500, TimedEvent{10, g.id, g.actionSerial});
    return true;
}

// Takes one step away from retreatFrom; a missing or dead enemy ends the retreat.
bool Game::retreatStep(Grunt& g) {
    Impl& s = *impl_;
    const Grunt* enemy = s.grunt(g.retreatFrom);
    if (!enemy || enemy->dead) {
        g.retreatFrom = 0;
        return false;
    }
    const TilePoint from = tileOf(*enemy);
    std::vector<TilePoint> around;
    for (int k = 0; k < 8; ++k) around.push_back({g.column + kSearchDx[k], g.row + kSearchDy[k]});
    auto dist = [&](const TilePoint& t) {
        const double dx = t.column - from.column, dy = t.row - from.row;
        return std::sqrt(dx * dx + dy * dy);
    };
    // Neighbours are tried farthest from the enemy's tile first; stable_sort keeps kSearchDx order
    // on ties.
    std::stable_sort(around.begin(), around.end(),
                     [&](const TilePoint& a, const TilePoint& b) { return dist(a) > dist(b); });
    for (const TilePoint& t : around) {
        if (!s.inside(t.column, t.row)) continue;
        const uint32_t a = s.wordA(t.column, t.row);
        // Unlike fleeTileAllowed, these hazards are refused for every side, and any other occupant
        // blocks, even an ally.
        if (a & (kADeadly | kAHole | kASpikes | kABlocked | kAWall)) continue;
        if ((a & kAWater) && !canSwim(g)) continue;
        if (t.column != g.column && t.row != g.row && !diagonalAllowed(g.column, g.row, t.column, t.row)) continue;
        const int32_t holder = s.occupant(t.column, t.row);
        if (holder != 0 && holder != g.id) continue;
        if (startStep(g, t.column, t.row)) return true;
    }
    return false;
}

// Follows the pending order one step at a time along the path found with the last flag set,
// clearing orderPending whenever it can't go on.
bool Game::breakThrough(Grunt& g) {
    Impl& s = *impl_;
    if (!isBreaker(g)) {
        g.orderPending = 0;
        return false;
    }
    const PathResult path = findPath(g, {g.column, g.row}, {g.orderColumn, g.orderRow}, true, false, true);
    // An empty path means the grunt is already at the order's end, which also ends the order.
    if (!path.found || path.steps.empty()) {
        g.orderPending = 0;
        return false;
    }
    const TilePoint first = path.steps.front();
    // Rock or brick on the next tile: with stamina 20 or more the tool is used, TIMEBOMB on the
    // grunt's own tile and GAUNTLETZ on the blocking tile.
    if (s.wordA(first.column, first.row) & kARockOrBrick) {
        if (g.stamina >= 20) {
            const TilePoint at = g.tool == "TIMEBOMB" ? TilePoint{g.column, g.row} : first;
            g.itemUsePending = 1;
            g.itemUseColumn = at.column;
            g.itemUseRow = at.row;
            if (carryOutToolUse(g)) return true;
            g.orderPending = 0;
            return false;
        }
        // Too tired: face the obstacle in Ready and retry through event 9 in 100; activityStart is
        // reset only when the activity changes, so repeated waits don't restart it.
        faceTowards(g, first.column, first.row);
        if (g.activity != kActivityReady) {
            g.activity = kActivityReady;
            g.activityStart = s.time;
        }
        schedule(100, TimedEvent{9, g.id, g.actionSerial});
        return true;
    }
    // A clear first tile is stepped onto if firstStepAllowed agrees; otherwise the order ends.
    if (firstStepAllowed(g, first)) {
        if (startStep(g, first.column, first.row)) return true;
    }
    g.orderPending = 0;
    return false;
}

// --- the battle tick ------------------------------------------------------------------------

void Game::handOutItem(uint32_t player) {
    // Picks a computer grunt of this player: preferably a random toolless one standing still while
    // idle or ready; failing that, with one chance in ten, any living computer grunt, whose tool
    // or toy is then overwritten.
    Impl& s = *impl_;
    std::vector<int32_t> all, free;
    for (const Grunt& g : s.grunts) {
        if (g.owner != player || g.aiKind.empty() || g.dead || g.removed || g.leaving) continue;
        all.push_back(g.id);
        if (g.tool.empty() && !g.moving && (g.activity == kActivityIdle || g.activity == kActivityReady))
            free.push_back(g.id);
    }
    int32_t chosen = 0;
    if (!free.empty()) {
        chosen = free[next(static_cast<uint32_t>(free.size()))];
    } else if (next(10) == 0 && !all.empty()) {
        chosen = all[next(static_cast<uint32_t>(all.size()))];
    }
    // Returns without an item when no grunt is found for chosen.
    Grunt* g = s.grunt(chosen);
    if (!g) return;
    const std::string item = randomItem(false);
    BattlePlayer& b = s.battlePlayers[player & 3];
    // Toys go to the toy slot; every other item becomes the tool and sets stepTime from itemInfo;
    // either way the player's matching counter goes up.
    if (itemKind(item) == kItemToy) {
        g->toy = item;
        ++b.counters[kCountToys];
    } else {
        g->tool = item;
        g->stepTime = itemInfo(item).stepTime;
        ++b.counters[kCountTools];
    }
}

// Returns without rescheduling once there is an outcome or the battle is over, which ends the
// chain of event 72.
void Game::battleTick() {
    Impl& s = *impl_;
    if (s.outcome != 0 || s.battleOver) return;
    for (uint32_t p = 0; p < 4; ++p) {
        BattlePlayer& b = s.battlePlayers[p];
        if (!b.active || b.out) continue;
        const bool human = b.difficulty < 0;
        // Goo rises 1 per 600 of time, catching up on every interval passed, capped at 100.
        while (s.time >= b.gooTimer) {
            b.gooTimer += 600;
            b.goo = std::min(100, b.goo + 1);
        }
        // Full goo starts cooking in the first slot neither filled nor cooking, ready 5000 later,
        // and empties the goo; with all 5 busy the goo stays at 100.
        if (b.goo == 100) {
            for (size_t slot = 0; slot < 5; ++slot) {
                if (s.gooSlots[p][slot] || b.cookingUntil[slot] != 0) continue;
                b.cookingUntil[slot] = s.time + 5000;
                b.goo = 0;
                break;
            }
        }
        for (size_t slot = 0; slot < 5; ++slot) {
            // A finished slot becomes filled; a human player hears it, with audience_ set to that
            // player for just that call.
            if (b.cookingUntil[slot] == 0 || s.time < b.cookingUntil[slot]) continue;
            b.cookingUntil[slot] = 0;
            s.gooSlots[p][slot] = 1;
            if (human) {
                const int32_t saved = audience_;
                audience_ = static_cast<int32_t>(p);
                requestSound("GAME/SOUNDZ/COOKINGCOMPLETE", 0, 0);
                audience_ = saved;
            }
        }
        if (human) {
            // Every 15000 a human gets a weighted random item in the first free slot of its group:
            // 0..3 tools, 4..7 toys, 8..11 anything else. A full group loses the gift, but the
            // timer still moves on.
            if (s.time >= b.giftTimer) {
                b.giftTimer += 15000;
                const std::string item = randomItem(true);
                const int kind = itemKind(item);
                const size_t group = kind == kItemTool ? 0 : kind == kItemToy ? 1 : 2;
                for (size_t slot = group * 4; slot < group * 4 + 4; ++slot) {
                    if (!s.inventory[p][slot].empty()) continue;
                    s.inventory[p][slot] = item;
                    s.inventoryTime[p][slot] = static_cast<int32_t>(s.time);
                    ++b.counters[kind == kItemToy ? kCountToys : kCountTools];
                    break;
                }
            }
            // Humans skip the spawning and hand-outs below, and the goo reset.
            continue;
        }
        // Difficulty 1 gives scale 50, 2 gives 33, any other 100. Spawns come every scale × 150
        // (7500, 4950, 15000) and hand-outs every scale × 17.5, truncated (875, 577, 1750).
        const double scale = b.difficulty == 1 ? 50 : b.difficulty == 2 ? 33 : 100;
        if (s.time >= b.spawnTimer) {
            // Set from now rather than advanced, so missed intervals don't pile up.
            b.spawnTimer = s.time + static_cast<uint32_t>(scale * 150);
            int32_t living = 0;
            for (const Grunt& g : s.grunts)
                if (g.owner == p && !g.dead && !g.removed && !g.leaving) ++living;
            // Below maxGrunts living, one grunt is dropped at the first creation point of this
            // player that is on the map and unoccupied.
            if (living < b.maxGrunts) {
                for (const CreationPoint& point : s.creationPoints) {
                    if (point.player != static_cast<int32_t>(p) || !s.inside(point.column, point.row) ||
                        s.occupant(point.column, point.row) != 0)
                        continue;
                    dropInGrunt(p, point.column, point.row, true);
                    break;
                }
            }
        }
        if (s.time >= s.battlePlayers[p].decisionTimer) {
            s.battlePlayers[p].decisionTimer = s.time + static_cast<uint32_t>(scale * 17.5);
            handOutItem(p);
        }
        s.battlePlayers[p].goo = 0;
    }
    // Each tick schedules the next.
    schedule(100, TimedEvent{72});
}

bool Game::handleComputerEvent(const TimedEvent& e) {
    // Only event 72, the battle tick, is handled here; any other kind returns false.
    if (e.kind != 72) return false;
    battleTick();
    return true;
}

}  // namespace zorbit
