// inflate, wwd and tiles: the level data as modders and tests see it.

#include <cstdio>
#include <stdexcept>
#include <string>

#include "engine/data/rez_archive.h"
#include "engine/data/zlib.h"
#include "engine/level/tile_rules.h"
#include "engine/level/wwd.h"
#include "tools/tool_command.h"

namespace zorbit::tool {
namespace {

// Reads a whole zlib stream from stdin and writes the decompressed bytes to stdout. It takes no
// arguments.
ToolCommand inflate("inflate", "< STREAM > BYTES", [](const Args& a) {
    if (!a.empty()) throw UsageError{};
    std::string in = readStdin();
    // The length has to fit in the uint32_t size that zlibDecompress takes.
    if (in.size() > 0xFFFFFFFFu) throw std::runtime_error("zlib: Eingabe zu lang");
    auto out = zlibDecompress(reinterpret_cast<const uint8_t*>(in.data()), static_cast<uint32_t>(in.size()), 0);
    writeStdout(out.data(), out.size());
    return 0;
});

// Builds JSON text step by step. fresh_ is true right after an opening bracket or a key, so the
// next item gets no comma; every other item gets one first. For example, open('{'), field("a",1),
// field("b",2), close('}') gives {"a":1,"b":2}.
class Json {
public:
    std::string out;
    // Setting fresh_ after the colon keeps a comma from coming between a key and its value.
    void key(const char* k) { comma(), out += jsonString(k) + ":", fresh_ = true; }
    void number(long long v) { comma(), out += std::to_string(v); }
    void text(const std::string& s) { comma(), out += jsonString(s); }
    void null() { comma(), out += "null"; }
    void open(char c) { comma(), out += c, fresh_ = true; }
    // close writes no comma and clears fresh_, so the next sibling value gets one.
    void close(char c) { out += c, fresh_ = false; }
    // Writes the key, then the put overload that matches the value's type, including nested
    // vectors and arrays.
    template <class T> void field(const char* k, const T& v) {
        key(k);
        put(v);
    }
    void put(int32_t v) { number(v); }
    void put(uint32_t v) { number(v); }
    void put(const std::string& s) { text(s); }
    // A rectangle is written as [left, top, right, bottom].
    void put(const WwdRect& r) {
        open('[');
        for (int32_t v : {r.left, r.top, r.right, r.bottom}) number(v);
        close(']');
    }
    template <class T> void put(const std::vector<T>& list) {
        open('[');
        for (const T& v : list) put(v);
        close(']');
    }
    template <class T, size_t N> void put(const std::array<T, N>& list) {
        open('[');
        for (const T& v : list) put(v);
        close(']');
    }

private:
    void comma() {
        if (!fresh_) out += ',';
        fresh_ = false;
    }
    bool fresh_ = true;
};

// Collects the listed members of o in the order given, so each group of same-typed fields prints
// as one JSON array.
template <class T, size_t N> std::vector<T> fieldsOf(const WwdObject& o, const std::array<T WwdObject::*, N>& members) {
    std::vector<T> v;
    for (auto m : members) v.push_back(o.*m);
    return v;
}

void object(Json& j, const WwdLevel& level, const WwdObject& o) {
    j.open('{');
    j.field("id", o.id);
    j.field("name", o.name);
    j.field("logic", o.logic);
    j.field("imageSet", o.imageSet);
    j.field("animation", o.animation);
    j.field("x", o.x);
    j.field("y", o.y);
    j.field("z", o.z);
    j.field("w", o.w);
    j.field("flags", fieldsOf(o, WwdObject::kFlags));
    j.field("values", fieldsOf(o, WwdObject::kValues));
    j.field("rects", fieldsOf(o, WwdObject::kRects));
    j.field("user", fieldsOf(o, WwdObject::kUser));
    j.field("extra", fieldsOf(o, WwdObject::kExtra));
    // Prints the image set as the level resolves it, next to the raw "imageSet" above.
    j.field("resolvedImageSet", level.resolveImageSet(o.imageSet));
    j.close('}');
}

void plane(Json& j, const WwdLevel& level, const WwdPlane& p) {
    j.open('{');
    j.field("name", p.name);
    j.field("flags", p.flags);
    j.field("pixelWidth", p.pixelWidth);
    j.field("pixelHeight", p.pixelHeight);
    j.field("tileWidth", p.tileWidth);
    j.field("tileHeight", p.tileHeight);
    j.field("width", p.width);
    j.field("height", p.height);
    j.field("moveX", p.moveX);
    j.field("moveY", p.moveY);
    j.field("fillColour", p.fillColour);
    j.field("z", p.z);
    j.field("imageSets", p.imageSets);
    j.field("tiles", p.tiles);
    j.key("objects");
    j.open('[');
    for (const auto& o : p.objects) object(j, level, o);
    j.close(']');
    j.close('}');
}

ToolCommand wwd("wwd", "GAMEDIR LEVEL", [](const Args& a) {
    if (a.size() != 2) throw UsageError{};
    auto archives = GameArchives::open(a[0]);
    // The level argument is resolved to an archive path, which is printed as "path".
    std::string path = locateLevel(*archives, a[1]);
    ByteView bytes = archives->read(path);
    WwdLevel level = loadWwd(bytes.data(), bytes.size());
    Json j;
    j.open('{');
    j.field("path", path);
    j.field("name", level.name);
    j.field("author", level.author);
    j.field("date", level.date);
    j.field("archivePath", level.archivePath);
    j.field("imageDir", level.imageDir);
    j.field("palettePath", level.palettePath);
    j.field("flags", level.flags);
    j.field("startX", level.startX);
    j.field("startY", level.startY);
    j.field("imageSetDirs", level.imageSetDirs);
    j.field("imageSetPrefixes", level.imageSetPrefixes);
    // The key is already written, so if areaOfLevel throws a runtime_error, null takes the value's
    // place and the output stays valid JSON.
    j.key("area");
    try {
        j.number(areaOfLevel(level));
    } catch (const std::runtime_error&) {
        j.null();
    }
    j.field("mainPlane", static_cast<uint32_t>(level.mainPlaneIndex()));
    j.key("planes");
    j.open('[');
    for (const auto& p : level.planes) plane(j, level, p);
    j.close(']');
    j.key("tileDescriptions");
    j.open('[');
    for (const auto& d : level.tileDescriptions) {
        j.open('{');
        j.field("type", d.type);
        j.field("width", d.width);
        j.field("height", d.height);
        j.field("inside", d.inside);
        j.field("outside", d.outside);
        j.field("rect", d.rect);
        j.close('}');
    }
    j.close(']');
    j.close('}');
    writeStdout(j.out + "\n");
    return 0;
});

// Uppercase hexadecimal with a 0x prefix; for example, 255 becomes "0xFF".
std::string hex(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%X", static_cast<unsigned>(v));
    return buf;
}

ToolCommand tiles("tiles", "AREA", [](const Args& a) {
    if (a.size() != 1) throw UsageError{};
    int area = 0;
    try {
        size_t used = 0;
        // stoi's invalid_argument and out_of_range both derive from logic_error and become a usage
        // error. The used check rejects trailing text such as "3x".
        area = std::stoi(a[0], &used);
        if (used != a[0].size()) throw UsageError{};
    } catch (const std::logic_error&) {
        throw UsageError{};
    }
    TileRules rules(area);
    std::string out;
    // Prints one row for each tile from 1 through kTileCount: number, name, both attribute words
    // in hex, and the change value.
    for (int32_t t = 1; t <= kTileCount; ++t) {
        TileAttributes at = rules.attributes(t);
        out += std::to_string(t) + "\t" + rules.name(t) + "\t" + hex(at.a) + "\t" + hex(at.b) + "\t" +
               std::to_string(rules.change(t)) + "\n";
    }
    writeStdout(out);
    return 0;
});

}  // namespace
}  // namespace zorbit::tool
