#pragma once
// Draws a loaded level: its tile planes with scroll factors and wrapping,
// and its objects as sprites in a stable back-to-front order, animated by
// the level clock. Grunts, effects and scene changes come from the owner.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/grunt_graphics.h"
#include "engine/anim/image_cache.h"
#include "engine/level/wwd.h"
#include "engine/picture/surface.h"

namespace zorbit {

struct ViewItem {
    const Animation* animation = nullptr;
    const Image* picture = nullptr;
    bool once = false;
    int32_t x = 0, y = 0;
    bool mirrored = false;
    int layer = 0;
    int32_t key = 0, depth = 0;
    uint64_t sequence = 0;
    int32_t objectIndex = -1, objectId = 0;
    bool hidden = false;
    int64_t start = 0, end = -1;  // level milliseconds; end -1: never ends
    std::string animationPath, imageSetPath;
};

struct SpriteDescription {
    std::string imageSet, animationPath;
    bool animated = false;
    int32_t frame = 1;
    bool layerFromZ = true;
    int32_t fixedKey = 0;
    std::string variant;
    int32_t dx = 0, dy = 0;
    bool depthAtAnchor = false;
};

struct AnimatedItem {
    uint64_t sequence;
    std::string animationPath;
    int32_t x, y;
    int64_t sinceStart;
    bool once;
    const Animation* animation;
};

struct LevelViewStats {
    int32_t mainWidth = 0, mainHeight = 0;
    size_t hidden = 0;        // objects without a sprite ("verborgen")
    size_t withoutPicture = 0;  // objects whose sprites found no picture ("ohne Bild")
    size_t missingTiles = 0;
    size_t animated = 0;
    size_t stillFallbacks = 0;
};

// The sprites the level view makes for one object (empty: none).
std::vector<SpriteDescription> spriteDescriptions(const WwdLevel& level, const WwdObject& object);
// The team colour of a player number in a battle level or elsewhere.
std::string teamColourOf(int32_t k, bool battle);

class LevelView {
public:
    LevelView(ImageCache& cache, const WwdLevel& level);

    void setLeftInset(int32_t inset) { leftInset_ = inset; }
    void setVisibleWidth(int32_t width) { visibleWidth_ = width; }

    void draw(Surface& surface, int32_t cameraX, int32_t cameraY, uint32_t now, const std::vector<GruntView>& grunts);

    bool addEffect(const std::string& animation, const std::string& imageSet, int32_t x, int32_t y, uint32_t start,
                   const std::string& variant, bool onTop);
    void addItem(int32_t objectId, const std::string& imageSet, int32_t x, int32_t y, const std::string& animationPath,
                 const std::string& variant, int layerChoice);
    void moveItems(int32_t objectId, int32_t x, int32_t y);
    void hideItems(int32_t objectIndex, bool hidden);
    void removeItems(int32_t objectId);
    // With an animation path the object's first sprite plays that animation
    // once from start and keeps its last picture.
    void replacePicture(int32_t objectIndex, const std::string& imageSet, const std::string& variant,
                        const std::string& animationPath = {}, uint32_t start = 0);
    bool replaceAnimation(int32_t objectIndex, const std::string& imageSet, const std::string& animationPath,
                          const std::string& variant, uint32_t start);

    void setTile(int32_t column, int32_t row, int32_t tile);
    int32_t tileAt(int32_t column, int32_t row) const;
    uint32_t meanTileColour(int32_t tile);

    std::vector<AnimatedItem> animatedItemsIn(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                              uint32_t now) const;
    void driftBackground(int32_t cameraX, int32_t cameraY, uint32_t now, int32_t screenWidth, int32_t screenHeight,
                         bool statusBarShown);

    const LevelViewStats& stats() const { return stats_; }
    size_t itemCount() const { return items_.size(); }
    const std::vector<ViewItem>& items() const { return items_; }
    const std::vector<ViewItem>& effects() const { return effects_; }
    size_t gruntFallbacks() const { return gruntAnimations_.fallbacks(); }
    // The animation a grunt shows (the same choice drawing makes).
    const GruntChoice& gruntChoice(const GruntView& grunt) { return gruntAnimations_.choose(*cache_, grunt); }
    int32_t backgroundX() const { return bx_; }
    int32_t backgroundY() const { return by_; }

private:
    struct Layer {
        const WwdPlane* plane;
        std::vector<int32_t> tiles;
        TileSet tileSet;
        bool background = false;
    };
    void drawPlane(Surface& surface, Layer& layer, int32_t cameraX, int32_t cameraY);
    bool collect(const ViewItem& item, uint32_t now, int32_t cameraX, int32_t cameraY, const Surface& surface,
                 std::vector<DrawEntry>& out) const;

    ImageCache* cache_;
    const WwdLevel* level_;
    std::vector<Layer> layers_;
    size_t mainLayer_ = 0;
    int32_t bx_ = 0, by_ = 0;
    int32_t mainWidthPx_ = 0, mainHeightPx_ = 0, backWidthPx_ = 0, backHeightPx_ = 0;
    int32_t lastCameraX_ = 0, lastCameraY_ = 0;
    int64_t lastDrift_ = -1;
    int32_t leftInset_ = 0, visibleWidth_ = 0;
    std::vector<ViewItem> items_, effects_;
    uint64_t sequence_ = 0;
    std::map<int32_t, uint32_t> meanColours_;
    LevelViewStats stats_;
    GruntAnimations gruntAnimations_;
};

}  // namespace zorbit
