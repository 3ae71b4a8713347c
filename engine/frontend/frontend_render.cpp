// Drawing the title, the menu screens and the loading screen.

#include <algorithm>

#include "engine/anim/image_cache.h"
#include "engine/data/game_exe.h"
#include "engine/data/rez_archive.h"
#include "engine/formats/pcx.h"
#include "engine/frontend/frontend.h"
#include "engine/frontend/frontend_drawing.h"
#include "engine/frontend/frontend_paths.h"
#include "engine/picture/surface.h"
#include "engine/base/log.h"
#include "engine/picture/text_drawing.h"

namespace zorbit {

namespace {

// Colours packed as 0xRRGGBB, the same layout the drawing helpers write.
constexpr uint32_t yellow = 0xFFD800, white = 0xFFFFFF, grey = 0x808080, black = 0, versionYellow = 0xFFFF00;
// Executable texts of the loading screen.
constexpr uint32_t customHeading = 33184, battleHeading = 33182, areaHeadingBase = 33197,
                   trainingHeadingBase = 33185, loadingFooter = 33179, pressAnything = 33064;
// The bar fills over this much mode time. From then on, the loading screen is dimmed and shows the
// text that asks for a key.
constexpr uint32_t loadingBarMs = 1500;

// One row of the options page: its y in the 640 × 480 frame and the number drawn there.
struct OptionValue {
    int32_t y;
    int32_t value;
};

}  // namespace

// Decoded once and kept; a missing or broken file is logged once and stays missing.
const Image* Frontend::pcx(const std::string& path) {
    auto it = pcx_.find(path);
    if (it != pcx_.end()) return it->second.get();
    std::unique_ptr<Image> picture;
    if (!archives_.find(path)) {
        logMessage("Frontend: PCX fehlt: %s", path.c_str());
    } else {
        try {
            picture = std::make_unique<Image>(pcxImage(decodePcx(archives_.read(path))));
        } catch (const std::exception& e) {
            logMessage("Frontend: PCX nicht lesbar: %s (%s)", path.c_str(), e.what());
        }
    }
    // A null result is stored too, so a failed path is neither searched for nor logged again.
    return pcx_.emplace(path, std::move(picture)).first->second.get();
}

// The title picture shown, decoded now; only it and its darkened copy are kept.
const Image* Frontend::menuBackground() {
    // Without title pictures, every caller draws no background.
    if (titlePaths_.empty()) return nullptr;
    // An out-of-range index shows the first or the last picture instead.
    const int32_t index = std::clamp(titleShown_, 0, static_cast<int32_t>(titlePaths_.size()) - 1);
    // titleDecoded_ starts at -1, so the first call always decodes. Later calls decode only when
    // the shown picture changes.
    if (index != titleDecoded_) {
        titleDecoded_ = index;
        titlePicture_.reset();
        titleDark_.reset();
        const std::string& path = titlePaths_[index];
        // A path that failed once is skipped, leaving both pictures null.
        if (!badPictures_.count(path)) {
            try {
                titlePicture_ = std::make_unique<Image>(pcxImage(decodePcx(archives_.read(path))));
                titleDark_ = std::make_unique<Image>(darkenedForMenus(*titlePicture_));
            } catch (const std::exception& e) {
                badPictures_.insert(path);
                logMessage("Frontend: PCX nicht lesbar: %s (%s)", path.c_str(), e.what());
            }
        }
    }
    // Title mode shows the picture as it is; every other mode gets the darkened copy.
    return mode_ == FrontendMode::title ? titlePicture_.get() : titleDark_.get();
}

// Walks the cursor's frames by the running time modulo their total duration. An ANI picture q maps
// into 1 to 15: q of 0 or 1 gives 1, and 17 gives 2. Without usable timing, each picture lasts 100
// ms, so at 1234 ms it is picture 13.
int32_t Frontend::pointerPicture() const {
    const int64_t t = blink_;
    if (cursor_ && cursorDuration_ > 0) {
        int64_t rest = t % cursorDuration_;
        for (const AniFrame& f : cursor_->frames) {
            if (rest < f.duration) {
                const int32_t q = f.picture;
                return ((q < 2 ? 0 : q - 1) % 15) + 1;
            }
            rest -= f.duration;
        }
    }
    return static_cast<int32_t>((t / 100) % 15) + 1;
}

void Frontend::drawPointer(Surface& surface, int32_t x, int32_t y) {
    // If the cache has no such frame, no pointer is drawn.
    if (const Image* p = cache_.frame(paths::cursorPictures, pointerPicture())) drawCentredBySize(surface, *p, x, y);
}

void Frontend::render(Surface& surface) {
    // Taking the surface's size each time keeps the frame centred; for example, 800 × 600 puts it
    // at (80, 60).
    setPictureSize(surface.width(), surface.height());
    surface.fill(0);
    const int32_t a = frameX(), b = frameY();
    switch (mode_) {
        case FrontendMode::title:
            // Without title pictures the title stays black and still waits for input.
            if (const Image* picture = menuBackground()) surface.draw(*picture, a, b);
            break;
        case FrontendMode::menu: drawMenu(surface, a, b); break;
        case FrontendMode::loading: drawLoading(surface, a, b); break;
        case FrontendMode::help:
            if (const Image* picture = pcx(paths::helpPicture)) surface.draw(*picture, a, b);
            break;
        case FrontendMode::credits: drawCredits(surface, a, b); break;
        case FrontendMode::result:
            if (result_.isBattle) drawBattleResult(surface, a, b);
            else drawResult(surface, a, b);
            break;
    }
}

void Frontend::drawMenu(Surface& surface, int32_t a, int32_t b) {
    if (const Image* background = menuBackground()) surface.draw(*background, a, b);
    // The options title sits lowest, at 40. The custom screen and those after it use 16, and
    // earlier screens 8.
    const int32_t titleY = screen_ == menu::options ? 40 : screen_ >= menu::custom ? 16 : 8;
    if (const Image* title = cache_.frame(screenTitlePictures(), 1)) surface.draw(*title, a + 320 - title->width / 2, b + titleY);

    for (size_t i = 0; i < items_.size(); ++i) {
        const MenuItem& item = items_[i];
        const bool isHovered = static_cast<int32_t>(i) == hovered_;
        // An item both hovered and pressed moves 2 pixels right and down.
        const int32_t shift = isHovered && static_cast<int32_t>(i) == pressed_ ? 2 : 0;
        const int32_t x = a + item.x + shift, y = b + item.y + shift;
        if (item.text) {
            if (medium_) {
                const uint32_t colour = !item.enabled ? grey : isHovered ? white : yellow;
                drawTextShadowed(surface, *medium_, x, y, item.label, colour, 2);
            }
        } else if (const Image* p = cache_.frame(item.pictures, !item.enabled ? 3 : isHovered ? 2 : 1)) {
            surface.draw(*p, x, y);
        }
    }
    if (hovered_ >= 0 && hovered_ < static_cast<int32_t>(items_.size())) {
        const MenuItem& item = items_[hovered_];
        // The pointer sits 30 pixels left of the hovered item, level with its middle.
        drawPointer(surface, a + item.x - 30, b + item.y + item.height / 2);
    }
    // The caret blinks behind the text being typed.
    if (const std::string* field = editedField(); field && (blink_ / 500) % 2 == 0) {
        // The caret is drawn 2 pixels right of the entry, half its height tall, for 500 ms on and
        // 500 ms off.
        const char* entry = editing_ == 1 ? "NAME" : "ADDRESS";
        for (const MenuItem& item : items_)
            if (item.name == entry) surface.fillRect(a + item.x + item.width + 2, b + item.y + item.height / 4, 3, item.height / 2, white);
    }
    if (screen_ == menu::options) drawOptions(surface, a, b);
    // Status text appears only on the multiplayer screen and on the host, join and lobby screens.
    if (small_ && (screen_ == menu::multi || screen_ >= menu::host) && !status_.empty())
        drawTextCentred(surface, *small_, a + 320, b + 446, status_, yellow, 2);
    if (screen_ == menu::stages && small_) {
        int32_t stage = 1;
        // A hovered "STAGE3" shows stage 3; otherwise stage 1's title is shown.
        if (hovered_ >= 0 && items_[hovered_].name.rfind("STAGE", 0) == 0) stage = std::atoi(items_[hovered_].name.c_str() + 5);
        const std::string path = stageLevelPath(area_, stage);
        // The title is shown only if the stage's level exists in the archives.
        if (archives_.find(path)) drawTextCentred(surface, *small_, a + 320, b + 434, titles_->title(path), yellow, 2);
    }
    if (screen_ == menu::custom && customs_.empty() && medium_)
        drawTextCentred(surface, *medium_, a + 320, b + 200, "No custom levelz in the Custom folder", yellow, 2);
    if (tiny_ && !version_.empty()) drawText(surface, *tiny_, a + 5, b + 453, version_, versionYellow);
}

void Frontend::drawOptions(Surface& surface, int32_t a, int32_t b) {
    if (!medium_) return;
    static const char* const labels[5] = {"Sound Effectz", "Voicez", "Music", "Scroll Speed", "Skip Intro Movies"};
    const OptionValue values[4] = {{140, settings_.soundVolume},
                                   {190, settings_.voiceVolume},
                                   {240, settings_.musicVolume},
                                   {290, settings_.scrollSpeed}};
    // Five labels stand 50 pixels apart from y 140. Only the first four get a number, centred at x
    // 455 on the same rows.
    for (int32_t r = 0; r < 5; ++r) drawTextShadowed(surface, *medium_, a + 90, b + 140 + 50 * r, labels[r], white, 2);
    for (const OptionValue& v : values)
        drawTextCentred(surface, *medium_, a + 455, b + v.y, std::to_string(v.value), yellow, 2);
}

void Frontend::drawLoading(Surface& surface, int32_t a, int32_t b) {
    // Training uses area 0, whose path builder returns the training picture.
    if (const Image* background = pcx(paths::areaPicture(loadingKind_ == LoadingKind::training ? 0 : area_)))
        surface.draw(*background, a, b);
    const ByteView exe(exe_.data(), static_cast<uint32_t>(exe_.size()));
    uint32_t heading = 0;
    switch (loadingKind_) {
        case LoadingKind::custom: heading = customHeading; break;
        case LoadingKind::battle: heading = battleHeading; break;
        // The campaign heading is offset by the area clamped to 1 to 8, and the training heading
        // by the stage number, at least 1.
        case LoadingKind::campaign: heading = areaHeadingBase + static_cast<uint32_t>(std::clamp(area_, 1, 8)); break;
        case LoadingKind::training: heading = trainingHeadingBase + static_cast<uint32_t>(std::max(loadingNumber_, 1)); break;
    }
    if (medium_) drawTextCentred(surface, *medium_, a + 320, b + 7, exeString(exe, heading), black, 0);
    if (small_) {
        // The stage within an area counts 1 to 4; for example, level 7 is stage 3.
        if (loadingKind_ == LoadingKind::campaign && loadingNumber_ >= 1 && loadingNumber_ <= 32)
            drawTextCentred(surface, *small_, a + 320, b + 50, "Stage " + std::to_string((loadingNumber_ - 1) % 4 + 1), black, 0);
        drawTextCentred(surface, *small_, a + 320, b + 380, titles_->title(loadingPath_), black, 0);
        drawTextCentred(surface, *small_, a + 320, b + 444, exeString(exe, loadingFooter), black, 0);
    }

    const std::string bar = paths::loadingBar;
    if (const Image* empty = cache_.frame(bar, 1)) {
        const int32_t x0 = a + 320 - empty->width / 2, y0 = b + 412;
        surface.draw(*empty, x0, y0);
        // Without both the fill and end frames, only the empty bar is drawn.
        if (archives_.find(bar + "/FRAME002.PID") && archives_.find(bar + "/FRAME003.PID")) {
            const Image* fill = cache_.frame(bar, 2);
            const Image* end = cache_.frame(bar, 3);
            // Progress is in thousandths of loadingBarMs: at 750 ms it is 500. With a 400-pixel
            // bar and a 16-pixel end piece, the fill then reaches 180 pixels past the 24-pixel
            // start.
            const int32_t filled = static_cast<int32_t>(std::min<uint32_t>(1000, time_ * 1000 / loadingBarMs));
            const int32_t length = filled * (empty->width - end->width - 24) / 1000;
            // Fill pieces are placed every 8 pixels from the start offset.
            for (int32_t off = 24; off < length + 24; off += 8) surface.draw(*fill, x0 + off, y0);
            // The last piece is another fill piece until the bar is full, then the end piece.
            surface.draw(filled < 1000 ? *fill : *end, x0 + length + 24, y0);
        }
    }
    // Equivalent to time_ of at least loadingBarMs: the whole frame is dimmed and the wrapped text
    // is drawn over it.
    if (time_ > loadingBarMs - 1 && medium_) {
        halveRect(surface, a, b, 640, 480);
        drawWrappedBlock(surface, *medium_, a, b, 640, 480, exeString(exe, pressAnything));
    }
}

}  // namespace zorbit
