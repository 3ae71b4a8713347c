// Reading WWD level files. Every access goes through the byte view, so any
// offset, count or length from the file that points outside the data raises
// the view's out-of-range message; counts are checked against the bytes that
// remain before anything is reserved for them.

#include "engine/level/wwd.h"

#include <stdexcept>

#include "engine/base/byte_view.h"
#include "engine/data/rez_archive.h"
#include "engine/data/zlib.h"

namespace zorbit {

// Each array lists its member pointers in the order object() reads the fields from the file.
// Reordering an entry changes what is parsed.
const std::array<int32_t WwdObject::*, 4> WwdObject::kFlags = {&WwdObject::flags1, &WwdObject::flags2,
                                                               &WwdObject::flags3, &WwdObject::flags4};
const std::array<int32_t WwdObject::*, 6> WwdObject::kValues = {&WwdObject::value1, &WwdObject::value2,
                                                                &WwdObject::value3, &WwdObject::value4,
                                                                &WwdObject::value5, &WwdObject::value6};
const std::array<WwdRect WwdObject::*, 6> WwdObject::kRects = {&WwdObject::rect1, &WwdObject::rect2,
                                                               &WwdObject::rect3, &WwdObject::rect4,
                                                               &WwdObject::rect5, &WwdObject::rect6};
const std::array<int32_t WwdObject::*, 8> WwdObject::kUser = {&WwdObject::user1, &WwdObject::user2,
                                                              &WwdObject::user3, &WwdObject::user4,
                                                              &WwdObject::user5, &WwdObject::user6,
                                                              &WwdObject::user7, &WwdObject::user8};
const std::array<int32_t WwdObject::*, 20> WwdObject::kExtra = {
    &WwdObject::extra1,  &WwdObject::extra2,  &WwdObject::extra3,  &WwdObject::extra4,  &WwdObject::extra5,
    &WwdObject::extra6,  &WwdObject::extra7,  &WwdObject::extra8,  &WwdObject::extra9,  &WwdObject::extra10,
    &WwdObject::extra11, &WwdObject::extra12, &WwdObject::extra13, &WwdObject::extra14, &WwdObject::extra15,
    &WwdObject::extra16, &WwdObject::extra17, &WwdObject::extra18, &WwdObject::extra19, &WwdObject::extra20};

namespace {

// Sizes come from the format. Both limits cap values from the file before anything is sized by
// them.
constexpr uint32_t kHeaderSize = 1524;
constexpr uint32_t kPlaneHeaderSize = 160;
constexpr uint32_t kObjectFixedSize = 284;
constexpr int32_t kMaxTilesPerSide = 4096;
constexpr uint32_t kMaxTileDescriptions = 100000;

[[noreturn]] void fail(const char* message) { throw std::runtime_error(message); }

// A fixed-width text field: up to the first NUL, or all of its bytes.
std::string field(ByteView view, uint32_t offset, uint32_t width) {
    // sub raises when the field reaches past the view. A field with no NUL keeps all width bytes.
    ByteView f = view.sub(offset, width);
    uint32_t n = 0;
    while (n < width && f.data()[n] != 0) ++n;
    return std::string(reinterpret_cast<const char*>(f.data()), n);
}

// Refuses a count whose records could not fit in what is left, with the
// message reading them would give, before any array is sized by it.
void requireRemaining(const ByteReader& r, uint64_t count, uint64_t minBytesEach) {
    // Computed in 64 bits: a count of up to 2^32 − 1 times at most 284 bytes cannot overflow. For
    // example, 10,000,000 objects × 284 bytes exceed a small file and are refused before reserve.
    if (count * minBytesEach > r.remaining()) throw std::out_of_range(kReadOutOfRange);
}

// Holds what a plane header says about its body, because every header is read before any body.
struct PlaneLayout {
    uint32_t imageSetCount = 0, objectCount = 0;
    uint32_t tileOffset = 0, imageSetOffset = 0, objectOffset = 0;
};

WwdRect rect(ByteReader& r) {
    WwdRect x;
    x.left = r.i32();
    x.top = r.i32();
    x.right = r.i32();
    x.bottom = r.i32();
    return x;
}

// The fixed part is 284 bytes: id 4, four text lengths 16, x/y/z/w 16, flags 16, values 24, rects
// 96, user 32 and extra 80. The texts follow in that order, each as long as its length says.
WwdObject object(ByteReader& r) {
    uint32_t start = r.pos();
    WwdObject o;
    o.id = r.i32();
    uint32_t nameLength = r.u32(), logicLength = r.u32(), imageSetLength = r.u32(), animationLength = r.u32();
    o.x = r.i32();
    o.y = r.i32();
    o.z = r.i32();
    o.w = r.i32();
    for (auto f : WwdObject::kFlags) o.*f = r.i32();
    for (auto f : WwdObject::kValues) o.*f = r.i32();
    for (auto f : WwdObject::kRects) o.*f = rect(r);
    for (auto f : WwdObject::kUser) o.*f = r.i32();
    for (auto f : WwdObject::kExtra) o.*f = r.i32();
    // Guards the arrays above: a field added to or dropped from one of them shows up here as a
    // size other than 284.
    if (r.pos() - start != kObjectFixedSize) fail("WWD: Objektkopf nicht 284 Byte");
    o.name = r.text(nameLength);
    o.logic = r.text(logicLength);
    o.imageSet = r.text(imageSetLength);
    o.animation = r.text(animationLength);
    return o;
}

void planeBody(ByteView data, const PlaneLayout& layout, WwdPlane& plane) {
    ByteReader r(data);
    r.seek(layout.tileOffset);
    // Width and height are at most 4096 after the header check, so tileCount is at most
    // 16,777,216. Its 67,108,864 bytes fit the uint32_t cast below.
    uint64_t tileCount = uint64_t(plane.width) * uint64_t(plane.height);
    requireRemaining(r, tileCount, 4);
    plane.tiles.resize(static_cast<size_t>(tileCount));
    const uint8_t* p = r.bytes(static_cast<uint32_t>(tileCount * 4)).data();
    // Each tile is four little-endian bytes, assembled one byte at a time.
    for (size_t i = 0; i < plane.tiles.size(); ++i, p += 4)
        plane.tiles[i] = static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                                              uint32_t(p[3]) << 24);

    r.seek(layout.imageSetOffset);
    // Each image set name takes at least its terminating NUL, hence at least 1 byte each.
    requireRemaining(r, layout.imageSetCount, 1);
    plane.imageSets.reserve(layout.imageSetCount);
    for (uint32_t i = 0; i < layout.imageSetCount; ++i) {
        std::string name;
        // Reads up to the NUL. u8 raises if the data ends before one.
        for (uint8_t c; (c = r.u8()) != 0;) name += static_cast<char>(c);
        plane.imageSets.push_back(std::move(name));
    }

    r.seek(layout.objectOffset);
    requireRemaining(r, layout.objectCount, kObjectFixedSize);
    plane.objects.reserve(layout.objectCount);
    for (uint32_t i = 0; i < layout.objectCount; ++i) plane.objects.push_back(object(r));
}

// After 8 skipped bytes comes the count, then 20 more skipped bytes, then the records. A type 1
// record is 20 bytes: type, 4 skipped bytes, width, height and inside. Any other type reads
// outside, inside and a rect, 40 bytes in all, so 20 bytes each is the lower bound checked below.
void tileDescriptions(ByteView data, uint32_t offset, std::vector<WwdTileDescription>& out) {
    ByteReader r(data);
    r.seek(offset);
    r.skip(8);
    uint32_t count = r.u32();
    if (count > kMaxTileDescriptions) fail("WWD: unplausible Zahl Kachelbeschreibungen");
    r.skip(20);
    requireRemaining(r, count, 20);
    out.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        WwdTileDescription d;
        d.type = r.i32();
        r.skip(4);
        d.width = r.i32();
        d.height = r.i32();
        int32_t fourth = r.i32();
        if (d.type == 1) {
            d.inside = fourth;
        } else {
            d.outside = fourth;
            d.inside = r.i32();
            d.rect = rect(r);
        }
        out.push_back(d);
    }
}

}  // namespace

// The header is read straight from the file. A compressed main block is inflated into a copy that
// still starts with the header. All plane headers are read next, then every plane body, then the
// tile descriptions.
WwdLevel loadWwd(const uint8_t* bytes, uint32_t length) {
    ByteView file(bytes, length);
    if (file.i32(0) != static_cast<int32_t>(kHeaderSize)) fail("WWD: Kopfgröße nicht 1524");

    WwdLevel level;
    level.flags = file.u32(8);
    level.name = field(file, 16, 64);
    level.author = field(file, 80, 64);
    level.date = field(file, 144, 64);
    level.archivePath = field(file, 208, 256);
    level.imageDir = field(file, 464, 128);
    level.palettePath = field(file, 592, 128);
    level.startX = file.i32(720);
    level.startY = file.i32(724);
    uint32_t planeCount = file.u32(732);
    int32_t planeOffset = file.i32(736);
    uint32_t tileDescriptionOffset = file.u32(740);
    int32_t mainBlockLength = file.i32(744);
    // Image set directories sit at 884 + 128·i and prefixes at 1396 + 32·i. The last prefix ends
    // at byte 1524, so reaching past here proves the file holds the whole header.
    for (int i = 0; i < 4; ++i) level.imageSetDirs[i] = field(file, 884 + 128 * i, 128);
    for (int i = 0; i < 4; ++i) level.imageSetPrefixes[i] = field(file, 1396 + 32 * i, 32);

    if (planeOffset != static_cast<int32_t>(kHeaderSize)) fail("WWD: Ebenen nicht direkt hinter dem Kopf");
    if (planeCount == 0 || planeCount > 16) fail("WWD: unplausible Ebenenzahl");

    std::vector<uint8_t> inflated;
    ByteView data = file;
    // Offsets in the plane headers count from the start of the file. Rebuilding the data as header
    // plus inflated block keeps those offsets valid in both cases.
    if (level.flags & kWwdCompressed) {
        static const char* const kWrongLength = "WWD: entpackter Hauptblock hat falsche Länge";
        const uint8_t* packed = bytes + kHeaderSize;
        // Cannot underflow: the header fields read above already required at least kHeaderSize
        // bytes.
        uint32_t packedSize = length - kHeaderSize;
        // A length the stream cannot reach is refused before anything is
        // allocated for it; a stream that runs past it stops right there.
        if (mainBlockLength < 0 || uint64_t(mainBlockLength) > maxInflatedSize(packedSize)) fail(kWrongLength);
        std::vector<uint8_t> block;
        try {
            block = zlibDecompress(packed, packedSize, mainBlockLength, static_cast<uint32_t>(mainBlockLength));
        } catch (const InflateLimitExceeded&) {
            fail(kWrongLength);
        }
        if (block.size() != static_cast<uint32_t>(mainBlockLength)) fail(kWrongLength);
        // The combined buffer must stay addressable by the 32-bit ByteView.
        if (uint64_t(kHeaderSize) + block.size() > 0xFFFFFFFFu) fail(kWrongLength);
        inflated.reserve(kHeaderSize + block.size());
        inflated.assign(bytes, bytes + kHeaderSize);
        inflated.insert(inflated.end(), block.begin(), block.end());
        data = ByteView(inflated.data(), static_cast<uint32_t>(inflated.size()));
    }

    std::vector<PlaneLayout> layouts(planeCount);
    level.planes.resize(planeCount);
    for (uint32_t i = 0; i < planeCount; ++i) {
        // Plane headers follow one another directly after the file header, 160 bytes each; plane 2
        // begins at 1524 + 320 = 1844.
        uint32_t base = kHeaderSize + kPlaneHeaderSize * i;
        if (data.i32(base) != static_cast<int32_t>(kPlaneHeaderSize)) fail("WWD: Ebenenkopf nicht 160 Byte");
        WwdPlane& p = level.planes[i];
        PlaneLayout& l = layouts[i];
        p.flags = data.u32(base + 8);
        p.name = field(data, base + 16, 64);
        p.pixelWidth = data.i32(base + 80);
        p.pixelHeight = data.i32(base + 84);
        p.tileWidth = data.i32(base + 88);
        p.tileHeight = data.i32(base + 92);
        p.width = data.i32(base + 96);
        p.height = data.i32(base + 100);
        if (p.width < 0 || p.width > kMaxTilesPerSide || p.height < 0 || p.height > kMaxTilesPerSide)
            fail("WWD: unplausible Kachelanzahl");
        p.moveX = data.i32(base + 112);
        p.moveY = data.i32(base + 116);
        p.fillColour = data.i32(base + 120);
        l.imageSetCount = data.u32(base + 124);
        l.objectCount = data.u32(base + 128);
        l.tileOffset = data.u32(base + 132);
        l.imageSetOffset = data.u32(base + 136);
        l.objectOffset = data.u32(base + 140);
        p.z = data.i32(base + 144);
    }
    // Each body gets its own reader that seeks to the offsets stored in layouts, so bodies may lie
    // anywhere in data and in any order.
    for (uint32_t i = 0; i < planeCount; ++i) planeBody(data, layouts[i], level.planes[i]);
    tileDescriptions(data, tileDescriptionOffset, level.tileDescriptions);
    return level;
}

// Returns the first plane with flag bit 0 set, else the last plane. With no planes it returns 0.
size_t WwdLevel::mainPlaneIndex() const {
    for (size_t i = 0; i < planes.size(); ++i)
        if (planes[i].flags & 1) return i;
    return planes.empty() ? 0 : planes.size() - 1;
}

// Slots are tried 0..3 and the first match wins. The prefix must be non-empty, strictly shorter
// than name and followed by "_". With prefix "LEVEL" and directory "LEVEL1/IMAGES",
// "LEVEL_SOLDIER_A" becomes "LEVEL1/IMAGES/SOLDIER/A" before normalizeRezPath.
std::string WwdLevel::resolveImageSet(const std::string& name) const {
    for (int slot = 0; slot < 4; ++slot) {
        const std::string& prefix = imageSetPrefixes[slot];
        if (prefix.empty() || prefix.size() >= name.size()) continue;
        if (name.compare(0, prefix.size(), prefix) != 0 || name[prefix.size()] != '_') continue;
        std::string rest = name.substr(prefix.size() + 1);
        for (char& c : rest)
            if (c == '_') c = '/';
        return normalizeRezPath(imageSetDirs[slot] + "/" + rest);
    }
    return "";
}

std::string locateLevel(const GameArchives& archives, const std::string& level) {
    // An empty argument counts as not all digits and goes the path way.
    bool digits = !level.empty();
    for (char c : level) digits = digits && c >= '0' && c <= '9';
    if (digits) {
        // "7" tries "AREA1/WORLDZ/LEVEL7.WWD" through "AREA8/WORLDZ/LEVEL7.WWD" and raises when
        // none exists.
        std::string file = "LEVEL" + level + ".WWD";
        for (int area = 1; area <= 8; ++area) {
            std::string path = "AREA" + std::to_string(area) + "/WORLDZ/" + file;
            if (archives.find(path)) return path;
        }
        throw std::runtime_error("Level nicht gefunden: " + file);
    }
    std::string path = normalizeRezPath(level);
    // The ".WWD" check runs on the normalized path and is an exact, case-sensitive comparison.
    if (path.size() < 4 || path.compare(path.size() - 4, 4, ".WWD") != 0) path += ".WWD";
    if (archives.find(path)) return path;
    std::string blanks = path;
    for (char& c : blanks)
        if (c == '_') c = ' ';
    if (archives.find(blanks)) return blanks;
    // When neither spelling exists, the underscore form is returned, not an error.
    return path;
}

}  // namespace zorbit
