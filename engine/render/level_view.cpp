/*
 * Turns a level's planes into tile layers and the main plane's objects into sprite items, then
 * draws a frame. The constructor runs spriteDescriptions over each object and stores one ViewItem
 * per sprite that has a picture. draw first paints every plane, then gathers the visible items,
 * the unexpired effects and the grunt sprites, and sorts them by layer, key, depth and sequence.
 * The running sequence_ counter is shared by loaded items, added items and effects, so that ties
 * keep the order of creation. Level play changes items through their object id or object index,
 * edits main-plane tiles and drifts the background.
 */
#include "engine/render/level_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/data/rez_archive.h"
#include "engine/render/camera.h"
#include "engine/base/text.h"

namespace zorbit {

namespace {

// Indexed by team number 0 to 3, through teamColourOf.
const char* const kTeamColours[4] = {"ORANGE", "GREEN", "BLUE", "RED"};
// Indexed by a puddle's value1. Any index outside 0 to 16 gives no variant.
const char* const kPuddleColours[17] = {"ORANGE", "GREEN", "BLUE",  "RED",     "PURPLE", "YELLOW",
                                        "HOTPINK", "BLACK", "DKBLUE", "DKGREEN", "TURQ",   "DKRED",
                                        "PINK",   "DKYELLOW", "GREY", "CYAN",    "WHITE"};

// "A/B/C" gives "C". A path without a slash is returned whole.
std::string lastComponent(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The trailing slash in the second test means that only the directory itself and paths under it
// match, not a sibling whose name merely starts the same way.
bool neverDrawn(const std::string& dir) {
    return dir == "GAME/IMAGEZ/MAPSMITHONLY" || startsWith(dir, "GAME/IMAGEZ/MAPSMITHONLY/");
}

// Where a picture drawn centred at y touches the ground: the depth of sprites.
// Offsets come from picture files and y may come from a level file.
int32_t bottomEdge(const Image& p, int32_t y) {
    // For example, offsetY 4, height 40 and y 100 give 4 + 40 + 100 - 20 = 124.
    return levelPixels(int64_t(p.offsetY) + p.height + y - p.height / 2);
}

// Rounds toward negative infinity, where C++ division truncates. For -7 / 32, q is 0, the
// remainder is non-zero and the signs differ, so the result is -1.
int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// For a positive b the result lies in [0, b). For example, -7 mod 32 gives -7 - (-1 × 32) = 25.
int64_t floorMod(int64_t a, int64_t b) { return a - floorDiv(a, b) * b; }

// Power-up icons get red or green glitter according to their last path component. Any other
// power-up returns here with none, even one whose name starts with SECRET. Outside the power-ups,
// only SECRET names glitter, in gold.
std::string glitterOf(const std::string& r) {
    std::string last = lastComponent(r);
    if (r.find("/INGAMEICONZ/POWERUPZ/") != std::string::npos) {
        for (const char* red : {"GHOST", "SUPERSPEED", "INVULNERABILITY", "CONVERSION", "DEATHTOUCH", "ROIDZ", "REACTIVEARMOR"})
            if (last == red) return "GAME/IMAGEZ/GLITTERRED";
        for (const char* green : {"BLACKSCREEN", "MINICAM", "RANDOMCOLORZ", "SCREENSHAKE"})
            if (last == green) return "GAME/IMAGEZ/GLITTERGREEN";
        return "";
    }
    return startsWith(last, "SECRET") ? "GAME/IMAGEZ/GLITTERGOLD" : "";
}

// The level's own directory: the area folder of the "LEVEL" image set prefix.
std::string levelDirectory(const WwdLevel& level) {
    // Only a level that declares the "LEVEL" prefix has one. The result is the resolved "LEVEL_X"
    // cut at its first slash, so "AREA3/IMAGEZ/X" gives "AREA3". A result without a slash is kept
    // whole.
    for (const std::string& prefix : level.imageSetPrefixes)
        if (prefix == "LEVEL") {
            std::string r = level.resolveImageSet("LEVEL_X");
            return r.substr(0, r.find('/'));
        }
    return "";
}

SpriteDescription animated(const std::string& set, const std::string& path = {}) {
    SpriteDescription d;
    d.imageSet = set;
    d.animationPath = path;
    d.animated = true;
    return d;
}

// The frame comes from the object's w, so a w of 0 or below still shows frame 1.
SpriteDescription still(const std::string& set, int32_t frame) {
    SpriteDescription d;
    d.imageSet = set;
    d.frame = frame < 1 ? 1 : frame;
    return d;
}

// Turns off layerFromZ, so the constructor puts the sprite in layer 0 with this fixed key, instead
// of in layer 1 keyed by the object's z.
SpriteDescription withKey(SpriteDescription d, int32_t key) {
    d.layerFromZ = false;
    d.fixedKey = key;
    return d;
}

}  // namespace

// On battle levels, teams 0 to 3 map to the four team colours. Elsewhere only 0 gives ORANGE. Any
// other value gives an empty variant.
std::string teamColourOf(int32_t k, bool battle) {
    if (battle) return k >= 0 && k < 4 ? kTeamColours[k] : "";
    return k == 0 ? "ORANGE" : "";
}

std::vector<SpriteDescription> spriteDescriptions(const WwdLevel& level, const WwdObject& o) {
    std::vector<SpriteDescription> out;
    // Objects with flags3 bit 1 set yield no sprites, and the constructor counts them as hidden.
    if (o.flags3 & 1) return out;
    // Battle levels are recognised only by "Battlez" in the level name.
    const bool battle = level.name.find("Battlez") != std::string::npos;
    const std::string& logic = o.logic;
    // Puddles ignore the object's image set and always use the shared puddle animation with key
    // 75.
    if (logic == "GruntPuddle") {
        SpriteDescription d = withKey(animated("ZORBIT/IMAGEZ/GRUNTPUDDLE", "ZORBIT/ANIZ/GRUNTPUDDLE/GRUNTPUDDLE2.ANI"), 75);
        d.variant = o.value1 >= 0 && o.value1 < 17 ? kPuddleColours[o.value1] : "";
        out.push_back(d);
    } else {
        const std::string r = o.imageSet.empty() ? "" : level.resolveImageSet(o.imageSet);
        // Without a resolvable image set, or with one under MAPSMITHONLY, the object yields
        // nothing.
        if (r.empty() || neverDrawn(r)) return out;
        const std::string levelDir = levelDirectory(level);
        if (logic == "EyeCandyAni" || logic == "BehindCandyAni") {
            std::string path;
            if (!o.animation.empty()) {
                // The animation path replaces the first "/IMAGEZ/" with "/ANIZ/" and adds ".ANI",
                // so "AREA1/IMAGEZ/TORCH" becomes "AREA1/ANIZ/TORCH.ANI". Without "/IMAGEZ/" the
                // path stays empty.
                std::string resolved = level.resolveImageSet(o.animation);
                size_t at = resolved.find("/IMAGEZ/");
                if (at != std::string::npos) path = resolved.replace(at, 8, "/ANIZ/") + ".ANI";
            }
            SpriteDescription d = animated(r, path);
            // Only BehindCandyAni is fixed behind at key 10. EyeCandyAni keeps the object's z.
            out.push_back(logic == "BehindCandyAni" ? withKey(d, 10) : d);
        } else if (logic == "BehindCandy" || logic == "DoNothing") {
            out.push_back(withKey(still(r, o.w), 10));
        } else if (logic == "InGameIcon") {
            SpriteDescription d = withKey(animated(r), 150);
            std::string last = lastComponent(r);
            // Wand and scroll colours come from extra14 1 to 6, and only outside battle. Any other
            // value gives no variant.
            if (!battle && (last == "WANDZ" || last == "SCROLLZ")) {
                static const char* const wand[7] = {"", "WHITE", "GREEN", "ORANGE", "PINK", "BLUE", "RED"};
                d.variant = o.extra14 >= 1 && o.extra14 <= 6 ? wand[o.extra14] : "";
            }
            out.push_back(d);
            std::string glitter = glitterOf(r);
            // The glitter is a second sprite with the same key 150. In the constructor it takes
            // over the icon's layer, key and depth.
            if (!glitter.empty()) out.push_back(withKey(animated(glitter), 150));
        } else if (logic == "ExitTrigger") {
            SpriteDescription d = animated(r);
            // Exits are sorted by the object's y itself rather than by their picture's bottom
            // edge.
            d.depthAtAnchor = true;
            out.push_back(d);
            // A warlord is drawn only for value5 0 to 3. Outside battle, only warlord 0 gets a
            // colour variant.
            if (o.value5 >= 0 && o.value5 <= 3) {
                static const char* const warlords[4] = {"KING", "NAPOLEAN", "PATTON", "VIKING"};
                std::string w = warlords[o.value5];
                SpriteDescription lord = animated("ZORBIT/IMAGEZ/WARLORDZ/" + w + "/IDLE", "ZORBIT/ANIZ/WARLORDZ/" + w + "/IDLE1.ANI");
                lord.variant = teamColourOf(o.value5, battle);
                out.push_back(lord);
            }
        } else if (logic == "FortressFlag") {
            SpriteDescription d = animated(r);
            d.variant = teamColourOf(o.value5, battle);
            out.push_back(d);
        } else if (logic == "GruntCreationPoint") {
            SpriteDescription d = withKey(animated(r), 50);
            // Creation points outside battle are ORANGE only when value2 is 0.
            d.variant = battle ? teamColourOf(o.value5, true) : (o.value2 == 0 ? "ORANGE" : "");
            out.push_back(d);
        } else if (logic == "InGameText" || logic == "RollingBall" || logic == "KitchenSlime" || logic == "ToobSpikez") {
            out.push_back(animated(r));
        } else if (logic == "StaticHazard") {
            // The hazard uses the level's own directory instead of the object's image set. A
            // value2 below 1 picks the GO animation, anything else IDLE.
            out.push_back(animated(levelDir + "/IMAGEZ/STATICHAZARD",
                                   levelDir + "/ANIZ/STATICHAZARD" + (o.value2 < 1 ? "GO" : "IDLE") + ".ANI"));
        } else if (logic == "UFO") {
            SpriteDescription d = animated(r, levelDir + "/ANIZ/UFO.ANI");
            d.variant = "@60";
            out.push_back(d);
            // Two spotlights sit 64 pixels to either side of the UFO, at the same height.
            for (int dx : {64, -64}) {
                SpriteDescription light = still("AREA8/IMAGEZ/SPOTLIGHT", 1);
                light.variant = "brighten";
                light.dx = dx;
                out.push_back(light);
            }
        } else if (logic == "Teleporter") {
            SpriteDescription d = withKey(animated("GAME/IMAGEZ/WORMHOLE", "GAME/ANIZ/TELEPORTER.ANI"), 80);
            // The tint depends only on whether value5 is 1.
            d.variant = o.value5 == 1 ? "#0088FF" : "#00FF00";
            out.push_back(d);
        } else if (logic == "SpotLight") {
            SpriteDescription d = still("AREA5/IMAGEZ/SPOTLIGHT", 1);
            d.variant = "brighten";
            out.push_back(d);
        } else if (logic == "RainCloud") {
            SpriteDescription d = still("AREA7/IMAGEZ/RAINCLOUD", 1);
            d.variant = "#000000";
            out.push_back(d);
        } else {
            out.push_back(still(r, o.w));
        }
    }
    // These sit at the centre of their 32-pixel tile.
    if (logic == "ExitTrigger" || logic == "GruntPuddle" || logic == "InGameIcon" || logic == "InGameText" ||
        logic == "Teleporter") {
        // Moves the sprite to the centre of its 32-pixel tile. For example, x 100 gives 100 % 32 =
        // 4, so dx grows by 12 and the sprite lands at 112, the middle of the tile from 96 to 127.
        for (SpriteDescription& d : out) {
            d.dx += 16 - o.x % 32;
            d.dy += 16 - o.y % 32;
        }
    }
    return out;
}

LevelView::LevelView(ImageCache& cache, const WwdLevel& level) : cache_(&cache), level_(&level) {
    mainLayer_ = level.mainPlaneIndex();
    // The background's position starts at the level's start point, and driftBackground moves it
    // from there.
    bx_ = level.startX;
    by_ = level.startY;
    std::string imageDir = normalizeRezPath(level.imageDir);
    for (size_t i = 0; i < level.planes.size(); ++i) {
        const WwdPlane& plane = level.planes[i];
        // A plane that names no image set takes its tiles from "ACTION".
        std::string set = plane.imageSets.empty() ? "ACTION" : plane.imageSets[0];
        Layer layer{&plane, plane.tiles, TileSet(imageDir + "/" + set), false};
        // Each distinct tile number is looked up once, so a missing tile counts once however often
        // it is used. Negative numbers are empty cells and are not counted.
        std::vector<int32_t> numbers(plane.tiles.begin(), plane.tiles.end());
        std::sort(numbers.begin(), numbers.end());
        numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
        for (int32_t n : numbers)
            if (n >= 0 && !cache.tileImage(layer.tileSet, n)) ++stats_.missingTiles;
        // A plane named BACK that is not the main plane is drawn from the drift position rather
        // than the camera. Its pixel size is the period over which that position wraps.
        if (i != mainLayer_ && normalizeRezPath(plane.name) == "BACK") {
            layer.background = true;
            backWidthPx_ = pixelSize(plane.width, plane.tileWidth);
            backHeightPx_ = pixelSize(plane.height, plane.tileHeight);
        }
        layers_.push_back(std::move(layer));
    }
    const WwdPlane& main = level.planes[mainLayer_];
    mainWidthPx_ = main.pixelWidth;
    mainHeightPx_ = main.pixelHeight;
    stats_.mainWidth = mainWidthPx_;
    stats_.mainHeight = mainHeightPx_;

    for (size_t i = 0; i < main.objects.size(); ++i) {
        const WwdObject& o = main.objects[i];
        std::vector<SpriteDescription> descriptions = spriteDescriptions(level, o);
        if (descriptions.empty()) {
            ++stats_.hidden;
            continue;
        }
        // Every sprite after an object's first takes over the first one's layer, key and depth, so
        // that all of them sort as one unit, ordered among themselves by sequence.
        const ViewItem* previous = nullptr;
        size_t before = items_.size();
        for (const SpriteDescription& d : descriptions) {
            ViewItem item;
            item.x = levelPixels(int64_t(o.x) + d.dx);
            item.y = levelPixels(int64_t(o.y) + d.dy);
            item.mirrored = (o.flags3 & 2) != 0;
            item.layer = d.layerFromZ ? 1 : 0;
            item.key = d.layerFromZ ? o.z : d.fixedKey;
            item.objectIndex = static_cast<int32_t>(i);
            item.objectId = o.id;
            const Image* first = nullptr;
            bool fallback = false;
            if (d.animated) {
                // A failed animation falls back to a still picture from the object's own resolved
                // image set, not from the description's set.
                const Animation* a = neverDrawn(d.imageSet) ? nullptr : cache.animation(d.imageSet, d.animationPath, d.variant);
                if (a && ImageCache::firstPicture(*a)) {
                    item.animation = a;
                    item.animationPath = d.animationPath;
                    item.imageSetPath = d.imageSet;
                    first = ImageCache::firstPicture(*a);
                    ++stats_.animated;
                } else {
                    ++stats_.stillFallbacks;
                    fallback = true;
                }
            }
            if (!item.animation) {
                std::string dir = fallback ? level.resolveImageSet(o.imageSet) : d.imageSet;
                if (!dir.empty() && !neverDrawn(dir)) item.picture = cache.frame(dir, d.frame, d.variant);
                item.imageSetPath = dir;
                first = item.picture;
            }
            // A sprite without a picture is skipped. If it was the first one, the next sprite
            // computes its own depth.
            if (!first) continue;
            if (previous) {
                item.layer = previous->layer;
                item.key = previous->key;
                item.depth = previous->depth;
            } else {
                item.depth = d.depthAtAnchor ? o.y : bottomEdge(*first, item.y);
            }
            // Loaded items are numbered in load order, and that number breaks ties in the sort.
            item.sequence = items_.size();
            items_.push_back(item);
            previous = &items_.back();
        }
        if (items_.size() == before) ++stats_.withoutPicture;
    }
    // Added items and effects continue the numbering from here, and each frame's grunts start from
    // it too.
    sequence_ = items_.size();
}

void LevelView::drawPlane(Surface& surface, Layer& layer, int32_t cameraX, int32_t cameraY) {
    const WwdPlane& p = *layer.plane;
    // Planes with flag 2 set, or with a non-positive tile or plane size, are not drawn. The size
    // checks also keep floorDiv and floorMod below from dividing by zero.
    if ((p.flags & 2) || p.tileWidth <= 0 || p.tileHeight <= 0 || p.width <= 0 || p.height <= 0) return;
    int64_t ox, oy;
    // The background is centred on the drift point within the visible width, or within the surface
    // width when none is set, and is shifted by the left inset.
    if (layer.background) {
        int64_t v = visibleWidth_ > 0 ? visibleWidth_ : surface.width();
        ox = int64_t(bx_) - v / 2 - leftInset_;
        oy = int64_t(by_) - surface.height() / 2;
    } else {
        // Other planes scroll at moveX and moveY percent of the camera. For example, moveX 50 with
        // cameraX 1000 gives an offset of 500.
        ox = int64_t(p.moveX) * cameraX / 100;
        oy = int64_t(p.moveY) * cameraY / 100;
    }
    const int64_t tw = p.tileWidth, th = p.tileHeight;
    const bool wrapX = p.flags & 4, wrapY = p.flags & 8;
    // Covers every tile that touches the surface. For example, oy -10 with th 32 on a 480-high
    // surface gives rows -1 to floorDiv(469, 32) = 14. Rows and columns outside a non-wrapping
    // plane are skipped.
    for (int64_t row = floorDiv(oy, th); row <= floorDiv(oy + surface.height() - 1, th); ++row) {
        int64_t r = wrapY ? floorMod(row, p.height) : row;
        if (r < 0 || r >= p.height) continue;
        for (int64_t col = floorDiv(ox, tw); col <= floorDiv(ox + surface.width() - 1, tw); ++col) {
            int64_t c = wrapX ? floorMod(col, p.width) : col;
            if (c < 0 || c >= p.width) continue;
            // Tiles are stored row by row, so the cell sits at r × width + c.
            int32_t n = layer.tiles[static_cast<size_t>(r * p.width + c)];
            if (n < 0) continue;
            if (const Image* img = cache_->tileImage(layer.tileSet, n))
                surface.draw(*img, static_cast<int32_t>(col * tw - ox), static_cast<int32_t>(row * th - oy));
        }
    }
}

namespace {
// A rough cull: the extent adds the absolute offset to the full picture size on both sides, so it
// may keep sprites that end up off the surface but never drops one that overlaps it.
bool touchesSurface(const Image& p, int32_t x, int32_t y, int32_t cameraX, int32_t cameraY, const Surface& s) {
    int64_t dx = int64_t(x) - cameraX, dy = int64_t(y) - cameraY;
    int64_t ex = std::llabs(p.offsetX) + int64_t(p.width), ey = std::llabs(p.offsetY) + int64_t(p.height);
    return dx + ex >= 0 && dy + ey >= 0 && dx - ex <= s.width() && dy - ey <= s.height();
}
}  // namespace

// Hidden items and items whose end has passed are skipped. An animated item shows the frame for
// the time since its start, and a negative frame shows nothing. Returns whether an entry was
// added.
bool LevelView::collect(const ViewItem& item, uint32_t now, int32_t cameraX, int32_t cameraY, const Surface& surface,
                        std::vector<DrawEntry>& out) const {
    if (item.hidden || (item.end >= 0 && int64_t(now) >= item.end)) return false;
    const Image* p = item.picture;
    if (item.animation) {
        int f = frameAt(item.animation->timing, int64_t(now) - item.start, item.once);
        p = f >= 0 ? item.animation->pictures[f] : nullptr;
    }
    if (!p || !touchesSurface(*p, item.x, item.y, cameraX, cameraY, surface)) return false;
    out.push_back({p, item.x, item.y, item.mirrored, item.layer, item.key, item.depth, item.sequence});
    return true;
}

void LevelView::draw(Surface& surface, int32_t cameraX, int32_t cameraY, uint32_t now,
                     const std::vector<GruntView>& grunts) {
    for (Layer& layer : layers_) drawPlane(surface, layer, cameraX, cameraY);

    // Effects past their end are erased for good. Loaded items with an end stay in items_ and are
    // only skipped by collect.
    effects_.erase(std::remove_if(effects_.begin(), effects_.end(),
                                  [&](const ViewItem& e) { return e.end >= 0 && e.end <= int64_t(now); }),
                   effects_.end());
    std::vector<DrawEntry> entries;
    for (const ViewItem& item : items_) collect(item, now, cameraX, cameraY, surface, entries);
    for (const ViewItem& effect : effects_) collect(effect, now, cameraX, cameraY, surface, entries);

    // Grunts take sequence numbers after every item, fresh each frame.
    uint64_t sequence = sequence_;
    // Grunt sprites are numbered from sequence_ each frame, so they sort after loaded items that
    // share their layer, key and depth.
    std::vector<DrawEntry> gruntEntries;
    for (const GruntView& g : grunts) gruntAnimations_.addSprites(*cache_, g, now, sequence, gruntEntries);
    for (const DrawEntry& e : gruntEntries)
        if (touchesSurface(*e.picture, e.x, e.y, cameraX, cameraY, surface)) entries.push_back(e);

    // Lower layer, then lower key, then smaller depth is drawn first. A sprite whose bottom edge
    // lies lower on the level is therefore drawn over one above it.
    std::sort(entries.begin(), entries.end(), [](const DrawEntry& a, const DrawEntry& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.key != b.key) return a.key < b.key;
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.sequence < b.sequence;
    });
    for (const DrawEntry& e : entries)
        surface.drawCentred(*e.picture, e.x - cameraX, e.y - cameraY, e.mirrored);
}

bool LevelView::addEffect(const std::string& animation, const std::string& imageSet, int32_t x, int32_t y,
                          uint32_t start, const std::string& variant, bool onTop) {
    std::string name = animation;
    // For example, "SPLASH" becomes "SPLASH.ANI". An empty name stays empty.
    if (!name.empty() && (name.size() < 4 || name.compare(name.size() - 4, 4, ".ANI") != 0)) name += ".ANI";
    const Animation* a = cache_->animation(imageSet, name, variant);
    const Image* first = a ? ImageCache::firstPicture(*a) : nullptr;
    if (!first) return false;
    ViewItem e;
    e.animation = a;
    e.once = true;
    e.x = x;
    e.y = y;
    e.key = 20;
    // Effects with a variant, or asked for on top, go to layer 2 above the level's sprites.
    // Otherwise they go to layer 0 with key 20.
    e.layer = (!variant.empty() || onTop) ? 2 : 0;
    e.depth = bottomEdge(*first, y);
    e.sequence = sequence_++;
    e.start = start;
    // An effect plays once and lasts its total duration, with at least 1 ms, so even a zero-length
    // animation is pruned by a later draw.
    e.end = int64_t(start) + std::max<int64_t>(totalDuration(a->timing), 1);
    e.animationPath = name;
    e.imageSetPath = imageSet;
    effects_.push_back(e);
    return true;
}

// When the animation is unusable, frame 1 of the image set is used. layerChoice 0 or below gives
// layer 0 with key 75 for an animation path or 150 without one. A layerChoice of 1 gives layer 1
// and anything higher gives layer 2, both with key 0. Nothing is added when no picture is found.
void LevelView::addItem(int32_t objectId, const std::string& imageSet, int32_t x, int32_t y,
                        const std::string& animationPath, const std::string& variant, int layerChoice) {
    ViewItem item;
    const Image* first = nullptr;
    if (!imageSet.empty()) {
        const Animation* a = cache_->animation(imageSet, animationPath, variant);
        if (a && ImageCache::firstPicture(*a)) {
            item.animation = a;
            first = ImageCache::firstPicture(*a);
        }
    }
    if (!item.animation) {
        item.picture = cache_->frame(imageSet, 1, variant);
        first = item.picture;
    }
    if (!first) return;
    item.x = x;
    item.y = y;
    item.layer = layerChoice <= 0 ? 0 : (layerChoice == 1 ? 1 : 2);
    item.key = layerChoice > 0 ? 0 : (animationPath.empty() ? 150 : 75);
    item.depth = bottomEdge(*first, y);
    item.sequence = sequence_++;
    item.objectId = objectId;
    item.animationPath = animationPath;
    item.imageSetPath = imageSet;
    items_.push_back(item);
}

void LevelView::moveItems(int32_t objectId, int32_t x, int32_t y) {
    // Object id 0 matches nothing, here and in removeItems.
    if (objectId == 0) return;
    for (ViewItem& item : items_)
        if (item.objectId == objectId && !item.hidden) {
            // The depth moves with y, so the bottom edge follows the sprite. For example, depth
            // 120 at y 100 moved to y 150 becomes 170. Hidden items stay where they are.
            item.depth = levelPixels(int64_t(item.depth) + y - item.y);
            item.x = x;
            item.y = y;
        }
}

// Matches by the object's index in the main plane, not by its id.
void LevelView::hideItems(int32_t objectIndex, bool hidden) {
    if (objectIndex < 0) return;
    for (ViewItem& item : items_)
        if (item.objectIndex == objectIndex) item.hidden = hidden;
}

void LevelView::removeItems(int32_t objectId) {
    if (objectId == 0) return;
    // Only items_ is searched. Effects are left to expire.
    items_.erase(std::remove_if(items_.begin(), items_.end(), [&](const ViewItem& i) { return i.objectId == objectId; }),
                 items_.end());
}

// Changes only the object's first item. A new animation plays once and then holds, with no end.
// Otherwise the current animation is reloaded in the new set or variant if that is usable, or else
// frame 1 of the set replaces the still picture.
void LevelView::replacePicture(int32_t objectIndex, const std::string& imageSet, const std::string& variant,
                               const std::string& animationPath, uint32_t start) {
    if (objectIndex < 0) return;
    for (ViewItem& item : items_) {
        if (item.objectIndex != objectIndex) continue;
        std::string set = imageSet.empty() ? item.imageSetPath : imageSet;
        const Animation* played = animationPath.empty() ? nullptr : cache_->animation(set, animationPath, variant);
        if (played && ImageCache::firstPicture(*played)) {
            // Played once from now, then held on its last picture (a flag that stays up).
            item.animation = played;
            item.once = true;
            item.start = start;
            item.end = -1;
            item.animationPath = animationPath;
        } else if (item.animation) {
            const Animation* a = cache_->animation(set, item.animationPath, variant);
            if (a && ImageCache::firstPicture(*a)) item.animation = a;
        } else if (const Image* p = cache_->frame(set, 1, variant)) {
            item.picture = p;
        }
        if (!imageSet.empty()) item.imageSetPath = imageSet;
        return;
    }
}

// Leaves the object's first item as it is and gives every further item the new animation, played
// once until its end. Returns whether the object has any items, even when the animation could not
// be loaded.
bool LevelView::replaceAnimation(int32_t objectIndex, const std::string& imageSet, const std::string& animationPath,
                                 const std::string& variant, uint32_t start) {
    bool any = false, first = true;
    const Animation* a = cache_->animation(imageSet, animationPath, variant);
    bool usable = a && ImageCache::firstPicture(*a);
    for (ViewItem& item : items_) {
        if (item.objectIndex != objectIndex || objectIndex < 0) continue;
        any = true;
        if (first) {
            first = false;
            continue;
        }
        if (!usable) continue;
        item.animation = a;
        item.once = true;
        item.start = start;
        item.end = int64_t(start) + std::max<int64_t>(totalDuration(a->timing), 1);
        item.animationPath = animationPath;
        item.imageSetPath = imageSet;
    }
    return any;
}

void LevelView::setTile(int32_t column, int32_t row, int32_t tile) {
    Layer& main = layers_[mainLayer_];
    const WwdPlane& p = *main.plane;
    // Cells outside the main plane are ignored here, and tileAt reports them as -1.
    if (column < 0 || row < 0 || column >= p.width || row >= p.height) return;
    main.tiles[static_cast<size_t>(row) * p.width + column] = tile;
    // Requests the new tile's picture from the cache now, discarding the result.
    cache_->tileImage(main.tileSet, tile);
}

int32_t LevelView::tileAt(int32_t column, int32_t row) const {
    const Layer& main = layers_[mainLayer_];
    const WwdPlane& p = *main.plane;
    if (column < 0 || row < 0 || column >= p.width || row >= p.height) return -1;
    return main.tiles[static_cast<size_t>(row) * p.width + column];
}

// The result is cached per tile number, including 0 for a missing tile or one whose pixels are all
// masked out. Each channel is an integer mean over the unmasked pixels, so pure red and black give
// 127 red.
uint32_t LevelView::meanTileColour(int32_t tile) {
    auto found = meanColours_.find(tile);
    if (found != meanColours_.end()) return found->second;
    uint32_t colour = 0;
    if (const Image* img = cache_->tileImage(layers_[mainLayer_].tileSet, tile)) {
        uint64_t r = 0, g = 0, b = 0, n = 0;
        for (size_t i = 0; i < img->pixels.size(); ++i) {
            if (!img->mask.empty() && !img->mask[i]) continue;
            uint32_t p = img->pixels[i];
            r += (p >> 16) & 0xFF;
            g += (p >> 8) & 0xFF;
            b += p & 0xFF;
            ++n;
        }
        if (n) colour = static_cast<uint32_t>((r / n) << 16 | (g / n) << 8 | (b / n));
    }
    meanColours_[tile] = colour;
    return colour;
}

// The bounds are inclusive, and effects are included. Only visible animated items with a known
// path are reported, each with the time elapsed since its start.
std::vector<AnimatedItem> LevelView::animatedItemsIn(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                                     uint32_t now) const {
    std::vector<AnimatedItem> out;
    for (const std::vector<ViewItem>* list : {&items_, &effects_})
        for (const ViewItem& i : *list)
            if (!i.hidden && i.animation && !i.animationPath.empty() && i.x >= left && i.x <= right && i.y >= top &&
                i.y <= bottom)
                out.push_back({i.sequence, i.animationPath, i.x, i.y, int64_t(now) - i.start, i.once, i.animation});
    return out;
}

void LevelView::driftBackground(int32_t cameraX, int32_t cameraY, uint32_t now, int32_t screenWidth,
                                int32_t screenHeight, bool statusBarShown) {
    const int64_t w = screenWidth;
    // The view width beside the 160-pixel bar when the bar is shown, and 0 on screens 160 pixels
    // wide or narrower.
    const int64_t wv = statusBarShown ? (w <= 160 ? 0 : w - 160) : w;
    const int64_t h = screenHeight;
    int64_t m, l;
    // The first call seeds the movement from the start point, clamped against the main plane's
    // size. For example, w 640 with the bar shown gives wv 480 and c 480 - 320 = 160. Later calls
    // use the camera's movement since the previous call.
    if (lastDrift_ < 0) {
        int64_t c = wv - (w - w / 2);
        m = std::min<int64_t>(mainWidthPx_ - c, std::max<int64_t>(bx_, c - 1));
        l = std::min<int64_t>(mainHeightPx_ - h / 2, std::max<int64_t>(by_, h / 2 - 1));
    } else {
        m = int64_t(cameraX) - lastCameraX_;
        l = int64_t(cameraY) - lastCameraY_;
    }
    lastCameraX_ = cameraX;
    lastCameraY_ = cameraY;
    // Steps at most every 60 ms. The camera is still recorded on skipped calls, so the next step
    // sees only the movement since the last call.
    if (lastDrift_ >= 0 && int64_t(now) - lastDrift_ < 60) return;
    lastDrift_ = now;
    // The factor is a single-precision constant widened to double.
    const double factor = static_cast<double>(0.05f);
    // Moves 5% of the camera's movement, plus 1 pixel to the right each step. For example, bx 100
    // with m 40 gives trunc(100 + 2.0) + 1 = 103.
    int64_t nx = static_cast<int64_t>(std::trunc(bx_ + factor * static_cast<double>(m))) + 1;
    int64_t ny = static_cast<int64_t>(std::trunc(by_ + factor * static_cast<double>(l)));
    // Wraps within the background's size when it is known, keeping the result non-negative.
    if (backWidthPx_ > 0) nx = floorMod(nx, backWidthPx_);
    if (backHeightPx_ > 0) ny = floorMod(ny, backHeightPx_);
    bx_ = levelPixels(nx);
    by_ = levelPixels(ny);
}

}  // namespace zorbit
