/*
 * Provides fixed lookup tables for items, item codes, AI kinds and colours. Item names map to a
 * stats row, with the first row as the fallback for unknown names. Numeric item codes map to
 * names, and ranges of those codes define an item's kind: 1-22 tools, 23-32 toys, 54-60 powerups
 * and 61-64 curses. Every number-to-name lookup returns an empty string for an index outside its
 * table.
 */
#include "engine/game/item_tables.h"

#include <array>

#include "engine/base/text.h"

namespace zorbit {
namespace {

// One stats row per item name. itemInfo searches this table by name, and itemInfoRow reads it by
// position.
constexpr std::array<ItemInfo, 26> kItems{{
    {"NORMAL", 1, 600, 2000, 0, 290, 350, 430, 0},
    {"REAPER", 100, 800, 0, 0, 700, 700, 430, 0},
    {"HAREKRISHNA", 0, 600, 0, 0, 600, 400, 430, 0},
    {"BOMB", 1, 600, 2000, 0, 1500, 450, 430, 0},
    {"BOOMERANG", 6, 600, 6000, 0, 400, 320, 240, 0},
    {"BRICK", 4, 600, 2500, 15000, 430, 230, 420, 3200},
    {"CLUB", 8, 600, 3500, 0, 370, 350, 550, 0},
    {"GAUNTLETZ", 5, 600, 2750, 2750, 300, 300, 430, 0},
    {"GLOVEZ", 1, 600, 2000, 0, 200, 280, 430, 0},
    {"GOOBER", 2, 600, 2250, 2250, 250, 270, 590, 2730},
    {"GRAVITYBOOTZ", 3, 600, 2250, 0, 475, 475, 430, 0},
    {"GUNHAT", 10, 600, 10000, 0, 360, 200, 310, 1200},
    {"NERFGUN", 1, 600, 5000, 0, 350, 350, 430, 0},
    {"ROCK", 8, 600, 8000, 0, 300, 340, 490, 2310},
    {"SHIELD", 1, 600, 2000, 0, 300, 300, 430, 0},
    {"SHOVEL", 6, 600, 3000, 3000, 300, 330, 480, 1400},
    {"SPRING", 5, 800, 2750, 0, 525, 525, 1900, 0},
    {"SPY", 4, 500, 2500, 5000, 325, 325, 430, 0},
    {"SWORD", 10, 600, 4000, 0, 300, 300, 430, 2100},
    {"TIMEBOMB", 0, 600, 8000, 0, 700, 700, 430, 0},
    {"TOOB", 2, 600, 2250, 0, 340, 340, 430, 0},
    {"TOOBWATER", 2, 1000, 2250, 0, 340, 340, 430, 0},
    {"WAND", 0, 600, 2000, 15000, 500, 500, 430, 0},
    {"WARPSTONEZ", 0, 800, 2000, 0, 0, 0, 430, 0},
    {"WELDER", 20, 600, 15000, 0, 250, 250, 430, 2250},
    {"WINGZ", 2, 600, 5000, 0, 450, 450, 430, 3150},
}};

// Index = item code; empty where a code names nothing.
constexpr std::array<const char*, 100> kCodes = [] {
    // Built at compile time. Codes that are never assigned stay empty strings, and itemCode treats
    // an empty name as code 0.
    std::array<const char*, 100> t{};
    for (auto& s : t) s = "";
    const char* tools[] = {"BOMB", "BOOMERANG", "BRICK", "CLUB", "GAUNTLETZ", "GLOVEZ", "GOOBER", "GRAVITYBOOTZ",
                           "GUNHAT", "NERFGUN", "ROCK", "SHIELD", "SHOVEL", "SPRING", "SPY", "SWORD", "TIMEBOMB",
                           "TOOB", "WAND", "WARPSTONE", "WELDER", "WINGZ"};
    // Tools take codes 1 to 22 in list order, for example BOMB 1 and TIMEBOMB 17.
    for (int i = 0; i < 22; ++i) t[1 + i] = tools[i];
    const char* toys[] = {"BABYWALKER", "BEACHBALL", "BIGWHEEL", "GOKART", "JACKINTHEBOX",
                          "JUMPROPE", "POGOSTICK", "SCROLL", "SQUEAKTOY", "YOYO"};
    for (int i = 0; i < 10; ++i) t[23 + i] = toys[i];
    t[50] = "MEGAPHONEZ";
    t[51] = "HEALTH1"; t[52] = "HEALTH2"; t[53] = "HEALTH3";
    const char* powerups[] = {"GHOST", "SUPERSPEED", "INVULNERABILITY", "CONVERSION", "DEATHTOUCH", "ROIDZ",
                              "REACTIVEARMOR"};
    for (int i = 0; i < 7; ++i) t[54 + i] = powerups[i];
    t[61] = "BLACKSCREEN"; t[62] = "MINICAM"; t[63] = "RANDOMCOLORZ"; t[64] = "SCREENSHAKE";
    t[75] = "STOPWATCH";
    t[80] = "COIN"; t[89] = "COIN";
    t[85] = "TOYBOX";
    t[90] = "SECRETW"; t[91] = "SECRETA"; t[92] = "SECRETR"; t[93] = "SECRETP";
    // Codes 94 to 99 repeat TIMEBOMB and 80 and 89 both name COIN, so itemCode returns the lowest
    // code for these names: COIN gives 80 and TIMEBOMB gives 17.
    for (int i = 94; i < 100; ++i) t[i] = "TIMEBOMB";
    return t;
}();

// Read one-based by aiKindName: number 1 is DumbChaser and 16 is Scroll.
constexpr std::array<const char*, 16> kAiKinds{
    "DumbChaser", "SmartChaser", "HitAndRun", "Defender", "PostGuard", "ObjectGuard", "Bomber", "Brick",
    "Gauntletz", "Goober", "Shovel", "TimeBomb", "ToolThief", "Toyer", "Wand", "Scroll"};

// AI kinds that always carry one particular tool; any other kind has none.
constexpr std::array<std::pair<const char*, const char*>, 7> kFixedTools{{
    {"Bomber", "BOMB"}, {"Brick", "BRICK"}, {"Gauntletz", "GAUNTLETZ"}, {"Goober", "GOOBER"},
    {"Shovel", "SHOVEL"}, {"TimeBomb", "TIMEBOMB"}, {"Wand", "WAND"}}};

// Read zero-based through pick. An out-of-range number gives an empty name, and the team and
// puddle tables behave the same way.
constexpr std::array<const char*, 15> kGruntColours{"ORANGE", "GREEN", "DKGREEN", "YELLOW", "PURPLE",
                                                    "PINK", "HOTPINK", "RED", "DKBLUE", "BLUE",
                                                    "CYAN", "TURQ", "DKRED", "BLACK", "WHITE"};
constexpr std::array<const char*, 4> kTeamColours{"ORANGE", "GREEN", "BLUE", "RED"};
constexpr std::array<const char*, 17> kPuddleColours{"ORANGE", "GREEN", "BLUE", "RED", "PURPLE", "YELLOW",
                                                     "HOTPINK", "BLACK", "DKBLUE", "DKGREEN", "TURQ",
                                                     "DKRED", "PINK", "DKYELLOW", "GREY", "CYAN", "WHITE"};

// Bounds-checked read shared by the name tables: a negative index or one at or past N yields "".
template <size_t N>
std::string pick(const std::array<const char*, N>& table, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < N ? table[static_cast<size_t>(index)] : "";
}

}  // namespace

// Every name that begins with WARPSTONEZ shares the single WARPSTONEZ row. An unknown name gets
// the first row rather than an error.
const ItemInfo& itemInfo(std::string_view name) {
    if (startsWith(name, "WARPSTONEZ")) name = "WARPSTONEZ";
    for (const ItemInfo& row : kItems)
        if (name == row.name) return row;
    return kItems[0];
}

int itemInfoCount() { return static_cast<int>(kItems.size()); }
// Uses at, so an index outside the table throws std::out_of_range.
const ItemInfo& itemInfoRow(int index) { return kItems.at(static_cast<size_t>(index)); }

// Codes of 100 and above read as 99, which is TIMEBOMB; negative codes give "".
std::string itemName(int32_t code) { return pick(kCodes, code >= 100 ? 99 : code); }

// Returns the first matching code, or 0 for an unknown name. An empty name would match an unused
// empty entry, so it is mapped to 0 explicitly.
int32_t itemCode(std::string_view name) {
    for (int32_t code = 1; code < 100; ++code)
        if (name == kCodes[static_cast<size_t>(code)]) return name.empty() ? 0 : code;
    return 0;
}

std::string toolName(int32_t code) { return code >= 1 && code <= 22 ? kCodes[static_cast<size_t>(code)] : ""; }
std::string toyName(int32_t code) { return code >= 23 && code <= 32 ? kCodes[static_cast<size_t>(code)] : ""; }

// Names starting with WARPSTONE count as tools before any code lookup. The special names are
// checked before the curse range, and anything left, such as COIN, is kItemOther.
int itemKind(std::string_view name) {
    if (name.empty()) return kItemNone;
    if (startsWith(name, "WARPSTONE")) return kItemTool;
    int32_t code = itemCode(name);
    if (code >= 1 && code <= 22) return kItemTool;
    if (code >= 23 && code <= 32) return kItemToy;
    if (code >= 54 && code <= 60) return kItemPowerup;
    if (name == "MEGAPHONEZ" || name == "HEALTH1" || name == "HEALTH2" || name == "HEALTH3" ||
        name == "STOPWATCH" || name == "TOYBOX")
        return kItemSpecial;
    if (code >= 61 && code <= 64) return kItemCurse;
    return kItemOther;
}

// Number 0 and anything below give an empty name, since the table starts at number 1.
std::string aiKindName(int32_t number) { return number >= 1 ? pick(kAiKinds, number - 1) : std::string(); }

std::string fixedToolOfAiKind(std::string_view kind) {
    for (const auto& [k, tool] : kFixedTools)
        if (kind == k) return tool;
    return "";
}

std::string gruntColourName(int32_t number) { return pick(kGruntColours, number); }
std::string teamColourName(int32_t number) { return pick(kTeamColours, number); }
std::string puddleColourName(int32_t number) { return pick(kPuddleColours, number); }

}  // namespace zorbit
