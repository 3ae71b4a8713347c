// The map changing during play: tile writes and the change table, breaking
// rocks and bricks, timed tile triggers, trigger switches, crumbling tiles.
// Every write goes through setTile so that the level view hears of it.

#include <algorithm>
#include <cstdlib>

#include "engine/game/game.h"
#include "engine/game/item_tables.h"
#include "engine/level/tile_bits.h"
#include "engine/level/tile_rules.h"
#include "engine/base/text.h"

namespace zorbit {
namespace {

constexpr uint32_t kAPuddleGone = kAWall | kADeadly | kAWater | kAHole;  // puddles vanish on these

constexpr uint8_t kEventRevert = 64, kEventReturn = 65, kEventCycle = 66, kEventSwitchReset = 67,
                  kEventCrumble = 68;

// Chebyshev distance takes the larger of the column and row gaps, so all eight neighbours are at
// distance 1; (5,5) to (6,7) gives 2.
int32_t chebyshev(int32_t c, int32_t r, int32_t c2, int32_t r2) { return std::max(std::abs(c - c2), std::abs(r - r2)); }

// Gives the colour word that goes into the break picture's path: 'R' gives
// "GAME/IMAGEZ/REDBRICKBREAK". Any other letter gives an empty word, which leaves
// "GAME/IMAGEZ/BRICKBREAK".
const char* brickColourName(char letter) {
    switch (letter) {
        case 'Y': return "GOLD";
        case 'R': return "RED";
        case 'B': return "BLUE";
        case 'K': return "BLACK";
        default: return "";
    }
}

// A schedule delay from level values: never into the past.
uint32_t delayOf(int64_t ms) { return ms > 0 ? static_cast<uint32_t>(std::min<int64_t>(ms, 0x7fffffff)) : 0; }

}  // namespace

// --- primitives ------------------------------------------------------------------------

void Game::setTile(int32_t column, int32_t row, int32_t tileNumber) {
    Impl& s = *impl_;
    // A write outside the map is dropped without a record.
    if (!s.inside(column, row)) return;
    s.tiles[static_cast<size_t>(s.index(column, row))] = tileNumber;
    // Every accepted write is recorded, even when the tile number is unchanged, so the level view
    // sees each write in order.
    s.tileChanges.push_back({column, row, tileNumber});
}

// Looks up the current tile's row in the change table. A non-zero forced tile replaces the table's
// target and is written even if it equals the current tile. With forced 0, only a target that
// differs is written. It never runs afterTileChange; callers do that themselves.
void Game::changeTile(int32_t column, int32_t row, int32_t forced) {
    Impl& s = *impl_;
    // Without tile rules nothing changes and no effect plays.
    if (!s.inside(column, row) || !s.tileRules) return;
    const int32_t current = s.tileAt(column, row);
    TileChangeTexts texts;
    const int32_t target = s.tileRules->change(current, &texts);
    // The effect and its sound play whenever the row names an animation, even when no tile is
    // written. A sound without an animation is never requested. The position is the tile centre:
    // column 3 gives x = 3 * 32 + 16 = 112.
    if (!texts.animation.empty()) {
        GameNotice n;
        n.kind = kNoticeEffect;
        n.x = column * 32 + 16;
        n.y = row * 32 + 16;
        n.picture = texts.imageSet;
        n.animation = texts.animation;
        addNotice(std::move(n));
        if (!texts.sound.empty()) requestSound(texts.sound, column * 32 + 16, row * 32 + 16);
    }
    if (forced != 0)
        setTile(column, row, forced);
    else if (target != current)
        setTile(column, row, target);
}

void Game::afterTileChange(int32_t column, int32_t row) {
    Impl& s = *impl_;
    if (!s.inside(column, row)) return;
    // A grunt still alive on the rewritten tile faces the new tile's hazards at once, as if it had
    // just arrived there.
    if (Grunt* g = s.grunt(s.occupant(column, row))) {
        if (!g->dead) hazardsOnArrival(*g);
    }
    if (s.wordA(column, row) & kAPuddleGone) {
        // The loop walks the indices downward, so if removePuddle erases entry i, the lower
        // entries still to be visited keep their places.
        for (size_t i = s.puddles.size(); i-- > 0;)
            if (s.puddles[i].column == column && s.puddles[i].row == row) removePuddle(i);
    }
}

// --- breaking ---------------------------------------------------------------------------

bool Game::uncoverPickupAt(int32_t column, int32_t row) {
    // Uncovers only the first present, covered pickup on the tile and reports whether there was
    // one. Callers that must expose every pickup, as the giant rock does, call it again until it
    // returns false.
    for (Pickup& p : impl_->pickups) {
        if (p.column == column && p.row == row && p.present && p.covered) {
            p.covered = 0;
            return true;
        }
    }
    return false;
}

void Game::writeBrickTile(const Brick& b) {
    const Impl& s = *impl_;
    if (!s.tileRules) return;
    // An empty colour string means all layers are gone and the tile becomes metal. Otherwise the
    // remaining layers name the tile: "KR" looks up "BRICKZ_KR". A lookup below 1 writes nothing.
    const int32_t tile = s.tileRules->firstTileNamed(b.colour.empty() ? "METAL_TILE" : "BRICKZ_" + b.colour);
    if (tile >= 1) setTile(b.column, b.row, tile);
}

// Exactly one kind of break happens per call, in this order: a giant rock in reach, then a
// coloured brick on the tile, then a covered pickup, then the tile's own change row. A null grunt
// marks the hit as coming from an explosion.
void Game::breakTile(int32_t column, int32_t row, Grunt* gauntletGrunt) {
    Impl& s = *impl_;
    if (!s.inside(column, row)) return;
    if (breakGiantRockNear(column, row)) return;
    for (Brick& b : s.bricks) {
        if (b.column == column && b.row == row && !b.colour.empty()) {
            breakBrickLayer(b, gauntletGrunt, gauntletGrunt == nullptr);
            return;
        }
    }
    if (uncoverPickupAt(column, row)) return;
    changeTile(column, row);
    afterTileChange(column, row);
}

void Game::breakBrickLayer(Brick& brick, Grunt* g, bool byExplosion) {
    if (brick.colour.empty()) return;
    const int32_t column = brick.column, row = brick.row;
    // The last character of the colour string is the outer layer, so layers come off from the end.
    const char top = brick.colour.back();
    // The black layer's blast may itself reach this brick; take the layer
    // off afterwards only if the blast has not already done it.
    const size_t layersBefore = brick.colour.size();
    // The brick's position is taken as an index because the explosion below may run further
    // breaks. The reference is bound again from this index afterwards.
    const size_t brickIndex = static_cast<size_t>(&brick - impl_->bricks.data());
    // A black outer layer blasts only when a grunt's blow breaks it. A layer broken by a blast
    // does not blast again.
    if (top == 'K' && !byExplosion) explode(column, row, false);
    Brick& b = impl_->bricks[brickIndex];
    // With gauntlets, a gold layer resists: only the impact sound plays and nothing comes off. A
    // red layer costs the grunt its gauntlets but still breaks.
    if (g && g->tool == "GAUNTLETZ") {
        if (top == 'Y') {
            requestSound("ZORBIT/SOUNDZ/NORMALGRUNT/IMPACTMM1", column * 32 + 16, row * 32 + 16);
            return;
        }
        if (top == 'R') g->tool.clear();
    }
    GameNotice n;
    n.kind = kNoticeEffect;
    n.x = column * 32 + 16;
    n.y = row * 32 + 16;
    n.picture = std::string("GAME/IMAGEZ/") + brickColourName(top) + "BRICKBREAK";
    n.animation = "GAME/ANIZ/BRICKBREAK";
    addNotice(std::move(n));
    requestSound("GAME/SOUNDZ/BRICKBREAK", column * 32 + 16, row * 32 + 16);
    if (b.colour.size() == layersBefore && !b.colour.empty()) b.colour.pop_back();
    writeBrickTile(b);
    // When the last layer is gone, one pickup under the brick is uncovered.
    if (b.colour.empty()) uncoverPickupAt(column, row);
    afterTileChange(column, row);
}

// A giant rock in reach breaks whole: one sound for the rock, the item it
// holds left on its tile, and its 3 x 3 block rewritten by the rock itself
// (the GROCK tiles' own change rows would break it piece by piece). Every
// tile is written before any consequence runs, so that a grunt's hazard test
// sees the finished block.
bool Game::breakGiantRockNear(int32_t column, int32_t row) {
    Impl& s = *impl_;
    for (GiantRock& found : s.giantRocks) {
        // The hit may land on any tile of the rock's 3 x 3 block, since the centre is at most one
        // step away. Marking the rock broken first stops the consequences from breaking the same
        // rock again.
        if (found.broken || chebyshev(found.column, found.row, column, row) > 1) continue;
        found.broken = 1;
        const GiantRock rock = found;  // the consequences below may grow the level's arrays
        const std::string area = areaText();
        requestSound(area + "/SOUNDZ/ROCKBREAK", rock.column * 32 + 16, rock.row * 32 + 16);
        if (!rock.item.empty()) dropPickup(rock.item, rock.column, rock.row);
        for (int32_t i = 0; i < 9; ++i) {
            // i runs over the block row by row: the column offset is i % 3 and the row offset is i
            // / 3, so i = 5 is (column + 1, row). A replacement of 0 writes tile 1.
            const int32_t c = rock.column - 1 + i % 3, w = rock.row - 1 + i / 3;
            if (!s.inside(c, w)) continue;
            const int32_t replacement = rock.replacement[static_cast<size_t>(i)];
            setTile(c, w, replacement != 0 ? replacement : 1);
            playEffect(area + "/IMAGEZ/ROCKBREAK", area + "/ANIZ/ROCKBREAK", c * 32 + 16, w * 32 + 16);
            while (uncoverPickupAt(c, w)) {
            }
        }
        for (int32_t i = 0; i < 9; ++i) afterTileChange(rock.column - 1 + i % 3, rock.row - 1 + i / 3);
        return true;
    }
    return false;
}

// --- tile triggers ----------------------------------------------------------------------

void Game::revertTrigger(size_t index, int32_t tile) {
    // With a forced tile, the given tile is written directly; callers pass either the forced tile
    // or a tile saved earlier. Without one, the change table decides, so the same call toggles the
    // tile back.
    const TileTrigger& t = impl_->tileTriggers[index];
    if (t.forcedTile != 0)
        setTile(t.column, t.row, tile);
    else
        changeTile(t.column, t.row);
    afterTileChange(t.column, t.row);
}

// elapsed is the time already spent in the current cycle; events always pass 0. With onTime 0, the
// tile just toggles once. Otherwise a toggle made inside the on phase is reverted when that phase
// ends, and the next cycle starts after onTime + period. Example: onTime 3000, period 2000,
// elapsed 500 gives a toggle, a revert in 2500 and a new cycle in 4500.
void Game::fireTrigger(size_t index, int64_t elapsed) {
    Impl& s = *impl_;
    TileTrigger& t = s.tileTriggers[index];
    const int64_t b = t.onTime, c = t.period;
    bool toggled = false;
    if (b == 0 || elapsed < b) {
        changeTile(t.column, t.row);
        afterTileChange(t.column, t.row);
        toggled = true;
    }
    if (b == 0) return;
    TileTrigger& u = s.tileTriggers[index];
    if (toggled) {
        // Raising the serial makes any revert already pending for this trigger stale, because
        // handleTileEvent acts only on the latest serial.
        TimedEvent e{kEventRevert, static_cast<int32_t>(index), ++u.revertSerial, 0, 0, 0};
        schedule(delayOf(b - elapsed), e);
    }
    if (c != 0) {
        TimedEvent e{kEventCycle, static_cast<int32_t>(index), ++u.cycleSerial, 0, 0, 0};
        // A cycle shorter than a step would rerun in the same step for ever.
        schedule(std::max<uint32_t>(10, delayOf(c + b - elapsed)), e);
    }
}

// Off reverts at once to the forced tile. On schedules or performs the revert and then, when
// onTime > 0, a return event carrying the tile that stood there before. Example: delay 500, onTime
// 3000 gives a revert at 500 and a return at 3500.
void Game::activateTrigger(size_t index, bool on) {
    Impl& s = *impl_;
    if (!on) {
        revertTrigger(index, s.tileTriggers[index].forcedTile);
        return;
    }
    TileTrigger& t = s.tileTriggers[index];
    const int32_t tileNow = s.tileAt(t.column, t.row);
    if (t.delay > 0) {
        TimedEvent e{kEventRevert, static_cast<int32_t>(index), ++t.revertSerial, 0, 0, 0};
        schedule(delayOf(t.delay), e);
    } else {
        revertTrigger(index, s.tileTriggers[index].forcedTile);
    }
    TileTrigger& u = s.tileTriggers[index];
    if (u.onTime > 0) {
        TimedEvent e{kEventReturn, static_cast<int32_t>(index), ++u.returnSerial, tileNow, 0, 0};
        // A negative delay counts as 0 here too, so the return never comes before the on time.
        schedule(delayOf(int64_t{u.onTime} + std::max(0, u.delay)), e);
    }
}

// Sets every bridge trigger as if preRoll ms of play had already passed. Triggers on tiles without
// the toggle-bridge bit are skipped. The trigger is copied because its consequences may change the
// trigger array.
void Game::startTileTriggers(uint32_t preRoll) {
    Impl& s = *impl_;
    for (size_t i = 0; i < s.tileTriggers.size(); ++i) {
        const TileTrigger t = s.tileTriggers[i];
        if (!(s.wordA(t.column, t.row) & kAToggleBridge)) continue;
        // A negative delay, on time or period from the file counts as 0.
        const int64_t delay = std::max(0, t.delay), on = std::max(0, t.onTime), period = std::max(0, t.period);
        int64_t elapsed = preRoll;
        // If the start delay has not run out yet, only the first cycle is scheduled, for when it
        // does.
        if (elapsed < delay) {
            TimedEvent e{kEventCycle, static_cast<int32_t>(i), ++s.tileTriggers[i].cycleSerial, 0, 0, 0};
            schedule(delayOf(delay - elapsed), e);
            continue;
        }
        elapsed -= delay;
        // The phase is taken modulo the full cycle. Example: delay 1000, on 3000, period 2000,
        // preRoll 7500 gives (7500 - 1000) % 5000 = 1500. That is inside the on phase, so the tile
        // toggles, reverts in 1500 and cycles again in 3500. With on set but period 0, a phase
        // past on toggles nothing and schedules nothing.
        if (on != 0 && period != 0) elapsed %= on + period;
        bool toggled = false;
        if (!(on != 0 && elapsed >= on)) {
            changeTile(t.column, t.row);
            afterTileChange(t.column, t.row);
            toggled = true;
        }
        if (on == 0) continue;
        if (toggled) {
            TimedEvent e{kEventRevert, static_cast<int32_t>(i), ++s.tileTriggers[i].revertSerial, 0, 0, 0};
            schedule(delayOf(on - elapsed), e);
        }
        if (period != 0) {
            TimedEvent e{kEventCycle, static_cast<int32_t>(i), ++s.tileTriggers[i].cycleSerial, 0, 0, 0};
            schedule(delayOf(period + on - elapsed), e);
        }
    }
}

// --- trigger switches -------------------------------------------------------------------

bool Game::allTriggerTilesPressed(const std::vector<std::pair<int32_t, int32_t>>& list, int32_t column,
                                  int32_t row) const {
    const Impl& s = *impl_;
    // Only entries of kind 0 (tile triggers) are checked, and the switch's own tile is skipped. An
    // empty list, or one with no tile triggers, counts as all pressed.
    for (const auto& [kind, index] : list) {
        if (kind != 0) continue;
        for (const TilePoint& p : s.tileTriggers[static_cast<size_t>(index)].tiles) {
            if (p.column == column && p.row == row) continue;
            if (!(s.wordA(p.column, p.row) & kASwitchPressed)) return false;
        }
    }
    return true;
}

void Game::toggleRedPyramids() {
    // A copy is iterated, so the consequences of each change cannot disturb the walk over the tile
    // list.
    const std::vector<TilePoint> tiles = impl_->specialTiles;
    for (const TilePoint& p : tiles) {
        changeTile(p.column, p.row);
        afterTileChange(p.column, p.row);
    }
}

void Game::pressSwitch(size_t index, Grunt* g) {
    Impl& s = *impl_;
    const int32_t column = s.triggerSwitches[index].column, row = s.triggerSwitches[index].row;
    const uint32_t a = s.wordA(column, row), b = s.wordB(column, row);
    const int32_t cx = column * 32 + 16, cy = row * 32 + 16;
    // Only a raised switch whose tile is not already shown as pressed reacts.
    if (!(a & kASwitchRaised) || (a & kASwitchPressed)) return;
    // A check switch with a required item needs a carrier. Any warpstone item is matched by any
    // tool whose name starts with "WARPSTONEZ". Other items must match the tool or the toy
    // exactly. A ball, which has no grunt, cannot press such a switch. An item with an empty name
    // sets no condition.
    if ((a & kASwitchCheck) && s.triggerSwitches[index].requiredItem != 0) {
        const std::string name = itemName(s.triggerSwitches[index].requiredItem);
        if (!name.empty()) {
            if (!g) return;
            const bool carries = startsWith(name, "WARPSTONE") ? startsWith(g->tool, "WARPSTONEZ")
                                                                : (g->tool == name || g->toy == name);
            if (!carries) return;
        }
    }
    if (!(a & kASwitchCheck)) requestSound("GAME/SOUNDZ/SWITCHDOWN", cx, cy);
    // The down flag makes the switch tile change only once, however often it is pressed.
    if (!s.triggerSwitches[index].down) {
        changeTile(column, row);
        s.triggerSwitches[index].down = 1;
    }
    std::vector<std::pair<int32_t, int32_t>> list;
    // Entries are (kind, index): kind 0 names a tile trigger and kind 1 a checkpoint.
    if (auto it = s.triggerIndex.find(s.index(column, row)); it != s.triggerIndex.end()) list = it->second;
    // This flag is passed as activateTrigger's on argument. Timed and hidden switches take the
    // delayed path with a return; every other switch makes its triggers revert at once.
    const bool delayed = (a & kASwitchTimed) || (b & kBHiddenSwitch);
    if (a & kASwitchTimed) {
        int64_t longest = 0;
        for (const auto& [kind, i] : list) {
            if (kind != 0) continue;
            const TileTrigger& t = s.tileTriggers[static_cast<size_t>(i)];
            // The switch stays down for the longest delay + on time among its tile triggers.
            // Triggers (500, 3000) and (0, 4000) give 4000.
            longest = std::max<int64_t>(longest, int64_t{t.delay} + t.onTime);
        }
        TriggerSwitch& sw = s.triggerSwitches[index];
        sw.keepDown = 1;
        TimedEvent e{kEventSwitchReset, static_cast<int32_t>(index), ++sw.serial, 0, 0, 0};
        schedule(delayOf(longest), e);
    }
    // Nothing fires until every other tile of the linked triggers is pressed. Then checkpoints are
    // raised and triggers activated. A check switch also locks down every switch standing on those
    // trigger tiles.
    if (a & kASwitchAllPressed) {
        if (allTriggerTilesPressed(list, column, row)) {
            for (const auto& [kind, i] : list) {
                if (kind == 1)
                    raiseCheckpoint(static_cast<size_t>(i));
                else
                    activateTrigger(static_cast<size_t>(i), delayed);
            }
            if (a & kASwitchCheck) {
                for (const auto& [kind, i] : list) {
                    if (kind != 0) continue;
                    for (const TilePoint& p : s.tileTriggers[static_cast<size_t>(i)].tiles)
                        for (TriggerSwitch& other : s.triggerSwitches)
                            if (other.column == p.column && other.row == p.row) other.keepDown = 1;
                }
            }
        }
    } else if (a & kASwitchRed) {
        toggleRedPyramids();
    } else {
        for (const auto& [kind, i] : list)
            if (kind == 0) activateTrigger(static_cast<size_t>(i), delayed);
        // An orange switch lifts each held switch on its named tiles: that switch's tile is turned
        // back if down, its hold is cleared, and its triggers are activated again with this
        // switch's delayed flag.
        if (a & kASwitchOrange) {
            const std::vector<TilePoint> named = s.triggerSwitches[index].tiles;
            for (const TilePoint& p : named) {
                for (size_t j = 0; j < s.triggerSwitches.size(); ++j) {
                    TriggerSwitch& other = s.triggerSwitches[j];
                    if (other.column != p.column || other.row != p.row || !other.keepDown) continue;
                    if (other.down) {
                        changeTile(other.column, other.row);
                        s.triggerSwitches[j].down = 0;
                    }
                    s.triggerSwitches[j].keepDown = 0;
                    std::vector<std::pair<int32_t, int32_t>> theirs;
                    if (auto it = s.triggerIndex.find(s.index(p.column, p.row)); it != s.triggerIndex.end())
                        theirs = it->second;
                    for (const auto& [kind, i] : theirs)
                        if (kind == 0) activateTrigger(static_cast<size_t>(i), delayed);
                }
            }
        }
    }
    // Only a grunt of owner 0 marks a hidden switch as found; a ball never does.
    if (g && g->owner == 0 && ((b & kBHiddenSwitch) || s.secretTriggerTiles.count(s.index(column, row))))
        s.hiddenSwitchFound = 1;
    if (b & kBHiddenSwitch) {
        requestSound("GAME/SOUNDZ/SECRETSWITCH", cx, cy);
        if (g) requestVoice(*g, "VOICES/SECRETSWITCH/SECRETSWITCH", {"A", "B", "C", "D", "E", "F", "G", "H"});
    }
    // A switch kept down ignores releaseSwitch until something clears the hold, such as a reset
    // event or an orange switch.
    if ((a & (kASwitchOne | kASwitchTimed | kASwitchOrange)) || (b & kBHiddenSwitch))
        s.triggerSwitches[index].keepDown = 1;
}

void Game::releaseSwitch(size_t index) {
    Impl& s = *impl_;
    const int32_t column = s.triggerSwitches[index].column, row = s.triggerSwitches[index].row;
    const uint32_t a = s.wordA(column, row);
    // A release counts only for a switch that is not held and whose tile is shown as pressed.
    if (s.triggerSwitches[index].keepDown || !(a & kASwitchPressed)) return;
    if (!(a & kASwitchCheck)) requestSound("GAME/SOUNDZ/SWITCHUP", column * 32 + 16, row * 32 + 16);
    if (s.triggerSwitches[index].down) {
        changeTile(column, row);
        s.triggerSwitches[index].down = 0;
    }
    std::vector<std::pair<int32_t, int32_t>> list;
    if (auto it = s.triggerIndex.find(s.index(column, row)); it != s.triggerIndex.end()) list = it->second;
    // A many-release switch turns its triggers off only while every other linked tile is still
    // pressed. A hold switch turns them off, or toggles the red pyramids back. Any other switch
    // only lifts its own tile.
    if (a & kASwitchManyRelease) {
        if (allTriggerTilesPressed(list, column, row))
            for (const auto& [kind, i] : list)
                if (kind == 0) activateTrigger(static_cast<size_t>(i), false);
    } else if (a & kASwitchHold) {
        if (a & kASwitchRed) {
            toggleRedPyramids();
        } else {
            for (const auto& [kind, i] : list)
                if (kind == 0) activateTrigger(static_cast<size_t>(i), false);
        }
    }
}

void Game::pressSwitchesOnTile(Grunt& g) {
    Impl& s = *impl_;
    for (size_t i = 0; i < s.triggerSwitches.size(); ++i)
        if (s.triggerSwitches[i].column == g.column && s.triggerSwitches[i].row == g.row) pressSwitch(i, &g);
}

// A rolling ball presses like a grunt, but nobody stands on the switch.
void Game::pressSwitchesUnderBall(int32_t column, int32_t row) {
    Impl& s = *impl_;
    for (size_t i = 0; i < s.triggerSwitches.size(); ++i)
        if (s.triggerSwitches[i].column == column && s.triggerSwitches[i].row == row) pressSwitch(i, nullptr);
}

void Game::releaseSwitchesOnTile(int32_t column, int32_t row) {
    Impl& s = *impl_;
    for (size_t i = 0; i < s.triggerSwitches.size(); ++i)
        if (s.triggerSwitches[i].column == column && s.triggerSwitches[i].row == row) releaseSwitch(i);
}

// The flag goes up once; every later raise still sounds and reports, and
// each report makes the level run take its checkpoint again.
void Game::raiseCheckpoint(size_t index) {
    Impl& s = *impl_;
    Checkpoint& c = s.checkpoints[index];
    const int32_t x = c.column * 32 + 16, y = c.row * 32 + 16;
    if (!c.raised) {
        c.raised = 1;
        SceneChange flag;
        flag.kind = 3;
        flag.objectIndex = c.objectIndex;
        flag.picture = "GAME/IMAGEZ/CHECKPOINTFLAG";
        flag.animation = "GAME/ANIZ/CHECKPOINTFLAGSET.ANI";
        s.sceneChanges.push_back(std::move(flag));
    }
    requestSound("GAME/SOUNDZ/FLAGRISE", x, y);
    GameNotice n;
    n.kind = kNoticeCheckpoint;
    n.x = x;
    n.y = y;
    addNotice(std::move(n));
}

void Game::startCrumbling(int32_t column, int32_t row) {
    Impl& s = *impl_;
    const int32_t index = s.index(column, row);
    // Each tile crumbles once at a time: a second start is ignored while its event is pending. The
    // event carries the tile index as target and the column and row in p and q.
    if (s.revertingTiles.count(index)) return;
    s.revertingTiles[index] = 1;
    TimedEvent e{kEventCrumble, index, 0, column, row, 0};
    schedule(1000, e);
}

bool Game::handleTileEvent(const TimedEvent& e) {
    Impl& s = *impl_;
    // A stale event is still claimed with true but does nothing. An event acts only when its
    // serial equals the trigger's or switch's latest one, so each new schedule of a kind cancels
    // the older ones.
    const bool triggerOk = e.target >= 0 && static_cast<size_t>(e.target) < s.tileTriggers.size();
    const size_t i = static_cast<size_t>(e.target);
    switch (e.kind) {
        case kEventRevert:
            if (triggerOk && s.tileTriggers[i].revertSerial == e.serial)
                revertTrigger(i, s.tileTriggers[i].forcedTile);
            return true;
        case kEventReturn:
            if (triggerOk && s.tileTriggers[i].returnSerial == e.serial) revertTrigger(i, e.p);
            return true;
        case kEventCycle:
            if (triggerOk && s.tileTriggers[i].cycleSerial == e.serial) fireTrigger(i, 0);
            return true;
        case kEventSwitchReset:
            if (e.target >= 0 && static_cast<size_t>(e.target) < s.triggerSwitches.size() &&
                s.triggerSwitches[i].serial == e.serial) {
                TriggerSwitch& sw = s.triggerSwitches[i];
                if (sw.down) {
                    changeTile(sw.column, sw.row);
                    s.triggerSwitches[i].down = 0;
                }
                s.triggerSwitches[i].keepDown = 0;
            }
            return true;
        case kEventCrumble:
            // Clearing the mark first lets the same tile start crumbling again later.
            s.revertingTiles.erase(e.target);
            changeTile(e.p, e.q);
            afterTileChange(e.p, e.q);
            return true;
        default:
            return false;
    }
}

}  // namespace zorbit
