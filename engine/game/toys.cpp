// Playing toys (on the spot and the moving ones), the spells of wands and
// scrolls with the thaw of frozen grunts, and the revive spell's new grunts.

#include <algorithm>
#include <cstdlib>

#include "engine/game/game.h"
#include "engine/game/item_tables.h"

namespace zorbit {
namespace {

// The times are delays handed to schedule. A stepTime above 0 marks a toy that moves the grunt.
// pattern is the number of steps it keeps one direction.
struct ToyRow {
    const char* name;
    int32_t playTime, putAwayTime, stepTime, pattern;
};

constexpr ToyRow kToys[] = {
    {"BABYWALKER", 5000, 2080, 1200, 1}, {"BEACHBALL", 25000, 2080, 0, 0}, {"BIGWHEEL", 15000, 2080, 600, 3},
    {"GOKART", 20000, 2080, 600, 4},     {"JACKINTHEBOX", 20000, 2080, 0, 0}, {"JUMPROPE", 15000, 2080, 0, 0},
    {"POGOSTICK", 10000, 2080, 600, 2},  {"SCROLL", 4200, 1700, 0, 0},     {"SQUEAKTOY", 10000, 2080, 0, 0},
    {"YOYO", 5000, 2080, 0, 0},
};

// A linear lookup by name; an unknown toy gives null, and playToy then does nothing.
const ToyRow* toyRow(const std::string& name) {
    for (const ToyRow& row : kToys)
        if (name == row.name) return &row;
    return nullptr;
}

int32_t chebyshev(int32_t c, int32_t r, int32_t c2, int32_t r2) { return std::max(std::abs(c - c2), std::abs(r - r2)); }

constexpr int32_t kFlagPlaying = 1, kFlagPuttingAway = 2, kFlagMoving = 3;

// A frozen grunt stands still this long, then thaws for kThawTime more; it
// stays frozen (a hit shatters it) until the thaw is over.
constexpr uint32_t kFrozenTime = 10000, kThawTime = 2000;

}  // namespace

// own is true when the toy comes from the grunt's hand. Tick events (15) every playTime / 20 and
// an end event (17) at playTime are set only for toys not from the hand, or for scrolls. BEACHBALL
// ticks every 1250 ms and ends at 25000.
void Game::playToy(Grunt& g, const std::string& toy, int32_t spell, bool own) {
    const ToyRow* row = toyRow(toy);
    if (!row) return;
    Impl& s = *impl_;
    const bool moving = row->stepTime > 0;
    g.activity = kActivityToy;
    g.activityFlag = moving ? kFlagMoving : kFlagPlaying;
    g.activityStart = s.time;
    g.specialAnimation = toy;
    // The new serial makes every earlier toy event for this grunt stale.
    ++g.toySerial;
    g.spell = spell;
    g.toyCounter = 20;
    g.toyFromHand = own && toy == "SCROLL" ? 1 : 0;
    TimedEvent e;
    e.target = g.id;
    e.serial = g.toySerial;
    if (!own || toy == "SCROLL") {
        e.kind = 15;
        schedule(static_cast<uint32_t>(row->playTime / 20), e);
        e.kind = 17;
        schedule(static_cast<uint32_t>(row->playTime), e);
    }
    if (moving) {
        g.toyRun = 1;
        g.lastStepDx = g.lastStepDy = 0;
        moveWithToy(g);
    }
}

bool Game::playToyOnOwnTile(Grunt& g) {
    if (g.toy.empty() || !toyRow(g.toy)) return false;
    const std::string toy = g.toy;
    // A scroll stays in hand until it is put away; every other toy is used up at once.
    if (toy != "SCROLL") g.toy.clear();
    ++g.actionSerial;
    g.orderPending = 0;
    g.useToy = 0;
    playToy(g, toy, g.uses, true);
    return true;
}

// A grunt in mid-step is placed on its destination tile at once.
void Game::finishStepInPlace(Grunt& g) {
    if (!g.moving) return;
    g.column = g.nextColumn;
    g.row = g.nextRow;
    g.moving = 0;
    g.linearMotion = 0;
}

void Game::stopPlayingToy(Grunt& g) {
    if (g.activity != kActivityToy) return;
    // A scroll being put away has cast its spell already.
    if (g.activityFlag == kFlagPuttingAway && g.toyFromHand && g.toy == "SCROLL") g.toy.clear();
    g.toyFromHand = 0;
    // Raising the serial cancels the pending tick, step, end and put-away events.
    ++g.toySerial;
    finishStepInPlace(g);
    g.specialAnimation.clear();
    g.activity = kActivityReady;
    g.activityStart = impl_->time;
}

void Game::endToyPlay(Grunt& g) {
    if (g.activity != kActivityToy || g.activityFlag == kFlagPuttingAway) return;
    finishStepInPlace(g);
    ++g.toySerial;
    const std::string toy = g.specialAnimation;
    // A scroll casts when play ends. The spell may kill or remove the caster, and then no put-away
    // follows.
    if (toy == "SCROLL") castSpell(g, g.spell);
    if (g.dead || g.removed) return;
    g.activityFlag = kFlagPuttingAway;
    g.activityStart = impl_->time;
    const ToyRow* row = toyRow(toy);
    TimedEvent e;
    e.kind = 18;
    e.target = g.id;
    e.serial = g.toySerial;
    schedule(static_cast<uint32_t>(row ? row->putAwayTime : 2080), e);
}

void Game::moveWithToy(Grunt& g) {
    if (g.activity != kActivityToy || g.activityFlag == kFlagPuttingAway) return;
    const ToyRow* row = toyRow(g.specialAnimation);
    if (!row || row->stepTime <= 0) return;
    const bool movedLastTime = g.moving != 0;
    finishStepInPlace(g);
    if (hazardsOnArrival(g) || g.dead || g.removed) return;

    const TilePoint straight{g.column + g.lastStepDx, g.row + g.lastStepDy};
    TilePoint step = straight;
    // A new direction is drawn at the first step of a run, after a move that failed, when no
    // direction is known, or when straight ahead is blocked. It is drawn evenly from the allowed
    // neighbours, and the run is reset to pattern. BIGWHEEL (pattern 3) holds a direction for
    // three steps; BABYWALKER (pattern 1) draws again every step.
    if (g.toyRun <= 1 || !movedLastTime || (g.lastStepDx == 0 && g.lastStepDy == 0) || !firstStepAllowed(g, straight)) {
        static constexpr int32_t kDx[8] = {1, -1, 1, -1, 0, 1, 0, -1};
        static constexpr int32_t kDy[8] = {-1, -1, 1, 1, -1, 0, 1, 0};
        std::vector<TilePoint> candidates;
        for (int i = 0; i < 8; ++i) {
            const TilePoint c{g.column + kDx[i], g.row + kDy[i]};
            if (firstStepAllowed(g, c)) candidates.push_back(c);
        }
        if (candidates.empty()) {
            endToyPlay(g);
            return;
        }
        step = candidates[next(static_cast<uint32_t>(candidates.size()))];
        g.toyRun = row->pattern;
    } else {
        --g.toyRun;
    }
    // The toy's step time is used only for this step. The walking step time and the play start
    // time are put back afterwards.
    const int32_t walkTime = g.stepTime;
    const uint32_t playStart = g.activityStart;
    g.stepTime = row->stepTime;
    const bool started = startStep(g, step.column, step.row);
    g.stepTime = walkTime;
    g.activityStart = playStart;
    if (!started) {
        endToyPlay(g);
        return;
    }
    // The toy drives the steps; the walking step end must not decide for the grunt.
    ++g.actionSerial;
    g.stepDuration = row->stepTime;
    g.activity = kActivityToy;
    const int32_t delay = stepDelay(step.column - g.column, step.row - g.row, g.stepDuration);
    schedule(static_cast<uint32_t>(delay), TimedEvent{16, g.id, g.toySerial});
}

void Game::flashAt(int32_t column, int32_t row) {
    GameNotice n;
    n.kind = kNoticeEffect;
    n.x = column * 32 + 16;
    n.y = row * 32 + 16;
    n.picture = "GAME/IMAGEZ/LIGHTING/FLASH";
    n.animation = "GAME/ANIZ/FLASH";
    addNotice(std::move(n));
}

void Game::castSpell(Grunt& caster, int32_t spell) {
    Impl& s = *impl_;
    flashAt(caster.column, caster.row);
    // The reach of each spell is a Chebyshev distance of 8 tiles, a 17 x 17 square. Spell 3
    // removes free puddles in reach and schedules a revive for the caster's team 10 ms later.
    // Spell 1 freezes other grunts, and spell 2 sets their health to 20.
    if (spell == 3) {
        for (size_t i = s.puddles.size(); i-- > 0;) {
            const Puddle p = s.puddles[i];
            if (p.beingEaten || chebyshev(p.column, p.row, caster.column, caster.row) > 8) continue;
            if (s.occupant(p.column, p.row) != 0) continue;
            removePuddle(i);
            flashAt(p.column, p.row);
            TimedEvent e;
            e.kind = 60;
            e.target = s.index(p.column, p.row);
            e.p = p.column;
            e.q = p.row;
            e.r = static_cast<int32_t>(caster.owner & 3);
            schedule(10, e);
        }
    }
    if (spell == 6) rollingBallBurst(caster);
    if (spell != 1 && spell != 2) return;
    const int32_t casterId = caster.id;
    const int32_t cc = caster.column, cr = caster.row;
    for (Grunt& other : s.grunts) {
        if (other.id == casterId || other.dead || other.removed) continue;
        if (chebyshev(other.column, other.row, cc, cr) > 8) continue;
        if (spell == 1) {
            if (other.frozen) continue;
            // A toy's own timers would otherwise wake the grunt before it thaws.
            stopPlayingToy(other);
            finishStepInPlace(other);
            other.frozen = 1;
            ++other.actionSerial;
            ++other.freezeSerial;
            other.activity = kActivityUnfreezing;
            other.activityStart = s.time;
            other.specialAnimation = "FREEZE";
            schedule(kFrozenTime, TimedEvent{19, other.id, other.freezeSerial});
        } else {
            other.health = 20;
        }
        flashAt(other.column, other.row);
    }
}

void Game::reviveFromPuddle(const TimedEvent& e) {
    Impl& s = *impl_;
    // The revive is dropped if something has moved onto the puddle's tile meanwhile.
    if (!s.inside(e.p, e.q) || s.occupant(e.p, e.q) != 0) return;
    int32_t highest = 0;
    // The new id is one above the highest present, so it never collides with a grunt still listed.
    for (const Grunt& g : s.grunts) highest = std::max(highest, g.id);
    Grunt g;
    g.id = highest + 1;
    g.owner = static_cast<uint32_t>(e.r & 3);
    g.colour = teamColourName(e.r & 3);
    g.column = g.nextColumn = g.homeColumn = e.p;
    g.row = g.nextRow = g.homeRow = e.q;
    g.health = 5;
    g.activityStart = s.time;
    s.grunts.push_back(g);
    s.occupancy[static_cast<size_t>(s.index(e.p, e.q))] = g.id;
}

void Game::castPendingWand(Grunt& g) {
    const bool pending = g.wandPending != 0;
    g.wandPending = 0;
    // The pending flag is cleared even when no cast follows: a grunt without a wand, or one moving
    // or frozen, loses the wave.
    if (!pending || g.tool != "WAND" || g.moving || g.frozen) return;
    ++g.actionSerial;
    g.activity = kActivityUsingTool;
    g.activityStart = impl_->time;
    g.orderPending = 0;
    requestVoice(g, "VOICES/ZORBIT/WANDGRUNT/ITEM", {});
    schedule(1120, TimedEvent{38, g.id, g.actionSerial});
}

void Game::waveWandFor(uint32_t player) {
    Impl& s = *impl_;
    // Once the match has an outcome, waves are ignored. Idle grunts decide at once.
    if (s.outcome != 0) return;
    for (int32_t id : s.selection[player & 3]) {
        Grunt* g = s.grunt(id);
        if (!g || g->dead || g->leaving || g->owner != player || g->tool != "WAND") continue;
        g->wandPending = 1;
        if (isIdle(*g)) decide(*g);
    }
}

bool Game::handleToyEvent(const TimedEvent& e) {
    Impl& s = *impl_;
    Grunt* g = s.grunt(e.target);
    switch (e.kind) {
        case 15:
            // The counter starts at 20, and the tick reschedules itself until the counter reaches
            // 0.
            if (g && g->toySerial == e.serial && --g->toyCounter > 0) {
                const ToyRow* row = toyRow(g->specialAnimation);
                schedule(static_cast<uint32_t>(row ? row->playTime / 20 : 0), e);
            }
            return true;
        case 16:
            if (g && g->toySerial == e.serial) moveWithToy(*g);
            return true;
        case 17:
            if (g && g->toySerial == e.serial) endToyPlay(*g);
            return true;
        case 18:
            if (g && g->toySerial == e.serial) {
                if (g->toyFromHand && g->toy == "SCROLL") g->toy.clear();
                g->toyFromHand = 0;
                g->specialAnimation.clear();
                g->activity = kActivityReady;
                g->activityStart = s.time;
                decide(*g);
            }
            return true;
        // Freezing takes two stages: after kFrozenTime the thaw animation starts, and after
        // kThawTime more the grunt is released. A newer freeze changes the serial and voids both
        // stages.
        case 19:
            if (g && g->freezeSerial == e.serial && g->frozen && !g->dead) {
                g->specialAnimation = "UNFREEZE";
                g->activityStart = s.time;
                schedule(kThawTime, TimedEvent{20, g->id, g->freezeSerial});
            }
            return true;
        case 20:
            if (g && g->freezeSerial == e.serial && g->frozen && !g->dead) {
                g->frozen = 0;
                g->specialAnimation.clear();
                g->activity = kActivityReady;
                g->activityStart = s.time;
                // Orders given while it was frozen are taken now.
                decide(*g);
            }
            return true;
        case 38:
            if (g && g->actionSerial == e.serial && !g->dead) {
                castSpell(*g, g->uses);
                if (g->dead || g->removed) return true;
                // Casting costs 5 stamina, floored at 0.
                g->stamina = g->stamina <= 5 ? 0 : g->stamina - 5;
                g->activity = kActivityReady;
                g->activityStart = s.time;
                decide(*g);
            }
            return true;
        case 60:
            reviveFromPuddle(e);
            return true;
        default:
            return false;
    }
}

}  // namespace zorbit
