// Taking items: pickups on arrival, inventory gifts, help boxes, the
// powerup, conversion and wing timers, megaphone deliveries, curses and the
// spy's reveal of hidden items.

#include <algorithm>
#include <cstdio>

#include "engine/game/game.h"
#include "engine/game/item_tables.h"
#include "engine/base/text.h"

namespace zorbit {
namespace {

// How a grunt names an item when it takes it; an item not listed is its own word.
std::string voiceWord(const std::string& item) {
    // Matched by exact name in order; the four numbered warpstones all give one word, so their
    // pickup voices share a single path built in pickUp.
    static constexpr std::pair<const char*, const char*> kWords[] = {
        {"BEACHBALL", "BEACHBALLZ"}, {"BIGWHEEL", "BIGWHEELZ"}, {"BOOMERANG", "BOOMERANGZ"}, {"BOMB", "BOMBZ"},
        {"BRICK", "BRICKZ"}, {"GOOBER", "GOOBERZ"}, {"GUNHAT", "GUNHATZ"}, {"JUMPROPE", "JUMPROPEZ"},
        {"POGOSTICK", "POGOSTICKZ"}, {"ROCK", "ROCKZ"}, {"SCROLL", "SCROLLZ"}, {"SHIELD", "SHIELDZ"},
        {"SHOVEL", "SHOVELZ"}, {"SPRING", "SPRINGZ"}, {"SPY", "SPYZ"}, {"TOOB", "TOOBZ"},
        {"TIMEBOMB", "TIMEBOMBZ"}, {"WAND", "WANDZ"}, {"WARPSTONEZ1", "WARPSTONE"}, {"WARPSTONEZ2", "WARPSTONE"},
        {"WARPSTONEZ3", "WARPSTONE"}, {"WARPSTONEZ4", "WARPSTONE"}, {"WELDER", "WELDERZ"}, {"SWORD", "SWORDZ"},
        {"BABYWALKER", "BABYWALKERZ"}, {"GOKART", "GOKARTZ"}, {"YOYO", "YOYOZ"}, {"HEALTH1", "ZAPCAN"},
        {"HEALTH2", "ZAP2LITRE"}, {"HEALTH3", "ZAPKEG"}};
    for (const auto& [name, word] : kWords)
        if (item == name) return word;
    return item;
}

// The animation's name under ZORBIT/ANIZ/PICKUPS: a seven-letter SECRET item keeps only its last
// letter, so SECRETQ plays Q, and every WARPSTONEZ item plays WARPSTONE.
std::string pickupAnimation(const std::string& item) {
    if (item == "MEGAPHONEZ") return "MEGAPHONE";
    if (startsWith(item, "WARPSTONEZ")) return "WARPSTONE";
    if (item.size() == 7 && startsWith(item, "SECRET")) return item.substr(6);
    return item;
}

// A curse's place in this list is its index into each battle player's curseUntil; pickUp finds it
// by name.
constexpr std::array<const char*, 4> kCurses{"BLACKSCREEN", "MINICAM", "RANDOMCOLORZ", "SCREENSHAKE"};

}  // namespace


// Only the first present, uncovered pickup on the grunt's tile is looked at, and the scan stops
// there whether or not it is taken. True only when an item was taken.
bool Game::pickupOnArrival(Grunt& g) {
    Impl& s = *impl_;
    for (size_t i = 0; i < s.pickups.size(); ++i) {
        Pickup& p = s.pickups[i];
        if (!p.present || p.covered || p.column != g.column || p.row != g.row) continue;
        if (p.helpBox) {
            // Reading changes nothing about the grunt's action, so the decision goes on.
            if (isHumanSide(g)) readHelpBox(g, p);
            return false;
        }
        // Taking a tool would overwrite g.tool, so a grunt holding a warpstone leaves tools lying.
        if (startsWith(g.tool, "WARPSTONE") && itemKind(p.item) == kItemTool) return false;
        // The entry is marked gone before pickUp runs; pickUp reads the item's fields from this
        // copy.
        const Pickup taken = p;
        p.present = 0;
        pickUp(g, taken, true);
        return true;
    }
    return false;
}

// Tile centre in pixels with 32-pixel tiles: column 3 gives x = 3 * 32 + 16 = 112. The notice's id
// is the box's text number, not a grunt's id.
void Game::readHelpBox(Grunt& g, const Pickup& p) {
    const int32_t x = p.column * 32 + 16, y = p.row * 32 + 16;
    GameNotice n;
    n.kind = kNoticeHelpBox;
    n.id = p.textNumber;
    n.x = x;
    n.y = y;
    n.name = p.item;
    n.picture = "ZORBIT/IMAGEZ/PICKUPS";
    n.animation = "ZORBIT/ANIZ/PICKUPS/HELPBOX";
    addNotice(std::move(n));
    requestVoice(g, "VOICES/PICKUPZ/HELPBOOKPICKUPA", {});
}

void Game::uncover(Pickup& p) { p.covered = 0; }

// Each dropped pickup takes the next object id; fields not set here keep their defaults.
void Game::dropPickup(const std::string& item, int32_t column, int32_t row) {
    Impl& s = *impl_;
    Pickup p;
    p.id = s.nextObjectId++;
    p.column = column;
    p.row = row;
    p.item = item;
    s.pickups.push_back(std::move(p));
}

// Goes through pickUp with found false, so the level and battle counts of found items stay as they
// are. The pickup is a local, never added to the map's list.
void Game::takeItemFromInventory(Grunt& g, const std::string& item) {
    Pickup p;
    p.sourceObject = -1;
    p.column = g.column;
    p.row = g.row;
    p.item = item;
    p.present = 0;
    pickUp(g, p, false);
}

void Game::pickUp(Grunt& g, const Pickup& p, bool found) {
    Impl& s = *impl_;
    // A new action serial makes any pending event 2 of an earlier action stale: handlePickupEvent
    // acts only on a matching serial.
    ++g.actionSerial;
    const std::string& item = p.item;
    const int kind = itemKind(item);
    const bool human = isHumanSide(g);

    // A filled box of another team is neither counted nor announced: the pending order is dropped
    // and playToy runs with the box's toy instead of the grunt taking anything.
    if (item == "TOYBOX" && !p.toyInBox.empty() && static_cast<int32_t>(g.owner) != p.boxTeam) {
        // A box of another side is a trap: the grunt plays its toy on the spot.
        g.orderPending = 0;
        playToy(g, p.toyInBox, 0, false);
        return;
    }

    // Taking an item ends any puddle this grunt was eating, clearing that puddle's beingEaten
    // mark.
    if (g.eatingPuddle != 0) {
        for (Puddle& puddle : s.puddles)
            if (puddle.id == g.eatingPuddle) puddle.beingEaten = 0;
        g.eatingPuddle = 0;
    }
    // Counted only for items found on the map, never inventory gifts; the level totals count only
    // side 0. The battle counter follows the kind's distance from kItemTool, so a kind one above
    // kItemTool counts at kCountTools + 1.
    if (found && kind >= kItemTool && kind <= kItemPowerup) {
        if (g.owner == 0) {
            if (kind == kItemTool) ++s.toolsFound;
            if (kind == kItemToy) ++s.toysFound;
            if (kind == kItemPowerup) ++s.powerupsFound;
        }
        if (s.isBattle) ++s.battlePlayers[g.owner & 3].counters[kCountTools + kind - kItemTool];
    }

    // A pickup with 0 uses leaves the grunt's count as it was.
    auto keepUses = [&] {
        if (p.uses != 0) g.uses = p.uses;
    };
    switch (kind) {
        case kItemTool:
            g.tool = item;
            g.stepTime = itemInfo(item).stepTime;
            g.itemUsePending = 0;
            if (item == "WINGZ") startWings(g);
            keepUses();
            break;
        case kItemToy:
            g.toy = item;
            keepUses();
            break;
        case kItemPowerup: {
            g.powerup = item;
            // The new serial makes the earlier powerup's expiry (14) and drain (21) events stale.
            ++g.powerupSerial;
            TimedEvent e;
            e.target = g.id;
            e.serial = g.powerupSerial;
            if (item == "DEATHTOUCH") g.stepTime = 800;
            // CONVERSION drains one health every 500 through event 21 until the grunt dies or the
            // serial changes, and it expires only when the pickup gives a duration; any other
            // powerup ends after its duration, or 20000 when it has none.
            if (item == "CONVERSION") {
                g.stepTime = itemInfo(g.tool).stepTime;
                e.kind = 21;
                schedule(500, e);
            }
            if (item != "CONVERSION" || p.duration > 0) {
                e.kind = 14;
                schedule(static_cast<uint32_t>(p.duration > 0 ? p.duration : 20000), e);
            }
            break;
        }
        case kItemCurse:
            if (s.isBattle) {
                ++s.battlePlayers[g.owner & 3].counters[kCountCurses];
                // An item missing from kCurses gives index 4, which fails the loop condition: the
                // curse is counted but lands on no one. Otherwise only other active players that
                // are not out and have difficulty -1 are cursed, for 30000 from now.
                const size_t curse = static_cast<size_t>(
                    std::find(kCurses.begin(), kCurses.end(), item) - kCurses.begin());
                for (uint32_t other = 0; other < 4 && curse < kCurses.size(); ++other) {
                    BattlePlayer& bp = s.battlePlayers[other];
                    if (other == (g.owner & 3) || !bp.active || bp.out || bp.difficulty != -1) continue;
                    bp.curseUntil[curse] = s.time + 30000;
                }
            }
            break;
        case kItemOther:
            if (g.owner == 0) {
                if (item == "COIN") ++s.coins;
                // A seven-letter SECRET item adds its last letter: SECRETB appends B to the
                // letters found.
                if (item.size() == 7 && startsWith(item, "SECRET")) s.secretLetters += item.substr(6);
            }
            break;
        case kItemSpecial:
            // A filled box that gets this far belongs to the grunt's team, so its toy becomes the
            // grunt's.
            if (item == "TOYBOX" && !p.toyInBox.empty()) g.toy = p.toyInBox;
            if (item == "MEGAPHONEZ" && human) {
                // After 1000, event 23 hands that player the first hidden item through
                // deliverHiddenItem.
                schedule(1000, TimedEvent{23, static_cast<int32_t>(g.owner & 3)});
            }
            // Health is capped at 20: at 17, HEALTH1 gives 20, not 22.
            if (item == "HEALTH1") g.health = std::min(20, g.health + 5);
            if (item == "HEALTH2") g.health = std::min(20, g.health + 10);
            if (item == "HEALTH3") g.health = 20;
            break;
        default:
            break;
    }

    g.activity = kActivityPickingUp;
    g.activityStart = s.time;
    const int32_t x = p.column * 32 + 16, y = p.row * 32 + 16;
    GameNotice n;
    n.kind = kNoticePickup;
    n.id = g.id;
    n.x = x;
    n.y = y;
    n.name = item;
    n.picture = "ZORBIT/IMAGEZ/PICKUPS";
    n.animation = "ZORBIT/ANIZ/PICKUPS/" + pickupAnimation(item);
    addNotice(std::move(n));
    requestSound(kind == kItemPowerup || startsWith(item, "SECRET") ? "GAME/SOUNDZ/POWERUP" : "GAME/SOUNDZ/TREASURE",
                 x, y);
    // The megaphone's voice names the item at the front of hiddenItems, the one deliverHiddenItem
    // hands out next; items of kind other, except COIN, take no voice.
    if (item == "MEGAPHONEZ") {
        if (!s.hiddenItems.empty())
            requestVoice(g, "VOICES/MEGAPHONEZ/" + voiceWord(s.hiddenItems.begin()->second) + "PHONEZ", {"A", "B"});
    } else if (kind != kItemOther || item == "COIN") {
        requestVoice(g, "VOICES/PICKUPZ/" + voiceWord(item) + "PICKUP", {"A", "B"});
    }
    // After the pose time event 2 returns the grunt to ready and lets it decide, unless another
    // action has bumped actionSerial meanwhile.
    schedule(kPickupPoseTime, TimedEvent{2, g.id, g.actionSerial});
}

// Twenty ticks of 500, event 26 counting wingTime down: the wings last 10000 unless the tool
// changes first. The new serial stops any earlier wing countdown.
void Game::startWings(Grunt& g) {
    g.wingTime = 20;
    ++g.wingSerial;
    schedule(500, TimedEvent{26, g.id, g.wingSerial});
}

// Takes the first hidden item off the list, then puts it in the first empty slot of its group for
// that player: tools use slots 0 to 3, toys 4 to 7, everything else 8 to 11. With all four slots
// full it is placed nowhere.
void Game::deliverHiddenItem(uint32_t player) {
    Impl& s = *impl_;
    if (s.hiddenItems.empty()) return;
    const std::string item = s.hiddenItems.begin()->second;
    s.hiddenItems.erase(s.hiddenItems.begin());
    const int kind = itemKind(item);
    const size_t group = kind == kItemTool ? 0 : kind == kItemToy ? 1 : 2;
    for (size_t slot = group * 4; slot < group * 4 + 4; ++slot) {
        if (!s.inventory[player & 3][slot].empty()) continue;
        s.inventory[player & 3][slot] = item;
        s.inventoryTime[player & 3][slot] = static_cast<int32_t>(s.time);
        return;
    }
}

// Covers the 5 by 5 square around the spy, skipping tiles off the map. Each present toybox there
// now belongs to the spy's team, so that team takes its toy in pickUp instead of setting it off; a
// human side also sees the toy's icon, its item code as a three-digit frame, above the tile. A
// light effect marks tiles with a toybox, a brick or a covered pickup. The spy then goes idle and
// decides again.
void Game::spyReveal(Grunt& spy) {
    Impl& s = *impl_;
    drainStamina(spy, true);
    const uint32_t owner = spy.owner;
    const bool human = isHumanSide(spy);
    for (int32_t dc = -2; dc <= 2; ++dc)
        for (int32_t dr = -2; dr <= 2; ++dr) {
            const int32_t column = spy.column + dc, row = spy.row + dr;
            if (!s.inside(column, row)) continue;
            bool found = false, covered = false;
            for (Pickup& p : s.pickups) {
                if (p.column != column || p.row != row || !p.present) continue;
                if (p.covered) covered = true;
                if (p.item != "TOYBOX") continue;
                found = true;
                p.boxTeam = static_cast<int32_t>(owner);
                if (!human || p.toyInBox.empty()) continue;
                char picture[64];
                std::snprintf(picture, sizeof picture, "GAME/IMAGEZ/STATUSBAR/TABZ/STATZTAB/SMALLICONZ/FRAME%03d",
                              static_cast<int>(itemCode(p.toyInBox)));
                int32_t spriteId = 0;
                showSprite(spriteId, -1, picture, "", "", 2, column * 32 + 16, row * 32 - 8);
                s.sceneChanges.back().player = static_cast<int32_t>(owner);
            }
            bool brick = false;
            for (const Brick& b : s.bricks) brick = brick || (b.column == column && b.row == row);
            if (found || brick || covered)
                playEffect("GAME/IMAGEZ/LIGHTING/HIDDENITEM", "GAME/ANIZ/HIDDENITEM", column * 32 + 16, row * 32 + 16);
        }
    goIdle(spy);
    decide(spy);
}

// Returns false only for kinds this file does not handle. Every grunt event here checks a serial,
// so one left over from a replaced action, powerup or wing countdown does nothing.
bool Game::handlePickupEvent(const TimedEvent& e) {
    Impl& s = *impl_;
    switch (e.kind) {
        case 2:
            if (Grunt* g = s.grunt(e.target); g && g->actionSerial == e.serial) {
                g->activity = kActivityReady;
                g->activityStart = s.time;
                decide(*g);
            }
            return true;
        case 37:
            if (Grunt* g = s.grunt(e.target); g && g->actionSerial == e.serial && !g->dead) spyReveal(*g);
            return true;
        case 14:
            if (Grunt* g = s.grunt(e.target); g && g->powerupSerial == e.serial && !g->dead) {
                g->powerup.clear();
                g->stepTime = itemInfo(g->tool).stepTime;
            }
            return true;
        // Conversion drain: one health per 500 while the powerup's serial holds; at 0 the grunt
        // dies and the chain stops.
        case 21:
            if (Grunt* g = s.grunt(e.target); g && g->powerupSerial == e.serial && !g->dead) {
                g->health = std::max(0, g->health - 1);
                if (g->health == 0) {
                    dieOrdinary(*g);
                    return true;
                }
                schedule(500, e);
            }
            return true;
        case 23:
            deliverHiddenItem(static_cast<uint32_t>(e.target));
            return true;
        // Wing countdown: if the tool is no longer WINGZ the chain just ends; at zero the wings
        // are removed and the step time falls back to 600.
        case 26:
            if (Grunt* g = s.grunt(e.target); g && g->wingSerial == e.serial && !g->dead) {
                if (g->tool != "WINGZ") return true;
                g->wingTime = std::max(0, g->wingTime - 1);
                if (g->wingTime > 0) {
                    schedule(500, e);
                    return true;
                }
                g->tool.clear();
                g->stepTime = 600;
                // Without wings the ground counts at once: a grunt over a hole falls.
                if (!g->moving) hazardsOnArrival(*g);
            }
            return true;
        default:
            return false;
    }
}

}  // namespace zorbit
