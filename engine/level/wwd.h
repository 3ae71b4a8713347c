#pragma once
// A WWD level file: the header texts, the planes with their tile arrays,
// image sets and objects, and the tile descriptions. loadWwd is a pure
// function over the file's bytes.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zorbit {

class GameArchives;

struct WwdRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const WwdRect&) const = default;
};

struct WwdObject {
    int32_t id = 0;
    int32_t x = 0, y = 0, z = 0, w = 0;
    int32_t flags1 = 0, flags2 = 0, flags3 = 0, flags4 = 0;
    int32_t value1 = 0, value2 = 0, value3 = 0, value4 = 0, value5 = 0, value6 = 0;
    WwdRect rect1, rect2, rect3, rect4, rect5, rect6;
    int32_t user1 = 0, user2 = 0, user3 = 0, user4 = 0, user5 = 0, user6 = 0, user7 = 0, user8 = 0;
    int32_t extra1 = 0, extra2 = 0, extra3 = 0, extra4 = 0, extra5 = 0, extra6 = 0, extra7 = 0, extra8 = 0,
            extra9 = 0, extra10 = 0, extra11 = 0, extra12 = 0, extra13 = 0, extra14 = 0, extra15 = 0,
            extra16 = 0, extra17 = 0, extra18 = 0, extra19 = 0, extra20 = 0;
    std::string name, logic, imageSet, animation;

    bool operator==(const WwdObject&) const = default;

    // The numbered fields in file order, for code that walks them all
    // (writers, dumps): flags1..4, value1..6, rect1..6, user1..8, extra1..20.
    static const std::array<int32_t WwdObject::*, 4> kFlags;
    static const std::array<int32_t WwdObject::*, 6> kValues;
    static const std::array<WwdRect WwdObject::*, 6> kRects;
    static const std::array<int32_t WwdObject::*, 8> kUser;
    static const std::array<int32_t WwdObject::*, 20> kExtra;
};

struct WwdPlane {
    std::string name;
    uint32_t flags = 0;  // bit 0 main plane, 1 not drawn, 2 wraps horizontally, 3 wraps vertically
    int32_t pixelWidth = 0, pixelHeight = 0;
    int32_t tileWidth = 0, tileHeight = 0;
    int32_t width = 0, height = 0;  // in tiles
    int32_t moveX = 0, moveY = 0;   // scroll factor in percent of the camera movement
    int32_t fillColour = 0;
    int32_t z = 0;
    std::vector<int32_t> tiles;  // row-major, width * height
    std::vector<std::string> imageSets;
    std::vector<WwdObject> objects;

    bool operator==(const WwdPlane&) const = default;
};

struct WwdTileDescription {
    int32_t type = 0;
    int32_t width = 0, height = 0;
    int32_t inside = 0;
    int32_t outside = 0;  // 0 for type 1
    WwdRect rect;         // all 0 for type 1
    bool operator==(const WwdTileDescription&) const = default;
};

constexpr uint32_t kWwdCompressed = 2;  // level flag: the main block is a zlib stream

struct WwdLevel {
    uint32_t flags = 0;
    std::string name, author, date, archivePath, imageDir, palettePath;
    int32_t startX = 0, startY = 0;
    std::array<std::string, 4> imageSetDirs;
    std::array<std::string, 4> imageSetPrefixes;
    std::vector<WwdPlane> planes;
    std::vector<WwdTileDescription> tileDescriptions;

    bool operator==(const WwdLevel&) const = default;

    // The first plane flagged as main, else the last plane. A loaded level
    // always has at least one plane.
    const WwdPlane& mainPlane() const { return planes[mainPlaneIndex()]; }
    WwdPlane& mainPlane() { return planes[mainPlaneIndex()]; }
    size_t mainPlaneIndex() const;

    // The archive directory of an object's image set name, or "" when no
    // prefix slot matches.
    std::string resolveImageSet(const std::string& name) const;
};

// Parses a whole WWD file; raises "WWD: ..." messages, the byte view's
// out-of-range messages or the zlib decoder's errors.
WwdLevel loadWwd(const uint8_t* bytes, uint32_t length);

// The archive path of a level as the command line names it: digits n stand
// for "LEVEL" n ".WWD" in the first area that has it; anything else is an
// archive path (".WWD" added when missing; "_" may stand for a blank).
std::string locateLevel(const GameArchives& archives, const std::string& level);

}  // namespace zorbit
