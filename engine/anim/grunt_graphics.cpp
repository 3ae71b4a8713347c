/*
 * Turns a grunt's view record into sprites for the level view. gruntCandidates lists image-set and
 * animation pairs for the grunt's set, facing, activity and variant, from the most specific down
 * to generic ones. GruntAnimations::choose tries those pairs in order against the ImageCache,
 * keeps the first usable one under a key built from the view, and counts fallbacks. addSprites
 * then appends the selection ring, the body frame, the bars and the carried-item icon, and gives
 * each entry the next sequence number in push order. cursedGruntColour gives each id a colour, and
 * gruntGallery builds a fixed preview grid.
 */
#include "engine/anim/grunt_graphics.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/log.h"
#include "engine/base/text.h"

namespace zorbit {

namespace {

// Indexed by facing 0..7; facingName returns SOUTH for any value outside that range.
const char* const kFacingNames[8] = {"NORTH", "NORTHEAST", "EAST", "SOUTHEAST",
                                     "SOUTH", "SOUTHWEST", "WEST", "NORTHWEST"};

// Formats one int into a printf pattern; snprintf cuts any output longer than 127 characters.
std::string numbered(const char* format, int n) {
    char buf[128];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

// Maps a value to frame numbers 21..1, clamped to 0..20 first: 20 gives 1, 5 gives 16, 0 or any
// negative gives 21, and 35 gives 1.
int barFrame(int32_t value) { return 21 - std::min(std::max(value, 0), 20); }

// The bottom edge of a picture drawn centred at y: where it touches the ground.
int32_t bottomEdge(const Image& p, int32_t y) { return p.offsetY + p.height + y - p.height / 2; }

}  // namespace

const char* facingName(int facing) { return facing >= 0 && facing < 8 ? kFacingNames[facing] : "SOUTH"; }

// Upper-cases first, so "warpstonez2" and "WARPSTONEZ" both become WARPSTONE; rfind at position 0
// only tests the prefix.
std::string gruntSetName(const std::string& animationSet) {
    std::string t = upper(animationSet);
    if (t.rfind("WARPSTONEZ", 0) == 0) return "WARPSTONE";
    return t.empty() ? "NORMAL" : t;
}

// id includes the facing directory and i does not; n is the variant raised to at least 1. Example:
// activity 5, variant 3, facing 2 with set SHOVEL tries ZORBIT/IMAGEZ/SHOVELGRUNT/EAST/ATTACK with
// ATTACK3, then with ATTACK1, then .../EAST/ITEM with ATTACK, before the generic tail.
std::vector<GruntCandidate> gruntCandidates(const GruntView& v) {
    const std::string t = gruntSetName(v.animationSet);
    const std::string d = facingName(v.facing);
    const int n = std::max(v.variant, 1);
    const std::string ns = std::to_string(n);
    const std::string i = "ZORBIT/IMAGEZ/" + t + "GRUNT";
    const std::string id = i + "/" + d;
    const std::string a = "ZORBIT/ANIZ/" + t + "GRUNT/";
    std::vector<GruntCandidate> c;
    auto add = [&](std::string set, std::string ani, bool once) { c.push_back({std::move(set), std::move(ani), once}); };
    switch (v.activity) {
        case 1:
            add(id + "/WALK", a + "WALK", false);
            add(id, a + "WALK", false);
            break;
        case 2:
            // The ITEM2 candidate is added only when the variant is above 1.
            if (n > 1) add(id + "/ITEM", a + "ITEM2", false);
            add(id + "/ITEM", a + "ITEM", false);
            add(id + "/ITEM", a + "USE-ITEM", false);
            break;
        case 3:
            // Case 3 first tries the shared PICKUPS image set, with an animation named after the
            // grunt's set, played once.
            add("ZORBIT/IMAGEZ/PICKUPS", "ZORBIT/ANIZ/PICKUPS/" + t, true);
            add(id + "/ITEM", a + "ITEM", true);
            break;
        case 4: add(id + "/ATTACK", a + "ATTACK-IDLE", false); break;
        case 5:
            add(id + "/ATTACK", a + "ATTACK" + ns, false);
            add(id + "/ATTACK", a + "ATTACK1", false);
            add(id + "/ITEM", a + "ATTACK", false);
            break;
        case 6:
            add(id + "/STRUCK", a + "STRUCK" + ns, true);
            add(id + "/STRUCK", a + "STRUCK1", true);
            break;
        case 7:
            // A named death kind plays from DEATHZ, keeping its own ANI. SHATTER and UNFREEZE take
            // pictures from the FREEZE directory, and FALL2, QUICKFALL and QUICKFALL2 take them
            // from FALL. Without a kind, the set's own DEATH is used; the normal grunt's DEATH
            // always follows.
            if (!v.deathKind.empty()) {
                const std::string& k = v.deathKind;
                std::string dir = k;
                if (k == "SHATTER" || k == "UNFREEZE") dir = "FREEZE";
                else if (k == "FALL2" || k == "QUICKFALL" || k == "QUICKFALL2") dir = "FALL";
                add("ZORBIT/IMAGEZ/DEATHZ/" + dir, "ZORBIT/ANIZ/DEATHZ/" + k, true);
            } else {
                add(i + "/DEATH", a + "DEATH", true);
            }
            add("ZORBIT/IMAGEZ/NORMALGRUNT/DEATH", "ZORBIT/ANIZ/NORMALGRUNT/DEATH", true);
            break;
        case 8: {
            // An empty entrance kind counts as ONE; only DROP has its own image subdirectory.
            std::string e = v.entranceKind.empty() ? "ONE" : v.entranceKind;
            add(e == "DROP" ? "ZORBIT/IMAGEZ/ENTRANCEZ/DROP" : "ZORBIT/IMAGEZ/ENTRANCEZ", "ZORBIT/ANIZ/ENTRANCEZ/" + e, true);
            break;
        }
        case 9: add("ZORBIT/IMAGEZ/EXITZ", "ZORBIT/ANIZ/EXITZ/ONE", true); break;
        // Variant 2 tries TOY-BREAK once, 3 walks, and any other value plays TOY1 from the
        // directory without a facing.
        case 10:
            if (n == 2) {
                add(i + "/TOYBREAK", a + "TOY-BREAK", true);
                add(i, a + "TOY-BREAK", true);
            } else if (n == 3) {
                add(id, a + "WALK", false);
            } else {
                add(i, a + "TOY1", false);
            }
            break;
        case 0:
            if (n > 1) add(id + "/IDLE", a + "IDLE" + ns, false);
            break;
        default: break;
    }
    // This generic tail follows every case, including default, so the list is never empty and ends
    // with the normal grunt's idle for this facing.
    add(id + "/IDLE", a + "IDLE1", false);
    add(id + "/IDLE", a + "IDLE", false);
    add(i, a + "TOY1", false);
    add(id, a + "WALK", false);
    add("ZORBIT/IMAGEZ/NORMALGRUNT/" + d + "/IDLE", "ZORBIT/ANIZ/NORMALGRUNT/IDLE1", false);
    return c;
}

// Memoises by every field that affects the candidates or the lookup, including a ghost's opacity
// suffix. std::map nodes do not move, so returned references stay valid as choices_ grows. A view
// with no usable candidate keeps its empty choice, so the log message appears once per key.
const GruntChoice& GruntAnimations::choose(ImageCache& cache, const GruntView& v) {
    // Ghosts ask the cache for their colour variant at 20 percent opacity.
    std::string colour = v.ghost ? v.colour + "@20" : v.colour;
    std::string key = gruntSetName(v.animationSet) + "|" + std::to_string(v.activity) + "|" + std::to_string(v.variant) +
                      "|" + facingName(v.facing) + "|" + v.deathKind + "|" + v.entranceKind + "|" + colour;
    auto found = choices_.find(key);
    if (found != choices_.end()) return found->second;

    GruntChoice choice;
    std::vector<GruntCandidate> candidates = gruntCandidates(v);
    for (size_t k = 0; k < candidates.size(); ++k) {
        const Animation* a = cache.animation(candidates[k].imageSet, candidates[k].animation + ".ANI", colour);
        // A candidate is skipped if its ANI is missing, any of its frame pictures is missing, or
        // no frame has a picture.
        if (!a || a->missing > 0 || !ImageCache::firstPicture(*a)) continue;
        choice.animation = a;
        choice.once = candidates[k].once;
        choice.animationPath = candidates[k].animation + ".ANI";
        // Any candidate after the first counts as a fallback; fallbacks_ grows once per newly
        // cached choice, not once per draw.
        choice.fallback = k > 0;
        if (choice.fallback) ++fallbacks_;
        break;
    }
    if (!choice.animation) logMessage("Grunt ohne Animation: %s", key.c_str());
    return choices_.emplace(key, choice).first->second;
}

void GruntAnimations::addSprites(ImageCache& cache, const GruntView& v, uint32_t levelTime, uint64_t& sequence,
                                 std::vector<DrawEntry>& out) {
    // Null pictures add no entry, and sequence advances only when an entry is added.
    auto push = [&](const Image* p, int32_t x, int32_t y, int layer, int32_t key, int32_t depth) {
        if (p) out.push_back({p, x, y, false, layer, key, depth, sequence++});
    };
    // Activities 7 and 9 get no ring and no bars.
    const bool dyingOrLeaving = v.activity == 7 || v.activity == 9;
    if (v.selected && !dyingOrLeaving) {
        if (const Animation* ring = cache.animation("GAME/IMAGEZ/GRUNTSELECTEDSPRITE", "GAME/ANIZ/GRUNTSELECTEDSPRITE.ANI")) {
            int f = frameAt(ring->timing, levelTime, false);
            // The ring loops on level time in layer 0, with key 100 and depth at the anchor y.
            if (f >= 0) push(ring->pictures[f], v.x, v.y, 0, 100, v.y);
        }
    }
    if (!v.hidden) {
        const GruntChoice& c = choose(cache, v);
        if (c.animation) {
            // The body follows time in the activity, not level time. Its depth is the picture's
            // bottom edge, so overlapping grunts sort by where they touch the ground.
            int f = frameAt(c.animation->timing, v.timeInActivity, c.once);
            const Image* p = f >= 0 ? c.animation->pictures[f] : nullptr;
            if (p) push(p, v.x, v.y, 1, 0, bottomEdge(*p, v.y));
        }
    }
    if (!dyingOrLeaving) {
        // Health shows for a living grunt that is selected or below 20; stamina shows below 20;
        // each timer shows from 0 upwards, with -1 meaning none.
        if (v.health > 0 && (v.selected || v.health < 20))
            push(cache.image(numbered("GAME/IMAGEZ/GRUNTHEALTHSPRITE/FRAME%03d.PID", barFrame(v.health))), v.x, v.y - 26, 2, 0, v.y);
        if (v.stamina < 20)
            push(cache.image(numbered("GAME/IMAGEZ/GRUNTSTAMINASPRITE/FRAME%03d.PID", barFrame(v.stamina))), v.x, v.y - 32, 2, 0, v.y);
        if (v.toyTimer >= 0)
            push(cache.image(numbered("GAME/IMAGEZ/GRUNTTOYTIMESPRITE/FRAME%03d.PID", barFrame(v.toyTimer))), v.x, v.y - 44, 2, 0, v.y);
        if (v.wingsTimer >= 0)
            push(cache.image(numbered("GAME/IMAGEZ/GRUNTWINGZTIMESPRITE/FRAME%03d.PID", barFrame(v.wingsTimer))), v.x, v.y - 38, 2, 0, v.y);
    }
    if (v.activity != 7 && !v.shownItem.empty()) {
        int number = v.shownItemCode;
        // The icon moves up to 56 pixels above the anchor, instead of 40, while a toy or wings
        // timer bar is shown.
        int32_t iy = (v.toyTimer >= 0 || v.wingsTimer >= 0) ? v.y - 56 : v.y - 40;
        push(cache.image(numbered("GAME/IMAGEZ/STATUSBAR/TABZ/STATZTAB/SMALLICONZ/FRAME%03d.PID", number)), v.x, iy, 2, 0, v.y);
    }
}

// Depends only on the id: the product wraps modulo 2^32, the division drops the low 12 bits, and %
// 15 picks one of the fifteen names. The same grunt therefore keeps its colour from frame to
// frame.
const char* cursedGruntColour(int32_t id) {
    static const char* const kColours[15] = {"ORANGE", "GREEN", "DKGREEN", "YELLOW", "PURPLE", "PINK", "HOTPINK", "RED",
                                             "DKBLUE", "BLUE",   "CYAN",  "TURQ",    "DKRED",  "BLACK",  "WHITE"};
    uint32_t h = static_cast<uint32_t>(id) * 2654435761u;
    return kColours[(h / 4096) % 15];
}

// Returns 48 grunts with ids 1..48. Column k has facing k, with columns 48 pixels apart and rows
// 56 apart. Row 0 is selected with health and stamina 10, so its ring and both bars show. Example:
// row 2, column 3 is id 20 at (left+168, top+144).
std::vector<GruntView> gruntGallery(int32_t left, int32_t top) {
    struct Row {
        const char* set;
        const char* colour;
        int activity;
    } rows[6] = {{"NORMAL", "", 1},          {"NORMAL", "ORANGE", 0},   {"SHOVEL", "RED", 1},
                 {"CLUB", "BLUE", 0},         {"GAUNTLETZ", "PURPLE", 1}, {"BABYWALKER", "YELLOW", 1}};
    std::vector<GruntView> out;
    int32_t id = 1;
    for (int r = 0; r < 6; ++r)
        for (int k = 0; k < 8; ++k) {
            GruntView g;
            g.id = id++;
            g.x = left + 24 + 48 * k;
            g.y = top + 56 * r + 32;
            g.facing = k;
            g.animationSet = rows[r].set;
            g.colour = rows[r].colour;
            g.activity = rows[r].activity;
            if (r == 0) {
                g.selected = true;
                g.health = g.stamina = 10;
            }
            out.push_back(g);
        }
    return out;
}

}  // namespace zorbit
