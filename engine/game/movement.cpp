// Grunt movement: passability, paths, steps, interpolation, the decision at
// the end of every action, and knock-back.

#include <algorithm>
#include <array>
#include <cstdlib>

#include "engine/game/game.h"
#include "engine/game/item_tables.h"
#include "engine/game/path_search_core.h"
#include "engine/level/tile_bits.h"
#include "engine/level/tile_rules.h"

namespace zorbit {
namespace {

// Decides where grunts may stand and walk, and moves them one tile at a time. GruntPathRules gives
// the shared path search the same ground, occupant and corner rules as passable, groundCost and
// occupantLetsPass, and followMoveOrder turns the first step of the search's route into startStep.
// startStep claims the target tile at once, starts an eased step and schedules a kind 0 event for
// when the pixel offset is full. stepEnds commits the tile and calls decide, which runs the
// arrival checks and picks the grunt's next action. knockBack breaks into this with a linear slide
// and a stun event; kJumpOverMask holds the tile bits that let a SPRING grunt jump over a free
// tile.
constexpr uint32_t kJumpOverMask = 0x11A0;

int32_t sign(int32_t v) { return (v > 0) - (v < 0); }
int32_t chebyshev(int32_t c, int32_t r, int32_t c2, int32_t r2) { return std::max(std::abs(c - c2), std::abs(r - r2)); }

// Water is passable only with one of these three tools; groundCost and firstStepAllowed both ask
// here.
bool canSwim(const Grunt& g) { return g.tool == "TOOB" || g.tool == "TOOBWATER" || g.tool == "WINGZ"; }

// Facing codes: 0 north, then clockwise to 7 north-west.
uint8_t facingOf(int32_t dx, int32_t dy) {
    // For example, dx 1 and dy -1 read table[2][0] = 1, north-east. The centre entry, for no
    // offset, is never reached from faceTowards, which skips a zero offset.
    static constexpr uint8_t table[3][3] = {{7, 6, 5}, {0, 4, 4}, {1, 2, 3}};  // [dx+1][dy+1]
    return table[dx + 1][dy + 1];
}

// Final, so that the search instantiated for it calls these directly.
class GruntPathRules final : public PathRules {
public:
    // Reads the tool once, so only a SPRING grunt may jump. References to the game, its state and
    // the grunt are held for the whole search, so the object must not outlive the call that builds
    // it.
    GruntPathRules(const Game& game, const Grunt& grunt, bool breakBricks)
        : game_(game), state_(game.state()), tileRules_(state_.tileRules.get()), grunt_(grunt),
          breakBricks_(breakBricks), spring_(grunt.tool == "SPRING") {
        // -2 can never be a real answer, because groundCost returns -1 or a value of 0 or more.
        ground_.fill(kUnasked);
    }
    // Game::passable, with the ground's cost remembered per tile number: it
    // is the same on every tile of one number for the whole search.
    bool passable(int32_t column, int32_t row, bool strict, int64_t& extraCost) const override {
        extraCost = 0;
        // extraCost is zeroed before the bounds test, so a tile outside the map reports no cost as
        // well as no way in.
        return state_.inside(column, row) && passableAt(state_.index(column, row), strict, extraCost);
    }
    // GameState::wordAOrWall(column, row) & kAWall.
    bool blocksCorner(int32_t column, int32_t row) const override {
        // Tiles outside the map count as blocking corners.
        if (!state_.inside(column, row)) return true;
        return blocksCornerAt(state_.index(column, row));
    }
    bool canJump() const override { return spring_; }
    // groundCost is -1 (no way in) or at least 0; breaking bricks costs 5000.
    bool extraCostsNeverNegative() const override { return true; }
    bool jumpOver(int32_t column, int32_t row) const override {
        return state_.inside(column, row) && jumpOverAt(state_.index(column, row));
    }

    // The same three questions for a tile inside the map, by its index.
    [[gnu::always_inline]] bool passableAt(int32_t index, bool strict, int64_t& extraCost) const {
        const size_t i = static_cast<size_t>(index);
        // With brick breaking on, the answer depends on the tile's position, because a brick there
        // may resist gauntlets. So the per-number cache is bypassed and the index is turned back
        // into a column and row.
        if (breakBricks_)
            return game_.passable(grunt_, index % state_.width, index / state_.width, strict, true, &extraCost);
        extraCost = 0;
        const int32_t tile = state_.tiles[i];
        int64_t cost;
        // Tile numbers outside 0..511 have no cache slot and are asked each time.
        if (tile >= 0 && static_cast<size_t>(tile) < ground_.size()) {
            int64_t& known = ground_[static_cast<size_t>(tile)];
            // groundCost depends only on the grunt and the tile's word, and both are fixed during
            // one search. So the first answer serves every later tile of that number.
            if (known == kUnasked) known = game_.groundCost(grunt_, wordOf(tile));
            cost = known;
        } else {
            cost = game_.groundCost(grunt_, wordOf(tile));
        }
        // A negative cost means no way in; occupants are checked only after the ground allows
        // entry.
        if (cost < 0) return false;
        const int32_t holder = state_.occupancy[i];
        if (holder != 0 && !game_.occupantLetsPass(grunt_, holder, strict)) return false;
        extraCost = cost;
        return true;
    }
    bool blocksCornerAt(int32_t index) const {
        return (wordOf(state_.tiles[static_cast<size_t>(index)]) & kAWall) != 0;
    }
    // Game::isJumpOver.
    bool jumpOverAt(int32_t index) const {
        const size_t i = static_cast<size_t>(index);
        return state_.occupancy[i] == 0 && (wordOf(state_.tiles[i]) & kJumpOverMask) != 0;
    }

private:
    static constexpr int64_t kUnasked = -2;
    // GameState::wordA for a tile number.
    uint32_t wordOf(int32_t tile) const { return tileRules_ ? tileRules_->attributes(tile).a : 0; }
    const Game& game_;
    const GameState& state_;
    const TileRules* tileRules_;
    const Grunt& grunt_;
    bool breakBricks_, spring_;
    // One slot per tile number 0..511, filled on first use. It is mutable because the search calls
    // the const queries.
    mutable std::array<int64_t, 512> ground_;
};

}  // namespace

// Outside a battle only owner 0 is human. In a battle the owner's low two bits pick the player
// slot, so owner 6 reads slot 2. A human player there is an active one with a negative difficulty.
bool Game::isHumanSide(const Grunt& g) const {
    const Impl& s = *impl_;
    if (!s.battleRunning) return g.owner == 0;
    const BattlePlayer& p = s.battlePlayers[g.owner & 3];
    return p.active && p.difficulty < 0;
}

bool Game::isIdle(const Grunt& g) const {
    return !g.moving && !g.dead && !g.removed && !g.leaving &&
           (g.activity == kActivityIdle || g.activity == kActivityReady);
}

void Game::faceTowards(Grunt& g, int32_t column, int32_t row) const {
    // Only the sign of each offset counts. From (3,5) towards (7,2), dx is 1 and dy is -1, so the
    // facing becomes 1, north-east. A target on the grunt's own tile leaves the facing unchanged.
    int32_t dx = sign(column - g.column), dy = sign(row - g.row);
    if (dx != 0 || dy != 0) g.facing = facingOf(dx, dy);
}

bool Game::passable(const Grunt& g, int32_t column, int32_t row, bool strict, bool breakBricks,
                    int64_t* extraCost) const {
    const Impl& s = *impl_;
    // Zeroed first and written with the real cost only on success, so a refused tile always
    // reports 0.
    if (extraCost) *extraCost = 0;
    if (!s.inside(column, row)) return false;
    const uint32_t a = s.wordA(column, row);
    int64_t extra = 0;
    // With breakBricks on, a rock or brick tile costs a flat 5000 instead of being refused. A
    // brick that resists gauntlets, and any tile with neither bit, falls back to the ground cost.
    if (breakBricks && (a & kARockOrBrick) && !resistsGauntlets(g, column, row)) {
        extra = 5000;  // the way through is broken open; the ground does not matter
    } else {
        extra = groundCost(g, a);
        if (extra < 0) return false;
    }
    // The occupant test follows the ground test, so even a broken-through tile is refused while a
    // grunt that does not make room stands on it.
    if (!occupantLetsPass(g, s.occupant(column, row), strict)) return false;
    if (extraCost) *extraCost = extra;
    return true;
}

bool Game::resistsGauntlets(const Grunt& g, int32_t column, int32_t row) const {
    // Only a GAUNTLETZ grunt is ever resisted, and only by a brick on this very tile whose colour
    // name ends in 'Y'. An empty colour never resists.
    if (g.tool != "GAUNTLETZ") return false;
    for (const Brick& b : impl_->bricks)
        if (b.column == column && b.row == row && !b.colour.empty() && b.colour.back() == 'Y') return true;
    return false;
}

// The checks run from hardest to softest. Walls and blocked tiles refuse everyone, and water
// refuses grunts that cannot swim. Deadly tiles and holes refuse the computer's grunts unless they
// fly with WINGZ time left over a wing-safe tile, and spikes and arrows refuse them outright.
// Human grunts cross spikes for nothing but pay 20000 for an arrow tile, which weighs arrows
// heavily in the search.
int64_t Game::groundCost(const Grunt& g, uint32_t a) const {
    if (a & (kABlocked | kAWall)) return -1;
    if ((a & kAWater) && !canSwim(g)) return -1;
    const bool human = isHumanSide(g);
    if ((a & (kADeadly | kAHole)) && !human) {
        if (!(g.tool == "WINGZ" && g.wingTime > 0 && (a & kAWingSafe))) return -1;
    }
    if (a & (kASpikes | kAArrow)) {
        if (!human) return -1;
        if (a & kAArrow) return 20000;
    }
    return 0;
}

bool Game::occupantLetsPass(const Grunt& g, int32_t holder, bool strict) const {
    // An empty tile, or the grunt's own, always passes; in strict mode any other grunt blocks.
    if (holder == 0 || holder == g.id) return true;
    if (strict) return false;
    // Partners, the dead and grunts about to move on make room.
    const Grunt* other = impl_->grunt(holder);
    // Only a living grunt of another owner with no order pending blocks. An id with no grunt
    // behind it lets the mover through.
    return !(other && !other->dead && other->owner != g.owner && !other->orderPending);
}

bool Game::diagonalAllowed(int32_t column, int32_t row, int32_t column2, int32_t row2) const {
    const Impl& s = *impl_;
    // A diagonal is refused when either tile it cuts past, (column,row2) or (column2,row), has the
    // wall bit. Blocked tiles without that bit do not stop it.
    return !(s.wordAOrWall(column, row2) & kAWall) && !(s.wordAOrWall(column2, row) & kAWall);
}

bool Game::isJumpOver(int32_t column, int32_t row) const {
    const Impl& s = *impl_;
    return s.inside(column, row) && s.occupant(column, row) == 0 && (s.wordA(column, row) & kJumpOverMask);
}

PathResult Game::findPath(const Grunt& g, TilePoint start, TilePoint target, bool stopNextTo, bool strict,
                          bool breakBricks) const {
    // The rules object is built anew on each call, so its tile-number cache never carries over
    // from a search for another grunt; only the scratch buffers are reused.
    GruntPathRules rules(*this, g, breakBricks);
    return searchPathWith(rules, impl_->width, impl_->height, start, target, stopNextTo, strict, pathScratch_);
}

// Checks the real first move against the live map, more tightly than the search. A neighbour needs
// both corner tiles free of walls. A two-tile move needs SPRING, even offsets and a free jump-over
// tile between: from (4,4), a jump to (6,4) tests (5,4), while (6,5) is refused because dy is 1.
// The target must also have no wall, blocked bit or unswimmable water, and no other grunt at all.
bool Game::firstStepAllowed(const Grunt& g, TilePoint t) const {
    const Impl& s = *impl_;
    if (!s.inside(t.column, t.row)) return false;
    const int32_t dx = t.column - g.column, dy = t.row - g.row;
    const int32_t d = std::max(std::abs(dx), std::abs(dy));
    if (d == 1) {
        if (dx != 0 && dy != 0 && !diagonalAllowed(g.column, g.row, t.column, t.row)) return false;
    } else if (d == 2) {
        if (g.tool != "SPRING" || dx % 2 != 0 || dy % 2 != 0) return false;
        if (!isJumpOver(g.column + dx / 2, g.row + dy / 2)) return false;
    } else {
        return false;
    }
    const uint32_t a = s.wordA(t.column, t.row);
    if (a & (kABlocked | kAWall)) return false;
    if ((a & kAWater) && !canSwim(g)) return false;
    const int32_t holder = s.occupant(t.column, t.row);
    return holder == 0 || holder == g.id;
}

int32_t Game::interpolate(int32_t displacement, int64_t elapsed, int32_t duration) {
    // A positive offset rounds m*elapsed/duration to the nearest pixel, and a negative one runs
    // about a pixel ahead; both stop at the full offset. For 32 pixels over 100 ms, at 50 ms +32
    // gives 16 and -32 gives -17.
    if (displacement == 0 || elapsed <= 0 || duration <= 0) return 0;
    const int64_t m = std::abs(int64_t{displacement});
    const int64_t D = duration;
    if (displacement > 0) return static_cast<int32_t>(std::min(m, (2 * m * elapsed + D) / (2 * D)));
    return -static_cast<int32_t>(std::min(m, (2 * m * elapsed + 3 * D - 1) / (2 * D)));
}

int32_t Game::stepDelay(int32_t dx, int32_t dy, int32_t duration) {
    // A zero or negative duration cannot ease, so the step ends at the first tick.
    if (duration <= 0) return 10;
    // Offsets are tested in 10 ms ticks. For one tile east over 100 ms, x first reaches 32 when
    // 64t+100 >= 6400, so the delay is 100.
    const int32_t ax = 32 * dx, ay = 32 * dy;
    // Bounded: both offsets are full by the first multiple of 10 at or after the duration.
    for (int32_t t = 10;; t += 10)
        if (interpolate(ax, t, duration) == ax && interpolate(ay, t, duration) == ay) return t;
}

std::pair<int32_t, int32_t> Game::pixelPosition(const Grunt& g) const {
    // A dead grunt keeps the pixel where it died.
    if (g.dead) return {g.deathX, g.deathY};
    int32_t x = g.column * 32 + 16, y = g.row * 32 + 16;
    if (g.moving && g.stepDuration > 0) {
        // Widened before subtracting, so a clock still before stepStart gives a negative elapsed
        // time, which both branches treat as no progress.
        const int64_t e = static_cast<int64_t>(impl_->time) - static_cast<int64_t>(g.stepStart);
        const int32_t ax = 32 * (g.nextColumn - g.column), ay = 32 * (g.nextRow - g.row);
        // Knock-back slides move evenly with truncation. Ordinary steps use the rounded easing, so
        // the pixel reaches the tile centre by the tick stepDelay chose.
        if (g.linearMotion) {
            const int64_t t = std::clamp<int64_t>(e, 0, g.stepDuration);
            x += static_cast<int32_t>(ax * t / g.stepDuration);
            y += static_cast<int32_t>(ay * t / g.stepDuration);
        } else {
            x += interpolate(ax, e, g.stepDuration);
            y += interpolate(ay, e, g.stepDuration);
        }
    }
    return {x, y};
}

// Starts one step without checking ground or occupants, so callers must have done that. Only a
// neighbour, or a tile two away for a SPRING grunt, is accepted.
bool Game::startStep(Grunt& g, int32_t column, int32_t row) {
    Impl& s = *impl_;
    if (g.leaving || !s.inside(column, row)) return false;
    const int32_t d = chebyshev(g.column, g.row, column, row);
    if (d != 1 && !(d == 2 && g.tool == "SPRING")) return false;
    faceTowards(g, column, row);

    // The old tile's switches are released and its occupancy is cleared before the target is
    // claimed.
    releaseSwitchesOnTile(g.column, g.row);
    int32_t& mine = s.occupancy[static_cast<size_t>(s.index(g.column, g.row))];
    if (mine == g.id) mine = 0;
    // A grunt dead or removed by now starts no step, yet true is returned, so callers treat the
    // action as taken.
    if (g.dead || g.removed) return true;

    int32_t& there = s.occupancy[static_cast<size_t>(s.index(column, row))];
    // The target is claimed for the whole step, at its start. A different grunt already standing
    // there is squashed rather than blocking the move.
    if (there != 0 && there != g.id) {
        if (Grunt* other = s.grunt(there)) squash(*other);
    }
    there = g.id;

    g.nextColumn = column;
    g.nextRow = row;
    g.moving = 1;
    g.linearMotion = 0;
    g.stepStart = s.time;
    // SUPERSPEED halves the step time, rounding down.
    g.stepDuration = g.powerup == "SUPERSPEED" ? g.stepTime / 2 : g.stepTime;
    // activityStart is kept across consecutive steps and reset only on a change into walking.
    if (g.activity != kActivityWalking) {
        g.activity = kActivityWalking;
        g.activityStart = s.time;
    }
    g.lastStepDx = sign(column - g.column);
    g.lastStepDy = sign(row - g.row);

    // The kind 0 end event carries the actionSerial and the target tile.
    const int32_t delay = stepDelay(column - g.column, row - g.row, g.stepDuration);
    schedule(static_cast<uint32_t>(delay), TimedEvent{0, g.id, g.actionSerial, column, row});

    // Elapsed time is still zero here, so the notice reports the centre of the tile being left.
    auto [x, y] = pixelPosition(g);
    GameNotice n;
    n.kind = kNoticeStep;
    n.id = g.id;
    n.x = x;
    n.y = y;
    addNotice(std::move(n));
    return true;
}

void Game::stepEnds(Grunt& g, const TimedEvent& e) {
    // The position is committed only now; occupancy moved when the step began.
    g.column = g.nextColumn;
    g.row = g.nextRow;
    g.moving = 0;
    g.linearMotion = 0;
    decide(g);
}

void Game::goIdle(Grunt& g) {
    g.activity = kActivityIdle;
    g.activityStart = impl_->time;
}

// Returns true when something that calls back has started: a step, a retry timer, or a tool use
// reporting true. It returns false when the order is over or given up, so decide falls through to
// other behaviour.
bool Game::followMoveOrder(Grunt& g) {
    Impl& s = *impl_;
    const TilePoint target{g.orderColumn, g.orderRow};
    // With an attack or a tool use at the end, the search stops next to the target instead of on
    // it.
    const bool actsAtTarget = g.useOnArrival || g.useToy || g.attackTarget != 0;
    // Clears the order and retries, faces the target, and hands an on-arrival or toy use to
    // carryOutToolUse at the target tile; that result becomes this method's result.
    auto orderDone = [&]() {
        g.orderPending = 0;
        g.retries = 0;
        faceTowards(g, target.column, target.row);
        if (g.useOnArrival || g.useToy) {
            g.itemUsePending = 1;
            g.itemUseColumn = target.column;
            g.itemUseRow = target.row;
            g.useOnArrival = 0;
            return carryOutToolUse(g);
        }
        return false;
    };
    if (g.column == target.column && g.row == target.row) return orderDone();

    const TilePoint here{g.column, g.row};
    PathResult path = findPath(g, here, target, actsAtTarget, false, false);
    // With no route at all, a computer grunt with an attack target tries to break through, and any
    // other grunt drops the order and faces the target.
    if (!path.found) {
        if (!isHumanSide(g) && g.attackTarget != 0) return breakThrough(g);
        g.orderPending = 0;
        g.retries = 0;
        faceTowards(g, target.column, target.row);
        return false;
    }
    // An empty route means the grunt already stands where the search would stop, for example next
    // to an attack target.
    if (path.steps.empty()) return orderDone();
    // The non-strict route may pass through grunts expected to make room, but the first step
    // itself must be free.
    if (firstStepAllowed(g, path.steps.front())) {
        g.retries = 0;
        return startStep(g, path.steps.front().column, path.steps.front().row);
    }
    // If that first step is held up, a strict search treats every other grunt as an obstacle, to
    // find a way round.
    PathResult strictPath = findPath(g, here, target, actsAtTarget, true, false);
    if (strictPath.found && !strictPath.steps.empty() && firstStepAllowed(g, strictPath.steps.front()))
        return startStep(g, strictPath.steps.front().column, strictPath.steps.front().row);

    faceTowards(g, path.steps.front().column, path.steps.front().row);
    // Five held-up decisions in a row give the order up. Otherwise the grunt idles and a kind 9
    // event retries after 300 ms. Only a step along the non-strict route resets the count.
    if (++g.retries >= 5) {
        g.orderPending = 0;
        g.retries = 0;
        return false;
    }
    goIdle(g);
    schedule(300, TimedEvent{9, g.id, g.actionSerial});
    (void)s;
    return true;
}

// Each trigger fires once, when a grunt stands inside its rectangle but not on its centre tile. A
// trigger at (10,10) with left 2 and right 1 covers columns 8 to 11.
void Game::fireVoiceTriggers(Grunt& g) {
    Impl& s = *impl_;
    for (VoiceTrigger& v : s.voiceTriggers) {
        if (v.fired) continue;
        if (g.column == v.column && g.row == v.row) continue;
        if (g.column < v.column - v.left || g.column > v.column + v.right || g.row < v.row - v.top ||
            g.row > v.row + v.bottom)
            continue;
        v.fired = 1;
        requestVoice(g, v.voice, {});
    }
}

// Tile numbers 201 to 208 each push one fixed way, whatever the grunt faces. 209 pushes the way
// the grunt faces, on the facingOf compass, and refuses when that neighbour is blocked or a wall.
// A push drops any pending move order and takes a normal step.
bool Game::pushedByArrow(Grunt& g) {
    const Impl& s = *impl_;
    int32_t dx = 0, dy = 0;
    switch (s.tileAt(g.column, g.row)) {
        case 201: case 205: dy = -1; break;
        case 202: case 206: dy = 1; break;
        case 203: case 207: dx = -1; break;
        case 204: case 208: dx = 1; break;
        case 209: {
            static constexpr int32_t fx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
            static constexpr int32_t fy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
            dx = fx[g.facing & 7];
            dy = fy[g.facing & 7];
            if (s.wordAOrWall(g.column + dx, g.row + dy) & (kABlocked | kAWall)) return false;
            break;
        }
        default: return false;
    }
    // The map edge stops every push.
    if (!s.inside(g.column + dx, g.row + dy)) return false;
    g.orderPending = 0;
    return startStep(g, g.column + dx, g.row + dy);
}

// Order matters: each check that takes over the grunt returns true and ends the decision. Switches
// are pressed whenever no earlier check fired, and the grunt is checked right after for death or
// removal. Voice triggers fire only for human grunts, and an arrow push comes last.
bool Game::arrivalChecks(Grunt& g) {
    const Impl& s = *impl_;
    if (hazardsOnArrival(g)) return true;
    if (pickupOnArrival(g)) return true;
    pressSwitchesOnTile(g);
    if (g.dead || g.removed) return true;
    if (secretLevelOnArrival(g)) return true;
    if (teleportOnArrival(g)) return true;
    if (isHumanSide(g)) fireVoiceTriggers(g);
    if (exitOnArrival(g)) return true;
    (void)s;
    return pushedByArrow(g);
}

// Runs when a step ends. The priorities are arrival effects, death from health, bomb runs, a
// pending tool use, a pending wand, a computer retreat, the attack or move order, a noticed enemy
// and computer behaviour, and finally idling. The first to take over ends the decision.
void Game::decide(Grunt& g) {
    if (g.dead || g.removed || g.leaving) return;
    if (arrivalChecks(g)) return;
    if (g.health <= 0) {
        dieOrdinary(g);
        return;
    }
    if (g.bombRun) {
        bombRunStep(g);
        return;
    }
    if (g.itemUsePending && carryOutToolUse(g)) return;
    castPendingWand(g);
    // The grunt is checked again after the wand, so a grunt that is gone gets no further decision.
    if (g.dead || g.removed || g.leaving) return;
    if (!isHumanSide(g) && g.retreatFrom != 0 && retreatStep(g)) return;
    // An attack target overrides a move order, which is followed only without one.
    if (g.attackTarget != 0) {
        if (followAttackTarget(g)) return;
    } else if (g.orderPending) {
        if (followMoveOrder(g)) return;
    }
    if (g.noticedEnemy != 0 && engageNoticedEnemy(g)) return;
    if (!isHumanSide(g) && computerBehaviour(g)) return;
    goIdle(g);
}

// Slides the grunt one tile by (dx,dy) over 150 ms and stuns it.
void Game::knockBack(Grunt& g, int32_t dx, int32_t dy) {
    Impl& s = *impl_;
    // GRAVITYBOOTZ make a grunt immune, and a grunt already sliding is not pushed again.
    if (g.tool == "GRAVITYBOOTZ" || g.dead || g.removed) return;
    if (g.moving && g.linearMotion) return;
    // Mid-step, only a grunt leaving one of the fixed pushers 201 to 208 can be knocked back; an
    // ordinary step is left to finish.
    if (g.moving) {
        const int32_t leaving = s.tileAt(g.column, g.row);
        if (leaving < 201 || leaving > 208) return;
    }
    const int32_t tc = g.column + dx, tr = g.row + dy;
    if (!s.inside(tc, tr)) return;
    if (dx != 0 && dy != 0 && !diagonalAllowed(g.column, g.row, tc, tr)) return;
    if (s.wordA(tc, tr) & (kABlocked | kAWall)) return;
    const int32_t holder = s.occupant(tc, tr);
    // Another grunt blocks the push unless it stands on the tile the interrupted step was heading
    // for.
    if (holder != 0 && holder != g.id) {
        if (!(g.moving && tc == g.nextColumn && tr == g.nextRow)) return;
    }
    if (g.moving) {
        // The abandoned step gives its tile back; the grunt slides from its own tile.
        int32_t& next = s.occupancy[static_cast<size_t>(s.index(g.nextColumn, g.nextRow))];
        if (next == g.id) next = 0;
        g.moving = 0;
        g.nextColumn = g.column;
        g.nextRow = g.row;
    }
    int32_t& mine = s.occupancy[static_cast<size_t>(s.index(g.column, g.row))];
    if (mine == g.id) mine = 0;
    s.occupancy[static_cast<size_t>(s.index(tc, tr))] = g.id;
    g.nextColumn = tc;
    g.nextRow = tr;
    g.moving = 1;
    // linearMotion marks the slide, so pixelPosition moves it evenly and further knock-backs are
    // ignored. The slide's end event is kind 22.
    g.linearMotion = 1;
    g.stepStart = s.time;
    g.stepDuration = 150;
    schedule(150, TimedEvent{22, g.id, g.actionSerial, tc, tr});
    // A grunt already struck slides again without a new stun. A fresh stun bumps actionSerial and
    // schedules the kind 13 stun end after the tool's stunTime, carrying the new serial.
    if (g.activity != kActivityStruck) {
        g.activity = kActivityStruck;
        g.activityStart = s.time;
        ++g.actionSerial;
        schedule(static_cast<uint32_t>(itemInfo(g.tool).stunTime), TimedEvent{13, g.id, g.actionSerial});
    }
}

}  // namespace zorbit
