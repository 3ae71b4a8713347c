/*
 * Serialises a WwdLevel into the plain WWD layout in one forward pass, leaving zero placeholders
 * for offsets that are known only later and patching them with put32 once the data they point at
 * is written. compressWwd turns a plain file into the compressed form by keeping the header and
 * deflating everything after it, and wwdTileDescriptionOffset reads one of the patched header
 * fields back. sampleLevel builds a level model that fills every field.
 */
#include "testkit/wwd_writer.h"

#include "testkit/le_writer.h"

namespace zorbit::testkit {
namespace {

// The header and each plane header have these fixed sizes; the offsets 740 and 744 used below are
// fields inside the header.
constexpr uint32_t kHeader = 1524, kPlaneHeader = 160;

void rect(LeWriter& w, const WwdRect& r) { w.i32(r.left).i32(r.top).i32(r.right).i32(r.bottom); }

// The four string lengths come before the numeric fields and the strings themselves come last; the
// order of the member-pointer lists decides the order of the fields in the file.
void object(LeWriter& w, const WwdObject& o) {
    w.i32(o.id);
    for (const std::string* s : {&o.name, &o.logic, &o.imageSet, &o.animation}) w.u32(static_cast<uint32_t>(s->size()));
    w.i32(o.x).i32(o.y).i32(o.z).i32(o.w);
    for (auto f : WwdObject::kFlags) w.i32(o.*f);
    for (auto f : WwdObject::kValues) w.i32(o.*f);
    for (auto f : WwdObject::kRects) rect(w, o.*f);
    for (auto f : WwdObject::kUser) w.i32(o.*f);
    for (auto f : WwdObject::kExtra) w.i32(o.*f);
    w.text(o.name).text(o.logic).text(o.imageSet).text(o.animation);
}

}  // namespace

std::vector<uint8_t> writeWwd(const WwdLevel& level, const WwdWriteOptions& options) {
    const uint32_t planeCount = static_cast<uint32_t>(level.planes.size());
    LeWriter w;
    // The compression bit is always cleared here; only compressWwd sets it.
    w.u32(kHeader).u32(0).u32(level.flags & ~kWwdCompressed).u32(0);
    w.fixed(level.name, 64).fixed(level.author, 64).fixed(level.date, 64).fixed(level.archivePath, 256);
    w.fixed(level.imageDir, 128).fixed(level.palettePath, 128);
    // The last field is the offset of the main block, which starts right after the header.
    w.i32(level.startX).i32(level.startY).u32(0).u32(planeCount).u32(kHeader);
    // These are offsets 740 and 744: the tile-description offset and the main block length, both
    // patched at the end.
    const uint32_t descriptionsAt = w.size(), lengthAt = w.size() + 4;
    w.u32(0).u32(0).u32(0).u32(0).zeros(128);
    // The fields so far end at 884, so the header ends at exactly 1524, where the plane headers
    // begin, only with four directories of 128 bytes and four prefixes of 32.
    for (const auto& d : level.imageSetDirs) w.fixed(d, 128);
    for (const auto& p : level.imageSetPrefixes) w.fixed(p, 32);

    std::vector<uint32_t> bodyFieldsAt;
    for (const WwdPlane& p : level.planes) {
        // Each plane header is 160 bytes and ends after the 12 zero bytes below.
        w.u32(kPlaneHeader).u32(0).u32(p.flags).u32(0).fixed(p.name, 64);
        w.i32(p.pixelWidth).i32(p.pixelHeight).i32(p.tileWidth).i32(p.tileHeight).i32(p.width).i32(p.height);
        w.u32(0).u32(0).i32(p.moveX).i32(p.moveY).i32(p.fillColour);
        w.u32(static_cast<uint32_t>(p.imageSets.size())).u32(static_cast<uint32_t>(p.objects.size()));
        // The tile, image-set and object offsets of this plane are filled in by the second loop,
        // because every plane header is written before any plane body.
        bodyFieldsAt.push_back(w.size());
        w.u32(0).u32(0).u32(0).i32(p.z).zeros(12);
    }
    for (size_t i = 0; i < level.planes.size(); ++i) {
        const WwdPlane& p = level.planes[i];
        // Each body field holds the absolute file offset at which that part of the plane begins.
        w.put32(bodyFieldsAt[i], w.size());
        for (int32_t t : p.tiles) w.i32(t);
        w.put32(bodyFieldsAt[i] + 4, w.size());
        for (const auto& s : p.imageSets) w.cstr(s);
        w.put32(bodyFieldsAt[i] + 8, w.size());
        for (const auto& o : p.objects) object(w, o);
    }
    w.put32(descriptionsAt, w.size());
    w.u32(0).u32(0).u32(static_cast<uint32_t>(level.tileDescriptions.size())).zeros(20);
    for (const auto& d : level.tileDescriptions) {
        w.i32(d.type).u32(0).i32(d.width).i32(d.height);
        // Type 1 descriptions carry one value; every other type carries two values and a
        // rectangle.
        if (d.type == 1) {
            w.i32(d.inside);
        } else {
            w.i32(d.outside).i32(d.inside);
            rect(w, d.rect);
        }
    }
    // The main block length excludes the header; compressWwd later stores this same uncompressed
    // length.
    w.put32(lengthAt, w.size() - kHeader);
    if (!options.compressed) return w.bytes();
    return compressWwd(w.bytes(), options.deflate);
}

std::vector<uint8_t> compressWwd(const std::vector<uint8_t>& plain, Deflate deflate) {
    // Needs a plain file at least as long as the header; the tile-description offset keeps its
    // plain-file value.
    std::vector<uint8_t> header(plain.begin(), plain.begin() + kHeader);
    std::vector<uint8_t> block(plain.begin() + kHeader, plain.end());
    LeWriter w;
    w.raw(header);
    // Reads the little-endian flags word at offset 8 and rewrites it with the compression bit
    // added.
    uint32_t flags = static_cast<uint32_t>(header[8] | header[9] << 8 | header[10] << 16 | header[11] << 24);
    w.put32(8, flags | kWwdCompressed);
    w.put32(744, static_cast<uint32_t>(block.size()));
    w.raw(zlibCompress(block, deflate));
    return w.bytes();
}

uint32_t wwdTileDescriptionOffset(const std::vector<uint8_t>& plain) {
    return static_cast<uint32_t>(plain[740] | plain[741] << 8 | plain[742] << 16 | plain[743] << 24);
}

WwdLevel sampleLevel(int area, int32_t width, int32_t height, int objects) {
    WwdLevel l;
    l.flags = 0x10;
    l.name = "Sample " + std::to_string(area);
    l.author = "Test Kit";
    l.date = "01.02.1999";
    l.archivePath = "C:\\ZORBIT\\AREA" + std::to_string(area) + ".WWD";
    l.imageDir = "\\Zorbit\\Area" + std::to_string(area) + "\\Tiles";
    l.palettePath = "ZORBIT\\PALETTEZ\\MAIN.PAL";
    l.startX = 48;
    l.startY = 80;
    l.imageSetDirs = {"AREA" + std::to_string(area) + "\\IMAGEZ", "GAME\\IMAGEZ", "", ""};
    l.imageSetPrefixes = {"AREA", "GAME", "", ""};

    WwdPlane back;
    back.name = "Background";
    back.flags = 2 | 4 | 8;
    back.pixelWidth = back.pixelHeight = 64;
    back.tileWidth = back.tileHeight = 32;
    back.width = back.height = 2;
    back.moveX = back.moveY = 50;
    back.fillColour = 0x123456;
    back.z = -1;
    back.tiles = {1, 2, 3, 4};
    back.imageSets = {"BACK"};
    l.planes.push_back(back);

    WwdPlane main;
    main.name = "Action";
    main.flags = 1;
    main.pixelWidth = width * 32;
    main.pixelHeight = height * 32;
    main.tileWidth = main.tileHeight = 32;
    main.width = width;
    main.height = height;
    main.moveX = main.moveY = 100;
    main.z = 1000;
    main.tiles.resize(size_t(width) * size_t(height));
    // Tile numbers cycle 0..329, so a plane of more than 330 tiles repeats them.
    for (size_t i = 0; i < main.tiles.size(); ++i) main.tiles[i] = static_cast<int32_t>(i % 330);
    main.imageSets = {"ACTION", "AREA" + std::to_string(area) + "_TILES"};
    for (int k = 0; k < objects; ++k) {
        WwdObject o;
        o.id = k + 1;
        o.name = k % 3 == 2 ? "" : "Object " + std::to_string(k);
        o.logic = k == 0 ? "GruntStartingPoint" : "ObjectGuard";
        o.imageSet = "GAME_GRUNTZ_NORMALGRUNT";
        o.animation = k % 2 ? "GAME_ANIZ_IDLE" : "";
        // Objects sit at tile centres row by row and wrap back to the top when they outnumber the
        // tiles: with width 8, object 9 is at 48, 48.
        o.x = 16 + 32 * (k % width);
        o.y = 16 + 32 * (k / width % height);
        o.z = 5000 + k;
        o.w = k;
        // Numeric fields count up from 100 × (k + 1), value fields negated and each rectangle
        // taking four numbers in a row, so within one object no two fields share a value.
        int32_t v = 100 * (k + 1);
        for (auto f : WwdObject::kFlags) o.*f = v++;
        for (auto f : WwdObject::kValues) o.*f = -(v++);
        for (auto f : WwdObject::kRects) o.*f = WwdRect{v, v + 1, v + 2, v + 3}, v += 4;
        for (auto f : WwdObject::kUser) o.*f = v++;
        for (auto f : WwdObject::kExtra) o.*f = v++;
        main.objects.push_back(o);
    }
    l.planes.push_back(main);

    l.tileDescriptions = {
        {1, 32, 32, 7, 0, {}},
        {2, 32, 32, 3, 9, {1, 2, 30, 31}},
        {1, 32, 32, 0, 0, {}},
    };
    return l;
}

}  // namespace zorbit::testkit
