/*
 * Turns each step's keyboard and pointer input into camera moves and game commands for the local
 * player. step runs the hot keys, then the T and Y order keys, then the mouse, then drops a stale
 * pending order and keeps a followed grunt centred; scrollCamera is called separately. Mouse
 * handling first takes the status bar's one-shot requests, then an oven drag or an overview-map
 * click, and otherwise feeds PointerGestures, whose events go to box selection, right clicks, the
 * action menu or clicks. The modes menuGrunt_, pendingKind_, pendingSlot_ and deployMode_ are
 * shared by the key and mouse paths, and a click consumes whichever is set in a fixed order.
 */
#include "engine/play/controls.h"

#include <algorithm>
#include <cmath>

#include "engine/game/game.h"
#include "engine/play/controlled_level.h"
#include "engine/play/level_sounds.h"
#include "engine/play/overview_map.h"
#include "engine/play/status_bar.h"

namespace zorbit {

namespace {

// Pixels from the picture's edge that scroll the camera: with a picture 640 wide, a pointer at x
// 632 or more scrolls right.
constexpr int32_t edgeScroll = 8;
// A second click on the same own grunt counts as a double click within 500 ms and 4 pixels of the
// first; a creation-point double click checks the time and the tile, not the pixels.
constexpr int64_t doubleClickMs = 500;
constexpr int32_t doubleClickSlop = 4;
// Example: an item placed at time 10000 cannot be picked at 10999 (999 ≤ 999) but can at 11000.
constexpr int32_t slotReadyMs = 999;  // a chip still falls into its slot until then
// Numpad keys of inventory slots 0 to 11: the slots' layout on the bar.
constexpr int32_t slotKeys[12] = {97, 100, 103, 144, 98, 101, 104, 111, 99, 102, 105, 106};
// Passed to addMarker with a colour for each command marker.
const char* const markerAnimation = "GAME/ANIZ/TARGETCURSOR";
const char* const markerPictures = "GAME/IMAGEZ/LIGHTING/TARGETCURSOR";
const char* const statzToggleSound = "GAME/SOUNDZ/STATZTABTOGGLE.WAV";

}  // namespace

Controls::Controls(ControlledLevel& level) : level_(level) {}

// Integer division alone would truncate towards zero; the negative branch rounds down instead: 31
// → 0, -1 → -((1+31)/32) = -1, -32 → -1, -33 → -2.
int32_t Controls::tileOf(int32_t v) { return v >= 0 ? v / 32 : -((-v + 31) / 32); }
// Dead, removed and leaving grunts are skipped by hit tests, groups and the sole selection.
bool Controls::living(const Grunt& g) { return !g.dead && !g.removed && !g.leaving; }

// --- state helpers -------------------------------------------------------------------------

const std::vector<int32_t>& Controls::selection() const {
    // The local player number is masked to 0–3 to index the per-player selection lists.
    return level_.game().state().selection[level_.game().localPlayer() & 3];
}

const Grunt* Controls::soleSelected() const {
    const std::vector<int32_t>& sel = selection();
    // Zero or several selected grunts, or one that is no longer living, give null.
    if (sel.size() != 1) return nullptr;
    const Grunt* g = level_.game().state().grunt(sel[0]);
    return g && living(*g) ? g : nullptr;
}

bool Controls::nothingPending() const {
    // ovenDrag_ is not part of this test.
    return menuGrunt_ == 0 && pendingKind_ == 0 && pendingSlot_ < 0 && !deployMode_;
}

bool Controls::gruntsReadyToDeploy() const {
    const auto& slots = level_.game().state().gooSlots[level_.game().localPlayer() & 3];
    // True when any goo slot of the local player is non-zero.
    return std::any_of(slots.begin(), slots.end(), [](uint8_t ready) { return ready != 0; });
}

int32_t Controls::gruntAt(int32_t worldX, int32_t worldY, int32_t column, int32_t row) const {
    const Game& game = level_.game();
    // A grunt is drawn standing on its anchor: its body reaches well above it.
    for (const Grunt& g : game.state().grunts) {
        if (!living(g)) continue;
        auto [x, y] = game.pixelPosition(g);
        if (worldX >= x - 12 && worldX <= x + 12 && worldY >= y - 36 && worldY <= y + 8) return g.id;
    }
    // With no pixel hit, the living occupant of the tile is used, or 0 when there is none.
    const int32_t there = game.state().occupant(column, row);
    const Grunt* g = game.state().grunt(there);
    return g && living(*g) ? g->id : 0;
}

bool Controls::validToolTarget(int32_t column, int32_t row) const {
    const Grunt* g = soleSelected();
    // Any pendingKind_ other than 1 or 2 is passed as 0, so with no order pending this asks about
    // a plain click at the tile; plainClick and the cursor both rely on that.
    return g && level_.game().wouldAct(*g, column, row, pendingKind_ == 2 ? 2 : pendingKind_ == 1 ? 1 : 0);
}

// --- camera ---------------------------------------------------------------------------------

void Controls::scrollCamera(const FrameInput& input, uint32_t stepMs) {
    // Pixels moved this step: a speed of 500 and a 20 ms step give 10.
    const double distance = level_.scrollSpeed() * stepMs / 1000.0;
    // Edge scrolling needs a pointer inside the picture and the window in the foreground; keys
    // scroll regardless.
    const bool edges = input.pointerX >= 0 && input.pointerY >= 0 && input.foreground;
    const int32_t w = level_.area().pictureWidth, h = level_.area().pictureHeight;
    const bool left = input.left || (edges && input.pointerX < edgeScroll);
    const bool right = input.right || (edges && input.pointerX >= w - edgeScroll);
    const bool up = input.up || (edges && input.pointerY < edgeScroll);
    const bool down = input.down || (edges && input.pointerY >= h - edgeScroll);
    // Opposite directions cancel: left and right together give dx 0.
    const double dx = (right ? distance : 0) - (left ? distance : 0);
    const double dy = (down ? distance : 0) - (up ? distance : 0);
    if (dx != 0 || dy != 0) {
        level_.setCamera(level_.area().cameraX + dx, level_.area().cameraY + dy);
        // Any scroll stops following a grunt.
        followed_ = 0;
    }
    // Runs every step, even when the camera did not move.
    level_.limitCamera();
}

void Controls::centreOnTile(int32_t column, int32_t row) {
    // Tile centre in level pixels: column 3 gives 3 * 32 + 16 = 112.
    level_.centreOn(column * 32 + 16, row * 32 + 16);
    level_.limitCamera();
}

void Controls::centreOnSelection() {
    const Game& game = level_.game();
    int64_t sx = 0, sy = 0, n = 0;
    // Only missing grunts are skipped here; unlike group recall, liveness is not checked.
    for (int32_t id : selection()) {
        const Grunt* g = game.state().grunt(id);
        if (!g) continue;
        auto [x, y] = game.pixelPosition(*g);
        sx += x, sy += y, ++n;
    }
    if (n == 0) return;
    // The average uses integer division before the conversion to double.
    level_.centreOn(double(sx / n), double(sy / n));
    level_.limitCamera();
}

void Controls::updateFollowing() {
    if (followed_ == 0) return;
    const Game& game = level_.game();
    const Grunt* g = game.state().grunt(followed_);
    const std::vector<int32_t>& sel = selection();
    // Dropping the grunt from the selection ends following only once the level reports the
    // selection settled since followSince_.
    const bool deselected =
        level_.selectionSettled(followSince_) && std::find(sel.begin(), sel.end(), followed_) == sel.end();
    if (!g || g->dead || deselected) {
        followed_ = 0;
        return;
    }
    auto [x, y] = game.pixelPosition(*g);
    level_.centreOn(x, y);
    level_.limitCamera();
}

void Controls::setBarMode(int32_t mode) {
    if (mode == level_.bar().mode()) return;
    // Keeps the camera's horizontal centre across a bar mode change: centre 400 with cameraX 100
    // and width 600 becomes cameraX 150 when the width drops to 500.
    const double centreX = level_.area().cameraX + level_.area().width / 2;
    level_.bar().setMode(mode);
    level_.setCamera(centreX - level_.area().width / 2, level_.area().cameraY);
    level_.limitCamera();
    // The menu, the gesture state and the press are dropped because screen positions move with the
    // bar.
    menuGrunt_ = 0;
    gestures_ = PointerGestures{};
    pressing_ = false;
}

// --- keys -----------------------------------------------------------------------------------

void Controls::step(const FrameInput& input) {
    for (int32_t code : input.pressed) {
        // Either ctrl flag sends every pressed code to ctrlHotKey instead of hotKey.
        if (input.ctrlForKeys || input.ctrl) ctrlHotKey(code);
        else hotKey(code, input);
    }
    // The mouse runs after the keys, so a key that changes a mode this step affects this step's
    // clicks.
    pendingKeys(input);
    mouse(input);
    // A pending order belongs to its grunt alone.
    if (pendingKind_ != 0 && level_.selectionSettled(pendingSince_)) {
        const std::vector<int32_t>& sel = selection();
        if (sel.size() != 1 || sel[0] != pendingGrunt_) pendingKind_ = 0;
    }
    updateFollowing();
}

void Controls::ctrlHotKey(int32_t code) {
    Game& game = level_.game();
    switch (code) {
        case 32:
            // Stores the world point at the picture's centre and makes the new bookmark current.
            bookmarks_.push_back({static_cast<int32_t>(level_.area().cameraX) + level_.area().width / 2,
                                  static_cast<int32_t>(level_.area().cameraY) + level_.area().pictureHeight / 2});
            bookmark_ = static_cast<int32_t>(bookmarks_.size()) - 1;
            break;
        case 67:
            centreOnSelection();
            // Following starts only for a single selection; followSince_ lets updateFollowing wait
            // for the selection to settle.
            if (selection().size() == 1) {
                followed_ = selection()[0];
                followSince_ = level_.levelTime();
            }
            break;
        case 77: level_.addKeyAction("music"); break;
        case 83: level_.addKeyAction("sfx"); break;
        case 86: level_.addKeyAction("voice"); break;
        default:
            // Codes 49 to 57 store groups 1 to 9 (code - 48) as a copy of the current selection.
            if (code >= 49 && code <= 57) groups_[code - 48] = selection();
            break;
    }
    (void)game;
}

void Controls::hotKey(int32_t code, const FrameInput& input) {
    Game& game = level_.game();
    StatusBar& bar = level_.bar();
    const std::vector<TilePoint>& exits = level_.exitTiles();
    const int32_t bookmarkCount = static_cast<int32_t>(bookmarks_.size());
    switch (code) {
        case 8:
            // Deletes the current bookmark; the index is clamped to the new last entry, or -1 when
            // none remain: deleting index 2 of 3 leaves index 1.
            if (bookmark_ < 0 || bookmark_ >= bookmarkCount) break;
            bookmarks_.erase(bookmarks_.begin() + bookmark_);
            bookmark_ = bookmarks_.empty() ? -1 : std::min(bookmark_, static_cast<int32_t>(bookmarks_.size()) - 1);
            break;
        case 9: {
            if (exits.empty()) break;
            const int32_t n = static_cast<int32_t>(exits.size());
            // The first press takes the first exit, or the last with shift; later presses step
            // forwards, or backwards by adding n - 1 modulo n: with 4 exits, index 0 plus shift
            // gives 3.
            exitIndex_ = exitIndex_ < 0 ? (input.shift ? n - 1 : 0) : (exitIndex_ + (input.shift ? n - 1 : 1)) % n;
            centreOnTile(exits[exitIndex_].column, exits[exitIndex_].row);
            break;
        }
        case 32: {
            if (bookmarkCount == 0) break;
            // Cycles bookmarks the same way as exits.
            bookmark_ = bookmark_ < 0 ? (input.shift ? bookmarkCount - 1 : 0)
                                      : (bookmark_ + (input.shift ? bookmarkCount - 1 : 1)) % bookmarkCount;
            level_.centreOn(bookmarks_[bookmark_].first, bookmarks_[bookmark_].second);
            level_.limitCamera();
            break;
        }
        case 65: bar.setTab(bar::gruntsTab); break;
        case 83: bar.setTab(bar::resourcesTab); break;
        case 68: bar.setTab(bar::statisticsTab); break;
        case 71: bar.setTab(bar::gameTab); break;
        case 70:
            // This tab is only offered in a battle.
            if (level_.game().state().isBattle != 0) bar.setTab(bar::battleTab);
            break;
        case 67:
            // Unlike code 67 with ctrl, this centres once and stops following.
            followed_ = 0;
            centreOnSelection();
            break;
        case 72:
            if (exits.empty()) break;
            // Restarts the exit cycle at the first exit.
            exitIndex_ = 0;
            centreOnTile(exits[0].column, exits[0].row);
            break;
        case 90: game.stop(); break;
        case 96:
            // Deploy mode needs a ready goo slot and cancels a pending item, since a click
            // consumes only one of them.
            if (gruntsReadyToDeploy()) {
                deployMode_ = true;
                pendingSlot_ = -1;
            }
            break;
        case 110:
            // Discards the pending slot's item, then clears the pending slot either way.
            if (pendingSlot_ >= 0) game.discard(static_cast<uint32_t>(pendingSlot_));
            pendingSlot_ = -1;
            break;
        case 112: level_.addKeyAction("help"); break;
        case 113: case 116: level_.addKeyAction("save"); break;
        case 114: case 119: level_.addKeyAction("load"); break;
        case 187:
            // Unfolds only a folded bar, to the mode the bar remembers.
            if (bar.mode() == bar::folded) setBarMode(bar.restoreMode());
            break;
        case 189: setBarMode(bar::folded); break;
        case 219: setBarMode(bar::left); break;
        case 221: setBarMode(bar::right); break;
        default:
            // Recalls group code - 48 with only its living members; an empty or fully dead group
            // does nothing.
            if (code >= 49 && code <= 57) {
                auto it = groups_.find(code - 48);
                if (it == groups_.end()) break;
                std::vector<int32_t> alive;
                for (int32_t id : it->second)
                    if (const Grunt* g = game.state().grunt(id); g && living(*g)) alive.push_back(id);
                if (alive.empty()) break;
                // Order-sensitive comparison: recalling a group that is already the selection
                // centres on it instead of reselecting it.
                if (alive == selection()) {
                    int64_t sx = 0, sy = 0;
                    for (int32_t id : alive) {
                        auto [x, y] = game.pixelPosition(*game.state().grunt(id));
                        sx += x, sy += y;
                    }
                    const int64_t n = static_cast<int64_t>(alive.size());
                    level_.centreOn(double(sx / n), double(sy / n));
                    level_.limitCamera();
                } else {
                    // The first member replaces the selection and the rest are added (i > 0).
                    for (size_t i = 0; i < alive.size(); ++i) game.select(static_cast<uint32_t>(alive[i]), i > 0);
                }
                break;
            }
            // Finds the slot bound to the key; an empty slot or one filled within slotReadyMs is
            // ignored, otherwise it becomes the pending item and deploy mode ends.
            for (int32_t slot = 0; slot < 12; ++slot) {
                if (slotKeys[slot] != code) continue;
                const Game::Impl& s = game.state();
                const uint32_t player = game.localPlayer() & 3;
                if (s.inventory[player][slot].empty()) break;
                if (static_cast<int64_t>(s.time) - s.inventoryTime[player][slot] <= slotReadyMs) break;
                pendingSlot_ = slot;
                deployMode_ = false;
            }
            break;
    }
}

void Controls::startOrder(int32_t kind) {
    const Grunt* g = soleSelected();
    if (!g) return;
    // Kind 1 uses the grunt's tool, kind 2 its toy; an empty item cancels any pending order.
    const std::string& item = kind == 1 ? g->tool : g->toy;
    if (item.empty()) {
        pendingKind_ = 0;
        return;
    }
    Game& game = level_.game();
    if (kind == 1 && item == "WAND") {
        // A wand acts at once instead of waiting for a target.
        game.waveWand();
        pendingKind_ = 0;
        return;
    }
    if (kind == 2 && item == "SCROLL") {
        // A scroll is used on the centre of the grunt's own tile.
        game.useToy(static_cast<uint32_t>(g->column * 32 + 16), g->row * 32 + 16);
        pendingKind_ = 0;
        return;
    }
    // Otherwise the order waits for a click; pendingGrunt_ and pendingSince_ feed the check in
    // step.
    pendingKind_ = kind;
    pendingGrunt_ = g->id;
    pendingSince_ = level_.levelTime();
}

void Controls::pendingKeys(const FrameInput& input) {
    // Only a press since the previous step counts, so holding a key does not toggle every step.
    const bool t = input.keyT && !tBefore_, y = input.keyY && !yBefore_;
    tBefore_ = input.keyT;
    yBefore_ = input.keyY;
    for (int32_t kind : {1, 2}) {
        if (!(kind == 1 ? t : y) || !soleSelected()) continue;
        // Pressing the key of the pending kind cancels it; pressing the other kind replaces it.
        if (pendingKind_ == kind) pendingKind_ = 0;
        else startOrder(kind);
    }
}

bool Controls::cancel() {
    // Computed before anything is cleared, so the result reflects the state at Esc.
    const bool had = !selection().empty() || !nothingPending();
    if (!selection().empty()) level_.game().clearSelection();
    menuGrunt_ = 0;
    pendingKind_ = 0;
    pendingSlot_ = -1;
    deployMode_ = false;
    return had;
}

void Controls::reset() {
    menuGrunt_ = 0;
    pendingKind_ = 0;
    pendingSlot_ = -1;
    deployMode_ = false;
    followed_ = 0;
    gestures_ = PointerGestures{};
    pressing_ = false;
    // Both double-click histories are forgotten.
    lastGruntTime_ = deployClickTime_ = -1;
}

// --- the mouse --------------------------------------------------------------------------------

void Controls::mouse(const FrameInput& input) {
    StatusBar& bar = level_.bar();
    // The bar's requests are taken once per step, before the pointer is read.
    if (auto mode = bar.takeRequestedMode()) setBarMode(*mode);
    bool doubleClick = false;
    // A grunt chosen on the bar replaces the selection and stops following; a double click also
    // centres on it.
    if (auto chosen = bar.takeChosenGrunt(&doubleClick)) {
        followed_ = 0;
        level_.game().select(static_cast<uint32_t>(*chosen), false);
        if (doubleClick)
            if (const Grunt* g = level_.game().state().grunt(*chosen)) {
                auto [x, y] = level_.game().pixelPosition(*g);
                level_.centreOn(x, y);
                level_.limitCamera();
            }
    }
    // Starts carrying a grunt from that oven's goo slot; the pending item is dropped.
    if (auto oven = bar.takeChosenOven()) {
        ovenDrag_ = *oven;
        deployMode_ = true;
        pendingSlot_ = -1;
    }
    if (auto drop = bar.takeDrop()) {
        // A slot dropped from the bar goes to the grunt at that screen point, found the same way
        // as a click; with no grunt there nothing happens.
        const int32_t wx = level_.area().worldX(drop->x), wy = level_.area().worldY(drop->y);
        const int32_t id = gruntAt(wx, wy, tileOf(wx), tileOf(wy));
        if (id != 0) level_.game().give(static_cast<uint32_t>(drop->slot), id);
    }
    bar.setPlacingGrunt(ovenDrag_ >= 0);

    const int32_t x = input.pointerX, y = input.pointerY;
    const bool valid = x >= 0 && y >= 0;
    // Press and release edges come from the previous step's button state.
    const bool leftPress = input.leftDown && !leftBefore_;
    const bool leftRelease = !input.leftDown && leftBefore_;
    leftBefore_ = input.leftDown;
    pointerX_ = x;
    pointerY_ = y;

    // A grunt carried from an oven lands where the button is let go.
    if (ovenDrag_ >= 0) {
        if (leftRelease) {
            // A release inside the play area's columns deploys at that tile with ovenDrag_ + 1, so
            // slot 0 becomes 1 while click deploys pass 0; a release elsewhere only ends the drag.
            if (valid && x >= level_.area().left && x < level_.area().left + level_.area().width)
                level_.game().deploy(tileOf(level_.area().worldX(x)), tileOf(level_.area().worldY(y)),
                                   static_cast<uint32_t>(ovenDrag_ + 1));
            ovenDrag_ = -1;
            deployMode_ = false;
            bar.setPlacingGrunt(false);
        }
        // The gestures see the buttons as up during the drag, and the rest of the mouse handling
        // is skipped.
        gestures_.step(x, y, false, false, input.shift, input.ctrl);
        return;
    }

    const Game::Impl& s = level_.game().state();
    // A fresh press on the overview map centres the camera there, unless the game tab is open or a
    // slot is being dragged.
    if (leftPress && valid && level_.area().barShown && bar.tab() != bar::gameTab && bar.draggedSlot() < 0) {
        const MapGeometry map = mapGeometry(s.width, s.height, bar.barX());
        if (map.contains(x, y)) {
            followed_ = 0;
            level_.centreOn((x - map.left) / map.scale * 32, (y - map.top) / map.scale * 32);
            level_.limitCamera();
        }
    }

    const bool overBar = level_.area().barShown && valid && x >= bar.barX() && x < bar.barX() + bar::width;
    // Over the bar, while a slot is dragged, or when the bar took this step's click, the gestures
    // see no buttons; barTookClick_ lasts one step.
    const bool hidden = overBar || bar.draggedSlot() >= 0 || barTookClick_;
    barTookClick_ = false;
    const bool left = hidden ? false : input.leftDown, right = hidden ? false : input.rightDown;
    // Records where a left drag began, for the selection box that is drawn.
    if (left && !pressing_ && valid) {
        pressing_ = true;
        pressX_ = x, pressY_ = y;
    }
    if (!left) pressing_ = false;
    leftDown_ = left;
    for (const PointerEvent& e : gestures_.step(x, y, left, right, input.shift, input.ctrl)) handleGesture(e);
}

void Controls::handleGesture(const PointerEvent& e) {
    Game& game = level_.game();
    // Tile and world point come from the gesture's start.
    const int32_t wx = level_.area().worldX(e.x0), wy = level_.area().worldY(e.y0);
    const int32_t column = tileOf(wx), row = tileOf(wy);
    switch (e.kind) {
        case PointerEvent::box:
            // The box runs from the start to the end point in world pixels; shift is passed on to
            // selectRect.
            game.selectRect(static_cast<uint32_t>(wx), wy, static_cast<uint32_t>(level_.area().worldX(e.x1)),
                            static_cast<uint32_t>(level_.area().worldY(e.y1)), e.shift);
            break;
        case PointerEvent::rightClick: rightClick(e, column, row); break;
        case PointerEvent::click:
            // With the menu open, a click first goes to it and continues to click only when the
            // menu lets it through.
            if (menuGrunt_ != 0 && menuClick(e)) break;
            click(e, column, row);
            break;
    }
}

void Controls::rightClick(const PointerEvent& e, int32_t column, int32_t row) {
    Game& game = level_.game();
    // With anything pending, a right click cancels all of it and does nothing else.
    if (!nothingPending()) {
        menuGrunt_ = 0;
        pendingKind_ = 0;
        pendingSlot_ = -1;
        deployMode_ = false;
        return;
    }
    // Only the tile occupant counts here, not the pixel box used by clicks.
    const Grunt* g = game.state().grunt(game.state().occupant(column, row));
    if (g && living(*g) && g->owner == game.localPlayer()) {
        game.select(static_cast<uint32_t>(g->id), false);
        menuGrunt_ = g->id;
        // The menu opens up and left of the pointer, clamped to the play area: with x0 20 and area
        // left 0 it opens at 0.
        const int32_t lo = level_.area().left, hi = level_.area().left + level_.area().width - menuWidth;
        menuLeft_ = std::max(lo, std::min(e.x0 - 36, hi));
        menuTop_ = std::min(e.y0 - 71, level_.area().pictureHeight - menuHeight);
        // After the bottom clamp, a top above 1 is set to 0.
        if (menuTop_ < 1) menuTop_ = 0;
        return;
    }
    // Otherwise the selection moves to the tile centre.
    game.move(static_cast<uint32_t>(column * 32 + 16), row * 32 + 16);
    marker(column, row, false);
}

bool Controls::menuClick(const PointerEvent& e) {
    const int32_t grunt = menuGrunt_;
    // Any click closes the menu.
    menuGrunt_ = 0;
    const int32_t rx = e.x0 - menuLeft_, ry = e.y0 - menuTop_;
    const bool buttonRow = ry >= menuButtonY && ry < menuButtonY + menuButtonSize;
    if (buttonRow && rx >= menuToolX && rx < menuToolX + menuButtonSize) {
        // The buttons start an order only while the menu's grunt is still the sole selection.
        if (soleSelected() && soleSelected()->id == grunt) startOrder(1);
        return true;
    }
    if (buttonRow && rx >= menuToyX && rx < menuToyX + menuButtonSize) {
        if (soleSelected() && soleSelected()->id == grunt) startOrder(2);
        return true;
    }
    const bool inside = rx >= 0 && ry >= 0 && rx < menuWidth && ry < menuHeight;
    // Beside the menu at the height of its buttons the click is only taken as closing it.
    return inside || buttonRow;
}

// The order of cases is a priority: a pending item, then deploy mode, then ctrl toggling, then a
// pending order, then a plain click.
void Controls::click(const PointerEvent& e, int32_t column, int32_t row) {
    Game& game = level_.game();
    const int32_t wx = level_.area().worldX(e.x0), wy = level_.area().worldY(e.y0);
    const int32_t under = gruntAt(wx, wy, column, row);
    const Grunt* grunt = game.state().grunt(under);
    const bool own = grunt && grunt->owner == game.localPlayer();

    // With no grunt under the click, the pending item stays and the click falls through to the
    // later cases.
    if (pendingSlot_ >= 0 && grunt) {
        game.give(static_cast<uint32_t>(pendingSlot_), grunt->id);
        pendingSlot_ = -1;
        return;
    }
    if (deployMode_) {
        game.deploy(column, row, 0);
        deployMode_ = false;
        return;
    }
    if (e.ctrl) {
        // Ctrl clicks only toggle own grunts in and out of the selection; any other click with
        // ctrl does nothing.
        if (!own) return;
        const std::vector<int32_t>& sel = selection();
        if (std::find(sel.begin(), sel.end(), grunt->id) == sel.end()) game.select(static_cast<uint32_t>(grunt->id), true);
        else game.deselect(static_cast<uint32_t>(grunt->id));
        return;
    }
    if (pendingKind_ != 0) {
        const Grunt* g = soleSelected();
        // A valid target uses the order at the tile centre; a click on another own grunt selects
        // it and drops the order; any other click keeps the order and does nothing.
        if (g && game.wouldAct(*g, column, row, pendingKind_)) {
            if (pendingKind_ == 1) game.useTool(static_cast<uint32_t>(column * 32 + 16), row * 32 + 16);
            else game.useToy(static_cast<uint32_t>(column * 32 + 16), row * 32 + 16);
            marker(column, row, true);
            pendingKind_ = 0;
        } else if (own && (!g || grunt->id != g->id)) {
            game.select(static_cast<uint32_t>(grunt->id), false);
            pendingKind_ = 0;
        }
        return;
    }
    plainClick(e, column, row);
}

void Controls::plainClick(const PointerEvent& e, int32_t column, int32_t row) {
    Game& game = level_.game();
    const int64_t now = static_cast<int64_t>(level_.levelTime());
    const int32_t wx = level_.area().worldX(e.x0), wy = level_.area().worldY(e.y0);
    const int32_t under = gruntAt(wx, wy, column, row);
    const Grunt* grunt = game.state().grunt(under);
    if (grunt && grunt->owner == game.localPlayer()) {
        // A second click on the same own grunt within doubleClickMs and doubleClickSlop opens the
        // statistics tab with a sound at the grunt; the time is reset so a third click starts
        // over.
        if (lastGrunt_ == grunt->id && lastGruntTime_ >= 0 && now - lastGruntTime_ <= doubleClickMs &&
            std::abs(e.x0 - lastGruntX_) <= doubleClickSlop && std::abs(e.y0 - lastGruntY_) <= doubleClickSlop) {
            lastGruntTime_ = -1;
            level_.bar().setTab(bar::statisticsTab);
            auto [x, y] = game.pixelPosition(*grunt);
            level_.sounds().playPositional(statzToggleSound, x, y, 1.0);
            return;
        }
        lastGrunt_ = grunt->id;
        lastGruntX_ = e.x0, lastGruntY_ = e.y0;
        lastGruntTime_ = now;
        // A single click selects the grunt; shift adds it to the selection.
        game.select(static_cast<uint32_t>(grunt->id), e.shift);
        return;
    }
    // A click off own grunts forgets the grunt double-click.
    lastGruntTime_ = -1;
    // With no order pending, a tile where the tool would act takes the tool at once.
    if (validToolTarget(column, row)) {
        game.useTool(static_cast<uint32_t>(column * 32 + 16), row * 32 + 16);
        marker(column, row, true);
        return;
    }
    if (gruntsReadyToDeploy()) {
        bool creationPoint = false;
        for (const CreationPoint& p : game.state().creationPoints)
            if (p.column == column && p.row == row && static_cast<uint32_t>(p.player) == game.localPlayer())
                creationPoint = true;
        // On the local player's own creation point, a second click on the same tile within
        // doubleClickMs deploys; the first click is recorded and still moves the selection.
        if (creationPoint) {
            if (deployClickTime_ >= 0 && deployColumn_ == column && deployRow_ == row &&
                now - deployClickTime_ <= doubleClickMs) {
                deployClickTime_ = -1;
                game.deploy(column, row, 0);
                return;
            }
            deployColumn_ = column, deployRow_ = row;
            deployClickTime_ = now;
        }
    }
    game.move(static_cast<uint32_t>(column * 32 + 16), row * 32 + 16);
    marker(column, row, false);
}

void Controls::marker(int32_t column, int32_t row, bool toolOrToy) {
    const Game::Impl& s = level_.game().state();
    // No marker without a selection, once the outcome is non-zero, or off the level.
    if (selection().empty() || s.outcome != 0 || !s.inside(column, row)) return;
    const Grunt* there = s.grunt(s.occupant(column, row));
    // A living enemy on the tile sets the colour, even for tool or toy orders.
    const bool enemy = there && !there->dead && there->owner != level_.game().localPlayer();
    const char* colour = enemy ? "#AA0000" : toolOrToy ? "#0066FF" : "#00AA00";
    level_.addMarker(markerAnimation, markerPictures, column * 32 + 16, row * 32 + 16, colour);
}

}  // namespace zorbit
