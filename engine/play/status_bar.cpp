/*
 * Draws the in-game status bar and turns pointer input into requests. The bar is docked left or
 * right, or folded into a small sprite. draw, drawSideTabs and handlePointer each call syncRoster
 * first, so the fixed roster slots follow the local player's grunts. Input does not act directly:
 * handlePointer returns a button code or stores a mode, chosen grunt, oven or chip drop, and the
 * caller collects these with the take methods. Hit areas come from the same pictures and positions
 * used for drawing, and hotSpot reports those points by name.
 */
#include "engine/play/status_bar.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "engine/anim/image_cache.h"
#include "engine/game/game.h"
#include "engine/game/item_tables.h"
#include "engine/picture/image.h"
#include "engine/picture/surface.h"
#include "engine/play/status_bar_tables.h"
#include "engine/base/text.h"

namespace zorbit {

namespace {

// Two clicks on the same target within 500 ms make a double click.
constexpr int32_t kDoubleClickTime = 500;
// A new inventory chip falls into its slot over one second and cannot be picked up during the
// fall.
constexpr int64_t kChipFallTime = 1000;
// At most this many grunts of the chosen battle player are listed.
constexpr int32_t kBattleRows = 13;
// Click targets for doubleClick: roster rows use their row number, side tabs 100 plus the row, and
// the folded sprite 200. kNoTarget matches none of these.
constexpr int32_t kNoTarget = -1;
constexpr int32_t kSideTabTarget = 100;
constexpr int32_t kFoldedTarget = 200;

// Formats one number into a printf pattern; output longer than 95 characters is cut off.
std::string numbered(const char* format, int32_t n) {
    char buf[96];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

// A warpstone piece ("WARPSTONEZ3") has no number of its own; its chip is
// the warpstone's.
int32_t chipCode(const std::string& item) { return startsWith(item, "WARPSTONE") ? 20 : itemCode(item); }

// For example, kind "NORMCHIPZ" and an item with code 7 give
// "GAME/IMAGEZ/INGAMEICONZ/NORMCHIPZ/FRAME007".
std::string chipName(const char* kind, const std::string& item) {
    return numbered((std::string("GAME/IMAGEZ/INGAMEICONZ/") + kind + "/FRAME%03d").c_str(), chipCode(item));
}

// A grunt counts as in play until it is removed from the level.
const Grunt* inPlay(const GameState& s, int32_t id) { return id > 0 ? s.grunt(id) : nullptr; }

// Out of play through its death, not through the exit or into a fortress.
bool keptDead(const GameState& s, int32_t id) {
    // Several entries can share an id. Any entry not yet removed means the grunt is still in play.
    // Otherwise it counts as dead only if one of its entries died without leaving.
    bool dead = false;
    for (const Grunt& g : s.grunts) {
        if (g.id != id) continue;
        if (!g.removed) return false;
        if (g.dead && !g.leaving) dead = true;
    }
    return dead;
}

// A dying or leaving grunt draws no health bar over its head; its icon is
// the empty one too.
int32_t healthFrame(const Grunt& g) {
    // Health of 16 or more gives frame 36, 8 to 15 gives 37, 1 to 7 gives 38, and anything lower
    // gives the empty frame 39.
    if (g.dead || g.activity == 7 || g.activity == kActivityLeaving) return 39;
    if (g.health >= 16) return 36;
    if (g.health >= 8) return 37;
    if (g.health >= 1) return 38;
    return 39;
}

int32_t toolFrame(const std::string& tool) {
    // Tool codes 1 to 22 are matched by prefix, so a tool name with extra characters after it
    // still finds a frame. The lowest matching code wins, and 0 means no icon.
    for (int32_t code = 1; code <= 22; ++code)
        if (startsWith(tool, toolName(code))) return code;
    return 0;
}

int32_t toyFrame(const std::string& toy) {
    // Toys need an exact name match, and an empty toy never matches.
    for (int32_t code = 23; code <= 32; ++code)
        if (!toy.empty() && toy == toyName(code)) return code;
    return 0;
}

// A strict decimal number behind a hot spot's prefix.
std::optional<int32_t> numberAfter(const std::string& name, const std::string& prefix) {
    // The digits must fill the rest of the name: "ARROW:3" gives 3, while "ARROW:" and "ARROW:3x"
    // give nothing.
    if (!startsWith(name, prefix) || name.size() == prefix.size()) return std::nullopt;
    int32_t n = 0;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    auto [end, error] = std::from_chars(first, last, n);
    if (error != std::errc() || end != last) return std::nullopt;
    return n;
}

constexpr const char* kSmallIcons = "TABZ/STATZTAB/SMALLICONZ";
constexpr const char* kWellGoo = "TABZ/ZORBITTAB/WELLGOO";
constexpr const char* kOven = "TABZ/ZORBITTAB/GRUNTOVEN";
constexpr const char* kDestruct = "TABZ/GAMETAB/DESTRUCT";

}  // namespace

uint32_t mapColour(const std::string& colourName, bool selected) {
    // An unknown name falls back to the table's first row; if a name appears twice, the later row
    // wins.
    const bar::MapColour* row = &bar::kMapColours[0];
    for (const bar::MapColour& c : bar::kMapColours)
        if (colourName == c.name) row = &c;
    return selected ? row->selected : row->normal;
}

StatusBar::StatusBar(ImageCache& cache, int32_t pictureWidth, int32_t pictureHeight)
    : cache_(cache), width_(pictureWidth), height_(pictureHeight) {}

void StatusBar::resize(int32_t pictureWidth, int32_t pictureHeight) {
    width_ = pictureWidth;
    height_ = pictureHeight;
}

void StatusBar::setMode(int32_t mode) {
    // Modes out of range are ignored.
    if (mode < bar::right || mode > bar::folded) return;
    // Folding remembers the mode to return to and drops any chip drag and oven choice. Folding
    // again while already folded keeps the first remembered mode.
    if (mode == bar::folded && mode_ != bar::folded) {
        restoreMode_ = mode_;
        dragSlot_ = -1;
        chosenOven_.reset();
        ovenSlot_ = -1;
    }
    mode_ = mode;
}

void StatusBar::setTab(int32_t tab) {
    // A tab number out of range leaves the current tab as it was.
    if (tab >= bar::gruntsTab && tab <= bar::gameTab) tab_ = tab;
}

// Any mode other than left puts the bar against the right edge of the picture.
int32_t StatusBar::barX() const { return mode_ == bar::left ? 0 : width_ - bar::width; }

// --- roster --------------------------------------------------------------

void StatusBar::syncRoster(const Game& game) {
    // Gathers the ids of the local player's grunts that are not yet removed, sorted and without
    // duplicates, so that listed can use binary search.
    const GameState& s = game.state();
    const uint32_t local = game.localPlayer();
    std::vector<int32_t> ids;
    for (const Grunt& g : s.grunts)
        if (g.owner == local && !g.removed) ids.push_back(g.id);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    auto listed = [&](int32_t id) { return std::binary_search(ids.begin(), ids.end(), id); };

    // A slot whose grunt has gone is cleared, except when the grunt died; a dead grunt keeps its
    // row, which then shows the empty icon.
    for (int32_t& id : roster_)
        if (id != 0 && !listed(id) && !keptDead(s, id)) id = 0;
    // Each new grunt takes the first empty slot. If there is none, it takes the first slot held by
    // a kept dead grunt. With neither, it waits for a later sync.
    for (int32_t id : ids) {
        if (std::find(roster_.begin(), roster_.end(), id) != roster_.end()) continue;
        auto slot = std::find(roster_.begin(), roster_.end(), 0);
        if (slot == roster_.end())
            slot = std::find_if(roster_.begin(), roster_.end(), [&](int32_t kept) { return !listed(kept); });
        if (slot == roster_.end()) continue;  // no room until a slot frees up
        *slot = id;
        // A grunt new to a slot starts with that slot's side tab closed.
        sideOpen_[static_cast<size_t>(slot - roster_.begin())] = false;
    }
    // Side tabs stay open only for grunts still listed, so a dead grunt's tab closes.
    for (size_t r = 0; r < roster_.size(); ++r)
        if (sideOpen_[r] && (roster_[r] == 0 || !listed(roster_[r]))) sideOpen_[r] = false;
}

int32_t StatusBar::rosterGrunt(int32_t slot) const {
    return slot >= 0 && slot < kRosterSize ? roster_[static_cast<size_t>(slot)] : 0;
}

bool StatusBar::sideTabOpen(int32_t slot) const {
    return slot >= 0 && slot < kRosterSize && sideOpen_[static_cast<size_t>(slot)];
}

// --- pictures ------------------------------------------------------------

const Image* StatusBar::picture(const std::string& name, int32_t n, const std::string& variant) const {
    // Names not starting with "GAME/" are looked up under the status bar's picture folder.
    return cache_.frame(startsWith(name, "GAME/") ? name : "GAME/IMAGEZ/STATUSBAR/" + name, n, variant);
}

void StatusBar::drawPicture(Surface& surface, const std::string& name, int32_t n, int32_t x, int32_t y,
                            const std::string& variant) const {
    if (const Image* p = picture(name, n, variant)) surface.drawCentred(*p, x, y);
}

std::optional<StatusBar::Rect> StatusBar::area(const std::string& name, int32_t n, int32_t x, int32_t y) const {
    const Image* p = picture(name, n);
    if (!p) return std::nullopt;
    // For example, a 40×20 picture with offset (2, 0) placed at (100, 50) covers x 82 to 121 and y
    // 40 to 59.
    return Rect{x + p->offsetX - p->width / 2, y + p->offsetY - p->height / 2, p->width, p->height};
}

std::string StatusBar::teamVariant(const Game& game) const {
    return teamColourName(static_cast<int32_t>(game.localPlayer()));
}

std::string StatusBar::buttonPicture(size_t button) const {
    // While paused, the first button shows "RESUME" instead of its own picture. Drawing, hit
    // testing and hot spots all take the name from here.
    const char* name = button == 0 && paused_ ? "RESUME" : bar::kButtons[button].picture;
    return std::string("TABZ/GAMETAB/") + name;
}

// --- drawing ---------------------------------------------------------------

void StatusBar::draw(Surface& surface, const Game& game, int32_t levelNumber, uint64_t now) {
    // The roster is synced before drawing so the rows match the current grunts. When folded, only
    // the restore sprite near the lower right corner is drawn.
    syncRoster(game);
    if (mode_ == bar::folded) {
        drawPicture(surface, "GAME/IMAGEZ/STATUSBARSPRITE", 1, width_ - 69, height_ - 48);
        return;
    }
    surface.fillRect(barX(), 0, bar::width, height_, 0x000000);
    drawPicture(surface, "MAINBAR", 1, barX() + 80, 240);
    drawTabStrip(surface, game);
    switch (tab_) {
        case bar::gruntsTab: drawGruntsTab(surface, game); break;
        case bar::resourcesTab: drawResourcesTab(surface, game, now); break;
        case bar::statisticsTab: drawStatisticsTab(surface, game, now); break;
        case bar::battleTab: drawBattleTab(surface, game); break;
        default: drawGameTab(surface, levelNumber); break;
    }
}

void StatusBar::drawTabStrip(Surface& surface, const Game& game) const {
    for (size_t t = 0; t < bar::kTabs.size(); ++t) {
        int32_t frame = static_cast<int32_t>(t) == tab_ ? 3 : 1;
        // Outside a battle the battle tab uses frame 4, even when it is the current tab.
        if (static_cast<int32_t>(t) == bar::battleTab && !game.state().isBattle) frame = 4;
        drawPicture(surface, bar::kTabs[t].name, frame, barX() + 80 + bar::kTabs[t].dx, 151);
    }
}

int32_t StatusBar::ovenInUse(const Game& game) const {
    // Uses the oven last clicked while it is still filled, otherwise the first filled one, and -1
    // when none is filled. The & 3 keeps the player index between 0 and 3.
    const auto& slots = game.state().gooSlots[game.localPlayer() & 3];
    if (ovenSlot_ >= 0 && ovenSlot_ < 5 && slots[static_cast<size_t>(ovenSlot_)]) return ovenSlot_;
    for (int32_t k = 0; k < 5; ++k)
        if (slots[static_cast<size_t>(k)]) return k;
    return -1;
}

void StatusBar::drawGruntsTab(Surface& surface, const Game& game) const {
    const GameState& s = game.state();
    const size_t local = game.localPlayer() & 3;
    const std::string team = teamVariant(game);
    const int32_t cx = barX() + 80;
    drawPicture(surface, kWellGoo, 2, cx + 40, 439, team);
    // The goo level is capped at 4 steps of 22 pixels (45/2 by integer division). In a battle with
    // no goo counted, the cooking amount lifts it instead: 50 gives y 437 - 45 = 392.
    const int32_t level = std::min(s.gooCount[local], 4);
    const int32_t cooking = s.battlePlayers[local].goo;
    if (level >= 1)
        drawPicture(surface, kWellGoo, 1, cx + 40, 437 - level * 45 / 2, team);
    else if (s.isBattle && cooking > 0)
        drawPicture(surface, kWellGoo, 1, cx + 40, 437 - cooking * 90 / 100, team);
    // While placingGrunt_ is set, the oven that ovenInUse picks is drawn with the empty frame.
    const int32_t inUse = placingGrunt_ ? ovenInUse(game) : -1;
    for (int32_t k = 0; k < 5; ++k) {
        const bool filled = s.gooSlots[local][static_cast<size_t>(k)] != 0;
        drawPicture(surface, kOven, filled && k != inUse ? 26 : 1, barX() + 48, 233 + 54 * k, team);
    }
    drawPicture(surface, "TABZ/ZORBITTAB/WELL", 1, cx + 34, 331);
    drawPicture(surface, "TABZ/ZORBITTAB/WELLTEXT", 1, cx + 40, 468);
    drawPicture(surface, "TABZ/ZORBITTAB/TITLETEXT", 1, cx - 12, 182);
    drawPicture(surface, "TABZ/ZORBITTAB/OVENZTEXT", 1, cx - 34, 201);
}

void StatusBar::drawResourcesTab(Surface& surface, const Game& game, uint64_t now) const {
    const GameState& s = game.state();
    const size_t local = game.localPlayer() & 3;
    const std::string team = teamVariant(game);
    const int32_t cx = barX() + 80;
    drawPicture(surface, "TABZ/RESOURCETAB/UPPERBACKGROUND", 1, cx, 282);
    drawPicture(surface, "TABZ/RESOURCETAB/MAINBACKGROUND", 1, cx, 380);
    drawPicture(surface, "TABZ/RESOURCETAB/MACHINEBACKGROUND", 1, cx - 56, 225);
    drawPicture(surface, "TABZ/RESOURCETAB/TOPSHREDDER", 1, cx, 454);
    drawPicture(surface, "TABZ/RESOURCETAB/TITLETEXT", 1, cx - 12, 182);
    drawPicture(surface, "TABZ/RESOURCETAB/WINDOWBACKGROUND", 1, cx + 4, 228);
    if (!machineItem_.empty()) drawPicture(surface, chipName("GREYCHIPZ", machineItem_), 1, cx + 4, 228);
    drawPicture(surface, "TABZ/RESOURCETAB/MACHINE", 43, cx + 20, 228, team);
    drawPicture(surface, "TABZ/RESOURCETAB/MACHINE", 1, cx - 47, 225, team);
    // Twelve slots in three columns of four, filled from the bottom up. Slot 5 is column 1, row 1,
    // at x = barX + 83 and y = 394. The chip being dragged is left out of its slot.
    for (int32_t i = 0; i < 12; ++i) {
        const std::string& item = s.inventory[local][static_cast<size_t>(i)];
        if (item.empty() || i == dragSlot_) continue;
        const int32_t x = barX() + (i / 4) * 42 + 41;
        int32_t y = 428 - (i % 4) * 34;
        // Elapsed time is clamped at 0, so a timestamp later than now does not move a chip above
        // its start.
        const int64_t elapsed =
            std::max<int64_t>(0, static_cast<int64_t>(now) - s.inventoryTime[local][static_cast<size_t>(i)]);
        // During the fall the chip moves in a straight line from y 278 down to its slot. Slot 0
        // after half a second is at 278 + 75 = 353, on its way to 428.
        if (elapsed < kChipFallTime)
            y = 278 + static_cast<int32_t>((150 - (i % 4) * 34) * elapsed / kChipFallTime);
        drawPicture(surface, chipName("NORMCHIPZ", item), 1, x, y);
    }
    drawPicture(surface, "TABZ/RESOURCETAB/BOTTOMSHREDDER", 1, cx, 468);
    drawPicture(surface, "TABZ/RESOURCETAB/FRAMEWORK", 1, cx, 380);
}

void StatusBar::drawGruntIcons(Surface& surface, const Game& game, int32_t gruntId, int32_t healthX,
                               int32_t toolX, int32_t toyX, int32_t y) const {
    // Draws nothing for an id not in play. The tool and toy icons appear only when their names
    // match a frame.
    const Grunt* g = inPlay(game.state(), gruntId);
    if (!g) return;
    drawPicture(surface, kSmallIcons, healthFrame(*g), healthX, y);
    if (int32_t f = toolFrame(g->tool)) drawPicture(surface, kSmallIcons, f, toolX, y);
    if (int32_t f = toyFrame(g->toy)) drawPicture(surface, kSmallIcons, f, toyX, y);
}

void StatusBar::drawStatisticsTab(Surface& surface, const Game& game, uint64_t now) const {
    const GameState& s = game.state();
    const std::vector<int32_t>& selection = s.selection[game.localPlayer() & 3];
    const int32_t bx = barX();
    drawPicture(surface, "TABZ/STATZTAB/TITLETEXT", 1, bx + 68, 182);
    // Roster rows are 18 pixels apart, starting at y 209.
    for (int32_t r = 0; r < kRosterSize; ++r) {
        const int32_t y = r * 18 + 209;
        const bool open = sideOpen_[static_cast<size_t>(r)];
        // The arrow uses frame 4 for an open tab on a left-docked bar, or for a closed tab on a
        // right-docked bar; frame 1 otherwise.
        const bool pointsOut = open ? mode_ == bar::left : mode_ == bar::right;
        drawPicture(surface, "TABZ/STATZTAB/ARROW", pointsOut ? 4 : 1, bx + 22, y);
        drawPicture(surface, kSmallIcons, 33, bx + 50, y);
        drawPicture(surface, kSmallIcons, 34, bx + 70, y);
        drawPicture(surface, kSmallIcons, 34, bx + 90, y);
        drawPicture(surface, kSmallIcons, 35, bx + 110, y);
        const int32_t id = roster_[static_cast<size_t>(r)];
        if (inPlay(s, id)) {
            if (std::find(selection.begin(), selection.end(), id) != selection.end())
                drawPicture(surface, "TABZ/STATZTAB/SELECTEDBAR", static_cast<int32_t>((now / 100) % 10) + 1, bx + 80,
                            y);
            drawGruntIcons(surface, game, id, bx + 51, bx + 70, bx + 90, y);
            int32_t groups = 0, group = 0;
            // groups_ may be null. A grunt in one group shows that group's icon (40 plus its
            // number); a grunt in several groups shows icon 50.
            if (groups_)
                for (const auto& [number, members] : *groups_)
                    if (std::find(members.begin(), members.end(), id) != members.end()) ++groups, group = number;
            if (groups > 0) drawPicture(surface, kSmallIcons, groups > 1 ? 50 : 40 + group, bx + 110, y);
        } else if (id != 0) {
            drawPicture(surface, kSmallIcons, 39, bx + 51, y);
        }
    }
}

std::vector<int32_t> StatusBar::battleRows(const Game& game) const {
    std::vector<int32_t> rows;
    // Takes grunts in grunt order and keeps the first 13 of the chosen battle player that are not
    // removed.
    for (const Grunt& g : game.state().grunts) {
        if (static_cast<int32_t>(g.owner) != chosenBattlePlayer_ || g.removed) continue;
        rows.push_back(g.id);
        if (static_cast<int32_t>(rows.size()) == kBattleRows) break;
    }
    return rows;
}

void StatusBar::drawBattleTab(Surface& surface, const Game& game) const {
    const GameState& s = game.state();
    const int32_t bx = barX();
    drawPicture(surface, "TABZ/MULTIPLAYERTAB/TITLETEXT", 1, bx + 68, 182);
    for (int32_t p = 0; p < 4; ++p) {
        if (!s.battlePlayers[static_cast<size_t>(p)].active) continue;
        // The four heads form a 2×2 grid, and the chosen player's head uses frame 2.
        drawPicture(surface, numbered("TABZ/MULTIPLAYERTAB/HEAD%d", p + 1), p == chosenBattlePlayer_ ? 2 : 1,
                    bx + (p % 2) * 64 + 48, (p / 2) * 62 + 205);
    }
    const std::vector<int32_t> rows = battleRows(game);
    for (size_t r = 0; r < rows.size(); ++r) {
        const int32_t y = 340 + 19 * static_cast<int32_t>(r);
        drawPicture(surface, kSmallIcons, 33, bx + 80, y);
        drawPicture(surface, kSmallIcons, 34, bx + 100, y);
        drawGruntIcons(surface, game, rows[r], bx + 60, bx + 80, bx + 100, y);
    }
}

void StatusBar::drawGameTab(Surface& surface, int32_t levelNumber) const {
    const int32_t cx = barX() + 80;
    drawPicture(surface, "TABZ/GAMETAB/WARPSTONE", 1, cx, 64);
    // Level 1 shows no pieces, level 2 one, up to three at level 4, and level 5 starts again at
    // none. Levels 0 and below show none.
    const int32_t pieces = levelNumber > 0 ? (levelNumber - 1) % 4 : 0;
    for (int32_t k = 0; k < pieces; ++k) {
        const bar::PiecePlace& at = bar::kPieces[static_cast<size_t>(k)];
        drawPicture(surface, "TABZ/GAMETAB/WARPSTONE", k + 2, cx + at.dx, at.dy + 240);
    }
    drawPicture(surface, "TABZ/GAMETAB/TITLETEXT", 1, cx - 12, 182);
    for (size_t b = 0; b < bar::kButtons.size(); ++b) {
        const std::string name = buttonPicture(b);
        const int32_t y = bar::kButtons[b].dy + 240;
        const std::optional<Rect> hit = area(name, 1, cx, y);
        // A button is highlighted while the pointer position last given to handlePointer lies
        // inside it.
        drawPicture(surface, name, hit && hit->contains(pointerX_, pointerY_) ? 2 : 1, cx, y);
    }
    drawPicture(surface, kDestruct, 1, cx, 460);
}

void StatusBar::drawSideTabs(Surface& surface, const Game& game) {
    // Nothing is drawn when folded. Rows below y 478 are cut off, and only open tabs of grunts in
    // play are drawn, just outside the bar on its docked side.
    if (mode_ == bar::folded) return;
    syncRoster(game);
    const bool onLeft = mode_ == bar::left;
    const int32_t x = barX() + (onLeft ? 188 : 0) - 14;
    for (int32_t r = 0; r < kRosterSize; ++r) {
        const int32_t y = 209 + 18 * r;
        if (y > 478) break;
        if (!sideOpen_[static_cast<size_t>(r)]) continue;
        const Grunt* g = inPlay(game.state(), roster_[static_cast<size_t>(r)]);
        if (!g) continue;
        drawPicture(surface, onLeft ? "TABZ/STATZTAB/TABONLEFT" : "TABZ/STATZTAB/TABONRIGHT", 1, x, y);
        drawPicture(surface, kSmallIcons, healthFrame(*g), onLeft ? x + 1 : x - 1, y);
    }
}

// --- input -----------------------------------------------------------------

bool StatusBar::doubleClick(int32_t target, uint64_t now) {
    // A second click on the same target within 500 ms counts, and it clears the target so a third
    // click starts a new pair. A time earlier than the last click never counts.
    const bool second = target == lastTarget_ && now >= lastClickTime_ && now - lastClickTime_ <= kDoubleClickTime;
    lastTarget_ = second ? kNoTarget : target;
    lastClickTime_ = now;
    return second;
}

int32_t StatusBar::handlePointer(const BarPointer& pointer, const Game& game, uint64_t now) {
    syncRoster(game);
    pointerX_ = pointer.x;
    pointerY_ = pointer.y;
    // Clicks are rising edges, so holding a button down clicks only once. tookClick_ is set again
    // below only when the bar handles the click.
    const bool click = pointer.left && !wasLeft_;
    const bool rightClick = pointer.right && !wasRight_;
    wasLeft_ = pointer.left;
    wasRight_ = pointer.right;
    tookClick_ = false;

    // Releasing the left button ends a chip drag and records where it was dropped, even outside
    // the bar. This runs before the early return for no click.
    if (dragSlot_ >= 0 && !pointer.left) {
        drop_ = BarDrop{dragSlot_, pointer.x, pointer.y};
        dragSlot_ = -1;
    }
    if (!click && !rightClick) return bar::none;

    if (mode_ == bar::folded) {
        // A 64×40 box around the folded sprite's drawn point; only a left double click there
        // restores the bar.
        const Rect sprite{width_ - 101, height_ - 68, 64, 40};
        if (!click || !sprite.contains(pointer.x, pointer.y)) return bar::none;
        tookClick_ = true;
        if (doubleClick(kFoldedTarget, now)) requestedMode_ = restoreMode_;
        return bar::none;
    }
    // Side tabs are checked before the bar's own bounds because they lie outside the bar.
    if (handleSideTabs(click, rightClick, now)) {
        tookClick_ = true;
        return bar::none;
    }
    if (pointer.x < barX() || pointer.x >= barX() + bar::width) return bar::none;
    tookClick_ = true;
    // A right click inside the bar is taken but does nothing.
    return click ? handleBar(game, now) : bar::none;
}

bool StatusBar::handleSideTabs(bool click, bool rightClick, uint64_t now) {
    // The 28-pixel strip lies right of a left-docked bar and left of a right-docked one.
    const int32_t left = mode_ == bar::left ? barX() + bar::width : barX() - 28;
    if (pointerX_ < left || pointerX_ >= left + 28 || pointerY_ < 200) return false;
    const int32_t row = (pointerY_ - 200) / 18;
    // Rows are 18 pixels from y 200, and the last pixel of each row is a gap: y 235 falls in row
    // 1's gap and misses. Only open tabs respond, so a right click here always closes the tab.
    if (row >= kRosterSize || (pointerY_ - 200) % 18 >= 17 || !sideOpen_[static_cast<size_t>(row)]) return false;
    if (click) {
        chosenGrunt_ = roster_[static_cast<size_t>(row)];
        chosenDouble_ = doubleClick(kSideTabTarget + row, now);
    }
    if (rightClick) sideOpen_[static_cast<size_t>(row)] = !sideOpen_[static_cast<size_t>(row)];
    return true;
}

int32_t StatusBar::handleBar(const Game& game, uint64_t now) {
    const GameState& s = game.state();
    const int32_t bx = barX(), cx = bx + 80;
    const int32_t x = pointerX_, y = pointerY_;
    const int32_t rx = x - bx;
    // The three small buttons beside the tab strip, measured from the bar's left edge.
    struct ModeButton {
        int32_t x0, x1, y0, y1, mode;
    };
    static constexpr ModeButton kModeButtons[] = {
        {124, 135, 173, 184, bar::left}, {138, 149, 173, 184, bar::right}, {131, 142, 187, 198, bar::folded}};
    // Mode buttons are tested first, so a click on one never reaches the tabs.
    for (const ModeButton& b : kModeButtons) {
        if (rx < b.x0 || rx > b.x1 || y < b.y0 || y > b.y1) continue;
        requestedMode_ = b.mode;
        return bar::none;
    }

    for (size_t t = 0; t < bar::kTabs.size(); ++t) {
        const std::optional<Rect> hit = area(bar::kTabs[t].name, 1, cx + bar::kTabs[t].dx, 151);
        if (!hit || !hit->contains(x, y)) continue;
        // A click on the battle tab outside a battle is used up without switching tabs.
        if (static_cast<int32_t>(t) != bar::battleTab || s.isBattle) tab_ = static_cast<int32_t>(t);
        return bar::none;
    }

    const size_t local = game.localPlayer() & 3;
    switch (tab_) {
        case bar::gruntsTab:
            for (int32_t k = 0; k < 5; ++k) {
                if (!s.gooSlots[local][static_cast<size_t>(k)]) continue;
                // cx - 32 is the same x as the drawn oven at barX + 48, and 233 + 54k is the same
                // y.
                const std::optional<Rect> hit = area(kOven, 1, cx - 32, 240 - 7 + 54 * k);
                if (!hit || !hit->contains(x, y)) continue;
                chosenOven_ = k;
                ovenSlot_ = k;
                break;
            }
            return bar::none;
        case bar::resourcesTab:
            for (int32_t i = 0; i < 12; ++i) {
                const std::string& item = s.inventory[local][static_cast<size_t>(i)];
                if (item.empty()) continue;
                // A chip that is still falling cannot be grabbed.
                if (static_cast<int64_t>(now) - s.inventoryTime[local][static_cast<size_t>(i)] < kChipFallTime) continue;
                const std::optional<Rect> hit =
                    area(chipName("NORMCHIPZ", item), 1, bx + (i / 4) * 42 + 41, 428 - (i % 4) * 34);
                if (!hit || !hit->contains(x, y)) continue;
                dragSlot_ = i;
                break;
            }
            return bar::none;
        case bar::statisticsTab:
            for (int32_t r = 0; r < kRosterSize; ++r) {
                const int32_t top = 200 + 18 * r;
                if (y < top || y >= top + 18) continue;
                const size_t slot = static_cast<size_t>(r);
                // On each row, rx 10 to 33 toggles the side tab, and opening it needs a grunt in
                // play. rx 40 to 119 chooses the grunt, with double clicks tracked per row.
                if (rx >= 10 && rx < 34) {
                    if (sideOpen_[slot]) sideOpen_[slot] = false;
                    else if (inPlay(s, roster_[slot])) sideOpen_[slot] = true;
                } else if (rx >= 40 && rx < 120 && inPlay(s, roster_[slot])) {
                    chosenGrunt_ = roster_[slot];
                    chosenDouble_ = doubleClick(r, now);
                }
                break;
            }
            return bar::none;
        case bar::battleTab: {
            for (int32_t p = 0; p < 4; ++p) {
                if (!s.battlePlayers[static_cast<size_t>(p)].active) continue;
                const std::optional<Rect> hit =
                    area("TABZ/MULTIPLAYERTAB/HEAD1", 1, cx + 64 * (p % 2) - 32, 240 + 62 * (p / 2) - 35);
                if (!hit || !hit->contains(x, y)) continue;
                chosenBattlePlayer_ = p;
                return bar::none;
            }
            const std::vector<int32_t> rows = battleRows(game);
            for (size_t r = 0; r < rows.size(); ++r) {
                // Each row spans y 331 to 348 around its drawn y of 340. Battle rows never report
                // a double click.
                const int32_t top = 331 + 19 * static_cast<int32_t>(r);
                if (rx < 50 || rx >= 110 || y < top || y >= top + 18) continue;
                chosenGrunt_ = rows[r];
                chosenDouble_ = false;
                break;
            }
            return bar::none;
        }
        default:
            for (size_t b = 0; b < bar::kButtons.size(); ++b) {
                const std::optional<Rect> hit = area(buttonPicture(b), 1, cx, bar::kButtons[b].dy + 240);
                if (hit && hit->contains(x, y)) return bar::kButtons[b].code;
            }
            // The destruct button answers only outside battles.
            if (!s.isBattle) {
                const std::optional<Rect> hit = area(kDestruct, 1, cx, 240 + 220);
                if (hit && hit->contains(x, y)) return bar::destruct;
            }
            return bar::none;
    }
}

// --- pending actions -------------------------------------------------------

std::optional<int32_t> StatusBar::takeRequestedMode() { return std::exchange(requestedMode_, std::nullopt); }

std::optional<int32_t> StatusBar::takeChosenGrunt(bool* doubleClick) {
    // doubleClick may be null. The flag is true only when a grunt was chosen, and it is cleared
    // either way.
    if (doubleClick) *doubleClick = chosenGrunt_ && chosenDouble_;
    chosenDouble_ = false;
    return std::exchange(chosenGrunt_, std::nullopt);
}

std::optional<int32_t> StatusBar::takeChosenOven() { return std::exchange(chosenOven_, std::nullopt); }

std::optional<BarDrop> StatusBar::takeDrop() { return std::exchange(drop_, std::nullopt); }

// --- hot spots ---------------------------------------------------------------

std::optional<std::pair<int32_t, int32_t>> StatusBar::hotSpot(const std::string& name) const {
    using Spot = std::pair<int32_t, int32_t>;
    const int32_t bx = barX(), cx = bx + 80;
    // These points lie inside the mode buttons' boxes in handleBar; for example, BARLEFT at rx 130
    // falls within 124 to 135. RESTORE is the folded sprite's drawn point.
    if (name == "BARLEFT") return Spot{bx + 130, 179};
    if (name == "BARRIGHT") return Spot{bx + 144, 179};
    if (name == "BARMIN") return Spot{bx + 137, 193};
    if (name == "RESTORE") return Spot{width_ - 69, height_ - 48};
    auto row = [&](const char* prefix, int32_t rows) -> std::optional<int32_t> {
        std::optional<int32_t> n = numberAfter(name, prefix);
        if (n && *n >= 0 && *n < rows) return n;
        return std::nullopt;
    };
    if (auto n = row("ARROW:", kRosterSize)) return Spot{bx + 22, 18 * *n + 209};
    if (auto n = row("SIDETAB:", kRosterSize)) return Spot{mode_ == bar::left ? bx + 174 : bx - 14, 18 * *n + 209};
    // "BAR:n" names a roster row on the statistics tab and a battle row on any other tab.
    if (tab_ == bar::statisticsTab) {
        if (auto n = row("BAR:", kRosterSize)) return Spot{cx, 18 * *n + 209};
    } else if (auto n = row("BAR:", kBattleRows)) {
        return Spot{cx, 19 * *n + 340};
    }
    if (auto n = row("HEAD:", 4)) return Spot{bx + 64 * (*n % 2) + 48, 62 * (*n / 2) + 205};
    if (startsWith(name, "TAB:"))
        for (const bar::TabEntry& t : bar::kTabs)
            if (name.compare(4, std::string::npos, t.name + 5) == 0) return Spot{cx + t.dx, 151};
    // Button hot spots use the picture's offset point, which is the centre of the rectangle that
    // area returns, so a click there hits the button.
    auto anchor = [&](const std::string& picture, int32_t y) -> std::optional<Spot> {
        const Image* p = this->picture(picture, 1);
        if (!p) return std::nullopt;
        return Spot{cx + p->offsetX, y + p->offsetY};
    };
    if (name == "DESTRUCT") return anchor(kDestruct, 460);
    for (size_t b = 0; b < bar::kButtons.size(); ++b)
        if (name == bar::kButtons[b].hotSpot) return anchor(buttonPicture(b), bar::kButtons[b].dy + 240);
    // Unknown names, and pictures that cannot be found, give nothing.
    return std::nullopt;
}

}  // namespace zorbit
