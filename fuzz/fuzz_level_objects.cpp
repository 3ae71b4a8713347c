// Level objects with any field values, as a damaged or hand-made level file
// may hold them: set-up and two minutes of play (the player's grunts sent
// across the map, computer grunts on their own, a battle when the level is
// one) must never crash, hang or trip a sanitizer.
//
// Input: area, width, height, a battle flag and the player's target tile;
// then the map, one byte a tile; then records of 21 bytes per object: logic,
// column, row (bit 7: outside the map), direction, image set, and eight
// (field, value) pairs.

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "engine/game/game.h"
#include "engine/game/game_state.h"
#include "engine/level/wwd.h"
#include "testkit/game_levels.h"

namespace {

using zorbit::WwdObject;
using zorbit::WwdRect;

constexpr const char* kLogics[] = {
    "GruntStartingPoint", "InGameText", "InGameIcon", "ToobSpikez", "GruntPuddle", "StaticHazard",
    "SpotLight", "RollingBall", "ObjectDropper", "KitchenSlime", "VoiceTrigger", "UFO", "RainCloud",
    "Teleporter", "SecretLevelTrigger", "SecretTeleporterTrigger", "GruntCreationPoint", "WayPoint",
    "GuardPoint", "FortressFlag", "TileSecretTrigger", "TileTrigger", "TileTriggerSwitch",
    "CheckpointTrigger", "GiantRock", "Brickz", "ExitTrigger"};
constexpr const char* kDirections[] = {"X_NORTH", "X_SOUTH", "X_WEST", "X_EAST", "", "NORTH"};
constexpr const char* kImageSets[] = {"GAME_HEALTH2", "GAME_TOYBOX", "GAME_MEGAPHONEZ", "GAME_IMAGEZ_TOOLZ_SHOVELZ",
                                      "GAME_IMAGEZ_TOYZ_YOYOZ", "GAME_WINGZ", "GAME_CONVERSION", "GAME_GHOST",
                                      "GAME_COIN", "GAME_SECRETW", "GAME_WARPSTONE", "GAME_IMAGEZ_TOOLZ_BOMBZ",
                                      "GAME_IMAGEZ_TOOLZ_SPRINGZ", "GAME_", "GAME__", ""};
constexpr char kGround[] = "......#~ox^><vA";
constexpr int32_t kEdgeValues[] = {0, -1, 1, 2, -2, 1000, -1000, 65536, 2147483647, -2147483647 - 1, 255, 300};

// Bits 0-5 of the field byte pick value1..6, extra1..20 or a rectangle part
// (50 choices); bit 6 scales the value by 97, bit 7 takes an edge value.
int32_t& field(WwdObject& o, uint8_t which) {
    const size_t n = (which & 0x3Fu) % (6 + 20 + 24);
    if (n < 6) return o.*WwdObject::kValues[n];
    if (n < 26) return o.*WwdObject::kExtra[n - 6];
    WwdRect& r = o.*WwdObject::kRects[(n - 26) / 4];
    int32_t* parts[] = {&r.left, &r.top, &r.right, &r.bottom};
    return *parts[(n - 26) % 4];
}

int32_t valueOf(uint8_t field, uint8_t v) {
    if (field & 0x80) return kEdgeValues[v % std::size(kEdgeValues)];
    return static_cast<int8_t>(v) * ((field & 0x40) ? 97 : 1);
}

// A tile number inside the map, or with bit 7 set a few tiles outside it.
int32_t position(uint8_t b, int32_t size) {
    if (!(b & 0x80)) return b % size;
    const int32_t beyond = (b >> 1) & 3;
    return (b & 1) ? -1 - beyond : size + beyond;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 6) return 0;
    const int area = 1 + data[0] % 8;
    const int32_t width = 3 + data[1] % 14, height = 3 + data[2] % 14;
    const bool battle = data[3] & 1;
    const uint32_t targetX = data[4] % width * 32 + 16, targetY = data[5] % height * 32 + 16;
    size_t at = 6;
    std::vector<std::string> rows(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '.'));
    for (auto& row : rows)
        for (char& c : row) c = at < size ? kGround[data[at++] % (sizeof kGround - 1)] : '.';

    zorbit::WwdLevel level = zorbit::testkit::gridLevel(rows, area, battle ? "Battlez fuzz" : "Fuzz");
    auto& objects = level.mainPlane().objects;
    for (; at + 21 <= size && objects.size() < 48; at += 21) {
        const uint8_t* r = data + at;
        WwdObject o = zorbit::testkit::objectAt(kLogics[r[0] % std::size(kLogics)], position(r[1], width),
                                                position(r[2], height));
        o.animation = kDirections[r[3] % std::size(kDirections)];
        o.imageSet = kImageSets[r[4] % std::size(kImageSets)];
        for (int k = 0; k < 8; ++k) field(o, r[5 + 2 * k]) = valueOf(r[5 + 2 * k], r[6 + 2 * k]);
        objects.push_back(o);
    }

    zorbit::Game game;
    try {
        game.setUpLevel(std::make_shared<const std::set<std::string>>(), {}, level, 1 + data[3] / 2 % 32,
                        data[4] * 20u);
    } catch (const std::exception&) {
        return 0;
    }
    if (game.state().isBattle) {
        zorbit::BattleSetup setup;
        for (size_t p = 0; p < 4; ++p)
            setup.players[p] = {static_cast<uint8_t>((data[3] >> (p + 1)) & 1), static_cast<int32_t>(p) - 1,
                                static_cast<int32_t>(data[5] >> 4)};
        game.startBattle(setup);
    }
    game.advance(6400);
    game.selectRect(0, 0, static_cast<uint32_t>(width * 32), height * 32, false);
    game.move(targetX, static_cast<int32_t>(targetY));
    for (int second = 0; second < 120 && game.state().outcome == 0; ++second) game.advance(1000);
    (void)game.checksum();
    return 0;
}
