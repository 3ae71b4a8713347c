// The state hash that peers of a match compare. Only ever compared between
// our own engines, so where the word list is open it is fixed here:
// - a grunt's "team" is its owner;
// - an exit contributes 2 × its player + its active flag;
// - a projectile's word after its id is the thrower's id;
// - a battle player's "three counters" are fortresses captured, kills and
//   grunts made, and its "four further words" are the battle goo (0..100),
//   the goo timer, the spawn timer and the decision timer.
// Changing any of this changes the frozen checksums of the scenario tests.

#include "engine/game/game.h"

namespace zorbit {
namespace {

class Fnv1a {
public:
    void byte(uint8_t b) { h_ = (h_ ^ b) * 16777619u; }
    void word(uint32_t v) {
        for (int i = 0; i < 4; ++i) byte(static_cast<uint8_t>(v >> (8 * i)));
    }
    void word(int32_t v) { word(static_cast<uint32_t>(v)); }
    void flag(uint8_t v) { word(uint32_t{v}); }
    void text(const std::string& s) {
        word(static_cast<uint32_t>(s.size()));
        for (char c : s) byte(static_cast<uint8_t>(c));
    }
    // Column and row of every record, in order.
    template <typename Records>
    void tiles(const Records& records) {
        for (const auto& r : records) {
            word(r.column);
            word(r.row);
        }
    }
    uint32_t value() const { return h_; }

private:
    uint32_t h_ = 2166136261u;
};

}  // namespace

uint32_t Game::checksum() const {
    const Impl& s = *impl_;
    Fnv1a h;
    h.word(s.time);
    h.word(s.timeCarry);
    h.word(s.rngState);
    h.word(static_cast<uint32_t>(s.eventSeq));
    h.word(static_cast<uint32_t>(s.events.size()));
    h.word(s.nextObjectId);
    for (int32_t t : s.tiles) h.word(t);
    for (const Grunt& g : s.grunts) {
        h.word(g.id);
        h.word(g.owner);
        h.word(g.column);
        h.word(g.row);
        h.word(g.nextColumn);
        h.word(g.nextRow);
        h.word(g.orderColumn);
        h.word(g.orderRow);
        h.word(uint32_t{g.moving} | uint32_t{g.orderPending} << 1 | uint32_t{g.dead} << 2 |
               uint32_t{g.removed} << 3 | uint32_t{g.leaving} << 4);
        h.flag(g.activity);
        h.word(g.health);
        h.word(g.stamina);
        h.word(g.attackTarget);
        h.word(g.actionSerial);
        h.word(g.stepStart);
        h.word(g.activityStart);
        h.text(g.tool);
        h.text(g.toy);
        h.text(g.powerup);
        h.text(g.aiKind);
    }
    for (const Pickup& p : s.pickups) {
        h.word(p.id);
        h.word(uint32_t{p.present != 0} | uint32_t{p.covered != 0} << 1);
        h.word(p.column);
        h.word(p.row);
        h.word(p.boxTeam);
        h.text(p.item);
        h.text(p.toyInBox);
    }
    h.tiles(s.puddles);
    for (const CreationPoint& c : s.creationPoints) h.word(c.player);
    for (const Exit& e : s.exits) h.word(2u * static_cast<uint32_t>(e.player) + e.active);
    for (const Projectile& p : s.projectiles) {
        h.word(p.id);
        h.word(p.thrower);
    }
    h.tiles(s.timeBombs);
    h.tiles(s.teleporters);
    h.tiles(s.rollingBalls);
    h.tiles(s.kitchenSlimes);
    for (const Brick& b : s.bricks) {
        h.word(b.column);
        h.word(b.row);
        h.text(b.colour);
    }
    for (const TriggerSwitch& t : s.triggerSwitches) h.word(uint32_t{t.down != 0} | uint32_t{t.keepDown != 0} << 1);
    for (size_t p = 0; p < 4; ++p) {
        const BattlePlayer& b = s.battlePlayers[p];
        h.word(uint32_t{b.active != 0} | uint32_t{b.out != 0} << 1);
        h.word(b.difficulty);
        h.word(b.maxGrunts);
        for (uint32_t t : b.cookingUntil) h.word(t);
        h.word(b.counters[kCountFortresses]);
        h.word(b.counters[kCountKills]);
        h.word(b.counters[kCountGruntsMade]);
        h.word(b.goo);
        h.word(b.gooTimer);
        h.word(b.spawnTimer);
        h.word(b.decisionTimer);
        h.word(s.gooCount[p]);
        h.flag(s.gooCooking[p]);
        for (uint8_t slot : s.gooSlots[p]) h.flag(slot);
        for (int32_t id : s.selection[p]) h.word(id);
        for (const std::string& item : s.inventory[p]) h.text(item);
    }
    h.word(s.winner);
    h.flag(s.battleOver);
    return h.value();
}

}  // namespace zorbit
