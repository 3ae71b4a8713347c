/*
 * Holds the rules that place and choose level audio: gain and pan against the visible view, music
 * picked from a level's path or area, a bounded draw from the sound generator, per-step filtering
 * of sound and voice notices, and sound paths from animation event tokens. Only SoundNotices keeps
 * state, a set of paths that newStep must clear before each step's notices.
 */
#include "engine/play/level_sounds.h"

#include <algorithm>
#include <sstream>

namespace zorbit {

namespace {

constexpr double panLimit = 0.7;

// How far a coordinate lies outside 0..size: 0 inside.
double outside(double d, double size) {
    if (d < 0) return -d;
    if (d < size) return 0;
    // A coordinate equal to size already counts as 1 outside, so gain starts falling at the first
    // pixel past the view.
    return d - size + 1;
}

// The decimal digits right behind position at, as a number (capped, so a
// damaged name cannot overflow); 0 when there are none.
int64_t numberAt(const std::string& text, size_t at) {
    int64_t n = 0;
    for (size_t i = at; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        n = std::min<int64_t>(n * 10 + (text[i] - '0'), INT32_MAX);
    return n;
}

MusicChoice areaMusic(int64_t area, int64_t level) {
    if (area <= 0 || level <= 0) return {};
    const std::string folder = "AREA" + std::to_string(area) + "/MIDIZ/";
    // Odd levels use the pieces numbered 0, even levels those numbered 1: level 6 of area 2 gives
    // AREA2/MIDIZ/INTRO1.XMI and AMBIENT1.XMI.
    const char* parity = level % 2 == 1 ? "0" : "1";
    return {folder + "INTRO" + parity + ".XMI", folder + "AMBIENT" + parity + ".XMI"};
}

}  // namespace

SoundPlacement positionalGain(double x, double y, const SoundView& view) {
    const double dx = x - view.left, dy = y - view.top;
    const double fx = outside(dx, view.width), fy = outside(dy, view.height);
    // A view of no size must not divide by zero.
    const double hw = std::max(view.width * 0.5, 1.0), hh = std::max(view.height * 0.5, 1.0);
    SoundPlacement p;
    // The larger of the two distances, in half-view units, sets the gain: with width 640, a sound
    // 160 pixels right of the view has fx 161 and gain 1 - 161/320, about 0.50.
    p.gain = std::max(0.0, 1.0 - std::max(fy / hh, fx / hw));
    // The left edge gives -0.7, the centre 0, the right edge +0.7; positions beyond are clamped.
    p.pan = std::clamp((dx - hw) / hw * panLimit, -panLimit, panLimit);
    return p;
}

MusicChoice levelMusic(const std::string& levelPath, int32_t area) {
    const size_t a = levelPath.find("AREA"), l = levelPath.find("/LEVEL"), t = levelPath.find("/TRAINING");
    MusicChoice music;
    if (a != std::string::npos && (l != std::string::npos || t != std::string::npos)) {
        int64_t level = 0;
        if (l != std::string::npos) {
            // The offsets skip "/LEVEL" and "/TRAINING"; training levels count on from 36, so
            // training 1 plays as level 37.
            level = numberAt(levelPath, l + 6);
        } else {
            const int64_t training = numberAt(levelPath, t + 9);
            if (training > 0) level = training + 36;
        }
        music = areaMusic(numberAt(levelPath, a + 4), level);
    }
    // A level outside the campaign's folders plays its area's first piece.
    if (music.piece.empty()) music = areaMusic(area, int64_t{area} * 4 - 3);
    return music;
}

int64_t SoundRandom::within(int32_t lo, int32_t hi) {
    if (hi <= lo) return lo;
    // 64 bits keep the width exact even for INT32_MIN..INT32_MAX, where it is 2^32.
    const uint64_t width = static_cast<uint64_t>(int64_t{hi} - lo) + 1;
    return lo + static_cast<int64_t>(next() % width);
}

void SoundNotices::playSoundNotice(const GameNotice& n, int32_t localPlayer, bool ownGrunt, LevelSounds& sounds) {
    // A negative audience means everybody.
    if (n.audience >= 0 && n.audience != localPlayer) return;
    if (n.kind == kNoticeSound) {
        std::string path = n.name;
        // The suffix is added when missing, so a name given with and without ".WAV" is one entry
        // in the per-step set.
        if (path.size() < 4 || path.compare(path.size() - 4, 4, ".WAV") != 0) path += ".WAV";
        if (!playedThisStep_.insert(path).second) return;
        sounds.playPositional(path, n.x, n.y, 1.0);
    } else if (n.kind == kNoticeVoice) {
        // Voices skip the per-step set: every voice notice reaches playVoice.
        sounds.playVoice(n.id, n.name, n.x, n.y, ownGrunt);
    }
}

std::vector<std::string> aniSoundPaths(const std::string& eventText, int32_t area) {
    std::vector<std::string> paths;
    std::istringstream words(eventText);
    std::string token;
    while (words >> token) {
        std::string base, rest;
        auto take = [&](const char* prefix, std::string dir) {
            const std::string p = prefix;
            if (token.compare(0, p.size(), p) != 0) return false;
            base = std::move(dir);
            rest = token.substr(p.size());
            return true;
        };
        // Prefixes are tried in order and the first match wins; with area 3, "LEVEL_AMB_WIND"
        // becomes "AREA3/SOUNDZ/AMB/WIND".
        if (!take("GAME_", "GAME/SOUNDZ/") && !take("LEVEL_", "AREA" + std::to_string(area) + "/SOUNDZ/") &&
            !take("ZORBIT_", "ZORBIT/SOUNDZ/"))
            continue;
        std::replace(rest.begin(), rest.end(), '_', '/');
        paths.push_back(base + rest);
    }
    return paths;
}

}  // namespace zorbit
