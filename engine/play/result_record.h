#pragma once
// What a finished level hands to the result screen.

#include <array>
#include <cstdint>
#include <string>

namespace zorbit {

// One side of a battle as the result screen shows it.
struct BattleStats {
    bool active = false;
    bool winner = false;  // won the battle and is a human player
    // fortresses, kills, grunts, tools, toys, powerups, curses
    std::array<int32_t, 7> counters{};
};

struct ResultRecord {
    bool valid = false;  // a level has finished since the run started
    std::string levelPath;
    bool won = false;
    int32_t level = 0, area = 0, stage = 0;  // campaign numbering; 0 outside the campaign
    std::string warpLetters;                 // of "WARP", those collected in the area
    uint32_t time = 0;                       // level time in milliseconds
    int32_t coins = 0, coinsTotal = 0;
    int32_t secrets = 0, secretsTotal = 0;
    int32_t deaths = 0;
    int32_t survivors = 0, toolsFound = 0, toysFound = 0, powerupsFound = 0;

    // Empty: the result screen looks the title up by the path as the menus do.
    std::string title;
    std::string lettersFound;  // the secret letters picked up in this level
    int32_t lettersTotal = 0;
    bool isBattle = false;
    bool networkMatch = false;
    int32_t localPlayer = 0;                 // 0 to 3
    std::array<std::string, 4> playerNames;  // empty: the default name
    std::array<BattleStats, 4> players;
};

}  // namespace zorbit
