// Player operations: issuing, applying and validating commands, selections
// and orders.

#include <algorithm>

#include "engine/game/game.h"
#include "engine/game/item_tables.h"
#include "engine/base/text.h"

namespace zorbit {
namespace {

// Floor division by 32, which turns a pixel coordinate into a tile coordinate, where plain / would
// round toward zero. Worked: 70 gives 2, -1 gives -((1+31)/32) = -1, and -33 gives -2.
int32_t floorDiv32(int64_t v) { return static_cast<int32_t>(v >= 0 ? v / 32 : -((-v + 31) / 32)); }
// Largest magnitude validate accepts for each rectangle-selection coordinate once it is read as a
// signed value.
constexpr int32_t kRectLimit = 1048575;

// The tool a grunt acts with once its powerup is counted: CONVERSION and DEATHTOUCH override
// whatever it holds. orderSelected uses this to decide whether an order onto an enemy becomes an
// attack.
std::string effectiveTool(const Grunt& g) {
    if (g.powerup == "CONVERSION") return "HAREKRISHNA";
    if (g.powerup == "DEATHTOUCH") return "REAPER";
    return g.tool;
}

// A leaving grunt still counts as living here, so callers that must exclude it test leaving
// themselves.
bool living(const Grunt& g) { return !g.dead && !g.removed; }

}  // namespace

// Stamps the current simulation time. While apply runs, the player comes from commandPlayer rather
// than localPlayer_, so the same operation methods serve local input and replayed commands.
GameCommand Game::makeCommand(uint8_t letter) const {
    GameCommand c;
    c.time = impl_->time;
    c.letter = letter;
    c.player = static_cast<uint8_t>(applying_ ? impl_->commandPlayer : static_cast<int32_t>(localPlayer_));
    return c;
}

// With a sink installed and no apply running, the command only goes to the sink and nothing
// changes locally. Otherwise it is logged and carried out at once. The return value is the
// caller's prediction, evaluated before anything ran, not the real effect. audience_ is saved and
// restored around carryOut, so it keeps its outer value.
bool Game::issue(GameCommand command, bool wouldMakeSense) {
    if (sink_ && !applying_) {
        sink_(command);
        return wouldMakeSense;
    }
    Impl& s = *impl_;
    s.commandPlayer = command.player;
    s.commandLog.push_back(command);
    const int32_t before = audience_;
    audience_ = command.player;
    carryOut(command);
    audience_ = before;
    return wouldMakeSense;
}

// Replays a command through the matching operation method with applying_ set. That makes
// makeCommand take the player from commandPlayer and issue skip the sink, so the command is logged
// and carried out locally. The rebuilt command carries the current time, not command.time. Players
// above 3 and unknown letters are ignored.
void Game::apply(const GameCommand& command) {
    if (command.player > 3) return;
    applying_ = 1;
    impl_->commandPlayer = command.player;
    switch (command.letter) {
        case 'C': clearSelection(); break;
        case 'D': deploy(static_cast<int32_t>(command.a), command.b, command.c); break;
        case 'G': give(command.a, command.b); break;
        case 'H': discard(command.a); break;
        case 'K': giveUp(); break;
        case 'M': move(command.a, command.b); break;
        case 'Q': leaveBattle(); break;
        case 'R': selectRect(command.a, command.b, command.c, command.d, command.flag != 0); break;
        case 'S': select(command.a, command.flag != 0); break;
        case 'T': useToy(command.a, command.b); break;
        case 'U': useTool(command.a, command.b); break;
        case 'W': waveWand(); break;
        case 'X': deselect(command.a); break;
        case 'Z': stop(); break;
        default: break;
    }
    applying_ = 0;
}

// Checks field ranges against the map and the mode only, without changing state. Ownership and
// selection are left to carryOut. For M, T and U on a map 10 tiles wide, w = 320, so x = 319
// passes and x = 320 fails; x is unsigned and needs no lower bound.
bool Game::validate(const GameCommand& c) const {
    const Impl& s = *impl_;
    if (c.player > 3) return false;
    const int64_t w = int64_t{s.width} * 32, h = int64_t{s.height} * 32;
    auto onMap = [&] { return int64_t{c.a} < w && c.b >= 0 && int64_t{c.b} < h; };
    auto inRect = [](int64_t v) { return v >= -kRectLimit && v <= kRectLimit; };
    switch (c.letter) {
        case 'C': case 'Q': case 'W': case 'Z': return true;
        // The third field is a slot number plus one, accepted only up to 5.
        case 'D': return s.inside(static_cast<int32_t>(c.a), c.b) && c.c <= 5;
        // A give names one of the 12 inventory slots and a positive grunt id.
        case 'G': return c.a <= 11 && c.b > 0;
        case 'H': return c.a <= 11;
        case 'K': return !s.isBattle;
        case 'M': case 'T': case 'U': return onMap();
        case 'R':
            return inRect(static_cast<int32_t>(c.a)) && inRect(c.b) && inRect(static_cast<int32_t>(c.c)) &&
                   inRect(static_cast<int32_t>(c.d));
        // A select or deselect needs a nonzero grunt id.
        case 'S': case 'X': return c.a > 0;
        default: return false;
    }
}

// --- the operations ----------------------------------------------------------------

bool Game::clearSelection() { return issue(makeCommand('C'), true); }

bool Game::deploy(int32_t column, int32_t row, uint32_t slotPlusOne) {
    GameCommand c = makeCommand('D');
    c.a = static_cast<uint32_t>(column);
    c.b = row;
    c.c = slotPlusOne;
    // deployGrunt with true only produces the prediction; carryOut calls it with false when the
    // command runs.
    return issue(c, deployGrunt(c, true));
}

bool Game::give(uint32_t slot, int32_t gruntId) {
    GameCommand c = makeCommand('G');
    c.a = slot;
    c.b = gruntId;
    // The slot bound is tested first so that an out-of-range slot never indexes the 12-entry
    // inventory.
    return issue(c, slot <= 11 && !impl_->inventory[c.player][slot].empty());
}

bool Game::discard(uint32_t slot) {
    GameCommand c = makeCommand('H');
    c.a = slot;
    return issue(c, slot <= 11 && !impl_->inventory[c.player][slot].empty());
}

bool Game::giveUp() { return issue(makeCommand('K'), !impl_->isBattle && impl_->outcome == 0); }

bool Game::move(uint32_t x, int32_t y) {
    GameCommand c = makeCommand('M');
    c.a = x;
    c.b = y;
    // A move, toy or tool order is predicted to succeed only while the level is running and the
    // player has a selection. Single grunts may still refuse it in orderSelected.
    return issue(c, impl_->outcome == 0 && !impl_->selection[c.player].empty());
}

bool Game::leaveBattle() { return issue(makeCommand('Q'), impl_->battleRunning && !impl_->battleOver); }

bool Game::selectRect(uint32_t x0, int32_t y0, uint32_t x1, uint32_t y1, bool add) {
    GameCommand c = makeCommand('R');
    c.a = x0;
    c.b = y0;
    c.c = x1;
    c.d = y1;
    c.flag = add ? 1 : 0;
    return issue(c, true);
}

bool Game::select(uint32_t gruntId, bool add) {
    GameCommand c = makeCommand('S');
    c.a = gruntId;
    c.flag = add ? 1 : 0;
    const Grunt* g = impl_->grunt(static_cast<int32_t>(gruntId));
    // Uses the same test that selectOne applies before it selects the grunt.
    return issue(c, g && living(*g) && !g->leaving && g->owner == c.player);
}

bool Game::useToy(uint32_t x, int32_t y) {
    GameCommand c = makeCommand('T');
    c.a = x;
    c.b = y;
    return issue(c, impl_->outcome == 0 && !impl_->selection[c.player].empty());
}

bool Game::useTool(uint32_t x, int32_t y) {
    GameCommand c = makeCommand('U');
    c.a = x;
    c.b = y;
    return issue(c, impl_->outcome == 0 && !impl_->selection[c.player].empty());
}

bool Game::waveWand() { return issue(makeCommand('W'), true); }

bool Game::deselect(uint32_t gruntId) {
    GameCommand c = makeCommand('X');
    c.a = gruntId;
    return issue(c, true);
}

bool Game::stop() { return issue(makeCommand('Z'), true); }

// --- carrying commands out ---------------------------------------------------------

void Game::carryOut(const GameCommand& c) {
    Impl& s = *impl_;
    // The mask keeps every per-player array index within 0..3, even for a command that was never
    // validated.
    const uint32_t player = c.player & 3u;
    std::vector<int32_t>& selection = s.selection[player];
    switch (c.letter) {
        case 'C':
            selection.clear();
            break;
        case 'D':
            deployGrunt(c, false);
            break;
        case 'G': {
            if (c.a > 11) break;
            std::string& slot = s.inventory[player][c.a];
            Grunt* g = s.grunt(c.b);
            // Handing an item over needs a filled slot and a living, idle grunt of the player.
            // Otherwise the item stays in the inventory.
            if (slot.empty() || !g || g->dead || g->owner != player || !isIdle(*g)) break;
            // A grunt holding a warpstone cannot be handed another tool.
            if (startsWith(g->tool, "WARPSTONE") && itemKind(slot) == kItemTool) break;
            // The item is copied before the slot is cleared, since slot refers to the inventory
            // entry itself.
            std::string item = slot;
            slot.clear();
            s.inventoryTime[player][c.a] = 0;
            takeItemFromInventory(*g, item);
            break;
        }
        case 'H':
            if (c.a <= 11) {
                s.inventory[player][c.a].clear();
                s.inventoryTime[player][c.a] = 0;
            }
            break;
        case 'K':
            giveUpLevel(player);
            break;
        case 'M':
        case 'T':
        case 'U':
            orderSelected(c);
            break;
        case 'Q':
            leaveBattleFor(player);
            break;
        case 'R':
            selectInRect(c);
            break;
        case 'S':
            selectOne(c);
            break;
        case 'W':
            waveWandFor(player);
            break;
        case 'X': {
            auto it = std::find(selection.begin(), selection.end(), static_cast<int32_t>(c.a));
            // Only the first match is erased, which is enough because the selection code never
            // inserts an id twice.
            if (it != selection.end()) selection.erase(it);
            break;
        }
        case 'Z':
            // Stopping cancels pending orders, item uses and attacks but leaves the grunts
            // selected and their current activity untouched.
            for (int32_t id : selection) {
                Grunt* g = s.grunt(id);
                if (!g || g->dead || g->leaving || g->owner != player) continue;
                g->orderPending = 0;
                g->itemUsePending = 0;
                g->useOnArrival = 0;
                g->useToy = 0;
                g->attackTarget = 0;
            }
            break;
        default:
            break;
    }
}

void Game::selectOne(const GameCommand& c) {
    Impl& s = *impl_;
    const uint32_t player = c.player & 3u;
    Grunt* g = s.grunt(static_cast<int32_t>(c.a));
    // An unusable id returns before the selection is cleared, so a failed replacing click keeps
    // the old selection.
    if (!g || g->dead || g->leaving || g->owner != player) return;
    std::vector<int32_t>& selection = s.selection[player];
    if (!c.flag) selection.clear();
    if (std::find(selection.begin(), selection.end(), g->id) == selection.end()) selection.push_back(g->id);
    requestVoice(*g, VoiceGroup::SelectGrunt);
}

void Game::selectInRect(const GameCommand& c) {
    Impl& s = *impl_;
    const uint32_t player = c.player & 3u;
    const int32_t x0 = static_cast<int32_t>(c.a), y0 = c.b;
    const int32_t x1 = static_cast<int32_t>(c.c), y1 = static_cast<int32_t>(c.d);
    // Corners are normalised, so a drag in any direction works, and the bounds are inclusive. For
    // example, x0 = 100 and x1 = 40 give left 40 and right 100.
    const int32_t left = std::min(x0, x1), right = std::max(x0, x1);
    const int32_t top = std::min(y0, y1), bottom = std::max(y0, y1);
    std::vector<int32_t>& selection = s.selection[player];
    // In replace mode the selection is cleared even when the rectangle catches nobody.
    if (!c.flag) selection.clear();
    bool any = false;
    for (const Grunt& g : s.grunts) {
        if (!living(g) || g.owner != player) continue;
        auto [x, y] = pixelPosition(g);
        if (x < left || x > right || y < top || y > bottom) continue;
        any = true;
        if (std::find(selection.begin(), selection.end(), g.id) == selection.end()) selection.push_back(g.id);
    }
    // The voice plays only if the rectangle caught a grunt. The first selected grunt speaks it,
    // and in add mode that may be one chosen earlier.
    if (any && !selection.empty()) {
        if (const Grunt* first = s.grunt(selection.front())) requestVoice(*first, VoiceGroup::SelectGrunt);
    }
}

void Game::orderSelected(const GameCommand& c) {
    Impl& s = *impl_;
    const uint32_t player = c.player & 3u;
    if (s.outcome != 0) return;
    // Pixel (70, 35) targets tile (2, 1). Orders after the level has ended or off the map do
    // nothing.
    const int32_t column = floorDiv32(c.a), row = floorDiv32(c.b);
    if (!s.inside(column, row)) return;
    const bool toy = c.letter == 'T', tool = c.letter == 'U';

    int32_t enemyId = 0;
    // A non-dead grunt of another owner on the target tile makes the order an attack.
    if (const Grunt* e = s.grunt(s.occupant(column, row)); e && e->owner != player && !e->dead) enemyId = e->id;

    // Works on a copy, so narrowing it to a single grunt for toys leaves the stored selection
    // untouched.
    std::vector<int32_t> ids = s.selection[player];
    if (toy) {
        // A toy goes to exactly one selected living grunt of the player that holds one.
        std::vector<int32_t> mine;
        for (int32_t id : ids)
            if (const Grunt* g = s.grunt(id); g && g->owner == player && !g->dead && !g->leaving) mine.push_back(id);
        if (mine.size() != 1) return;
        Grunt* g = s.grunt(mine.front());
        if (g->toy.empty()) return;
        // When an idle grunt targets its own tile, the toy is played on the spot. A scroll can
        // only be played this way.
        if (column == g->column && row == g->row && isIdle(*g)) {
            playToyOnOwnTile(*g);
            return;
        }
        if (g->toy == "SCROLL") return;
        ids = mine;
    }

    int32_t firstTaker = 0;
    bool firstAttacks = false;
    for (int32_t id : ids) {
        Grunt* g = s.grunt(id);
        if (!g || g->owner != player || g->dead || g->leaving) continue;
        const std::string eff = effectiveTool(*g);
        bool acts = toy || tool || enemyId != 0;
        bool attacks = enemyId != 0;
        // On a plain order onto an enemy, a human-side grunt whose effective tool is a wand or
        // warpstone walks there instead of attacking.
        if (!toy && !tool && attacks && isHumanSide(*g) && (eff == "WAND" || startsWith(eff, "WARPSTONE"))) {
            acts = false;
            attacks = false;
        }
        const TilePoint start = g->moving ? TilePoint{g->nextColumn, g->nextRow} : TilePoint{g->column, g->row};
        PathResult path = findPath(*g, start, {column, row}, acts, false, false);
        // Without a path, an acting order is still taken when the tool can be used from the
        // current position, except with WINGZ.
        const bool take = path.found || (acts && !toy && g->tool != "WINGZ" && canUseToolFrom(*g, column, row));
        if (!take) continue;
        g->orderPending = 1;
        g->orderColumn = column;
        g->orderRow = row;
        g->useOnArrival = acts && !toy ? 1 : 0;
        g->useToy = toy ? 1 : 0;
        g->attackTarget = attacks ? enemyId : 0;
        g->retries = 0;
        if (g->activity == kActivityToy) stopPlayingToy(*g);
        if (firstTaker == 0) {
            firstTaker = g->id;
            firstAttacks = attacks;
        }
        // Only idle grunts decide at once. Incrementing actionSerial makes handleEvent drop the
        // timed events left from their previous action.
        if (isIdle(*g)) {
            ++g->actionSerial;
            decide(*g);
        }
    }
    // The first grunt that took the order confirms it. If none did, the first non-dead grunt in
    // the list voices a bad command, and an empty list stays silent.
    if (firstTaker != 0) {
        if (const Grunt* g = s.grunt(firstTaker))
            requestVoice(*g, firstAttacks ? VoiceGroup::CommandAttack : VoiceGroup::GoodCommand);
    } else if (!ids.empty()) {
        for (int32_t id : ids) {
            const Grunt* g = s.grunt(id);
            if (g && !g->dead) {
                requestVoice(*g, VoiceGroup::BadCommand);
                break;
            }
        }
    }
}

}  // namespace zorbit
