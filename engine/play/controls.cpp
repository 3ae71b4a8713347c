#include "engine/play/controls.h"

#include <algorithm>
#include <cmath>

#include "engine/game/item_tables.h"
#include "engine/play/level_run.h"
#include "engine/play/overview_map.h"
#include "engine/base/text.h"

namespace zorbit {

namespace {

constexpr int32_t edgeScroll = 8;
constexpr int64_t doubleClickMs = 500;
constexpr int32_t doubleClickSlop = 4;
constexpr int32_t slotReadyMs = 999;  // a chip still falls into its slot until then
// Numpad keys of inventory slots 0 to 11: the slots' layout on the bar.
constexpr int32_t slotKeys[12] = {97, 100, 103, 144, 98, 101, 104, 111, 99, 102, 105, 106};
const char* const markerAnimation = "GAME/ANIZ/TARGETCURSOR";
const char* const markerPictures = "GAME/IMAGEZ/LIGHTING/TARGETCURSOR";
const char* const pointerCursor = "GAME/IMAGEZ/CURSORZ/POINTER";
const char* const deployCursor = "GAME/IMAGEZ/CURSORZ/FLAILINGGRUNT";
const char* const menuPicture = "GAME/IMAGEZ/ACTIONOPTIONZMENUBAR";
const char* const cameraSprite = "GAME/IMAGEZ/CAMERASPRITE";
const char* const statzToggleSound = "GAME/SOUNDZ/STATZTABTOGGLE.WAV";
// The action menu's two buttons, relative to its top-left corner.
constexpr int32_t toolButtonX = 12, toyButtonX = 40, buttonY = 14, buttonSize = 24;

int32_t floor32(int32_t v) { return v >= 0 ? v / 32 : -((-v + 31) / 32); }
bool living(const Grunt& g) { return !g.dead && !g.removed && !g.leaving; }

// An item's chip: picture number = the item's code.
const Image* chip(ImageCache& cache, const char* kind, const std::string& item) {
    const int32_t code = itemCode(item);
    return code > 0 ? cache.frame(std::string("GAME/IMAGEZ/INGAMEICONZ/") + kind, code) : nullptr;
}

}  // namespace

Controls::Controls(LevelRun& run) : run_(run) {}

// --- state helpers -------------------------------------------------------------------------

const std::vector<int32_t>& Controls::selection() const {
    return run_.game().state().selection[run_.game().localPlayer() & 3];
}

const Grunt* Controls::soleSelected() const {
    const std::vector<int32_t>& sel = selection();
    if (sel.size() != 1) return nullptr;
    const Grunt* g = run_.game().state().grunt(sel[0]);
    return g && living(*g) ? g : nullptr;
}

bool Controls::nothingPending() const {
    return menuGrunt_ == 0 && pendingKind_ == 0 && pendingSlot_ < 0 && !deployMode_;
}

bool Controls::gruntsReadyToDeploy() const {
    const auto& slots = run_.game().state().gooSlots[run_.game().localPlayer() & 3];
    return std::any_of(slots.begin(), slots.end(), [](uint8_t ready) { return ready != 0; });
}

int32_t Controls::gruntAt(int32_t worldX, int32_t worldY, int32_t column, int32_t row) const {
    const Game& game = run_.game();
    // A grunt is drawn standing on its anchor: its body reaches well above it.
    for (const Grunt& g : game.state().grunts) {
        if (!living(g)) continue;
        auto [x, y] = game.pixelPosition(g);
        if (worldX >= x - 12 && worldX <= x + 12 && worldY >= y - 36 && worldY <= y + 8) return g.id;
    }
    const int32_t there = game.state().occupant(column, row);
    const Grunt* g = game.state().grunt(there);
    return g && living(*g) ? g->id : 0;
}

bool Controls::validToolTarget(int32_t column, int32_t row) const {
    const Grunt* g = soleSelected();
    return g && run_.game().wouldAct(*g, column, row, pendingKind_ == 2 ? 2 : pendingKind_ == 1 ? 1 : 0);
}

// --- camera ---------------------------------------------------------------------------------

void Controls::scrollCamera(const FrameInput& input, uint32_t stepMs) {
    const double distance = run_.scrollSpeed() * stepMs / 1000.0;
    const bool edges = input.pointerX >= 0 && input.pointerY >= 0 && input.foreground;
    const int32_t w = run_.pictureWidth(), h = run_.pictureHeight();
    const bool left = input.left || (edges && input.pointerX < edgeScroll);
    const bool right = input.right || (edges && input.pointerX >= w - edgeScroll);
    const bool up = input.up || (edges && input.pointerY < edgeScroll);
    const bool down = input.down || (edges && input.pointerY >= h - edgeScroll);
    const double dx = (right ? distance : 0) - (left ? distance : 0);
    const double dy = (down ? distance : 0) - (up ? distance : 0);
    if (dx != 0 || dy != 0) {
        run_.setCamera(run_.cameraX() + dx, run_.cameraY() + dy);
        followed_ = 0;
    }
    run_.limitCamera();
}

void Controls::centreOnTile(int32_t column, int32_t row) {
    run_.centreOn(column * 32 + 16, row * 32 + 16);
    run_.limitCamera();
}

void Controls::centreOnSelection() {
    const Game& game = run_.game();
    int64_t sx = 0, sy = 0, n = 0;
    for (int32_t id : selection()) {
        const Grunt* g = game.state().grunt(id);
        if (!g) continue;
        auto [x, y] = game.pixelPosition(*g);
        sx += x, sy += y, ++n;
    }
    if (n == 0) return;
    run_.centreOn(double(sx / n), double(sy / n));
    run_.limitCamera();
}

void Controls::updateFollowing() {
    if (followed_ == 0) return;
    const Game& game = run_.game();
    const Grunt* g = game.state().grunt(followed_);
    const std::vector<int32_t>& sel = selection();
    const bool deselected =
        run_.selectionSettled(followSince_) && std::find(sel.begin(), sel.end(), followed_) == sel.end();
    if (!g || g->dead || deselected) {
        followed_ = 0;
        return;
    }
    auto [x, y] = game.pixelPosition(*g);
    run_.centreOn(x, y);
    run_.limitCamera();
}

void Controls::setBarMode(int32_t mode) {
    if (mode == run_.bar().mode()) return;
    const double centreX = run_.cameraX() + run_.playWidth() / 2;
    run_.bar().setMode(mode);
    run_.setCamera(centreX - run_.playWidth() / 2, run_.cameraY());
    run_.limitCamera();
    menuGrunt_ = 0;
    gestures_ = PointerGestures{};
    pressing_ = false;
}

// --- keys -----------------------------------------------------------------------------------

void Controls::step(const FrameInput& input) {
    for (int32_t code : input.pressed) {
        if (input.ctrlForKeys || input.ctrl) ctrlHotKey(code);
        else hotKey(code, input);
    }
    pendingKeys(input);
    mouse(input);
    // A pending order belongs to its grunt alone.
    if (pendingKind_ != 0 && run_.selectionSettled(pendingSince_)) {
        const std::vector<int32_t>& sel = selection();
        if (sel.size() != 1 || sel[0] != pendingGrunt_) pendingKind_ = 0;
    }
    updateFollowing();
}

void Controls::ctrlHotKey(int32_t code) {
    Game& game = run_.game();
    switch (code) {
        case 32:
            bookmarks_.push_back({static_cast<int32_t>(run_.cameraX()) + run_.playWidth() / 2,
                                  static_cast<int32_t>(run_.cameraY()) + run_.pictureHeight() / 2});
            bookmark_ = static_cast<int32_t>(bookmarks_.size()) - 1;
            break;
        case 67:
            centreOnSelection();
            if (selection().size() == 1) {
                followed_ = selection()[0];
                followSince_ = run_.levelTime();
            }
            break;
        case 77: run_.addKeyAction("music"); break;
        case 83: run_.addKeyAction("sfx"); break;
        case 86: run_.addKeyAction("voice"); break;
        default:
            if (code >= 49 && code <= 57) groups_[code - 48] = selection();
            break;
    }
    (void)game;
}

void Controls::hotKey(int32_t code, const FrameInput& input) {
    Game& game = run_.game();
    StatusBar& bar = run_.bar();
    const std::vector<TilePoint>& exits = run_.exitTiles();
    const int32_t bookmarkCount = static_cast<int32_t>(bookmarks_.size());
    switch (code) {
        case 8:
            if (bookmark_ < 0 || bookmark_ >= bookmarkCount) break;
            bookmarks_.erase(bookmarks_.begin() + bookmark_);
            bookmark_ = bookmarks_.empty() ? -1 : std::min(bookmark_, static_cast<int32_t>(bookmarks_.size()) - 1);
            break;
        case 9: {
            if (exits.empty()) break;
            const int32_t n = static_cast<int32_t>(exits.size());
            exitIndex_ = exitIndex_ < 0 ? (input.shift ? n - 1 : 0) : (exitIndex_ + (input.shift ? n - 1 : 1)) % n;
            centreOnTile(exits[exitIndex_].column, exits[exitIndex_].row);
            break;
        }
        case 32: {
            if (bookmarkCount == 0) break;
            bookmark_ = bookmark_ < 0 ? (input.shift ? bookmarkCount - 1 : 0)
                                      : (bookmark_ + (input.shift ? bookmarkCount - 1 : 1)) % bookmarkCount;
            run_.centreOn(bookmarks_[bookmark_].first, bookmarks_[bookmark_].second);
            run_.limitCamera();
            break;
        }
        case 65: bar.setTab(bar::gruntsTab); break;
        case 83: bar.setTab(bar::resourcesTab); break;
        case 68: bar.setTab(bar::statisticsTab); break;
        case 71: bar.setTab(bar::gameTab); break;
        case 70:
            if (run_.isBattle()) bar.setTab(bar::battleTab);
            break;
        case 67:
            followed_ = 0;
            centreOnSelection();
            break;
        case 72:
            if (exits.empty()) break;
            exitIndex_ = 0;
            centreOnTile(exits[0].column, exits[0].row);
            break;
        case 90: game.stop(); break;
        case 96:
            if (gruntsReadyToDeploy()) {
                deployMode_ = true;
                pendingSlot_ = -1;
            }
            break;
        case 110:
            if (pendingSlot_ >= 0) game.discard(static_cast<uint32_t>(pendingSlot_));
            pendingSlot_ = -1;
            break;
        case 112: run_.addKeyAction("help"); break;
        case 113: case 116: run_.addKeyAction("save"); break;
        case 114: case 119: run_.addKeyAction("load"); break;
        case 187:
            if (bar.mode() == bar::folded) setBarMode(bar.restoreMode());
            break;
        case 189: setBarMode(bar::folded); break;
        case 219: setBarMode(bar::left); break;
        case 221: setBarMode(bar::right); break;
        default:
            if (code >= 49 && code <= 57) {
                auto it = groups_.find(code - 48);
                if (it == groups_.end()) break;
                std::vector<int32_t> alive;
                for (int32_t id : it->second)
                    if (const Grunt* g = game.state().grunt(id); g && living(*g)) alive.push_back(id);
                if (alive.empty()) break;
                if (alive == selection()) {
                    int64_t sx = 0, sy = 0;
                    for (int32_t id : alive) {
                        auto [x, y] = game.pixelPosition(*game.state().grunt(id));
                        sx += x, sy += y;
                    }
                    const int64_t n = static_cast<int64_t>(alive.size());
                    run_.centreOn(double(sx / n), double(sy / n));
                    run_.limitCamera();
                } else {
                    for (size_t i = 0; i < alive.size(); ++i) game.select(static_cast<uint32_t>(alive[i]), i > 0);
                }
                break;
            }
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
    const std::string& item = kind == 1 ? g->tool : g->toy;
    if (item.empty()) {
        pendingKind_ = 0;
        return;
    }
    Game& game = run_.game();
    if (kind == 1 && item == "WAND") {
        game.waveWand();
        pendingKind_ = 0;
        return;
    }
    if (kind == 2 && item == "SCROLL") {
        game.useToy(static_cast<uint32_t>(g->column * 32 + 16), g->row * 32 + 16);
        pendingKind_ = 0;
        return;
    }
    pendingKind_ = kind;
    pendingGrunt_ = g->id;
    pendingSince_ = run_.levelTime();
}

void Controls::pendingKeys(const FrameInput& input) {
    const bool t = input.keyT && !tBefore_, y = input.keyY && !yBefore_;
    tBefore_ = input.keyT;
    yBefore_ = input.keyY;
    for (int32_t kind : {1, 2}) {
        if (!(kind == 1 ? t : y) || !soleSelected()) continue;
        if (pendingKind_ == kind) pendingKind_ = 0;
        else startOrder(kind);
    }
}

bool Controls::cancel() {
    const bool had = !selection().empty() || !nothingPending();
    if (!selection().empty()) run_.game().clearSelection();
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
    lastGruntTime_ = deployClickTime_ = -1;
}

// --- the mouse --------------------------------------------------------------------------------

void Controls::mouse(const FrameInput& input) {
    StatusBar& bar = run_.bar();
    if (auto mode = bar.takeRequestedMode()) setBarMode(*mode);
    bool doubleClick = false;
    if (auto chosen = bar.takeChosenGrunt(&doubleClick)) {
        followed_ = 0;
        run_.game().select(static_cast<uint32_t>(*chosen), false);
        if (doubleClick)
            if (const Grunt* g = run_.game().state().grunt(*chosen)) {
                auto [x, y] = run_.game().pixelPosition(*g);
                run_.centreOn(x, y);
                run_.limitCamera();
            }
    }
    if (auto oven = bar.takeChosenOven()) {
        ovenDrag_ = *oven;
        deployMode_ = true;
        pendingSlot_ = -1;
    }
    if (auto drop = bar.takeDrop()) {
        const int32_t wx = run_.worldX(drop->x), wy = run_.worldY(drop->y);
        const int32_t id = gruntAt(wx, wy, floor32(wx), floor32(wy));
        if (id != 0) run_.game().give(static_cast<uint32_t>(drop->slot), id);
    }
    bar.setPlacingGrunt(ovenDrag_ >= 0);

    const int32_t x = input.pointerX, y = input.pointerY;
    const bool valid = x >= 0 && y >= 0;
    const bool leftPress = input.leftDown && !leftBefore_;
    const bool leftRelease = !input.leftDown && leftBefore_;
    leftBefore_ = input.leftDown;
    pointerX_ = x;
    pointerY_ = y;

    // A grunt carried from an oven lands where the button is let go.
    if (ovenDrag_ >= 0) {
        if (leftRelease) {
            if (valid && x >= run_.playLeft() && x < run_.playLeft() + run_.playWidth())
                run_.game().deploy(floor32(run_.worldX(x)), floor32(run_.worldY(y)),
                                   static_cast<uint32_t>(ovenDrag_ + 1));
            ovenDrag_ = -1;
            deployMode_ = false;
            bar.setPlacingGrunt(false);
        }
        gestures_.step(x, y, false, false, input.shift, input.ctrl);
        return;
    }

    const Game::Impl& s = run_.game().state();
    if (leftPress && valid && run_.barShown() && bar.tab() != bar::gameTab && bar.draggedSlot() < 0) {
        const MapGeometry map = mapGeometry(s.width, s.height, bar.barX());
        if (map.contains(x, y)) {
            followed_ = 0;
            run_.centreOn((x - map.left) / map.scale * 32, (y - map.top) / map.scale * 32);
            run_.limitCamera();
        }
    }

    const bool overBar = run_.barShown() && valid && x >= bar.barX() && x < bar.barX() + bar::width;
    const bool hidden = overBar || bar.draggedSlot() >= 0 || barTookClick_;
    barTookClick_ = false;
    const bool left = hidden ? false : input.leftDown, right = hidden ? false : input.rightDown;
    if (left && !pressing_ && valid) {
        pressing_ = true;
        pressX_ = x, pressY_ = y;
    }
    if (!left) pressing_ = false;
    leftDown_ = left;
    for (const PointerEvent& e : gestures_.step(x, y, left, right, input.shift, input.ctrl)) handleGesture(e);
}

void Controls::handleGesture(const PointerEvent& e) {
    Game& game = run_.game();
    const int32_t wx = run_.worldX(e.x0), wy = run_.worldY(e.y0);
    const int32_t column = floor32(wx), row = floor32(wy);
    switch (e.kind) {
        case PointerEvent::box:
            game.selectRect(static_cast<uint32_t>(wx), wy, static_cast<uint32_t>(run_.worldX(e.x1)),
                            static_cast<uint32_t>(run_.worldY(e.y1)), e.shift);
            break;
        case PointerEvent::rightClick: rightClick(e, column, row); break;
        case PointerEvent::click:
            if (menuGrunt_ != 0 && menuClick(e)) break;
            click(e, column, row);
            break;
    }
}

void Controls::rightClick(const PointerEvent& e, int32_t column, int32_t row) {
    Game& game = run_.game();
    if (!nothingPending()) {
        menuGrunt_ = 0;
        pendingKind_ = 0;
        pendingSlot_ = -1;
        deployMode_ = false;
        return;
    }
    const Grunt* g = game.state().grunt(game.state().occupant(column, row));
    if (g && living(*g) && g->owner == game.localPlayer()) {
        game.select(static_cast<uint32_t>(g->id), false);
        menuGrunt_ = g->id;
        const int32_t lo = run_.playLeft(), hi = run_.playLeft() + run_.playWidth() - menuWidth;
        menuLeft_ = std::max(lo, std::min(e.x0 - 36, hi));
        menuTop_ = std::min(e.y0 - 71, run_.pictureHeight() - menuHeight);
        if (menuTop_ < 1) menuTop_ = 0;
        return;
    }
    game.move(static_cast<uint32_t>(column * 32 + 16), row * 32 + 16);
    marker(column, row, false);
}

bool Controls::menuClick(const PointerEvent& e) {
    const int32_t grunt = menuGrunt_;
    menuGrunt_ = 0;
    const int32_t rx = e.x0 - menuLeft_, ry = e.y0 - menuTop_;
    const bool buttonRow = ry >= buttonY && ry < buttonY + buttonSize;
    if (buttonRow && rx >= toolButtonX && rx < toolButtonX + buttonSize) {
        if (soleSelected() && soleSelected()->id == grunt) startOrder(1);
        return true;
    }
    if (buttonRow && rx >= toyButtonX && rx < toyButtonX + buttonSize) {
        if (soleSelected() && soleSelected()->id == grunt) startOrder(2);
        return true;
    }
    const bool inside = rx >= 0 && ry >= 0 && rx < menuWidth && ry < menuHeight;
    // Beside the menu at the height of its buttons the click is only taken as closing it.
    return inside || buttonRow;
}

void Controls::click(const PointerEvent& e, int32_t column, int32_t row) {
    Game& game = run_.game();
    const int32_t wx = run_.worldX(e.x0), wy = run_.worldY(e.y0);
    const int32_t under = gruntAt(wx, wy, column, row);
    const Grunt* grunt = game.state().grunt(under);
    const bool own = grunt && grunt->owner == game.localPlayer();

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
        if (!own) return;
        const std::vector<int32_t>& sel = selection();
        if (std::find(sel.begin(), sel.end(), grunt->id) == sel.end()) game.select(static_cast<uint32_t>(grunt->id), true);
        else game.deselect(static_cast<uint32_t>(grunt->id));
        return;
    }
    if (pendingKind_ != 0) {
        const Grunt* g = soleSelected();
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
    Game& game = run_.game();
    const int64_t now = static_cast<int64_t>(run_.levelTime());
    const int32_t wx = run_.worldX(e.x0), wy = run_.worldY(e.y0);
    const int32_t under = gruntAt(wx, wy, column, row);
    const Grunt* grunt = game.state().grunt(under);
    if (grunt && grunt->owner == game.localPlayer()) {
        if (lastGrunt_ == grunt->id && lastGruntTime_ >= 0 && now - lastGruntTime_ <= doubleClickMs &&
            std::abs(e.x0 - lastGruntX_) <= doubleClickSlop && std::abs(e.y0 - lastGruntY_) <= doubleClickSlop) {
            lastGruntTime_ = -1;
            run_.bar().setTab(bar::statisticsTab);
            auto [x, y] = game.pixelPosition(*grunt);
            run_.sounds().playPositional(statzToggleSound, x, y, 1.0);
            return;
        }
        lastGrunt_ = grunt->id;
        lastGruntX_ = e.x0, lastGruntY_ = e.y0;
        lastGruntTime_ = now;
        game.select(static_cast<uint32_t>(grunt->id), e.shift);
        return;
    }
    lastGruntTime_ = -1;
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
    const Game::Impl& s = run_.game().state();
    if (selection().empty() || s.outcome != 0 || !s.inside(column, row)) return;
    const Grunt* there = s.grunt(s.occupant(column, row));
    const bool enemy = there && !there->dead && there->owner != run_.game().localPlayer();
    const char* colour = enemy ? "#AA0000" : toolOrToy ? "#0066FF" : "#00AA00";
    run_.view().addEffect(markerAnimation, markerPictures, column * 32 + 16, row * 32 + 16,
                          static_cast<uint32_t>(run_.levelTime()), colour, true);
}

// --- what the controls draw ------------------------------------------------------------------------

std::string Controls::itemCursor(const std::string& item) const {
    std::string name = item;
    if (startsWith(name, "WARPSTONE")) name = "WARPSTONE";
    else if (startsWith(name, "TOOB")) name = "TOOB";
    const std::string dir = "GAME/IMAGEZ/CURSORZ/" + name;
    const GameArchives& archives = run_.archives();
    if (archives.hasDirectory(dir + "Z")) return dir + "Z";
    if (archives.hasDirectory(dir)) return dir;
    return pointerCursor;
}

bool Controls::overMenu() const {
    return menuGrunt_ != 0 && pointerX_ >= menuLeft_ && pointerY_ >= menuTop_ && pointerX_ < menuLeft_ + menuWidth &&
           pointerY_ < menuTop_ + menuHeight;
}

bool Controls::pointerOnValidTarget() const {
    if (pointerX_ < run_.playLeft() || pointerX_ >= run_.playLeft() + run_.playWidth() || pointerY_ < 0) return false;
    return validToolTarget(floor32(run_.worldX(pointerX_)), floor32(run_.worldY(pointerY_)));
}

std::string Controls::cursorImage() const {
    const Grunt* g = soleSelected();
    if (!g || run_.quitQuestionOpen() || overMenu()) return pointerCursor;
    if (pendingKind_ == 2) return itemCursor(g->toy);
    if (pendingKind_ == 1 || (!g->tool.empty() && pointerOnValidTarget())) return itemCursor(g->tool);
    return pointerCursor;
}

void Controls::drawOverlays(Surface& surface) const {
    ImageCache& cache = run_.cache();
    const Game& game = run_.game();
    const int32_t playLeft = run_.playLeft(), playRight = run_.playLeft() + run_.playWidth();
    // The aiming line: 2-pixel steps from the grunt to the pointer.
    const Grunt* g = soleSelected();
    if (g && pendingKind_ == 1 && Game::toolRange(Game::effectiveToolOf(*g)) > 0 && !run_.quitQuestionOpen() &&
        pointerX_ >= playLeft && pointerX_ < playRight && pointerY_ >= 0 && pointerY_ < run_.pictureHeight()) {
        auto [gx, gy] = game.pixelPosition(*g);
        const int32_t x0 = run_.pictureX(gx), y0 = run_.pictureY(gy);
        const uint32_t colour = pointerOnValidTarget() ? 0xFF0000 : 0x484848;
        const int32_t steps = std::max(std::abs(pointerX_ - x0), std::abs(pointerY_ - y0)) / 2;
        for (int32_t i = 0; i <= steps; ++i) {
            const int32_t x = steps ? x0 + (pointerX_ - x0) * i / steps : x0;
            const int32_t y = steps ? y0 + (pointerY_ - y0) * i / steps : y0;
            if (x >= playLeft && x < playRight) surface.fillRect(x, y, 2, 2, colour);
        }
    }
    // The selection box while a left drag is in progress.
    if (pressing_ && leftDown_ && (std::abs(pointerX_ - pressX_) > 4 || std::abs(pointerY_ - pressY_) > 4)) {
        const int32_t x0 = std::min(pressX_, pointerX_), x1 = std::max(pressX_, pointerX_);
        const int32_t y0 = std::min(pressY_, pointerY_), y1 = std::max(pressY_, pointerY_);
        surface.fillRect(x0, y0, x1 - x0 + 1, 1, 0xFFFFFF);
        surface.fillRect(x0, y1, x1 - x0 + 1, 1, 0xFFFFFF);
        surface.fillRect(x0, y0, 1, y1 - y0 + 1, 0xFFFFFF);
        surface.fillRect(x1, y0, 1, y1 - y0 + 1, 0xFFFFFF);
    }
    // The action menu with the grunt's tool and toy.
    if (menuGrunt_ != 0) {
        if (const Image* bar = cache.frame(menuPicture, 1)) surface.draw(*bar, menuLeft_, menuTop_);
        if (const Grunt* owner = game.state().grunt(menuGrunt_)) {
            const int32_t ry = pointerY_ - menuTop_;
            auto drawChip = [&](const std::string& item, int32_t dx) {
                if (item.empty()) return;
                const int32_t rx = pointerX_ - menuLeft_;
                const bool hover = ry >= buttonY && ry < buttonY + buttonSize && rx >= dx && rx < dx + buttonSize;
                if (const Image* icon = chip(cache, hover ? "HIGHCHIPZ" : "NORMCHIPZ", item))
                    surface.draw(*icon, menuLeft_ + dx, menuTop_ + buttonY);
            };
            drawChip(owner->tool, toolButtonX);
            drawChip(owner->toy, toyButtonX);
        }
    }
}

void Controls::drawFollowMark(Surface& surface) const {
    if (followed_ == 0) return;
    if (const Image* sprite = run_.cache().frame(cameraSprite, 1))
        surface.drawCentred(*sprite, run_.playLeft() + run_.playWidth() - 40, run_.pictureHeight() - 40);
}

bool Controls::hasPointerPicture() const { return run_.cache().frame(pointerCursor, 1) != nullptr; }

void Controls::drawCursor(Surface& surface) const {
    if (pointerX_ < 0 || pointerY_ < 0) return;
    ImageCache& cache = run_.cache();
    const Game::Impl& s = run_.game().state();
    const uint32_t player = run_.game().localPlayer() & 3;
    const int32_t slot = run_.bar().draggedSlot() >= 0 ? run_.bar().draggedSlot() : pendingSlot_;
    if (slot >= 0 && slot < 12 && !s.inventory[player][slot].empty()) {
        if (const Image* icon = chip(cache, "NORMCHIPZ", s.inventory[player][slot]))
            surface.drawCentred(*icon, pointerX_, pointerY_);
        return;
    }
    if (deployMode_ || ovenDrag_ >= 0) {
        if (const Image* c = cache.frame(deployCursor, 1, teamColourName(static_cast<int32_t>(player))))
            surface.drawCentred(*c, pointerX_, pointerY_);
        return;
    }
    const std::string dir = cursorImage();
    const Image* picture = nullptr;
    if (dir != pointerCursor && pointerOnValidTarget()) {
        if (const Animation* a = cache.animation(dir, "")) {
            const int f = frameAt(a->timing, static_cast<int64_t>(run_.levelTime()), false);
            if (f >= 0 && static_cast<size_t>(f) < a->pictures.size()) picture = a->pictures[static_cast<size_t>(f)];
        }
    }
    if (!picture) picture = cache.frame(dir, 1);
    if (picture) surface.drawCentred(*picture, pointerX_, pointerY_);
}

}  // namespace zorbit
