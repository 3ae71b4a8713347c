// Goo in battles: goober grunts eat puddles, four goo cook into a ready
// oven slot, and a ready slot drops a new grunt onto one of the player's
// creation points ('D').

#include <algorithm>

#include "engine/game/game.h"

namespace zorbit {
namespace {

// Goo that one grunt costs. A cook needs at least this much and takes this much away when it
// finishes.
constexpr int32_t kGooPerGrunt = 4;
// The delays below are in milliseconds and go to schedule: the meal before event 41, the pause
// before the goober is ready again, and one cook.
constexpr uint32_t kEatingTime = 3300;
constexpr uint32_t kAfterEating = 2000;
constexpr uint32_t kCookingTime = 5000;

// True only when all five oven slots hold a ready grunt. A full oven blocks cooking, and the goo
// count is capped at one grunt's worth while it stays full.
bool allSlotsReady(const std::array<uint8_t, 5>& slots) {
    return std::all_of(slots.begin(), slots.end(), [](uint8_t ready) { return ready != 0; });
}

}  // namespace

// The index must be valid. The puddle is copied before the erase, because its object index and id
// are still needed to queue the scene change that hides it.
void Game::removePuddle(size_t index) {
    Impl& s = *impl_;
    const Puddle gone = s.puddles[index];
    s.puddles.erase(s.puddles.begin() + static_cast<std::ptrdiff_t>(index));
    // A puddle of the level file is its object; one left during play is its own sprite.
    SceneChange hide;
    hide.kind = 0;
    hide.objectIndex = gone.objectIndex;
    if (gone.objectIndex < 0) hide.spriteId = gone.id;
    s.sceneChanges.push_back(hide);
}

// Starts at most one cook, and only when the oven is idle, holds at least four goo and has a free
// slot. The player index is masked to 0..3, and the tile only places the sounds. The cook ends in
// event 42 after 5000 ms, which carries the player and the tile.
void Game::startCooking(uint32_t player, int32_t column, int32_t row) {
    Impl& s = *impl_;
    const uint32_t p = player & 3u;
    if (s.gooCooking[p] || s.gooCount[p] < kGooPerGrunt || allSlotsReady(s.gooSlots[p])) return;
    s.gooCooking[p] = 1;
    requestSound("GAME/SOUNDZ/GOOCOOKING1", column * 32 + 16, row * 32 + 16);
    schedule(kCookingTime, TimedEvent{42, static_cast<int32_t>(p), 0, column, row, 0});
}

// Kinds outside 40..42 return false, so that the caller can offer them to another handler.
bool Game::handleGooEvent(const TimedEvent& e) {
    Impl& s = *impl_;
    if (e.kind < 40 || e.kind > 42) return false;
    if (e.kind == 42) {
        const uint32_t p = static_cast<uint32_t>(e.target) & 3u;
        s.gooCooking[p] = 0;
        auto& slots = s.gooSlots[p];
        auto free = std::find(slots.begin(), slots.end(), uint8_t{0});
        // If every slot filled while this cook ran, no goo is spent and the count is set to
        // exactly four.
        if (free == slots.end()) {
            s.gooCount[p] = kGooPerGrunt;
            return true;
        }
        *free = 1;
        requestSound("GAME/SOUNDZ/COOKINGCOMPLETE", e.p * 32 + 16, e.q * 32 + 16);
        // Spends four goo and chains the next cook. For example, 9 goo fills a slot and leaves 5,
        // so another cook starts at once if a slot is still free; if the oven is now full, the 5
        // is capped to 4.
        s.gooCount[p] -= kGooPerGrunt;
        if (allSlotsReady(slots)) s.gooCount[p] = std::min(s.gooCount[p], kGooPerGrunt);
        startCooking(p, e.p, e.q);
        return true;
    }

    Grunt* g = s.grunt(e.target);
    // An event counts only while its grunt lives and still has the action serial it was scheduled
    // with. Any new action bumps the serial, which turns older events into no-ops.
    const bool current = g && !g->dead && g->actionSerial == e.serial;
    if (e.kind == 40) {
        if (!current) return true;
        // Event 40: the goober has reached the tile, and it needs a puddle there that nobody is
        // eating yet.
        auto puddle = std::find_if(s.puddles.begin(), s.puddles.end(), [&](const Puddle& p) {
            return p.column == e.p && p.row == e.q && !p.beingEaten;
        });
        if (puddle == s.puddles.end()) {
            // Somebody else ate it first, or it went with a tile change.
            g->activity = kActivityReady;
            g->activityStart = s.time;
            ++g->actionSerial;
            schedule(0, TimedEvent{5, g->id, g->actionSerial, 0, 0, 0});
            return true;
        }
        // The mark keeps other goobers and canUseToolOn off this puddle. The id lets event 41 find
        // it again, even after other puddles have been erased.
        puddle->beingEaten = 1;
        g->eatingPuddle = puddle->id;
        const auto [x, y] = pixelPosition(*g);
        requestSound("ZORBIT/SOUNDZ/GOOBERGRUNT/GOOBERGRUNTUI1", x, y);
        schedule(kEatingTime, TimedEvent{41, g->id, g->actionSerial, e.p, e.q, puddle->id});
        return true;
    }

    // Event 41: the meal is over. A goober that died or was interrupted
    // meanwhile leaves the puddle for others to eat.
    auto puddle = std::find_if(s.puddles.begin(), s.puddles.end(), [&](const Puddle& p) { return p.id == e.r; });
    if (!current) {
        // The eating mark is released only when this goober was still the one eating, or when the
        // goober is gone altogether, so another goober's claim on the puddle is left alone.
        if (puddle != s.puddles.end() && (!g || g->eatingPuddle == e.r)) puddle->beingEaten = 0;
        if (g && g->eatingPuddle == e.r) g->eatingPuddle = 0;
        return true;
    }
    g->eatingPuddle = 0;
    if (puddle != s.puddles.end()) {
        removePuddle(static_cast<size_t>(puddle - s.puddles.begin()));
        drainStamina(*g, true);
        const uint32_t p = g->owner & 3u;
        ++s.gooCount[p];
        // As when a cook finishes, a full oven caps the count at four, and any surplus goo eaten
        // meanwhile is lost.
        if (allSlotsReady(s.gooSlots[p])) s.gooCount[p] = std::min(s.gooCount[p], kGooPerGrunt);
        startCooking(p, g->column, g->row);
    }
    g->activity = kActivityReady;
    g->activityStart = s.time;
    ++g->actionSerial;
    schedule(kAfterEating, TimedEvent{5, g->id, g->actionSerial, 0, 0, 0});
    return true;
}

// With onlyAsk set it only reports whether the tile is the player's creation point and a slot is
// ready; a finished battle is not checked there. Field c names slot 1..5 when that slot is ready;
// otherwise the first ready slot is taken.
bool Game::deployGrunt(const GameCommand& c, bool onlyAsk) {
    Impl& s = *impl_;
    const uint32_t player = c.player & 3u;
    const int32_t column = static_cast<int32_t>(c.a), row = c.b;
    if (!s.inside(column, row)) return false;
    const bool creationPoint = std::any_of(s.creationPoints.begin(), s.creationPoints.end(), [&](const CreationPoint& p) {
        return p.player == static_cast<int32_t>(player) && p.column == column && p.row == row;
    });
    auto& slots = s.gooSlots[player];
    int32_t slot = -1;
    if (c.c >= 1 && c.c <= 5 && slots[c.c - 1]) {
        slot = static_cast<int32_t>(c.c - 1);
    } else {
        auto ready = std::find_if(slots.begin(), slots.end(), [](uint8_t r) { return r != 0; });
        if (ready != slots.end()) slot = static_cast<int32_t>(ready - slots.begin());
    }
    if (onlyAsk) return creationPoint && slot >= 0;
    if (s.outcome != 0 || s.battleOver || !creationPoint || slot < 0) return false;

    slots[static_cast<size_t>(slot)] = 0;
    // The oven that refills after a deploy is always the first player's.
    startCooking(0, column, row);
    // A grunt already standing on the creation point is squashed before the new grunt drops in.
    if (Grunt* standing = s.grunt(s.occupant(column, row))) squash(*standing);
    dropInGrunt(player, column, row, false);
    return true;
}

}  // namespace zorbit
