/*
 * Builds the byte inputs of the level objects harness and registers four of them. Each input is a
 * six-byte head, then a ground whose tile count comes from the head's second and third bytes, then
 * one record per object. A record is five bytes of logic, column, row, direction and image,
 * followed by (field, value) byte pairs padded to eight. Object lists only the pairs that matter
 * to a seed, and level adds the filler, so seeds stay short while every record keeps the same
 * shape.
 */
#include <array>
#include <initializer_list>

#include "fuzz/seeds/seed_registry.h"

namespace zorbit::fuzzseeds {
namespace {

// Field numbers of the harness: value1..6 are 0..5, extraN is 5 + N, the
// parts of rect1 are 26..29; 0x40 scales a value by 97, 0x80 picks an edge value.
enum : uint8_t { kValue1 = 0, kValue2, kValue3, kValue4, kValue5, kValue6 };
// extra(1) is 6, right after value6 at 5, and extra(10) is 15, so extra numbers follow the value
// numbers with no gap.
constexpr uint8_t extra(int n) { return static_cast<uint8_t>(5 + n); }
// The flags are ORed onto a field number, for example extra(10) | kScaled = 15 | 0x40 = 0x4F and
// (kRectLeft + 2) | kEdge = 28 | 0x80. Every field number used here is at most 29, below 0x40, so
// a flag never overlaps the number; kRectLeft + 1 .. + 3 address the other parts of rect1.
constexpr uint8_t kRectLeft = 26, kScaled = 0x40, kEdge = 0x80;

// Logic numbers of the harness's list.
enum : uint8_t {
    // Only these logic numbers are placed by the seeds below; 1, 3, 14, 18 to 20 and 25 are never
    // used here.
    kStart = 0, kIcon = 2, kPuddle = 4, kHazard = 5, kSpotLight = 6, kBall = 7, kDropper = 8, kSlime = 9,
    kVoice = 10, kUfo = 11, kCloud = 12, kTeleporter = 13, kSecretTeleporter = 15, kCreation = 16, kWayPoint = 17,
    kTileTrigger = 21, kSwitch = 22, kCheckpoint = 23, kGiantRock = 24, kExit = 26,
};

// One object as level writes it: the five bytes in this order, then fields. Every seed here gives
// at most six pairs, so level's padding brings each record to 5 + 8 × 2 = 21 bytes.
struct Object {
    uint8_t logic, column, row, direction, image;
    std::initializer_list<std::pair<uint8_t, uint8_t>> fields;
};

// Copies head byte for byte, cuts or zero-pads ground to the tile count the head sets, and appends
// objects in the order given.
std::vector<uint8_t> level(std::array<uint8_t, 6> head, const std::vector<uint8_t>& ground,
                           std::initializer_list<Object> objects) {
    std::vector<uint8_t> out(head.begin(), head.end());
    // Each side is 3 + byte % 14, so 3 to 16. For example head {4, 13, 7, ...} gives (3 + 13) × (3
    // + 7) = 16 × 10 = 160 tiles, and bytes of 9 and 9 give 12 × 12 = 144.
    const size_t tiles = size_t(3 + head[1] % 14) * size_t(3 + head[2] % 14);
    // Ground bytes past the tile count are dropped and missing ones become 0, so an empty ground
    // list yields an all-zero ground of full size.
    for (size_t i = 0; i < tiles; ++i) out.push_back(i < ground.size() ? ground[i] : 0);
    for (const Object& o : objects) {
        // The record's fixed part, in the order the harness reads it.
        out.insert(out.end(), {o.logic, o.column, o.row, o.direction, o.image});
        // k counts the pairs written so far, so the loop below pads only up to eight.
        size_t k = 0;
        for (const auto& [f, v] : o.fields) {
            out.push_back(f);
            out.push_back(v);
            ++k;
        }
        for (; k < 8; ++k) out.insert(out.end(), {kValue6, 0});  // value6 = 0 changes nothing
    }
    return out;
}

// Seeds whose columns or rows lie beyond the ground size, or carry 0x81, are placed on purpose.
// The "edges" ground gives only nine bytes 6..14, so of its 144 tiles the first nine are set and
// the other 135 are 0.
SeedSet levelObjects("level_objects", [] {
    // Each (name, bytes) pair becomes a file named after the seed in the harness's folder.
    Seeds s;
    // Area 5, 16 x 10 ground: every moving object with sensible values.
    s.push_back({"objects", level({4, 13, 7, 0, 9, 5}, {},
                                  {{kStart, 0, 0, 0, 0, {}},
                                   {kStart, 0, 9, 0, 0, {}},
                                   {kTeleporter, 7, 0, 0, 0, {{extra(5), 12}, {extra(6), 8}}},
                                   {kSecretTeleporter, 7, 9, 0, 0,
                                    {{kValue1, 6}, {kValue2, 7}, {extra(5), 14}, {extra(6), 2},
                                     {extra(10) | kScaled, 62}}},
                                   {kHazard, 9, 9, 0, 0, {{kValue2 | kScaled, 41}, {kValue4 | kScaled, 21}}},
                                   {kSpotLight, 6, 3, 0, 0, {{kValue5, 3}, {kValue4 | kScaled, 31}}},
                                   {kBall, 2, 2, 3, 0, {{extra(10) | kScaled, 5}}},
                                   {kDropper, 0, 4, 3, 0, {{extra(10) | kScaled, 4}}},
                                   {kSlime, 5, 6, 0, 0, {{extra(5), 9}, {extra(6), 5}, {extra(10) | kScaled, 4}}},
                                   {kCloud, 12, 7, 0, 0,
                                    {{kRectLeft, 12}, {kRectLeft + 1, 6}, {kRectLeft + 2, 2}, {kRectLeft + 3, 6},
                                     {extra(10) | kScaled, 3}, {extra(14) | kScaled, 5}}},
                                   {kUfo, 6, 8, 0, 0,
                                    {{kRectLeft, 10}, {kRectLeft + 1, 3}, {kRectLeft + 2, 10}, {kRectLeft + 3, 6},
                                     {kValue4 | kScaled, 15}, {extra(13), 1}}},
                                   {kGiantRock, 14, 4, 0, 0, {}},
                                   {kPuddle, 12, 5, 0, 0, {}},
                                   {kCheckpoint, 1, 5, 0, 0, {}},
                                   {kVoice, 1, 1, 0, 0, {}},
                                   {kIcon, 3, 0, 0, 3, {}},
                                   {kIcon, 4, 0, 0, 1, {}},
                                   {kStart, 10, 3, 0, 0, {{kValue5, 1}, {kValue2, 7}, {extra(13), 4}}},
                                   {kStart, 11, 5, 0, 0, {{kValue5, 1}, {kValue2, 10}, {extra(13), 4}}},
                                   {kStart, 0x81, 5, 0, 0, {{kValue5, 1}, {kValue2, 2}}}})});
    // Periods, speeds and rectangles of zero, below zero and at the limits.
    s.push_back({"edges", level({0, 9, 9, 0, 3, 3}, {6, 7, 8, 9, 10, 11, 12, 13, 14},
                                {{kStart, 1, 1, 0, 0, {}},
                                 {kBall, 3, 3, 0, 0, {{extra(10) | kEdge, 0}}},
                                 {kDropper, 2, 2, 1, 0, {{extra(10) | kEdge, 1}}},
                                 {kSlime, 4, 4, 0, 0, {{extra(5) | kEdge, 8}, {extra(6) | kEdge, 9}}},
                                 {kHazard, 5, 5, 0, 0, {{kValue2 | kEdge, 1}, {kValue4 | kEdge, 0}}},
                                 {kSpotLight, 6, 6, 0, 0, {{kValue5 | kEdge, 9}, {kValue4 | kEdge, 0}}},
                                 {kCloud, 7, 7, 0, 0, {{kRectLeft | kEdge, 8}, {extra(10) | kEdge, 0}}},
                                 {kUfo, 8, 8, 0, 0, {{(kRectLeft + 2) | kEdge, 9}, {kValue4 | kEdge, 1}}},
                                 {kTeleporter, 9, 9, 0, 0, {{extra(5) | kEdge, 8}, {extra(6) | kEdge, 9}}},
                                 {kTileTrigger, 2, 3, 0, 0, {{kRectLeft | kEdge, 5}, {kValue4 | kEdge, 1}}},
                                 {kSwitch, 3, 2, 0, 0, {{kRectLeft | kEdge, 8}}}})});
    // The largest and smallest values where times, radii and tiles are read.
    s.push_back({"extremes", level({4, 9, 9, 0, 3, 3}, {},
                                   {{kStart, 1, 1, 0, 0, {}},
                                    {kStart, 2, 1, 0, 0,
                                     {{kValue2 | kEdge, 9}, {kValue3 | kEdge, 9}, {kValue5 | kEdge, 9}, {extra(13) | kEdge, 8}}},
                                    {kStart, 3, 1, 0, 0, {{kValue2 | kEdge, 8}, {kValue3 | kEdge, 8}, {kValue5 | kEdge, 8}}},
                                    {kHazard, 5, 5, 0, 0, {{kValue4 | kEdge, 8}}},
                                    {kHazard, 6, 5, 0, 0, {{kValue4 | kEdge, 9}, {kValue2 | kEdge, 9}}},
                                    {kSpotLight, 6, 6, 0, 0, {{kValue5 | kEdge, 8}}},
                                    {kSpotLight, 7, 6, 0, 0, {{kValue5 | kEdge, 9}, {kValue4 | kEdge, 8}}},
                                    {kDropper, 2, 2, 3, 0, {{extra(10) | kEdge, 8}}},
                                    {kSlime, 4, 4, 0, 0, {{extra(5) | kEdge, 8}, {extra(6) | kEdge, 9}}},
                                    {kCloud, 7, 7, 0, 0,
                                     {{kRectLeft | kEdge, 8}, {(kRectLeft + 1) | kEdge, 9}, {extra(10) | kEdge, 8}}},
                                    {kTeleporter, 3, 3, 0, 0, {{extra(5) | kEdge, 9}, {extra(6) | kEdge, 8}}},
                                    {kExit, 4, 4, 0, 0, {{kValue5 | kEdge, 8}}},
                                    {kStart, 5, 1, 0, 0, {{kValue5, 1}, {kValue2, 11}, {extra(13) | kEdge, 8}}},
                                    {kStart, 6, 1, 0, 0, {{kValue5, 1}, {kValue2, 8}, {extra(13) | kEdge, 9}}}})});
    // A battle of four players on a small map: creation points, fortresses, way points.
    s.push_back({"battle", level({0, 9, 9, 0x1F, 6, 0xF6}, {},
                                 {{kCreation, 1, 1, 0, 0, {{kValue5, 0}}},
                                  {kCreation, 10, 1, 0, 0, {{kValue5, 1}}},
                                  {kCreation, 1, 10, 0, 0, {{kValue5, 2}}},
                                  {kCreation, 10, 10, 0, 0, {{kValue5, 3}}},
                                  {kExit, 2, 2, 0, 0, {{kValue5, 0}}},
                                  {kExit, 9, 2, 0, 0, {{kValue5, 1}}},
                                  {kExit, 2, 9, 0, 0, {{kValue5, 2}}},
                                  {kExit, 9, 9, 0, 0, {{kValue5, 3}}},
                                  {kWayPoint, 5, 5, 0, 0, {{kValue5, 1}}},
                                  {kPuddle, 6, 6, 0, 0, {}}})});
    // The four seeds are returned in the order listed; the file writer uses only their names, not
    // their order.
    return s;
});

}  // namespace
}  // namespace zorbit::fuzzseeds
