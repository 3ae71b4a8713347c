// What a running level shows, back to front: the level view with the
// screen curses, texts, the controls' overlays, the help text, the pause
// message, the status bar with its map, the quit question and the cursor.

#include <algorithm>

#include "engine/anim/grunt_view_of.h"
#include "engine/data/game_exe.h"
#include "engine/play/level_run.h"
#include "engine/picture/text_drawing.h"

namespace zorbit {

namespace {

// Colours are packed 24-bit values passed straight to the surface calls.
constexpr uint32_t messageYellow = 0xFFD800, white = 0xFFFFFF;
constexpr uint32_t pauseTextId = 33068;
const char* const pausePicture = "GAME/IMAGEZ/MESSAGEZ/PAUSE2.PID";
// Indices into a battle player's curseUntil array.
constexpr size_t curseBlackScreen = 0, curseMiniCam = 1, curseShake = 3;

// A curse runs while its end time for the local player, masked to 0..3, is still ahead of the game
// clock.
bool curseRunning(const Game& game, size_t index) {
    const Game::Impl& s = game.state();
    return s.battlePlayers[game.localPlayer() & 3].curseUntil[index] > s.time;
}

// Draws a one-pixel outline with both corners included, so x0..x1 spans x1 - x0 + 1 pixels.
void frameRect(Surface& surface, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour) {
    surface.fillRect(x0, y0, x1 - x0 + 1, 1, colour);
    surface.fillRect(x0, y1, x1 - x0 + 1, 1, colour);
    surface.fillRect(x0, y0, 1, y1 - y0 + 1, colour);
    surface.fillRect(x1, y0, 1, y1 - y0 + 1, colour);
}

}  // namespace

// The drawing order is the layering: later calls paint over earlier ones, so curses black out only
// the level view, and the texts, bar and cursor stay visible.
void LevelRun::render(Surface& surface) {
    surface.fill(0);
    // With the bar folded, the view uses the whole width; otherwise it uses only the play width
    // beside the bar.
    const int32_t inset = playLeft();
    const int32_t visible = barShown() ? playWidth() : width_;
    view_->setLeftInset(inset);
    view_->setVisibleWidth(visible);

    int32_t sx = 0, sy = 0;
    if (curseRunning(game_, curseShake)) {
        // A multiplicative hash of the 45 ms slot, so the shake offset jumps every 45 ms. For
        // levelTime_ 0 to 44, b is 0 and both offsets are (0 % 13) - 6 = -6; the range is -6..6.
        const uint32_t b = static_cast<uint32_t>(levelTime_ / 45) * 2654435761u;
        sx = static_cast<int32_t>((b >> 8) % 13) - 6;
        sy = static_cast<int32_t>((b >> 16) % 13) - 6;
    }
    const int32_t camX = static_cast<int32_t>(cameraX_), camY = static_cast<int32_t>(cameraY_);
    // The background drifts with the unshaken camera; only the foreground drawing below gets the
    // shake offset.
    view_->driftBackground(camX - inset, camY, static_cast<uint32_t>(levelTime_), width_, height_, barShown());
    const std::vector<GruntView> grunts = gruntViewsOf(game_);
    view_->draw(surface, camX + sx - inset, camY + sy, static_cast<uint32_t>(levelTime_), grunts);
    // Curses read back pixels that draw has just written, so they must follow it.
    if (isBattle()) applyCurses(surface, grunts);

    drawTexts(surface);
    controls_->drawOverlays(surface);
    controls_->drawFollowMark(surface);
    if (helpShown_) drawHelpText(surface);
    if (paused_) drawPause(surface);
    if (barShown()) {
        bar_->draw(surface, game_, levelNumber_, levelTime_);
        // The map covers the play area only when the bar is open on a tab other than the game tab.
        if (bar_->tab() != bar::gameTab) map_->draw(surface, mapScene());
        bar_->drawSideTabs(surface, game_);
    } else {
        // A folded bar is still drawn.
        bar_->draw(surface, game_, levelNumber_, levelTime_);
    }
    if (quitQuestion_) drawQuitQuestion(surface);
    controls_->drawCursor(surface);
}

MapScene LevelRun::mapScene() const {
    const Game::Impl& s = game_.state();
    MapScene scene;
    scene.columns = s.width;
    scene.rows = s.height;
    scene.tiles = s.tiles;
    scene.barX = bar_->barX();
    scene.exits = exitTiles_;
    // Grunts in the local player's selection get the selected map colour.
    const std::vector<int32_t>& selection = s.selection[game_.localPlayer() & 3];
    for (const Grunt& grunt : s.grunts) {
        // Dead or removed grunts leave no dot on the map.
        if (grunt.dead || grunt.removed) continue;
        const bool selected = std::find(selection.begin(), selection.end(), grunt.id) != selection.end();
        scene.grunts.push_back({grunt.column, grunt.row, mapColour(grunt.colour, selected)});
    }
    scene.area = area();
    return scene;
}

void LevelRun::applyCurses(Surface& surface, const std::vector<GruntView>& grunts) {
    const int32_t inset = playLeft(), visible = playWidth(), h = height_;
    if (curseRunning(game_, curseMiniCam)) {
        // The mini camera leaves a window of at most 192 by 192, centred in the play area. For
        // visible 640, h 480 and inset 0, f is 144 and g is 224. Four black bands then frame the
        // window at (224,144).
        const int32_t w = std::min(visible, 192), hh = std::min(h, 192);
        const int32_t f = (h - hh) / 2, g = inset + (visible - w) / 2;
        surface.fillRect(inset, 0, visible, f, 0);
        surface.fillRect(inset, f + hh, visible, h - hh - f, 0);
        surface.fillRect(inset, f, g - inset, hh, 0);
        surface.fillRect(g + w, f, inset + visible - g - w, hh, 0);
    }
    // The black screen keeps only small windows around grunts and uncovered pickups. Their pixels
    // are saved before the fill and written back after it.
    if (!curseRunning(game_, curseBlackScreen)) return;
    struct Window {
        int32_t x, y, w, h;
        std::vector<uint32_t> pixels;
    };
    std::vector<Window> windows;
    const int32_t camX = static_cast<int32_t>(cameraX_), camY = static_cast<int32_t>(cameraY_);
    // Each box is clipped to the play area; one that falls wholly outside is dropped.
    auto keep = [&](int32_t x, int32_t y, int32_t w, int32_t hh) {
        const int32_t x0 = std::max(x, inset), y0 = std::max(y, 0);
        const int32_t x1 = std::min(x + w, inset + visible), y1 = std::min(y + hh, h);
        if (x1 <= x0 || y1 <= y0) return;
        Window win{x0, y0, x1 - x0, y1 - y0, {}};
        for (int32_t yy = y0; yy < y1; ++yy)
            for (int32_t xx = x0; xx < x1; ++xx) win.pixels.push_back(surface.pixel(xx, yy));
        windows.push_back(std::move(win));
    };
    // A 48 by 72 box around each grunt, reaching 24 to either side, 56 above its point and 16
    // below.
    for (const GruntView& g : grunts) keep(g.x - camX + inset - 24, g.y - camY - 56, 48, 72);
    for (const Pickup& p : game_.state().pickups)
        if (p.present && !p.covered) keep(p.column * 32 - camX + inset, p.row * 32 - camY, 32, 32);
    surface.fillRect(inset, 0, visible, h, 0);
    // Overlapping windows all hold pixels taken before the fill, so restoring them in any order
    // gives the same picture.
    for (const Window& win : windows) {
        size_t i = 0;
        for (int32_t yy = win.y; yy < win.y + win.h; ++yy)
            for (int32_t xx = win.x; xx < win.x + win.w; ++xx) surface.setPixel(xx, yy, win.pixels[i++]);
    }
}

void LevelRun::drawTexts(Surface& surface) {
    const int32_t cx = playLeft() + playWidth() / 2;
    if (!statusText_.empty() && resources_.textFont)
        drawTextCentred(surface, *resources_.textFont, cx, height_ - 48, statusText_, messageYellow, 0);
    // A negative end time means no message; otherwise the message shows until the level clock
    // reaches its end.
    if (battleMessageUntil_ < 0 || static_cast<int64_t>(levelTime_) >= battleMessageUntil_) return;
    const Font* font = resources_.largeFont.get();
    if (!font) return;
    drawTextCentred(surface, *font, cx, 14, battleMessage_, messageYellow, 0);
}

void LevelRun::drawHelpText(Surface& surface) {
    const Font* font = resources_.textFont.get();
    if (!font || helpText_.empty()) return;
    drawWrappedBlock(surface, *font, playLeft(), 0, playWidth(), height_, helpText_);
}

void LevelRun::drawPause(Surface& surface) {
    const int32_t cx = playLeft() + playWidth() / 2, cy = height_ / 2;
    std::string text;
    // The pause text is looked up in the executable when there is one. Without it, or without a
    // text font, the pause picture is used, and nothing is drawn if that picture is missing too.
    if (resources_.exe) text = exeString(ByteView(resources_.exe->data(), resources_.exe->size()), pauseTextId);
    if (resources_.textFont && !text.empty()) {
        drawTextCentred(surface, *resources_.textFont, cx, cy - resources_.textFont->height / 2, text, messageYellow,
                        2);
        return;
    }
    if (const Image* picture = cache_->image(pausePicture))
        surface.draw(*picture, cx - picture->width / 2, cy - picture->height / 2);
}

void LevelRun::drawQuitQuestion(Surface& surface) {
    const QuitButtons b = quitButtons();
    // The buttons sit 20 below the centre of the play area, so cy is the centre itself and the 240
    // by 100 panel is centred on the play area.
    const int32_t cx = (b.yesX + b.noX) / 2, cy = b.yesY - 20;
    const int32_t panelW = 240, panelH = 100;
    const int32_t x0 = cx - panelW / 2, y0 = cy - panelH / 2;
    surface.fillRect(x0, y0, panelW, panelH, 0x202020);
    frameRect(surface, x0, y0, x0 + panelW - 1, y0 + panelH - 1, white);
    const Font* font = resources_.textFont.get();
    auto button = [&](int32_t x, int32_t y, const char* label) {
        const int32_t bx = x - QuitButtons::width / 2, by = y - QuitButtons::height / 2;
        surface.fillRect(bx, by, QuitButtons::width, QuitButtons::height, 0x404040);
        frameRect(surface, bx, by, bx + QuitButtons::width - 1, by + QuitButtons::height - 1, messageYellow);
        if (font) drawTextCentred(surface, *font, x, y - font->height / 2, label, white, 0);
    };
    if (font) drawTextCentred(surface, *font, cx, y0 + 8, "Quit this level?", white, 0);
    button(b.yesX, b.yesY, "YES");
    button(b.noX, b.noY, "NO");
}

}  // namespace zorbit
