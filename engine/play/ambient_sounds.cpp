/*
 * Turns a level's "GlobalAmbientSound" objects into emitters and plays them by the listener's
 * position. ambientPath maps an animation name to a sound path, ambientEmitters reads volume, area
 * and timings from the object's fields, and ambientGain weighs the volume by where the listener
 * stands in the area. Ambience keeps loops started, stopped or re-gained as the listener enters,
 * leaves or moves, and lets each one-shot alternate between a pause and a sounding followed by a
 * wait.
 */
#include "engine/play/ambient_sounds.h"
#include "engine/base/text.h"

#include <algorithm>
#include <cmath>

namespace zorbit {

namespace {

// A one-shot whose gain would be below this is skipped for that turn, though its timing still
// advances.
constexpr double audibleGain = 0.01;

bool emptyArea(const WwdRect& r) { return r.left >= r.right || r.top >= r.bottom; }

// Distance from the nearer edge in units of half the extent: 0 at and
// beyond the edges, 1 in the middle. Level values are taken as doubles, so
// the widest rectangles neither overflow nor divide by zero.
double towardsMiddle(double p, int32_t low, int32_t high) {
    // With low 0 and high 200: p 50 gives 0.25, so 0.5; p 100 gives 1; p 250 gives 1.25, then
    // -0.25, so 0.
    double g = (p - low) / (double(high) - double(low));
    if (g > 0.5) g = 1 - g;
    return std::max(g, 0.0) * 2;
}

}  // namespace

std::string ambientPath(const std::string& animation, int32_t area) {
    // "LEVEL_" (6 letters) and "AMBIENT_" (8) are stripped; "LEVEL_AMBIENT_WIND" in area 3 becomes
    // "AREA3/SOUNDZ/AMBIENT/WIND", and a name without "AMBIENT_" comes back as it stands.
    std::string rest = startsWith(animation, "LEVEL_") ? animation.substr(6) : animation;
    if (!startsWith(rest, "AMBIENT_")) return rest;
    rest = rest.substr(8);
    // "AREA<n>...LOOP" names the level's music loop, which is not ambience.
    if (startsWith(rest, "AREA") && rest.size() > 4 && rest.compare(rest.size() - 4, 4, "LOOP") == 0) return "";
    return "AREA" + std::to_string(area) + "/SOUNDZ/AMBIENT/" + rest;
}

std::vector<AmbientEmitter> ambientEmitters(const WwdLevel& level, int32_t area) {
    std::vector<AmbientEmitter> out;
    // A level without planes has no main plane to read.
    if (level.planes.empty()) return out;
    for (const WwdObject& o : level.mainPlane().objects) {
        if (o.logic != "GlobalAmbientSound") continue;
        AmbientEmitter e;
        e.path = ambientPath(o.animation, area);
        if (e.path.empty()) continue;
        // value4 is read as a percentage scaled by 0.2: 100 gives 0.2.
        e.volume = static_cast<float>(o.value4) / 100.0f * 0.2f;
        e.area = WwdRect{o.extra1, o.extra2, o.extra3, o.extra4};
        // rect1.right is both the shortest pause and the loop flag: no pause means a loop.
        e.looping = o.rect1.right == 0;
        e.onMin = o.rect1.left;
        e.onMax = o.rect1.top;
        e.offMin = o.rect1.right;
        e.offMax = o.rect1.bottom;
        out.push_back(std::move(e));
    }
    return out;
}

double ambientGain(double v, const WwdRect& area, double x, double y) {
    if (emptyArea(area)) return std::clamp(v, 0.0, 1.0);
    const double gx = towardsMiddle(x, area.left, area.right), gy = towardsMiddle(y, area.top, area.bottom);
    // With v 0.2 in the middle, sqrt(1) + 0 gives 0.2; with v 1.5 at an edge, 0 + 0.5 gives 0.75,
    // so a volume above 1 is heard outside too.
    const double g = (std::sqrt(std::min(gx, gy)) + std::max(v - 1, 0.0)) * v;
    return std::clamp(g, 0.0, 1.0);
}

void Ambience::reset(int64_t now, double x, double y, SoundRandom& random, LevelSounds& sounds) {
    for (AmbientEmitter& e : emitters_) {
        // Stopping before clearing playId keeps a loop of the old state from sounding on
        // untracked.
        if (e.playId != 0) sounds.stop(e.playId);
        e.playing = false;
        e.playId = 0;
        if (e.looping) {
            updateLoop(e, x, y, sounds);
        } else {
            // One-shots begin with a pause: due marks that the next expiry makes them sound.
            e.due = true;
            e.nextTime = now + random.within(e.offMin, e.offMax);
        }
    }
}

void Ambience::updateLoop(AmbientEmitter& e, double x, double y, LevelSounds& sounds) {
    const WwdRect& a = e.area;
    // The area is half-open, so the gain is 0 on the left and top edges although the loop counts
    // as inside.
    const bool inside = emptyArea(a) || (x >= a.left && x < a.right && y >= a.top && y < a.bottom);
    const double g = ambientGain(e.volume, a, x, y);
    if (inside && !e.playing) {
        e.playId = sounds.playAmbient(e.path, g, true);
        e.playing = true;
    } else if (!inside && e.playing) {
        if (e.playId != 0) sounds.stop(e.playId);
        e.playing = false;
        e.playId = 0;
    } else if (e.playId != 0) {
        sounds.setGain(e.playId, g);
    }
}

void Ambience::update(int64_t now, double x, double y, SoundRandom& random, LevelSounds& sounds) {
    for (AmbientEmitter& e : emitters_) {
        if (e.looping) {
            updateLoop(e, x, y, sounds);
            continue;
        }
        if (now < e.nextTime) continue;
        if (e.due) {
            const double g = ambientGain(e.volume, e.area, x, y);
            // The one-shot's play id is not kept, so reset cannot stop a sound already started.
            if (g >= audibleGain) sounds.playAmbient(e.path, g, false);
            // After sounding, the emitter waits onMin..onMax before its pause phase.
            e.nextTime = now + random.within(e.onMin, e.onMax);
            e.due = false;
        } else {
            // At least a millisecond of pause: sounding and pausing take a
            // step each, so no emitter sounds at every step.
            e.due = true;
            e.nextTime = now + std::max<int64_t>(1, random.within(e.offMin, e.offMax));
        }
    }
}

}  // namespace zorbit
