#pragma once
// Everything that is drawn comes out of an ImageCache: single pictures by
// archive path, frame pictures of image set directories, animations (an ANI
// paired with an image set) and team colour sets. Each request carries a
// variant text that selects an effect:
//   ""            the plain picture
//   "brighten"    lightens what lies under it
//   "#RRGGBB"     a silhouette of that colour
//   anything else a team colour name (recolours pictures with own palette)
// optionally followed by "@" and an opacity percentage.
// Every answer is computed once and kept, misses and failures too: the cache
// never evicts, and the references it hands out live as long as the cache.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/formats/ani.h"
#include "engine/formats/team_colours.h"
#include "engine/picture/image.h"

namespace zorbit {

class GameArchives;

struct Animation {
    std::vector<const Image*> pictures;  // per frame; nullptr: no picture or missing
    std::vector<FrameTiming> timing;
    std::vector<std::string> events;  // per frame: the frame's event text (sounds), mostly empty
    int missing = 0;  // frames whose picture was asked for and not found
};

// The tile pictures of one plane: its tile directory and a table indexed by
// tile number, filled on first request.
struct TileSet {
    explicit TileSet(std::string dir = {}) : directory(std::move(dir)) {}
    std::string directory;
    std::vector<const Image*> images;
    std::vector<bool> asked;
    // Tile numbers come from level files; numbers this large are kept in a
    // map so that one odd number cannot make the table huge.
    std::map<int32_t, const Image*> far;
};

class ImageCache {
public:
    explicit ImageCache(const GameArchives& archives);
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    const Image* image(const std::string& path, const std::string& variant = {});
    // Picture n ("FRAME" + n in at least three digits) of an image set
    // directory; n <= 0 counts as 1. Without such a file the directory's
    // alphabetically first PID; a path that is no directory is tried as a
    // single picture with ".PID" appended.
    const Image* frame(const std::string& directory, int32_t n, const std::string& variant = {});
    // With an empty aniPath every PID of the directory is a frame of 100 ms.
    const Animation* animation(const std::string& imageSet, const std::string& aniPath,
                               const std::string& variant = {});
    const TeamColours* teamColours(const std::string& name);
    const Image* tileImage(TileSet& tiles, int32_t n);

    static const Image* firstPicture(const Animation& animation);

    int failures() const { return failures_; }
    // What the cache holds, for the level view's report and the benchmarks.
    struct Stats {
        size_t images = 0, misses = 0, animations = 0, bytes = 0;
    };
    Stats stats() const;

    // Tile set tables grow up to this number; larger tile numbers use the map.
    static constexpr int32_t kTileTableLimit = 65536;

private:
    std::unique_ptr<Image> build(const std::string& normalised, const std::string& variant);
    std::unique_ptr<Animation> buildAnimation(const std::string& set, const std::string& aniPath,
                                              const std::string& variant);

    const GameArchives& archives_;
    std::map<std::string, std::unique_ptr<Image>> images_;
    std::map<std::string, std::unique_ptr<Animation>> animations_;
    std::map<std::string, std::unique_ptr<TeamColours>> teamColours_;
    int failures_ = 0;
};

}  // namespace zorbit
