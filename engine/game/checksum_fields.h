#pragma once
// The fields of the state that the checksum covers, in the order it covers
// them. The checksum hashes them; a desync dump writes them one a line, so
// two engines' dumps can be compared field by field in the same order.
//
// A visitor provides word(name, uint32_t), flag(name, uint8_t),
// text(name, string) and enter(name, index) / leave() around the fields of
// one record of a list. Only ever compared between our own engines, so where
// the word list is open it is fixed here:
// - a grunt's "team" is its owner;
// - an exit contributes 2 × its player + its active flag;
// - a projectile's word after its id is the thrower's id;
// - a battle player's "three counters" are fortresses captured, kills and
//   grunts made, and its "four further words" are the battle goo (0..100),
//   the goo timer, the spawn timer and the decision timer.
// Changing any of this changes the frozen checksums of the scenario tests.

#include <cstddef>
#include <cstdint>

#include "engine/game/game_state.h"

namespace zorbit {

namespace checksum_detail {
template <typename V>
void word(V& v, const char* name, int32_t value) {
    v.word(name, static_cast<uint32_t>(value));
}
template <typename V>
void word(V& v, const char* name, uint32_t value) {
    v.word(name, value);
}
// Column and row of every record of a list, in order.
template <typename V, typename Records>
void tiles(V& v, const char* list, const Records& records) {
    for (size_t i = 0; i < records.size(); ++i) {
        v.enter(list, i);
        word(v, "column", records[i].column);
        word(v, "row", records[i].row);
        v.leave();
    }
}
}  // namespace checksum_detail

template <typename V>
void visitChecksumFields(const GameState& s, V& v) {
    using checksum_detail::tiles;
    using checksum_detail::word;
    word(v, "time", s.time);
    word(v, "timeCarry", s.timeCarry);
    word(v, "rngState", s.rngState);
    word(v, "eventSeq", static_cast<uint32_t>(s.eventSeq));
    word(v, "eventCount", static_cast<uint32_t>(s.events.size()));
    word(v, "nextObjectId", s.nextObjectId);
    for (size_t i = 0; i < s.tiles.size(); ++i) {
        v.enter("tiles", i);
        word(v, "tile", s.tiles[i]);
        v.leave();
    }
    for (size_t i = 0; i < s.grunts.size(); ++i) {
        const Grunt& g = s.grunts[i];
        v.enter("grunts", i);
        word(v, "id", g.id);
        word(v, "owner", g.owner);
        word(v, "column", g.column);
        word(v, "row", g.row);
        word(v, "nextColumn", g.nextColumn);
        word(v, "nextRow", g.nextRow);
        word(v, "orderColumn", g.orderColumn);
        word(v, "orderRow", g.orderRow);
        word(v, "flags", uint32_t{g.moving} | uint32_t{g.orderPending} << 1 | uint32_t{g.dead} << 2 |
                             uint32_t{g.removed} << 3 | uint32_t{g.leaving} << 4);
        v.flag("activity", g.activity);
        word(v, "health", g.health);
        word(v, "stamina", g.stamina);
        word(v, "attackTarget", g.attackTarget);
        word(v, "actionSerial", g.actionSerial);
        word(v, "stepStart", g.stepStart);
        word(v, "activityStart", g.activityStart);
        v.text("tool", g.tool);
        v.text("toy", g.toy);
        v.text("powerup", g.powerup);
        v.text("aiKind", g.aiKind);
        v.leave();
    }
    for (size_t i = 0; i < s.pickups.size(); ++i) {
        const Pickup& p = s.pickups[i];
        v.enter("pickups", i);
        word(v, "id", p.id);
        word(v, "flags", uint32_t{p.present != 0} | uint32_t{p.covered != 0} << 1);
        word(v, "column", p.column);
        word(v, "row", p.row);
        word(v, "boxTeam", p.boxTeam);
        v.text("item", p.item);
        v.text("toyInBox", p.toyInBox);
        v.leave();
    }
    tiles(v, "puddles", s.puddles);
    for (size_t i = 0; i < s.creationPoints.size(); ++i) {
        v.enter("creationPoints", i);
        word(v, "player", s.creationPoints[i].player);
        v.leave();
    }
    for (size_t i = 0; i < s.exits.size(); ++i) {
        const Exit& e = s.exits[i];
        v.enter("exits", i);
        word(v, "playerAndActive", 2u * static_cast<uint32_t>(e.player) + e.active);
        v.leave();
    }
    for (size_t i = 0; i < s.projectiles.size(); ++i) {
        v.enter("projectiles", i);
        word(v, "id", s.projectiles[i].id);
        word(v, "thrower", s.projectiles[i].thrower);
        v.leave();
    }
    tiles(v, "timeBombs", s.timeBombs);
    tiles(v, "teleporters", s.teleporters);
    tiles(v, "rollingBalls", s.rollingBalls);
    tiles(v, "kitchenSlimes", s.kitchenSlimes);
    for (size_t i = 0; i < s.bricks.size(); ++i) {
        const Brick& b = s.bricks[i];
        v.enter("bricks", i);
        word(v, "column", b.column);
        word(v, "row", b.row);
        v.text("colour", b.colour);
        v.leave();
    }
    for (size_t i = 0; i < s.triggerSwitches.size(); ++i) {
        const TriggerSwitch& t = s.triggerSwitches[i];
        v.enter("triggerSwitches", i);
        word(v, "flags", uint32_t{t.down != 0} | uint32_t{t.keepDown != 0} << 1);
        v.leave();
    }
    for (size_t p = 0; p < 4; ++p) {
        const BattlePlayer& b = s.battlePlayers[p];
        v.enter("players", p);
        word(v, "flags", uint32_t{b.active != 0} | uint32_t{b.out != 0} << 1);
        word(v, "difficulty", b.difficulty);
        word(v, "maxGrunts", b.maxGrunts);
        for (uint32_t t : b.cookingUntil) word(v, "cookingUntil", t);
        word(v, "fortresses", b.counters[kCountFortresses]);
        word(v, "kills", b.counters[kCountKills]);
        word(v, "gruntsMade", b.counters[kCountGruntsMade]);
        word(v, "goo", b.goo);
        word(v, "gooTimer", b.gooTimer);
        word(v, "spawnTimer", b.spawnTimer);
        word(v, "decisionTimer", b.decisionTimer);
        word(v, "gooCount", s.gooCount[p]);
        v.flag("gooCooking", s.gooCooking[p]);
        for (uint8_t slot : s.gooSlots[p]) v.flag("gooSlot", slot);
        for (int32_t id : s.selection[p]) word(v, "selected", id);
        for (const std::string& item : s.inventory[p]) v.text("inventory", item);
        v.leave();
    }
    word(v, "winner", s.winner);
    v.flag("battleOver", s.battleOver);
}

}  // namespace zorbit
