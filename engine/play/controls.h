#pragma once
// The in-level controls: the camera moved by keys and the screen's edges,
// hot keys, bookmarks, groups, the action menu, pending tool, toy and item
// orders, deploying, and every mouse gesture turned into a command issued
// through the game, so that recordings and network matches see exactly
// what the player did. The controls see the level through ControlledLevel
// alone. What they draw (the aiming line, the selection box, the action
// menu, the camera mark and the cursor) is in controls_drawing.cpp.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/frame_input.h"
#include "engine/platform/pointer_gestures.h"

namespace zorbit {

class ControlledLevel;
class Surface;
struct Grunt;

class Controls {
public:
    explicit Controls(ControlledLevel& level);

    // Edge and arrow scrolling of one step; the camera is then limited.
    void scrollCamera(const FrameInput& input, uint32_t stepMs);
    // controlsStep: hot keys first, then the mouse.
    void step(const FrameInput& input);
    // The status bar took this step's click or reported a button.
    void setBarTookClick(bool took) { barTookClick_ = took; }
    void barReportedButton() { followed_ = 0; }

    // The archive directory of the cursor to draw.
    std::string cursorImage() const;
    // The aiming line, the selection box and the action menu.
    void drawOverlays(Surface& surface) const;
    void drawCursor(Surface& surface) const;
    bool hasPointerPicture() const;
    // The camera sprite while a grunt is followed.
    void drawFollowMark(Surface& surface) const;

    // Esc: clears the selection and anything pending; false when there was nothing.
    bool cancel();
    // Forgets pending orders, the menu and the gestures (checkpoint, load).
    void reset();

    // What the status bar shows and scripts may ask.
    const std::map<int32_t, std::vector<int32_t>>& groups() const { return groups_; }
    int32_t followedGrunt() const { return followed_; }
    int32_t menuGrunt() const { return menuGrunt_; }
    int32_t pendingOrder() const { return pendingKind_; }
    int32_t pendingSlot() const { return pendingSlot_; }
    bool deployMode() const { return deployMode_; }
    const std::vector<std::pair<int32_t, int32_t>>& bookmarks() const { return bookmarks_; }
    int32_t currentBookmark() const { return bookmark_; }

    static constexpr int32_t menuWidth = 72, menuHeight = 47;

private:
    // The action menu's two buttons, relative to its top-left corner.
    static constexpr int32_t menuToolX = 12, menuToyX = 40, menuButtonY = 14, menuButtonSize = 24;
    // The tile of a level pixel (rounded towards minus infinity).
    static int32_t tileOf(int32_t levelPixel);
    static bool living(const Grunt& g);

    void hotKey(int32_t code, const FrameInput& input);
    void ctrlHotKey(int32_t code);
    void pendingKeys(const FrameInput& input);
    void mouse(const FrameInput& input);
    void handleGesture(const PointerEvent& event);
    void rightClick(const PointerEvent& event, int32_t column, int32_t row);
    bool menuClick(const PointerEvent& event);
    void click(const PointerEvent& event, int32_t column, int32_t row);
    void plainClick(const PointerEvent& event, int32_t column, int32_t row);
    void startOrder(int32_t kind);
    void marker(int32_t column, int32_t row, bool toolOrToy);
    void setBarMode(int32_t mode);
    void centreOnSelection();
    void centreOnTile(int32_t column, int32_t row);
    void updateFollowing();
    bool nothingPending() const;
    bool gruntsReadyToDeploy() const;
    // The single selected grunt of the local player, or none.
    const Grunt* soleSelected() const;
    const std::vector<int32_t>& selection() const;
    int32_t gruntAt(int32_t worldX, int32_t worldY, int32_t column, int32_t row) const;
    bool validToolTarget(int32_t column, int32_t row) const;
    std::string itemCursor(const std::string& item) const;
    bool overMenu() const;
    bool pointerOnValidTarget() const;

    ControlledLevel& level_;
    PointerGestures gestures_;
    bool barTookClick_ = false;
    int32_t pointerX_ = -1, pointerY_ = -1;
    bool leftDown_ = false;
    bool pressing_ = false;
    int32_t pressX_ = 0, pressY_ = 0;
    bool leftBefore_ = false;

    int32_t menuGrunt_ = 0, menuLeft_ = 0, menuTop_ = 0;
    int32_t pendingKind_ = 0;  // 0 none, 1 tool, 2 toy
    int32_t pendingGrunt_ = 0;
    uint64_t pendingSince_ = 0;
    int32_t pendingSlot_ = -1;
    bool deployMode_ = false;
    int32_t ovenDrag_ = -1;  // goo slot of a grunt carried from an oven
    int32_t lastGrunt_ = 0, lastGruntX_ = 0, lastGruntY_ = 0;
    int64_t lastGruntTime_ = -1;
    int32_t deployColumn_ = 0, deployRow_ = 0;
    int64_t deployClickTime_ = -1;
    std::vector<std::pair<int32_t, int32_t>> bookmarks_;
    int32_t bookmark_ = -1;
    int32_t exitIndex_ = -1;
    std::map<int32_t, std::vector<int32_t>> groups_;
    int32_t followed_ = 0;
    uint64_t followSince_ = 0;
    bool tBefore_ = false, yBefore_ = false;
};

}  // namespace zorbit
