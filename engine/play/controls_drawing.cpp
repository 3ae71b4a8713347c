// What the controls draw over the level: the aiming line, the selection
// box, the action menu, the camera mark while a grunt is followed, and the
// cursor with the chip, grunt or item it carries.

#include <algorithm>
#include <cmath>

#include "engine/anim/image_cache.h"
#include "engine/base/text.h"
#include "engine/data/rez_archive.h"
#include "engine/game/game.h"
#include "engine/game/item_tables.h"
#include "engine/picture/surface.h"
#include "engine/play/controlled_level.h"
#include "engine/play/controls.h"
#include "engine/play/status_bar.h"

namespace zorbit {

namespace {

const char* const pointerCursor = "GAME/IMAGEZ/CURSORZ/POINTER";
const char* const deployCursor = "GAME/IMAGEZ/CURSORZ/FLAILINGGRUNT";
const char* const menuPicture = "GAME/IMAGEZ/ACTIONOPTIONZMENUBAR";
const char* const cameraSprite = "GAME/IMAGEZ/CAMERASPRITE";

// An item's chip: picture number = the item's code.
const Image* chip(ImageCache& cache, const char* kind, const std::string& item) {
    // Frame number is the item's code; a code of 0 or less gives null, and callers then draw
    // nothing.
    const int32_t code = itemCode(item);
    return code > 0 ? cache.frame(std::string("GAME/IMAGEZ/INGAMEICONZ/") + kind, code) : nullptr;
}

}  // namespace

std::string Controls::itemCursor(const std::string& item) const {
    // Items starting with WARPSTONE or TOOB share one cursor name.
    std::string name = item;
    if (startsWith(name, "WARPSTONE")) name = "WARPSTONE";
    else if (startsWith(name, "TOOB")) name = "TOOB";
    const std::string dir = "GAME/IMAGEZ/CURSORZ/" + name;
    const GameArchives& archives = level_.archives();
    // A directory with a trailing Z is preferred over the plain name; with neither, the plain
    // pointer is used.
    if (archives.hasDirectory(dir + "Z")) return dir + "Z";
    if (archives.hasDirectory(dir)) return dir;
    return pointerCursor;
}

bool Controls::overMenu() const {
    return menuGrunt_ != 0 && pointerX_ >= menuLeft_ && pointerY_ >= menuTop_ && pointerX_ < menuLeft_ + menuWidth &&
           pointerY_ < menuTop_ + menuHeight;
}

bool Controls::pointerOnValidTarget() const {
    const PlayArea area = level_.area();
    // Only the left, right and top of the play area are checked here.
    if (pointerX_ < area.left || pointerX_ >= area.left + area.width || pointerY_ < 0) return false;
    return validToolTarget(tileOf(area.worldX(pointerX_)), tileOf(area.worldY(pointerY_)));
}

std::string Controls::cursorImage() const {
    const Grunt* g = soleSelected();
    // Without a sole selection, with the quit question open or over the menu, the plain pointer is
    // shown.
    if (!g || level_.quitQuestionOpen() || overMenu()) return pointerCursor;
    if (pendingKind_ == 2) return itemCursor(g->toy);
    // A tool cursor shows while a tool order waits, or when the grunt has a tool and the tile
    // under the pointer is a valid plain-click target.
    if (pendingKind_ == 1 || (!g->tool.empty() && pointerOnValidTarget())) return itemCursor(g->tool);
    return pointerCursor;
}

void Controls::drawOverlays(Surface& surface) const {
    ImageCache& cache = level_.cache();
    const Game& game = level_.game();
    const PlayArea area = level_.area();
    const int32_t playLeft = area.left, playRight = area.left + area.width;
    // The aiming line: 2-pixel steps from the grunt to the pointer.
    const Grunt* g = soleSelected();
    // The aiming line needs a pending tool order with a range above 0 and a pointer inside the
    // play area.
    if (g && pendingKind_ == 1 && Game::toolRange(Game::effectiveToolOf(*g)) > 0 && !level_.quitQuestionOpen() &&
        pointerX_ >= playLeft && pointerX_ < playRight && pointerY_ >= 0 && pointerY_ < area.pictureHeight) {
        auto [gx, gy] = game.pixelPosition(*g);
        const int32_t x0 = area.pictureX(gx), y0 = area.pictureY(gy);
        const uint32_t colour = pointerOnValidTarget() ? 0xFF0000 : 0x484848;
        // The larger of the two distances, halved: dx 30 and dy 10 give 15 steps and 16 squares; 0
        // steps draws one square at the grunt.
        const int32_t steps = std::max(std::abs(pointerX_ - x0), std::abs(pointerY_ - y0)) / 2;
        for (int32_t i = 0; i <= steps; ++i) {
            const int32_t x = steps ? x0 + (pointerX_ - x0) * i / steps : x0;
            const int32_t y = steps ? y0 + (pointerY_ - y0) * i / steps : y0;
            // Squares are clipped only horizontally, to the play area.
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
                // A chip is highlighted while the pointer is inside its button square.
                const bool hover =
                    ry >= menuButtonY && ry < menuButtonY + menuButtonSize && rx >= dx && rx < dx + menuButtonSize;
                if (const Image* icon = chip(cache, hover ? "HIGHCHIPZ" : "NORMCHIPZ", item))
                    surface.draw(*icon, menuLeft_ + dx, menuTop_ + menuButtonY);
            };
            drawChip(owner->tool, menuToolX);
            drawChip(owner->toy, menuToyX);
        }
    }
}

void Controls::drawFollowMark(Surface& surface) const {
    if (followed_ == 0) return;
    if (const Image* sprite = level_.cache().frame(cameraSprite, 1)) {
        const PlayArea area = level_.area();
        // The camera sprite is centred 40 pixels in from the play area's bottom-right corner.
        surface.drawCentred(*sprite, area.left + area.width - 40, area.pictureHeight - 40);
    }
}

bool Controls::hasPointerPicture() const { return level_.cache().frame(pointerCursor, 1) != nullptr; }

void Controls::drawCursor(Surface& surface) const {
    if (pointerX_ < 0 || pointerY_ < 0) return;
    ImageCache& cache = level_.cache();
    const Game::Impl& s = level_.game().state();
    const uint32_t player = level_.game().localPlayer() & 3;
    // A slot dragged from the bar takes precedence over the pending slot; the chip replaces the
    // cursor.
    const int32_t slot = level_.bar().draggedSlot() >= 0 ? level_.bar().draggedSlot() : pendingSlot_;
    if (slot >= 0 && slot < 12 && !s.inventory[player][slot].empty()) {
        if (const Image* icon = chip(cache, "NORMCHIPZ", s.inventory[player][slot]))
            surface.drawCentred(*icon, pointerX_, pointerY_);
        return;
    }
    if (deployMode_ || ovenDrag_ >= 0) {
        // The deploy cursor is drawn in the local player's team colour.
        if (const Image* c = cache.frame(deployCursor, 1, teamColourName(static_cast<int32_t>(player))))
            surface.drawCentred(*c, pointerX_, pointerY_);
        return;
    }
    const std::string dir = cursorImage();
    const Image* picture = nullptr;
    // An item cursor is animated by level time only over a valid target; otherwise, or when the
    // frame is out of range, frame 1 is used.
    if (dir != pointerCursor && pointerOnValidTarget()) {
        if (const Animation* a = cache.animation(dir, "")) {
            const int f = frameAt(a->timing, static_cast<int64_t>(level_.levelTime()), false);
            if (f >= 0 && static_cast<size_t>(f) < a->pictures.size()) picture = a->pictures[static_cast<size_t>(f)];
        }
    }
    if (!picture) picture = cache.frame(dir, 1);
    if (picture) surface.drawCentred(*picture, pointerX_, pointerY_);
}

}  // namespace zorbit
