// The result page after a level or a battle, and the scrolling credits.

#include <algorithm>
#include <cstdio>

#include "engine/anim/image_cache.h"
#include "engine/frontend/frontend.h"
#include "engine/frontend/frontend_drawing.h"
#include "engine/frontend/frontend_paths.h"
#include "engine/picture/surface.h"
#include "engine/picture/text_drawing.h"

namespace zorbit {

namespace {

constexpr uint32_t yellow = 0xFFD800, white = 0xFFFFFF;
constexpr uint32_t playerColours[4] = {0xFF9600, 0x28D228, 0x5A82FF, 0xF03232};
// Used by seat index when a player's name is empty.
const char* const defaultPlayerNames[4] = {"Player", "Zed", "Serra", "Jebediah"};
// Row captions for the seven battle counters, in the order of BattleStats::counters.
const char* const battleLabels[7] = {"Fortz", "Killz", "Zorbit", "Toolz", "Toyz", "Powerupz", "Cursez"};
// Each of its four letters names a picture set under paths::dimSecret and is searched for in
// warpLetters.
constexpr const char* warp = "WARP";

}  // namespace

std::string resultTimeText(int64_t ms) {
    // Negative times show as 0:00:00. 3723000 ms gives 3723 s, shown as "1:02:03"; hours do not
    // wrap.
    const int64_t seconds = std::max<int64_t>(0, ms) / 1000;
    char text[40];
    std::snprintf(text, sizeof text, "%d:%02d:%02d", static_cast<int>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return text;
}

void Frontend::drawResult(Surface& surface, int32_t a, int32_t b) {
    const ResultRecord& r = result_;
    if (const Image* bg = pcx(customFlag_ ? paths::customResultPicture : paths::resultPicture)) surface.draw(*bg, a, b);
    drawPointer(surface, a + 497, b + 123);
    if (large_) drawTextShadowed(surface, *large_, a + 60, b + 40, "Booty!", yellow, 2);

    if (medium_) {
        // A title wider than 600 pixels switches to the small font when there is one and wraps at
        // 600, with lines three quarters of the font height apart.
        if (textWidth(*medium_, r.title) <= 600) {
            drawTextCentred(surface, *medium_, a + 320, b + 185, r.title, white, 2);
        } else {
            const Font& f = small_ ? *small_ : *medium_;
            int32_t y = b + 185;
            for (const std::string& line : wrapText(f, r.title, 600)) {
                drawTextCentred(surface, f, a + 320, y, line, white, 2);
                y += f.height * 3 / 4;
            }
        }
        // The level time is signed for this page: a time past 2^31 ms counts as none.
        const std::string values[8] = {resultTimeText(static_cast<int32_t>(r.time)),
                                       std::to_string(r.survivors),
                                       std::to_string(r.deaths),
                                       std::to_string(r.toolsFound),
                                       std::to_string(r.toysFound),
                                       std::to_string(r.powerupsFound),
                                       std::to_string(r.coins) + " of " + std::to_string(r.coinsTotal),
                                       std::to_string(r.secrets) + " of " + std::to_string(r.secretsTotal)};
        static const char* const labels[8] = {"Time", "Survivorz", "Deathz", "Toolz", "Toyz", "Powerupz", "Coinz", "Secretz"};
        for (int32_t row = 0; row < 8; ++row) {
            // Two columns of four rows, 34 apart. Each value is right-aligned to end 240 pixels
            // right of where its label starts.
            const int32_t x = a + (row < 4 ? 50 : 350), y = b + 225 + (row % 4) * 34;
            drawTextShadowed(surface, *medium_, x, y, labels[row], yellow, 2);
            drawTextShadowed(surface, *medium_, x + 240 - textWidth(*medium_, values[row]), y, values[row], white, 2);
        }
    }

    // Stage 0 shows no letters.
    if (r.stage > 0) {
        for (int32_t i = 0; i < 4; ++i) {
            const int32_t x = a + 242 + 52 * i, y = b + 385;
            const std::string set = std::string(paths::dimSecret) + warp[i];
            // A found letter plays its animation at the blink_ time. A letter not found shows dim,
            // with the missed marker on letters whose position is below the stage; at stage 2 that
            // is only W and A.
            if (r.warpLetters.find(warp[i]) != std::string::npos) {
                const Animation* anim = cache_.animation(set, "");
                if (anim && !anim->pictures.empty()) {
                    const int f = frameAt(anim->timing, blink_, false);
                    if (f >= 0 && anim->pictures[f]) surface.drawCentred(*anim->pictures[f], x, y);
                }
            } else {
                if (const Image* dim = cache_.frame(set, 1)) surface.drawCentred(*dim, x, y);
                if (i < r.stage)
                    if (const Image* missed = cache_.frame(paths::missedLetter, 1)) surface.drawCentred(*missed, x, y);
            }
        }
        // Counts the characters of warpLetters, so four found letters at stage 4 show the message.
        if (r.stage == 4 && r.warpLetters.size() == 4 && small_)
            drawTextCentred(surface, *small_, a + 320, b + 408, "All four WARP letterz of this world found!", yellow, 2);
    }
    if (perfect(r))
        if (const Image* p = cache_.image(paths::perfectPicture)) surface.draw(*p, a + 60, b + 112);
}

void Frontend::drawBattleResult(Surface& surface, int32_t a, int32_t b) {
    const ResultRecord& r = result_;
    if (const Image* bg = pcx(paths::battleResultPicture)) surface.draw(*bg, a, b);
    // A player index from outside is trusted only within the four sides.
    const bool localWon = r.localPlayer >= 0 && r.localPlayer < 4 && r.players[r.localPlayer].winner;
    if (large_) drawTextShadowed(surface, *large_, a + 60, b + 24, localWon ? "Victory!" : "Battle Statz", yellow, 2);
    if (!medium_) return;
    int32_t active = 0;
    for (const BattleStats& p : r.players) active += p.active ? 1 : 0;
    // The columns share 415 pixels: three active players get 138 each.
    const int32_t w = active > 0 ? 415 / active : 90;
    int32_t x = a + 215;
    for (int32_t i = 0; i < 4; ++i) {
        const BattleStats& p = r.players[i];
        if (!p.active) continue;
        const std::string name = r.playerNames[i].empty() ? defaultPlayerNames[i] : r.playerNames[i];
        // A name wider than its column minus 4 drops to the small font when one exists.
        const Font& nameFont = small_ && textWidth(*medium_, name) > w - 4 ? *small_ : *medium_;
        drawTextShadowed(surface, nameFont, x, b + 110, name, playerColours[i], 2);
        if (p.winner) drawTextShadowed(surface, *medium_, x, b + 135, "Winner", yellow, 2);
        for (int32_t j = 0; j < 7; ++j)
            drawTextShadowed(surface, *medium_, x, b + 180 + 36 * j, std::to_string(p.counters[j]), white, 2);
        x += w;
    }
    // The labels are drawn once in the left column, whichever players are active.
    for (int32_t j = 0; j < 7; ++j) drawTextShadowed(surface, *medium_, a + 40, b + 180 + 36 * j, battleLabels[j], yellow, 2);
}

void Frontend::drawCredits(Surface& surface, int32_t a, int32_t b) {
    if (const Image* bg = pcx(paths::creditsPicture)) surface.draw(*bg, a, b);
    if (!medium_) return;
    // Scrolls 40 pixels per second of time_: after 5000 ms the text starts at 480 − 200 = 280.
    const int32_t scrolled = static_cast<int32_t>(static_cast<uint64_t>(time_) * 40 / 1000);
    int32_t y = 480 - scrolled;
    for (const CreditsLine& line : credits_) {
        const Font& f = line.heading || !small_ ? *medium_ : *small_;
        if (line.text.empty()) {
            // Empty lines become gaps of a third of the font height.
            y += f.height / 3;
            continue;
        }
        for (const std::string& text : wrapText(f, line.text, 600)) {
            // Only lines at least partly on screen are drawn, but every line still moves y down.
            if (y > -f.height && y < 480) drawTextCentred(surface, f, a + 320, b + y, text, line.heading ? yellow : white, 2);
            y += f.height * 3 / 4;
        }
    }
}

}  // namespace zorbit
