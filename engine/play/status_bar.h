#pragma once
// The in-level status bar: 160 pixels at the right or left edge of the
// picture, or folded away to a small sprite. Five tabs (grunts and ovens,
// resources with the inventory chips, roster statistics, battle players,
// game buttons), a roster of fifteen slots with side tabs, its hit areas and
// the named hot spots that test scripts click. Level play owns the bar,
// draws it after the level view, hands it the pointer and carries out what
// it reports.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zorbit {

class Game;
class Image;
class ImageCache;
class Surface;

namespace bar {
constexpr int32_t width = 160;
// Modes.
constexpr int32_t right = 0, left = 1, folded = 2;
// Tabs.
constexpr int32_t gruntsTab = 0, resourcesTab = 1, statisticsTab = 2, battleTab = 3, gameTab = 4;
// Codes of the game tab's buttons that handlePointer returns.
constexpr int32_t none = 0, pause = 1, quit = 2, save = 3, load = 4, settings = 5, help = 6, destruct = 7;
}  // namespace bar

// The map colour of a grunt colour name (any other name: ORANGE's).
uint32_t mapColour(const std::string& colourName, bool selected);

struct BarPointer {
    int32_t x = -1, y = -1;  // picture pixels
    bool left = false, right = false;
};

struct BarDrop {
    int32_t slot = -1;  // inventory slot
    int32_t x = 0, y = 0;  // picture pixels where it was released
};

class StatusBar {
public:
    StatusBar(ImageCache& cache, int32_t pictureWidth, int32_t pictureHeight);

    void resize(int32_t pictureWidth, int32_t pictureHeight);

    int32_t mode() const { return mode_; }
    int32_t restoreMode() const { return restoreMode_; }
    // Changing to folded remembers the mode and clears the drag and the
    // chosen slot.
    void setMode(int32_t mode);
    int32_t tab() const { return tab_; }
    void setTab(int32_t tab);
    // The bar's left edge in picture pixels (0 at the left edge).
    int32_t barX() const;

    // Level play's state the bar shows.
    void setPaused(bool paused) { paused_ = paused; }
    // Group number 1 to 9 → the grunt ids stored in it (level play owns it).
    void setGroups(const std::map<int32_t, std::vector<int32_t>>* groups) { groups_ = groups; }
    void setPlacingGrunt(bool placing) { placingGrunt_ = placing; }
    // The item the resource machine holds (empty: none); its grey chip shows
    // in the machine's window.
    void setMachineItem(const std::string& item) { machineItem_ = item; }
    int32_t chosenBattlePlayer() const { return chosenBattlePlayer_; }

    void syncRoster(const Game& game);
    int32_t rosterGrunt(int32_t slot) const;  // 0 = empty
    bool sideTabOpen(int32_t slot) const;

    // now: level time in milliseconds (chip falls, the selection bar).
    void draw(Surface& surface, const Game& game, int32_t levelNumber, uint64_t now);
    void drawSideTabs(Surface& surface, const Game& game);

    // One pass of pointer input; returns a game button code (bar::none
    // when there is none) and records the other actions below.
    int32_t handlePointer(const BarPointer& pointer, const Game& game, uint64_t now);
    // Whether the last handlePointer consumed the click.
    bool tookClick() const { return tookClick_; }
    // The mode requested by a BARLEFT/BARRIGHT/BARMIN click or by a double
    // click on the folded sprite, once.
    std::optional<int32_t> takeRequestedMode();
    // The grunt chosen by a click on a roster row, side tab or battle row,
    // once; doubleClick tells whether it was the second of a double click.
    std::optional<int32_t> takeChosenGrunt(bool* doubleClick = nullptr);
    // The goo slot chosen by a click on a filled oven, once.
    std::optional<int32_t> takeChosenOven();
    int32_t draggedSlot() const { return dragSlot_; }  // -1: none
    std::optional<BarDrop> takeDrop();

    // Picture position of a named element ("BARLEFT", "ARROW:3", "PAUSE", ...).
    std::optional<std::pair<int32_t, int32_t>> hotSpot(const std::string& name) const;

private:
    struct Rect {
        int32_t left = 0, top = 0, width = 0, height = 0;
        bool contains(int32_t x, int32_t y) const {
            return x >= left && y >= top && x < left + width && y < top + height;
        }
    };
    static constexpr int32_t kRosterSize = 15;

    const Image* picture(const std::string& name, int32_t n, const std::string& variant = {}) const;
    void drawPicture(Surface& surface, const std::string& name, int32_t n, int32_t x, int32_t y,
                     const std::string& variant = {}) const;
    // The rectangle the picture covers when anchored at (x, y); empty without picture.
    std::optional<Rect> area(const std::string& name, int32_t n, int32_t x, int32_t y) const;
    std::string teamVariant(const Game& game) const;
    void drawTabStrip(Surface& surface, const Game& game) const;
    void drawGruntsTab(Surface& surface, const Game& game) const;
    void drawResourcesTab(Surface& surface, const Game& game, uint64_t now) const;
    void drawStatisticsTab(Surface& surface, const Game& game, uint64_t now) const;
    void drawBattleTab(Surface& surface, const Game& game) const;
    void drawGameTab(Surface& surface, int32_t levelNumber) const;
    void drawGruntIcons(Surface& surface, const Game& game, int32_t gruntId, int32_t healthX, int32_t toolX,
                        int32_t toyX, int32_t y) const;
    int32_t ovenInUse(const Game& game) const;
    std::vector<int32_t> battleRows(const Game& game) const;
    std::string buttonPicture(size_t button) const;

    int32_t handleBar(const Game& game, uint64_t now);
    bool handleSideTabs(bool click, bool rightClick, uint64_t now);
    // Remembers the click on target; true when it completes a double click.
    bool doubleClick(int32_t target, uint64_t now);

    ImageCache& cache_;
    int32_t width_, height_;
    int32_t mode_ = bar::right, restoreMode_ = bar::right, tab_ = bar::gruntsTab;
    bool paused_ = false, placingGrunt_ = false, tookClick_ = false;
    const std::map<int32_t, std::vector<int32_t>>* groups_ = nullptr;
    int32_t chosenBattlePlayer_ = 0;
    int32_t dragSlot_ = -1;
    std::string machineItem_;

    std::array<int32_t, kRosterSize> roster_{};
    std::array<bool, kRosterSize> sideOpen_{};

    int32_t pointerX_ = -1, pointerY_ = -1;
    bool wasLeft_ = false, wasRight_ = false;

    std::optional<int32_t> requestedMode_;
    std::optional<int32_t> chosenGrunt_;
    bool chosenDouble_ = false;
    std::optional<int32_t> chosenOven_;
    int32_t ovenSlot_ = -1;  // the last chosen goo slot, drawn empty while its grunt is placed
    std::optional<BarDrop> drop_;

    // Double clicks: statistics row r is target r, side tab r is 100 + r,
    // the folded sprite 200; -1 is no target.
    int32_t lastTarget_ = -1;
    uint64_t lastClickTime_ = 0;
};

}  // namespace zorbit
