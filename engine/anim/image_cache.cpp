/*
 * Loads pictures and animations from the archives and keeps every result. image, animation and
 * teamColours each normalise their key and return a stored entry if there is one. Otherwise they
 * build it, turn a thrown error into a log line, and store the result even when it is null. build
 * decodes a PID and applies the variant's effect and opacity. buildAnimation pairs an ANI's frames
 * with FRAMEnnn pictures fetched through image, so pictures are shared with single-picture
 * requests.
 */
#include "engine/anim/image_cache.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "engine/data/rez_archive.h"
#include "engine/formats/pid_image.h"
#include "engine/base/log.h"

namespace zorbit {

namespace {

std::string threeDigits(int32_t n) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d", static_cast<int>(n));
    return text;
}

bool isPidName(const std::string& name) {
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".PID") == 0;
}

// The leading decimal digits; 0 without any. Saturates far above 100, where
// every value means "opaque" anyway.
int leadingPercent(const std::string& text) {
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        // Clamped at 1000 on every step so long digit runs cannot overflow: "250" gives 250,
        // "99999" stops at 1000, and "x50" gives 0.
        value = std::min(value * 10 + (c - '0'), 1000);
    }
    return value;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;  // a stray character counts as digit 0
}

uint32_t hexColour(const std::string& effect) {
    uint32_t colour = 0;
    // Reads characters 1 to 6 after the '#', four bits each, so "#FF8000" gives 0xFF8000; build
    // checks for length 7 before calling.
    for (size_t i = 1; i < 7; ++i) colour = colour << 4 | static_cast<uint32_t>(hexDigit(effect[i]));
    return colour;
}

}  // namespace

ImageCache::ImageCache(const GameArchives& archives) : archives_(archives) {}
ImageCache::~ImageCache() = default;

const Image* ImageCache::image(const std::string& path, const std::string& variant) {
    std::string normalised = normalizeRezPath(path);
    // Each variant of a path is a separate entry, keyed as PATH#variant.
    std::string key = variant.empty() ? normalised : normalised + "#" + variant;
    auto it = images_.find(key);
    if (it != images_.end()) return it->second.get();
    std::unique_ptr<Image> built;
    // A path missing from the archives is stored as null without counting a failure; only a thrown
    // decode error increments failures_.
    if (archives_.find(normalised)) {
        try {
            built = build(normalised, variant);
        } catch (const std::exception& e) {
            logMessage("Bild nicht lesbar: %s (%s)", normalised.c_str(), e.what());
            ++failures_;
        }
    }
    // The key was just found absent, so emplace always inserts; storing nulls too means later
    // calls skip the archive lookup.
    return images_.emplace(key, std::move(built)).first->second.get();
}

std::unique_ptr<Image> ImageCache::build(const std::string& normalised, const std::string& variant) {
    PidImage pid = decodePid(archives_.read(normalised));
    // Splits at the first '@': "RED@50" gives effect RED at 50 percent, "@20" the plain picture at
    // 20, and no '@' means 100.
    size_t at = variant.find('@');
    std::string effect = variant.substr(0, at);
    int percent = at == std::string::npos ? 100 : leadingPercent(variant.substr(at + 1));

    Image im;
    if (effect == "brighten") {
        im = brightenImage(pid);
    } else if (effect.size() == 7 && effect[0] == '#') {
        im = silhouette(pid, hexColour(effect));
    } else {
        // Only pictures with their own palette are recoloured; if teamColours returns null for the
        // name, the picture stays plain.
        if (!effect.empty() && pid.hasPalette) {
            if (const TeamColours* team = teamColours(effect)) team->apply(pid.palette);
        }
        im = plainImage(pid);
    }
    // A percentage of 100 or more leaves the image as it is.
    if (percent < 100) im = withOpacity(std::move(im), percent);
    return std::make_unique<Image>(std::move(im));
}

const Image* ImageCache::frame(const std::string& directory, int32_t n, const std::string& variant) {
    std::string dir = normalizeRezPath(directory);
    // A path that is not a directory is tried as a single .PID. For a directory, n=7 looks up
    // FRAME007.PID, while %03d only pads, so n=1234 looks up FRAME1234.PID. Failing that, the
    // first PID in the directory listing is used.
    if (!archives_.hasDirectory(dir)) return image(dir + ".PID", variant);
    std::string file = dir + "/FRAME" + threeDigits(n <= 0 ? 1 : n) + ".PID";
    if (archives_.find(file)) return image(file, variant);
    for (const RezEntry* e : archives_.list(dir))
        if (isPidName(e->name)) return image(e->path, variant);
    return nullptr;
}

const Animation* ImageCache::animation(const std::string& imageSet, const std::string& aniPath,
                                       const std::string& variant) {
    std::string set = normalizeRezPath(imageSet);
    std::string ani = normalizeRezPath(aniPath);
    // The key holds both paths and the variant, so one ANI used with two image sets or colours is
    // cached twice.
    std::string key = ani + "|" + set + "#" + variant;
    auto it = animations_.find(key);
    if (it != animations_.end()) return it->second.get();
    std::unique_ptr<Animation> built;
    try {
        built = buildAnimation(set, ani, variant);
    } catch (const std::exception& e) {
        logMessage("Animation nicht lesbar: %s (%s)", key.c_str(), e.what());
        ++failures_;
    }
    return animations_.emplace(key, std::move(built)).first->second.get();
}

std::unique_ptr<Animation> ImageCache::buildAnimation(const std::string& set, const std::string& ani,
                                                      const std::string& variant) {
    auto out = std::make_unique<Animation>();
    if (!ani.empty()) {
        // A missing ANI returns null without a log line or failure count, and that null is cached.
        if (!archives_.find(ani)) return nullptr;
        AniFile file = decodeAni(archives_.read(ani));
        out->timing = timingOf(file);
        for (const AniFrame& f : file.frames) {
            const Image* picture = nullptr;
            // Picture number 0 means a frame without a picture and does not count as missing.
            if (f.picture != 0) {
                picture = image(set + "/FRAME" + threeDigits(f.picture) + ".PID", variant);
                if (!picture) ++out->missing;
            }
            out->pictures.push_back(picture);
            out->events.push_back(f.event);
        }
        return out;
    }
    // Without an ANI, each listed PID becomes a 100 ms frame with an empty event; a directory with
    // no PID gives null.
    for (const RezEntry* e : archives_.list(set)) {
        if (!isPidName(e->name)) continue;
        const Image* picture = image(e->path, variant);
        if (!picture) ++out->missing;
        out->pictures.push_back(picture);
        out->timing.push_back(FrameTiming{100, true});
        out->events.emplace_back();
    }
    if (out->pictures.empty()) return nullptr;
    return out;
}

const TeamColours* ImageCache::teamColours(const std::string& name) {
    auto it = teamColours_.find(name);
    if (it != teamColours_.end()) return it->second.get();
    std::unique_ptr<TeamColours> built;
    try {
        // A failed load is logged but not added to failures_; the null is cached, so the name is
        // not tried again.
        built = std::make_unique<TeamColours>(TeamColours::load(archives_, name));
    } catch (const std::exception& e) {
        logMessage("Teamfarbe %s nicht verfügbar: %s", name.c_str(), e.what());
    }
    return teamColours_.emplace(name, std::move(built)).first->second.get();
}

const Image* ImageCache::tileImage(TileSet& tiles, int32_t n) {
    // Numbers below kTileTableLimit use the flat table, grown to n+1 on demand. asked marks slots
    // already looked up, so a null answer is not fetched again; larger numbers are stored in the
    // far map.
    if (n < 0) return nullptr;
    auto load = [&] { return image(tiles.directory + "/" + threeDigits(n) + ".PID"); };
    if (n >= kTileTableLimit) {
        auto it = tiles.far.find(n);
        if (it == tiles.far.end()) it = tiles.far.emplace(n, load()).first;
        return it->second;
    }
    size_t i = static_cast<size_t>(n);
    if (i >= tiles.asked.size()) {
        tiles.asked.resize(i + 1, false);
        tiles.images.resize(i + 1, nullptr);
    }
    if (!tiles.asked[i]) {
        tiles.images[i] = load();
        tiles.asked[i] = true;
    }
    return tiles.images[i];
}

const Image* ImageCache::firstPicture(const Animation& animation) {
    for (const Image* p : animation.pictures)
        if (p) return p;
    return nullptr;
}

ImageCache::Stats ImageCache::stats() const {
    Stats s;
    for (const auto& [key, im] : images_) {
        if (!im) {
            ++s.misses;
            continue;
        }
        ++s.images;
        // Estimates bytes as the Image struct, the key, four bytes per pixel, and the element
        // counts of mask and opacity; null entries count only as misses.
        s.bytes += sizeof(Image) + key.size() + im->pixels.size() * sizeof(uint32_t) + im->mask.size() +
                   im->opacity.size();
    }
    for (const auto& [key, a] : animations_) {
        if (!a) continue;
        ++s.animations;
        s.bytes += sizeof(Animation) + key.size() + a->pictures.size() * sizeof(const Image*) +
                   a->timing.size() * sizeof(FrameTiming);
    }
    return s;
}

}  // namespace zorbit
