// Stamina, attacks and hits, projectiles, tool use on tiles, time bombs,
// explosions and the hazards of the ground.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/game/game.h"
#include "engine/game/item_tables.h"
#include "engine/level/tile_bits.h"
#include "engine/level/tile_rules.h"
#include "engine/base/text.h"

namespace zorbit {
namespace {


// Spikes: one damage step every kSpikeInterval ms while the grunt stands on a
// spike tile, each taking kSpikeDamage health; every third step the grunt
// complains (the DAMAGE voice). The level data gives no numbers for this.
constexpr int32_t kSpikeInterval = 500;
constexpr int32_t kSpikeDamage = 1;

// A lit bomb carrier runs one tile every 200 ms.
constexpr int32_t kBombRunStepTime = 200;

// Returns -1, 0 or 1. It turns a tile offset into a unit step, for knock-back and projectile
// direction.
int32_t sign(int32_t v) { return (v > 0) - (v < 0); }
// King-move distance, so diagonal neighbours are 1 away. For example, (2,3) to (5,4) gives
// max(3,1) = 3. Adjacency tests use <= 1, and that includes the grunt's own tile.
int32_t chebyshev(int32_t c, int32_t r, int32_t c2, int32_t r2) { return std::max(std::abs(c - c2), std::abs(r - r2)); }

// Range is in tiles by chebyshev distance, and flight is a fixed time in ms. WINGZ has 0 and
// BOOMERANG has a value, but releaseThrow computes both of their times from the distance instead.
// An empty sound string means no sound, which callers test with *sound.
struct Ranged {
    const char* tool;
    int32_t range, flight;
    const char* throwSound;
    const char* impactSound;
};
constexpr Ranged kRanged[] = {
    {"BOOMERANG", 5, 500, "ZORBIT/SOUNDZ/BOOMERANGGRUNT/BOOMERANGZGRUNTPS", ""},
    {"GUNHAT", 6, 1500, "ZORBIT/SOUNDZ/GUNHATGRUNT/GUNHATGRUNTA1", "ZORBIT/SOUNDZ/GUNHATGRUNT/GUNHATGRUNTPROJIMPACT"},
    {"NERFGUN", 5, 1500, "", "ZORBIT/SOUNDZ/NERFGUNGRUNT/NERFGUNZGRUNTP1B"},
    {"ROCK", 4, 1000, "ZORBIT/SOUNDZ/ROCKGRUNT/ROCKZGRUNTI2", "ZORBIT/SOUNDZ/ROCKGRUNT/ROCKZGRUNTPROJECTILE"},
    {"WELDER", 4, 1500, "ZORBIT/SOUNDZ/WELDERGRUNT/WELDERZGRUNTA1S2", "ZORBIT/SOUNDZ/WELDERGRUNT/WELDERGRUNTPROJIMPACT"},
    {"WINGZ", 4, 0, "", ""},
};

// Exact-name linear lookup. nullptr means the tool cannot be thrown, and inRange, toolRange and
// wouldAct rely on that.
const Ranged* rangedTool(const std::string& tool) {
    for (const Ranged& r : kRanged)
        if (tool == r.tool) return &r;
    return nullptr;
}

// Index 0 answers any area outside 1..8. Area 3 gives "BURN", area 4 gives "FALL", and area 0 or 9
// gives kinds[0], "SINK".
std::string deadlyGroundDeath(int area) {
    static constexpr const char* kinds[9] = {"SINK", "SINK", "SINK", "BURN", "FALL", "FALL", "MELT", "SINK", "FALL"};
    return kinds[(area >= 1 && area <= 8) ? area : 0];
}

// Neighbour order of the path search, for random knock-back directions.
constexpr int32_t kNeighbourDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
// Paired with kNeighbourDx, these are eight unit offsets starting at (0,-1) and going round
// through the diagonals. Bits 8..10 of the rng state choose one of them.
constexpr int32_t kNeighbourDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// Stamps the grunt's current actionSerial into the event. Callers that start a new action bump the
// serial first, so the event is void if the grunt starts yet another action before it fires.
TimedEvent gruntEvent(uint8_t kind, const Grunt& g, int32_t p = 0, int32_t q = 0, int32_t r = 0) {
    return TimedEvent{kind, g.id, g.actionSerial, p, q, r};
}

}  // namespace

// A CONVERSION or DEATHTOUCH powerup overrides the carried tool for item stats and attacks, while
// g.tool itself is left unchanged.
std::string Game::effectiveToolOf(const Grunt& g) {
    if (g.powerup == "CONVERSION") return "HAREKRISHNA";
    if (g.powerup == "DEATHTOUCH") return "REAPER";
    return g.tool;
}

// --- stamina ------------------------------------------------------------------------------

void Game::drainStamina(Grunt& g, bool toolUse) {
    // The recovery time p is the tool's toolRecovery when this is a tool use and that value is
    // nonzero, otherwise attackRecovery. Bumping staminaSerial voids refills already queued. Event
    // 6 then adds one point every max(1,(p+10)/20) ms until 20, and the interval travels in e.p.
    // For example, p = 2000 gives 100 ms steps, so stamina is full again after about 2000 ms. No
    // drain happens when attackRecovery is 0 or the grunt has ROIDZ.
    const ItemInfo& info = itemInfo(effectiveToolOf(g));
    const int32_t p = toolUse && info.toolRecovery != 0 ? info.toolRecovery : info.attackRecovery;
    if (info.attackRecovery == 0 || g.powerup == "ROIDZ") return;
    g.stamina = 0;
    ++g.staminaSerial;
    TimedEvent e{6, g.id, g.staminaSerial, std::max(1, (p + 10) / 20), 0, 0};
    schedule(static_cast<uint32_t>(e.p), e);
}

// Returns 0 for any tool that cannot be thrown.
int32_t Game::toolRange(const std::string& tool) {
    const Ranged* r = rangedTool(tool);
    return r ? r->range : 0;
}

// d > 0 excludes the grunt's own tile. The effective tool is used, so a converting or reaping
// powerup stops a thrower from throwing.
bool Game::inRange(const Grunt& g, int32_t column, int32_t row) const {
    const Ranged* r = rangedTool(effectiveToolOf(g));
    if (!r) return false;
    const int32_t d = chebyshev(g.column, g.row, column, row);
    return d > 0 && d <= r->range;
}

// --- attacks ------------------------------------------------------------------------------

bool Game::followAttackTarget(Grunt& g) {
    // Chases the tile an enemy is stepping into rather than the tile it is leaving. The target is
    // dropped if it is gone or dead, or if a computer grunt decides to give up the chase. When the
    // enemy is adjacent or in throwing range, it attacks. Otherwise the chase becomes a move order
    // toward the enemy, and if no move can start, the target is cleared.
    Impl& s = *impl_;
    Grunt* enemy = s.grunt(g.attackTarget);
    if (!enemy || enemy->dead) {
        g.attackTarget = 0;
        g.orderPending = 0;
        g.useOnArrival = 0;
        return false;
    }
    const int32_t ec = enemy->moving ? enemy->nextColumn : enemy->column;
    const int32_t er = enemy->moving ? enemy->nextRow : enemy->row;
    if (!g.aiKind.empty() && givesUpChase(g, *enemy)) {
        g.attackTarget = 0;
        g.orderPending = 0;
        g.useOnArrival = 0;
        g.useToy = 0;
        return afterGivingUpChase(g);
    }
    if (chebyshev(g.column, g.row, ec, er) <= 1 || inRange(g, ec, er)) return attack(g, *enemy);
    g.orderPending = 1;
    g.orderColumn = ec;
    g.orderRow = er;
    g.useOnArrival = 0;
    if (followMoveOrder(g)) return true;
    g.attackTarget = 0;
    return false;
}

// Human grunts holding a wand or warpstone never attack. A throw is tried first. A melee attack
// needs the enemy within one tile, and it waits in steps of 100 ms while stamina is below 20. A
// Bomber carrying a BOMB uses the bomb instead of striking. The strike itself lands later, in
// event 11, after the tool's strikeDelay.
bool Game::attack(Grunt& g, Grunt& enemy) {
    const std::string eff = effectiveToolOf(g);
    if (isHumanSide(g) && (eff == "WAND" || startsWith(eff, "WARPSTONE"))) {
        g.attackTarget = 0;
        g.orderPending = 0;
        return false;
    }
    const int32_t ec = enemy.moving ? enemy.nextColumn : enemy.column;
    const int32_t er = enemy.moving ? enemy.nextRow : enemy.row;
    g.orderPending = 0;
    if (throwAt(g, ec, er, enemy.id)) return true;
    if (chebyshev(g.column, g.row, ec, er) > 1) return false;
    faceTowards(g, ec, er);
    if (g.aiKind == "Bomber" && g.tool == "BOMB") return useTool(g, ec, er);
    if (g.stamina < 20) {
        g.activity = kActivityReady;
        g.activityStart = impl_->time;
        schedule(100, gruntEvent(9, g));
        return true;
    }
    if (g.aiKind == "ToolThief" && g.tool.empty() && !enemy.tool.empty()) {
        g.tool = enemy.tool;
        enemy.tool.clear();
        g.stepTime = itemInfo(g.tool).stepTime;
        // Both step times change with the stolen tool; the victim's comes from the entry for an
        // empty tool.
        enemy.stepTime = itemInfo(enemy.tool).stepTime;
    }
    ++g.attackCount;
    g.activity = kActivityAttacking;
    g.activityStart = impl_->time;
    // The attack count alternates the animation between variants "1" and "2".
    g.animationVariant = (g.attackCount % 2) ? "1" : "2";
    ++g.actionSerial;
    schedule(static_cast<uint32_t>(std::max(0, itemInfo(eff).strikeDelay)), gruntEvent(11, g, enemy.id));
    return true;
}

// The strike lands only if the enemy is still exactly one tile away (its next tile if it is
// moving); otherwise it misses, but stamina is spent anyway. The attacker is looked up again by id
// because the hit can explode a bomb carrier and kill it. A living attacker gets event 12 after
// readyDelay.
void Game::hitEvent(Grunt& g, int32_t enemyId) {
    Impl& s = *impl_;
    drainStamina(g, true);
    const ItemInfo& info = itemInfo(effectiveToolOf(g));
    if (Grunt* enemy = s.grunt(enemyId); enemy && !enemy->dead) {
        const int32_t ec = enemy->moving ? enemy->nextColumn : enemy->column;
        const int32_t er = enemy->moving ? enemy->nextRow : enemy->row;
        if (chebyshev(g.column, g.row, ec, er) == 1) {
            requestSound("GAME/SOUNDZ/STRIKE", ec * 32 + 16, er * 32 + 16);
            hit(*enemy, g, info.damage);
        }
    }
    Grunt* self = s.grunt(g.id);
    if (!self || self->dead) return;
    schedule(static_cast<uint32_t>(std::max(0, info.readyDelay)), gruntEvent(12, *self, enemyId));
}

// Dead or removed victims, victims still entering, and victims before their drop time take
// nothing. A SHIELD halves the damage by integer division, so 5 becomes 2. REACTIVEARMOR reflects
// lround(0.75·d): with d = 5 that is 4, leaving the victim 1 damage, and the attacker loses 4
// unless it is invulnerable. CONVERSION turns an enemy instead of hurting it and heals the
// attacker by 5, up to 20.
void Game::hit(Grunt& victim, Grunt& attacker, int32_t d) {
    Impl& s = *impl_;
    if (victim.dead || victim.removed || victim.activity == kActivityEntering || s.time < victim.dropTime) return;
    if (victim.tool == "SHIELD") d /= 2;
    if (victim.powerup == "REACTIVEARMOR") {
        const int32_t r = static_cast<int32_t>(std::lround(0.75 * d));
        d -= r;
        if (attacker.powerup != "INVULNERABILITY") attacker.health = std::max(0, attacker.health - r);
    }
    if (attacker.powerup == "CONVERSION" && attacker.owner != victim.owner) {
        attacker.health = std::min(20, attacker.health + 5);
        faceTowards(victim, attacker.column, attacker.row);
        convertGrunt(victim, attacker.owner);
        return;
    }
    damage(victim, d, attacker.column, attacker.row, attacker.id);
    if (attacker.tool == "GLOVEZ") {
        // GLOVEZ pushes a surviving victim one unit step directly away from the attacker.
        if (!victim.dead) knockBack(victim, sign(victim.column - attacker.column), sign(victim.row - attacker.row));
    }
}

// Conversion belongs with the powerups; until then the victim simply
// changes sides and forgets what it was doing.
void Game::convertGrunt(Grunt& victim, uint32_t owner) {
    // Outside battles, losing a player-0 grunt that carries a warpstone sets warpstoneLost. The
    // converted grunt is removed from every player's selection, so its old owner can no longer
    // command it.
    Impl& s = *impl_;
    if (!s.isBattle && victim.owner == 0 && startsWith(victim.tool, "WARPSTONE")) s.warpstoneLost = 1;
    for (std::vector<int32_t>& sel : s.selection)
        sel.erase(std::remove(sel.begin(), sel.end(), victim.id), sel.end());
    victim.owner = owner;
    victim.attackTarget = 0;
    victim.noticedEnemy = 0;
    victim.orderPending = 0;
}

// The order of the checks matters. A bomb carrier explodes on the spot (the centre is included, so
// it dies too) instead of losing health, unless it is invulnerable. An invulnerable grunt only
// turns toward the source. A frozen grunt shatters. A kill during a running battle is counted for
// an attacker whose owner is below 4. A survivor that is busy keeps its action; otherwise it is
// stunned for its tool's stunTime and then either notices the attacker (computer) or
// counterattacks it (idle human with a usable tool).
void Game::damage(Grunt& victim, int32_t d, int32_t fromColumn, int32_t fromRow, int32_t attackerId) {
    Impl& s = *impl_;
    if (victim.dead || victim.removed) return;
    const bool invulnerable = victim.powerup == "INVULNERABILITY";
    if (victim.tool == "BOMB" && !invulnerable) {
        explode(victim.column, victim.row, true);
        return;
    }
    if (victim.activity == kActivityToy) stopPlayingToy(victim);
    if (!isHumanSide(victim)) victim.lastHitBy = attackerId;
    if (invulnerable) {
        faceTowards(victim, fromColumn, fromRow);
        return;
    }
    if (victim.frozen) {
        kill(victim, "SHATTER");
        return;
    }
    victim.health = std::max(0, victim.health - std::max(0, d));
    if (victim.health == 0) {
        if (s.battleRunning) {
            if (const Grunt* a = s.grunt(attackerId); a && a->owner < 4) ++s.battlePlayers[a->owner].counters[kCountKills];
        }
        dieOrdinary(victim);
        return;
    }
    const bool busy = victim.activity == kActivityUsingTool || victim.activity == kActivityAttacking ||
                      victim.activity == kActivityPickingUp || victim.moving;
    if (busy) return;
    faceTowards(victim, fromColumn, fromRow);
    ++victim.actionSerial;
    victim.activity = kActivityStruck;
    victim.activityStart = s.time;
    schedule(static_cast<uint32_t>(std::max(0, itemInfo(victim.tool).stunTime)), gruntEvent(13, victim));
    if (!isHumanSide(victim)) {
        victim.noticedEnemy = attackerId;
    } else if (!victim.orderPending && victim.attackTarget == 0 && attackerId != 0) {
        const std::string eff = effectiveToolOf(victim);
        if (!eff.empty() && eff != "WAND" && !startsWith(eff, "WARPSTONE")) {
            if (const Grunt* a = s.grunt(attackerId)) {
                victim.attackTarget = attackerId;
                victim.orderPending = 1;
                victim.orderColumn = a->column;
                victim.orderRow = a->row;
            }
        }
    }
}

// --- throwing and projectiles --------------------------------------------------------------

bool Game::throwAt(Grunt& g, int32_t column, int32_t row, int32_t enemyId) {
    // Returning false lets the caller fall back to melee or tool use. WINGZ is only thrown at a
    // grunt. With stamina below 20, a throw at a plain tile fails, while a throw at an enemy waits
    // 100 ms. Once inRange has passed, rangedTool of the same effective tool is never null. A
    // boomerang plays one of two sound variants at random.
    if (!inRange(g, column, row)) return false;
    const std::string eff = effectiveToolOf(g);
    if (enemyId == 0 && eff == "WINGZ") return false;
    faceTowards(g, column, row);
    if (g.stamina < 20) {
        if (enemyId == 0) return false;
        g.activity = kActivityReady;
        g.activityStart = impl_->time;
        schedule(100, gruntEvent(9, g));
        return true;
    }
    const Ranged* r = rangedTool(eff);
    auto [x, y] = pixelPosition(g);
    if (eff == "BOOMERANG")
        requestSound(r->throwSound, x, y, {"1", "2"});
    else if (*r->throwSound)
        requestSound(r->throwSound, x, y);
    ++g.actionSerial;
    g.activity = kActivityAttacking;
    g.activityStart = impl_->time;
    schedule(static_cast<uint32_t>(std::max(0, itemInfo(eff).strikeDelay)), gruntEvent(27, g, column, row, enemyId));
    return true;
}

// Creates the projectile and schedules its landing (event 29). A boomerang flies for 400 ms and
// wings for 500 ms per tile of straight-line distance; an offset of (3,4) is 5 tiles, giving 2000
// ms for a boomerang. Other tools use the fixed flight time. Boomerangs and wings also get 50 ms
// progress ticks (event 30). The thrower's recovery, event 28, carries the target grunt id.
void Game::releaseThrow(Grunt& g, const TimedEvent& e) {
    Impl& s = *impl_;
    const std::string eff = effectiveToolOf(g);
    const Ranged* r = rangedTool(eff);
    if (!r) return;
    const int32_t dx = e.p - g.column, dy = e.q - g.row;
    Projectile p;
    p.id = s.nextProjectileId++;
    p.thrower = g.id;
    p.item = eff;
    p.damage = itemInfo(eff).damage;
    p.startColumn = g.column;
    p.startRow = g.row;
    p.startTime = s.time;
    p.dirX = sign(dx);
    p.dirY = sign(dy);
    const double dist = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
    p.flightTime = eff == "BOOMERANG" ? static_cast<int32_t>(400.0 * dist)
                   : eff == "WINGZ"   ? static_cast<int32_t>(500.0 * dist)
                                      : r->flight;
    p.targetColumn = e.p;
    p.targetRow = e.q;
    p.targetGrunt = e.r;
    s.projectiles.push_back(p);
    schedule(static_cast<uint32_t>(std::max(0, p.flightTime)), TimedEvent{29, p.id, 0, 0, 0, 0});
    if (eff == "BOOMERANG" || eff == "WINGZ") schedule(50, TimedEvent{30, p.id, 0, 0, 0, 0});
    drainStamina(g, true);
    schedule(static_cast<uint32_t>(std::max(0, itemInfo(eff).strikeDelay)), gruntEvent(28, g, 0, 0, e.r));
}

void Game::throwEnds(Grunt& g, const TimedEvent& e) {
    g.activity = kActivityReady;
    g.activityStart = impl_->time;
    // A HitAndRun grunt breaks off and remembers its target. Event 6 turns the remembered id back
    // into noticedEnemy once stamina is full.
    if (g.aiKind == "HitAndRun" && e.r != 0) {
        g.orderPending = 0;
        g.attackTarget = 0;
        g.noticedEnemy = 0;
        g.rememberedEnemy = e.r;
    }
    // The boomerang leaves the hand; projectileImpact gives it back.
    if (g.tool == "BOOMERANG") {
        g.tool.clear();
    }
    decide(g);
}

// The projectile is copied and erased before any effects run. A boomerang returns to the hand only
// if its thrower is alive, empty-handed and still on the tile it threw from; otherwise it lands
// like any other projectile. targetGrunt -1 marks a projectile that already struck in flight, so
// nothing is struck again at landing. Otherwise, whoever stands on the target tile then is hit,
// whether or not it is the grunt aimed at. Over a deadly, water or hole tile, the fall animation
// is shown instead of the impact.
void Game::projectileImpact(int32_t projectileId) {
    Impl& s = *impl_;
    auto it = std::find_if(s.projectiles.begin(), s.projectiles.end(),
                           [&](const Projectile& p) { return p.id == projectileId; });
    if (it == s.projectiles.end()) return;
    const Projectile p = *it;
    s.projectiles.erase(it);
    if (p.item == "BOOMERANG") {
        Grunt* t = s.grunt(p.thrower);
        if (t && !t->dead && t->column == p.startColumn && t->row == p.startRow && t->tool.empty()) {
            t->tool = "BOOMERANG";
            t->stepTime = itemInfo(t->tool).stepTime;
            return;
        }
    }
    const int32_t cx = p.targetColumn * 32 + 16, cy = p.targetRow * 32 + 16;
    Grunt* victim = p.targetGrunt == -1 ? nullptr : s.grunt(s.occupant(p.targetColumn, p.targetRow));
    if (victim && !victim->dead) {
        if (const Ranged* r = rangedTool(p.item); r && *r->impactSound) requestSound(r->impactSound, cx, cy);
        projectileHit(*victim, p);
    }
    GameNotice n;
    n.kind = kNoticeEffect;
    n.x = cx;
    n.y = cy;
    const bool falls = s.wordA(p.targetColumn, p.targetRow) & (kADeadly | kAWater | kAHole);
    n.animation = "ZORBIT/ANIZ/" + p.item + "GRUNT/" + (falls ? "PROJECTILEFALL" : "PROJECTILEIMPACT");
    n.picture = "ZORBIT/IMAGEZ/" + p.item + "GRUNT/PROJECTILE/OBJECT";
    addNotice(std::move(n));
}

// A WELDER burns a victim outright unless it wears GUNHAT, INVULNERABILITY or REACTIVEARMOR.
// GUNHAT halves other damage. Reactive armour reflects damage to the thrower, which can die here.
// Only a victim that survives is knocked back: NERFGUN pushes it along the flight direction, and
// WINGZ pushes it in one of eight directions taken from rngState bits 8..10 after next(0).
void Game::projectileHit(Grunt& victim, const Projectile& p) {
    Impl& s = *impl_;
    if (victim.dead || victim.removed) return;
    auto [x, y] = pixelPosition(victim);
    if (p.item == "WELDER" && victim.tool != "GUNHAT" && victim.powerup != "INVULNERABILITY" &&
        victim.powerup != "REACTIVEARMOR") {
        requestSound("ZORBIT/SOUNDZ/DEATHZ/DEATHZBURN1A", x, y);
        kill(victim, "BURN");
        return;
    }
    requestSound("ZORBIT/SOUNDZ/NORMALGRUNT/IMPACTMM", x, y, {"1", "2", "3", "4"});
    int32_t d = p.damage;
    if (victim.tool == "GUNHAT") d /= 2;
    if (victim.powerup == "REACTIVEARMOR") {
        const int32_t r = static_cast<int32_t>(std::lround(0.75 * d));
        d -= r;
        if (Grunt* t = s.grunt(p.thrower); t && !t->dead && t->powerup != "INVULNERABILITY") {
            t->health = std::max(0, t->health - r);
            if (t->health == 0) dieOrdinary(*t);
        }
    }
    damage(victim, d, p.startColumn, p.startRow, p.thrower);
    if (victim.dead) return;
    if (p.item == "NERFGUN") {
        knockBack(victim, p.dirX, p.dirY);
    } else if (p.item == "WINGZ") {
        next(0);
        const uint32_t k = (s.rngState >> 8) & 7;
        knockBack(victim, kNeighbourDx[k], kNeighbourDy[k]);
    }
}

// Boomerangs and wings test the tiles they pass for grunts to hit: the
// tile under the flight's straight line at this moment, once per flight
// (targetGrunt becomes -1 once something was struck).
void Game::projectileProgress(int32_t projectileId) {
    // x is the elapsed fraction of the flight, from 0 to 1. The tick reschedules itself only while
    // another 50 ms still fits before landing. The tile tested is start + lround(offset·x): from
    // (2,2) toward (6,4) at x = 0.5, that is (4,3). Only a living grunt that is not the thrower
    // and is not on the thrower's side is struck; if the thrower is gone, any grunt but the
    // thrower can be struck.
    Impl& s = *impl_;
    auto it = std::find_if(s.projectiles.begin(), s.projectiles.end(),
                           [&](const Projectile& p) { return p.id == projectileId; });
    if (it == s.projectiles.end()) return;
    const int64_t elapsed = static_cast<int64_t>(s.time) - it->startTime;
    const double x = it->flightTime > 0 ? std::clamp(static_cast<double>(elapsed) / it->flightTime, 0.0, 1.0) : 1.0;
    if (elapsed + 50 < it->flightTime) schedule(50, TimedEvent{30, projectileId, 0, 0, 0, 0});
    if (it->targetGrunt != -1) {
        const int32_t c = it->startColumn + static_cast<int32_t>(std::lround((it->targetColumn - it->startColumn) * x));
        const int32_t r = it->startRow + static_cast<int32_t>(std::lround((it->targetRow - it->startRow) * x));
        Grunt* victim = s.grunt(s.occupant(c, r));
        const Grunt* thrower = s.grunt(it->thrower);
        if (victim && !victim->dead && victim->id != it->thrower && (!thrower || victim->owner != thrower->owner)) {
            it->targetGrunt = -1;
            const Projectile p = *it;
            if (const Ranged* rt = rangedTool(p.item); rt && *rt->impactSound)
                requestSound(rt->impactSound, c * 32 + 16, r * 32 + 16);
            projectileHit(*victim, p);
        }
    }
}

// The stage follows the arc 4x(1−x) and runs from 1 to 5. At x = 0 it is 1, at x = 0.25 it is
// floor(3.75)+1 = 4, and at x = 0.5 it is floor(5)+1 = 6, capped to 5.
void Game::updateProjectiles() {
    Impl& s = *impl_;
    for (Projectile& p : s.projectiles) {
        const double x = p.flightTime > 0 ? std::clamp((s.time - p.startTime) / static_cast<double>(p.flightTime), 0.0, 1.0)
                                          : 1.0;
        p.stage = std::min(5, static_cast<int32_t>(std::floor(5.0 * 4.0 * x * (1.0 - x))) + 1);
    }
}

// --- tool use on tiles ------------------------------------------------------------------

bool Game::canUseToolOn(const Grunt& g, int32_t column, int32_t row) const {
    // This is a per-tool test on the tile alone. BOMB, SPY and WAND accept any tile inside the
    // map. BRICK needs a brick base that is not the grunt's own tile, and an existing stack must
    // have fewer than three layers (one colour character per layer). GOOBER needs a puddle nobody
    // is eating. Any other tool gives false.
    const Impl& s = *impl_;
    if (!s.inside(column, row)) return false;
    const uint32_t a = s.wordA(column, row);
    const std::string& t = g.tool;
    if (t == "GAUNTLETZ") return a & kARockOrBrick;
    if (t == "SHOVEL") return a & kAHoleOrFilled;
    if (t == "BOMB" || t == "SPY" || t == "WAND") return true;
    if (t == "TIMEBOMB") return !(a & (kABlocked | kAWall | kAWater | kAHole));
    if (t == "BRICK") {
        if (!(s.wordB(column, row) & kBBrickBase) || (column == g.column && row == g.row)) return false;
        for (const Brick& b : s.bricks)
            if (b.column == column && b.row == row) return b.colour.size() < 3;
        return true;
    }
    if (t == "GOOBER") {
        for (const Puddle& p : s.puddles)
            if (p.column == column && p.row == row && !p.beingEaten) return true;
        return false;
    }
    return false;
}

// Ranged tools accept any tile within range. Other tools need a tile within one step, the grunt's
// own tile included, that canUseToolOn accepts.
bool Game::canUseToolFrom(const Grunt& g, int32_t column, int32_t row) const {
    return inRange(g, column, row) || (chebyshev(g.column, g.row, column, row) <= 1 && canUseToolOn(g, column, row));
}

// The pending flag is cleared first, so a failed use is not retried. An enemy on the tile is
// attacked; otherwise a throw is tried, and then a plain tool use.
bool Game::carryOutToolUse(Grunt& g) {
    Impl& s = *impl_;
    g.itemUsePending = 0;
    if (g.useToy) return false;  // toys are played by their own rules
    const int32_t column = g.itemUseColumn, row = g.itemUseRow;
    if (Grunt* enemy = s.grunt(s.occupant(column, row)); enemy && enemy->id != g.id && enemy->owner != g.owner &&
                                                          !enemy->dead) {
        g.attackTarget = enemy->id;
        return attack(g, *enemy);
    }
    if (throwAt(g, column, row, 0)) return true;
    return useTool(g, column, row);
}

// With stamina below 20, the target tile is stored with itemUsePending and event 9 follows after
// 100 ms. Each tool maps to the event kind and delay that finish its use, and a tool not listed
// fails. voiceHalf speaks on half the calls, when next(100) is below 50. A time bomb counts as an
// attack activity. The notice carries the tool name at the target tile.
bool Game::useTool(Grunt& g, int32_t column, int32_t row) {
    Impl& s = *impl_;
    if (!canUseToolOn(g, column, row)) return false;
    faceTowards(g, column, row);
    if (g.stamina < 20) {
        g.activity = kActivityReady;
        g.activityStart = s.time;
        g.itemUsePending = 1;
        g.itemUseColumn = column;
        g.itemUseRow = row;
        schedule(100, gruntEvent(9, g));
        return true;
    }
    const std::string& t = g.tool;
    auto [x, y] = pixelPosition(g);
    auto voiceHalf = [&](const std::string& prefix, VoiceGroup group, bool useGroup) {
        if (next(100) >= 50) return;
        if (useGroup)
            requestVoice(g, group);
        else
            requestVoice(g, prefix, {"A", "B", "C", "D"});
    };
    uint8_t kind = 0;
    uint32_t delay = 0;
    if (t == "GAUNTLETZ") {
        voiceHalf("", VoiceGroup::GauntletzItem, true);
        kind = 3, delay = 1200;
    } else if (t == "SHOVEL") {
        voiceHalf("", VoiceGroup::ShovelItem, true);
        kind = 4, delay = 600;
    } else if (t == "BOMB") {
        requestSound("ZORBIT/SOUNDZ/BOMBGRUNT/BOMBZGRUNTI3A", x, y);
        kind = 31, delay = 400;
    } else if (t == "TIMEBOMB") {
        requestSound("ZORBIT/SOUNDZ/TIMEBOMBGRUNT/TIMEBOMBZGRUNTA1A", x, y);
        kind = 33, delay = 800;
    } else if (t == "SPY") {
        voiceHalf("VOICES/ZORBIT/SPYGRUNT/ITEM", VoiceGroup::SelectGrunt, false);
        requestSound("ZORBIT/SOUNDZ/SPYGRUNT/SPYZGRUNTUI1", x, y);
        kind = 37, delay = 1920;
    } else if (t == "WAND") {
        voiceHalf("VOICES/ZORBIT/WANDGRUNT/ITEM", VoiceGroup::SelectGrunt, false);
        kind = 38, delay = 1120;
    } else if (t == "BRICK") {
        voiceHalf("VOICES/ZORBIT/BRICKGRUNT/ITEM", VoiceGroup::SelectGrunt, false);
        requestSound("ZORBIT/SOUNDZ/BRICKGRUNT/BRICKZGRUNTUI1B", x, y);
        kind = 39, delay = 2400;
    } else if (t == "GOOBER") {
        voiceHalf("VOICES/ZORBIT/GOOBERGRUNT/ITEM", VoiceGroup::SelectGrunt, false);
        kind = 40, delay = 800;
    } else {
        return false;
    }
    ++g.actionSerial;
    g.activity = t == "TIMEBOMB" ? kActivityAttacking : kActivityUsingTool;
    g.activityStart = s.time;
    schedule(delay, gruntEvent(kind, g, column, row));
    GameNotice n;
    n.kind = kNoticeToolUse;
    n.id = g.id;
    n.x = column * 32 + 16;
    n.y = row * 32 + 16;
    n.name = t;
    addNotice(std::move(n));
    return true;
}

// In mode 2 the question is about the toy, and SCROLL never acts. The own tile needs an idle
// grunt, an occupied tile needs an enemy, and an empty tile must be walkable, not deadly, water or
// hole, and free of uncovered pickups. The other modes need a tool, and the own tile and friends'
// tiles never count. Mode 1 accepts an enemy within range, or any tile within range except for
// wings; for non-ranged tools it accepts an enemy, BOMB or SPY anywhere, SPRING on passable
// ground, and usable tiles. The remaining modes accept enemies and, for SPY, rock, brick, hole
// tiles or an uncovered TOYBOX; TIMEBOMB never. GHOST grunts count as friends.
bool Game::wouldAct(const Grunt& g, int32_t column, int32_t row, int mode) const {
    const Impl& s = *impl_;
    if (s.outcome != 0 || g.dead || g.removed || g.leaving || !s.inside(column, row)) return false;
    const Grunt* other = s.grunt(s.occupant(column, row));
    const bool occupied = other && other->id != g.id;
    const bool enemy = occupied && other->owner != g.owner && !other->dead && other->powerup != "GHOST";
    const bool own = column == g.column && row == g.row;
    auto uncoveredPickup = [&](const char* item) {
        for (const Pickup& p : s.pickups)
            if (p.column == column && p.row == row && p.present && !p.covered && (!item || p.item == item)) return true;
        return false;
    };
    if (mode == 2) {
        if (g.toy.empty() || g.toy == "SCROLL") return false;
        if (own) return isIdle(g);
        if (occupied) return enemy;
        return passable(g, column, row, true, false) && !(s.wordA(column, row) & (kADeadly | kAWater | kAHole)) &&
               !uncoveredPickup(nullptr);
    }
    if (g.tool.empty()) return false;
    const std::string eff = effectiveToolOf(g);
    if (isHumanSide(g) && (eff == "WAND" || startsWith(eff, "WARPSTONE"))) return false;
    if (own || (occupied && !enemy)) return false;
    if (mode == 1) {
        if (rangedTool(eff)) {
            if (!inRange(g, column, row)) return false;
            return enemy || eff != "WINGZ";
        }
        if (enemy) return true;
        if (g.tool == "BOMB" || g.tool == "SPY") return true;
        if (g.tool == "SPRING") return passable(g, column, row, false, false);
        return canUseToolOn(g, column, row);
    }
    if (enemy) return true;
    if (g.tool == "SPY") {
        for (const Brick& b : s.bricks)
            if (b.column == column && b.row == row) return true;
        return (s.wordA(column, row) & (kARockOrBrick | kAHoleOrFilled)) || uncoveredPickup("TOYBOX");
    }
    if (g.tool == "TIMEBOMB") return false;
    return canUseToolOn(g, column, row);
}

// --- time bombs and explosions ------------------------------------------------------------

void Game::placeTimeBomb(int32_t column, int32_t row, bool lit) {
    // An unlit bomb ticks at 1, 2 and 3 s and lights at 4 s. Lighting adds ticks every 200 ms and
    // the blast 1000 ms later, so an unlit bomb goes off 5000 ms after placing and a lit one 3000
    // ms after.
    Impl& s = *impl_;
    TimeBomb b{s.nextTimeBombId++, column, row};
    s.timeBombs.push_back(b);
    requestSound("GAME/SOUNDZ/TIMEBOMB1", column * 32 + 16, row * 32 + 16);
    if (lit) {
        schedule(2000, TimedEvent{35, b.id, 0, 0, 0, 0});
        return;
    }
    for (uint32_t t : {1000u, 2000u, 3000u}) schedule(t, TimedEvent{34, b.id, 0, 0, 0, 0});
    schedule(4000, TimedEvent{35, b.id, 0, 0, 0, 0});
}

// Events for a bomb that has already gone find nothing and are ignored. Kind 36 erases the bomb,
// from a copy, before exploding, so the blast cannot meet it again.
void Game::timeBombEvent(const TimedEvent& e) {
    Impl& s = *impl_;
    auto it = std::find_if(s.timeBombs.begin(), s.timeBombs.end(), [&](const TimeBomb& b) { return b.id == e.target; });
    if (it == s.timeBombs.end()) return;
    const TimeBomb b = *it;
    const int32_t x = b.column * 32 + 16, y = b.row * 32 + 16;
    if (e.kind == 34) {
        requestSound("GAME/SOUNDZ/TIMEBOMB1", x, y);
    } else if (e.kind == 35) {
        requestSound("GAME/SOUNDZ/TIMEBOMB1", x, y);
        for (uint32_t t : {200u, 400u, 600u, 800u}) schedule(t, TimedEvent{34, b.id, 0, 0, 0, 0});
        schedule(1000, TimedEvent{36, b.id, 0, 0, 0, 0});
    } else {
        s.timeBombs.erase(it);
        explode(b.column, b.row, true);
    }
}

// Hits the 3×3 block, with the centre optional. On a rock or brick tile, only the first of these
// that works happens: break a giant rock, else strip the top layer of a brick stack that has
// layers, else uncover a pickup, else change the tile. Every living grunt on the nine tiles that
// is not invulnerable dies, including a bomb carrier in the centre.
void Game::explode(int32_t column, int32_t row, bool withCentre) {
    Impl& s = *impl_;
    const int32_t cx = column * 32 + 16, cy = row * 32 + 16;
    requestSound("GAME/SOUNDZ/EXPLOSION1", cx, cy);
    GameNotice n;
    n.kind = kNoticeEffect;
    n.x = cx;
    n.y = cy;
    n.animation = "GAME/ANIZ/EXPLOSION3";
    n.picture = "GAME/IMAGEZ/EXPLOSION";
    addNotice(std::move(n));
    for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0 && !withCentre) continue;
            const int32_t c = column + dx, r = row + dy;
            if (!s.inside(c, r)) continue;
            if (s.wordA(c, r) & kARockOrBrick) {
                bool done = breakGiantRockNear(c, r);
                if (!done) {
                    for (size_t i = 0; i < s.bricks.size(); ++i) {
                        if (s.bricks[i].column == c && s.bricks[i].row == r && !s.bricks[i].colour.empty()) {
                            breakBrickLayer(s.bricks[i], nullptr, true);
                            done = true;
                            break;
                        }
                    }
                }
                if (!done) done = uncoverPickupAt(c, r);
                if (!done) {
                    changeTile(c, r);
                    afterTileChange(c, r);
                }
            }
            if (Grunt* g = s.grunt(s.occupant(c, r)); g && !g->dead && g->powerup != "INVULNERABILITY") {
                requestVoice(*g, "VOICES/DEATHZ/EXPLODE", {"A", "B", "C", "D", "E", "F"});
                auto [x, y] = pixelPosition(*g);
                requestSound("ZORBIT/SOUNDZ/DEATHZ/DEATHZEXPLODE1A", x, y);
                kill(*g, "EXPLODE");
            }
        }
    }
}

// --- the ground -----------------------------------------------------------------------------

void Game::loseTool(Grunt& g) {
    // A water toob uses the TOOB assets. Losing the tool sets the step time back to 600.
    const std::string t = g.tool == "TOOBWATER" ? "TOOB" : g.tool;
    GameNotice n;
    n.kind = kNoticeEffect;
    n.x = g.column * 32 + 16;
    n.y = g.row * 32 + 16;
    n.animation = "ZORBIT/ANIZ/" + t + "GRUNT/LOSEITEM";
    n.picture = "ZORBIT/IMAGEZ/" + t + "GRUNT/LOSEITEM";
    addNotice(std::move(n));
    requestSound("ZORBIT/SOUNDZ/" + t + "GRUNT/LOSEITEM", g.column * 32 + 16, g.row * 32 + 16);
    g.tool.clear();
    g.stepTime = 600;
}

bool Game::hazardsOnArrival(Grunt& g) {
    Impl& s = *impl_;
    // Returns true when the arrival ends the grunt's step, which covers death, a toob change and a
    // grunt already dead or removed.
    if (g.dead || g.removed) return g.dead || g.removed;
    // A moving grunt is judged by the tile it is entering.
    const int32_t c = g.moving ? g.nextColumn : g.column, r = g.moving ? g.nextRow : g.row;
    if (!s.inside(c, r)) return false;
    const uint32_t a = s.wordA(c, r);
    if (a & kACrumbling) startCrumbling(c, r);
    // A toob is lost on a spike tile even when the tile's word lacks the spike bit.
    if (startsWith(g.tool, "TOOB") && s.spikeTiles.count(s.index(c, r))) loseTool(g);
    if (a & kASpikes) {
        // The hurting flag keeps a single spike chain per grunt. spikeStep clears it when the
        // grunt leaves the spikes.
        if (!g.hurting) {
            g.hurting = 1;
            schedule(kSpikeInterval, TimedEvent{7, g.id, 0, 0, 0, 0});
        }
        if (startsWith(g.tool, "TOOB") || g.tool == "SPRING") loseTool(g);
    }
    auto [x, y] = pixelPosition(g);
    if (a & (kABlocked | kAWall)) {
        kill(g, "EXPLODE");
        return true;
    }
    // Wings still in flight time carry a grunt over wing-safe ground, so the hole, water and
    // deadly checks below are skipped.
    if (g.tool == "WINGZ" && g.wingTime > 0 && (a & kAWingSafe)) return false;
    if (a & kAHole) {
        requestVoice(g, "VOICES/DEATHZ/HOLE", {"A", "B", "C", "D"});
        requestSound("ZORBIT/SOUNDZ/DEATHZ/DEATHZHOLEZ1", x, y);
        kill(g, "HOLE");
        return true;
    }
    if (a & kAWater) {
        // A TOOB entering water becomes TOOBWATER after 1400 ms, through event 24. Leaving water
        // turns it back after 1520 ms, through event 25.
        if (g.tool == "TOOB") {
            requestSound("ZORBIT/SOUNDZ/TOOBGRUNT/TOOBZGRUNTUI1B", x, y);
            ++g.actionSerial;
            g.activity = kActivityUsingTool;
            g.activityStart = s.time;
            schedule(1400, gruntEvent(24, g));
            return true;
        }
        if (g.tool != "TOOBWATER" && g.tool != "WINGZ") {
            requestSound("ZORBIT/SOUNDZ/DEATHZ/DEATHZSINK1", x, y);
            kill(g, "SINK");
            return true;
        }
    } else if (g.tool == "TOOBWATER") {
        ++g.actionSerial;
        g.activity = kActivityUsingTool;
        g.activityStart = s.time;
        schedule(1520, gruntEvent(25, g));
        return true;
    }
    if (a & kADeadly) {
        kill(g, deadlyGroundDeath(s.area()));
        return true;
    }
    return false;
}

// A slide ends where it ends: only the ground that swallows or kills counts.
void Game::slideLanded(Grunt& g) {
    // Only holes, water and deadly ground trigger the arrival checks; spikes and crumbling ground
    // under a slide are ignored.
    if (impl_->wordA(g.column, g.row) & (kAHole | kAWater | kADeadly)) hazardsOnArrival(g);
}

// One tile of a lit bomb carrier's run: a computer bomber heads straight at
// its victim, anyone else follows a path to the chosen tile; where no step
// is left the bomb goes off.
void Game::bombRunStep(Grunt& g) {
    Impl& s = *impl_;
    TilePoint step{g.column, g.row};
    if (g.aiKind == "Bomber") {
        double tx = g.bombColumn * 32 + 16, ty = g.bombRow * 32 + 16;
        if (const Grunt* victim = s.grunt(g.bombVictim); victim && !victim->dead && !victim->removed) {
            const auto [vx, vy] = pixelPosition(*victim);
            tx = vx, ty = vy;
        }
        const auto [x, y] = pixelPosition(g);
        const double dx = tx - x, dy = ty - y, length = std::sqrt(dx * dx + dy * dy);
        // The step is the rounded unit vector toward the target. A pixel offset of (64,32) has
        // length ≈ 71.6, giving components (0.89,0.45) and a step of (+1,0). Under 1 px, no step
        // is taken and the bomb goes off.
        if (length >= 1) {
            step.column += static_cast<int32_t>(std::lround(dx / length));
            step.row += static_cast<int32_t>(std::lround(dy / length));
        }
    } else if (g.column != g.bombColumn || g.row != g.bombRow) {
        const PathResult path = findPath(g, {g.column, g.row}, {g.bombColumn, g.bombRow}, false, false, false);
        if (path.found && !path.steps.empty()) step = path.steps.front();
    }
    const bool moves = step.column != g.column || step.row != g.row;
    // When no step is left, or the step is refused or cannot start, the run ends and the bomb
    // explodes on the carrier's own tile.
    if (moves && firstStepAllowed(g, step) && startStep(g, step.column, step.row)) return;
    g.bombRun = 0;
    explode(g.column, g.row, true);
}

void Game::spikeStep(Grunt& g, int32_t steps) {
    Impl& s = *impl_;
    // Leaving the spikes, or dying, ends the chain and clears hurting, so the next arrival on
    // spikes starts a new one.
    if (g.dead || !(s.wordA(g.column, g.row) & kASpikes)) {
        g.hurting = 0;
        return;
    }
    g.health = std::max(0, g.health - kSpikeDamage);
    // steps counts earlier ticks, so the voice sounds on ticks 3, 6, 9 and so on.
    if ((steps + 1) % 3 == 0) requestVoice(g, VoiceGroup::DamageTile);
    if (g.health == 0) {
        g.hurting = 0;
        dieOrdinary(g);
        return;
    }
    schedule(kSpikeInterval, TimedEvent{7, g.id, 0, steps + 1, 0, 0});
}

// --- events -------------------------------------------------------------------------------

bool Game::handleCombatEvent(const TimedEvent& e) {
    Impl& s = *impl_;
    // Returns the event's grunt only if it is alive and still on the action the event was stamped
    // with; otherwise it returns nullptr and the event is dropped.
    auto actionGrunt = [&]() -> Grunt* {
        Grunt* g = s.grunt(e.target);
        return g && !g->dead && g->actionSerial == e.serial ? g : nullptr;
    };
    // Bumps the serial before scheduling event 5, which voids any other pending events of the
    // finished action.
    auto ready = [&](Grunt& g, uint32_t after) {
        g.activity = kActivityReady;
        g.activityStart = s.time;
        ++g.actionSerial;
        schedule(after, gruntEvent(5, g));
    };
    switch (e.kind) {
        case 3:
            if (Grunt* g = actionGrunt()) {
                drainStamina(*g, true);
                breakTile(e.p, e.q, g);
                // breakTile can change or kill the grunt, so it is checked again before going
                // ready.
                if (Grunt* again = actionGrunt()) ready(*again, 600);
            }
            return true;
        case 4:
            if (Grunt* g = actionGrunt()) {
                drainStamina(*g, true);
                GameNotice n;
                n.kind = kNoticeEffect;
                n.x = e.p * 32 + 16;
                n.y = e.q * 32 + 16;
                n.picture = "AREA" + std::to_string(s.area()) + "/IMAGEZ/DIRT";
                n.animation = "GAME/ANIZ/DIRT";
                addNotice(std::move(n));
                changeTile(e.p, e.q);
                afterTileChange(e.p, e.q);
                if (Grunt* again = actionGrunt()) {
                    goIdle(*again);
                    decide(*again);
                }
            }
            return true;
        case 6:
            // Refills follow staminaSerial, not actionSerial, so new actions do not cut a refill
            // short; only a new drain does.
            if (Grunt* g = s.grunt(e.target); g && g->staminaSerial == e.serial && g->stamina < 20) {
                ++g->stamina;
                if (g->stamina < 20) {
                    schedule(static_cast<uint32_t>(std::max(1, e.p)), e);
                } else if (g->rememberedEnemy != 0) {
                    g->noticedEnemy = g->rememberedEnemy;
                    g->rememberedEnemy = 0;
                }
            }
            return true;
        case 7:
            if (Grunt* g = s.grunt(e.target); g && g->hurting) spikeStep(*g, e.p);
            return true;
        case 11:
            if (Grunt* g = actionGrunt()) hitEvent(*g, e.p);
            return true;
        case 12:
            if (Grunt* g = actionGrunt()) {
                g->activity = kActivityReady;
                g->activityStart = s.time;
                // The enemy id is kept only while that grunt still exists.
                if (s.grunt(e.p)) g->noticedEnemy = e.p;
                decide(*g);
            }
            return true;
        case 24:
        case 25:
            if (Grunt* g = actionGrunt()) {
                g->tool = e.kind == 24 ? "TOOBWATER" : "TOOB";
                g->stepTime = itemInfo(g->tool).stepTime;
                g->activity = kActivityReady;
                g->activityStart = s.time;
                decide(*g);
            }
            return true;
        case 27:
            if (Grunt* g = actionGrunt()) releaseThrow(*g, e);
            return true;
        case 28:
            if (Grunt* g = actionGrunt()) throwEnds(*g, e);
            return true;
        case 29:
            projectileImpact(e.target);
            return true;
        case 30:
            projectileProgress(e.target);
            return true;
        case 31:
            if (Grunt* g = actionGrunt()) {
                auto [x, y] = pixelPosition(*g);
                requestSound("ZORBIT/SOUNDZ/BOMBGRUNT/BOMBZGRUNTI3B", x, y);
                // A bomb use has two phases: the grunt arms it in event 31, and 400 ms later event
                // 32 starts the run.
                schedule(400, gruntEvent(32, *g, e.p, e.q));
            }
            return true;
        case 32:
            if (Grunt* g = actionGrunt()) {
                requestVoice(*g, "VOICES/ZORBIT/BOMBGRUNT/ITEM", {"A", "B", "C", "D"});
                g->bombRun = 1;
                g->bombColumn = e.p;
                g->bombRow = e.q;
                // Only a Bomber follows a victim; others run to the chosen tile.
                g->bombVictim = g->aiKind == "Bomber" ? g->attackTarget : 0;
                g->stepTime = kBombRunStepTime;
                g->attackTarget = 0;
                g->orderPending = 0;
                bombRunStep(*g);
            }
            return true;
        case 33:
            if (Grunt* g = actionGrunt()) {
                drainStamina(*g, true);
                placeTimeBomb(e.p, e.q, false);
                ready(*g, 0);
            }
            return true;
        case 34:
        case 35:
        case 36:
            timeBombEvent(e);
            return true;
        case 39:
            if (Grunt* g = actionGrunt()) layBrick(*g, e.p, e.q);
            return true;
        default:
            return false;
    }
}

// Finds the last brick stack on the tile, creating one if there is none, and adds one 'N' layer.
// The tile change can kill the bricklayer, so it stops there if so. Otherwise a busy grunt goes
// idle with activityFlag set before deciding again.
void Game::layBrick(Grunt& g, int32_t column, int32_t row) {
    Impl& s = *impl_;
    drainStamina(g, true);
    size_t index = s.bricks.size();
    for (size_t i = 0; i < s.bricks.size(); ++i)
        if (s.bricks[i].column == column && s.bricks[i].row == row) index = i;
    if (index == s.bricks.size()) s.bricks.push_back({column, row, ""});
    s.bricks[index].colour += 'N';
    writeBrickTile(s.bricks[index]);
    afterTileChange(column, row);
    if (g.dead) return;
    if (g.activity != 0) {
        g.activity = kActivityIdle;
        g.activityFlag = 1;
        g.activityStart = s.time;
    }
    decide(g);
}

}  // namespace zorbit
