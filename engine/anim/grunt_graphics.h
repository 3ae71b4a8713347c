#pragma once
// How a grunt looks: the record the level view draws grunts from, the
// choice of its animation among ordered candidates with fallbacks, and the
// sprites (ring, body, bars, timers, carried item) it adds to the view.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/image_cache.h"

namespace zorbit {

struct GruntView {
    int32_t id = 0;
    int32_t x = 0, y = 0;  // level pixels, the grunt's anchor
    int facing = 4;        // 0 NORTH .. 7 NORTHWEST
    int activity = 0;      // 0 idle .. 10 playing with a toy
    int variant = 1;
    std::string animationSet = "NORMAL";
    std::string colour;
    std::string deathKind, entranceKind;
    int64_t timeInActivity = 0;
    bool selected = false, hidden = false, ghost = false;
    int32_t health = 20, stamina = 20;
    std::string shownItem;
    int32_t shownItemCode = 0;  // the item's number, which picks its small icon
    int32_t toyTimer = -1, wingsTimer = -1;
};

const char* facingName(int facing);

// One animation candidate: image set directory, animation path without
// ".ANI", and whether it plays once.
struct GruntCandidate {
    std::string imageSet, animation;
    bool once = false;
};

// The animation set as the candidates name it: "WARPSTONE" for any
// "WARPSTONEZ..." text, "NORMAL" for an empty one, upper case otherwise.
std::string gruntSetName(const std::string& animationSet);

std::vector<GruntCandidate> gruntCandidates(const GruntView& view);

struct GruntChoice {
    const Animation* animation = nullptr;
    bool once = false;
    std::string animationPath;
    bool fallback = false;
};

// A drawable sprite of the level view: picture, anchor and sort fields.
struct DrawEntry {
    const Image* picture = nullptr;
    int32_t x = 0, y = 0;
    bool mirrored = false;
    int layer = 0;
    int32_t key = 0, depth = 0;
    uint64_t sequence = 0;
};

// Resolves and remembers grunts' animations; part of a level view and
// copied with it (the cached animations belong to the shared image cache).
class GruntAnimations {
public:
    const GruntChoice& choose(ImageCache& cache, const GruntView& view);
    size_t fallbacks() const { return fallbacks_; }

    // Appends the grunt's sprites; `sequence` hands out sequence numbers.
    void addSprites(ImageCache& cache, const GruntView& view, uint32_t levelTime, uint64_t& sequence,
                    std::vector<DrawEntry>& out);

private:
    std::map<std::string, GruntChoice> choices_;
    size_t fallbacks_ = 0;
};

// The substitute colour of another player's grunt under the random-colours
// curse.
const char* cursedGruntColour(int32_t id);

// The preview grunt gallery: six rows of eight facings around (left, top).
std::vector<GruntView> gruntGallery(int32_t left, int32_t top);

}  // namespace zorbit
