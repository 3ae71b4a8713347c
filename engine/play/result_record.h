#pragma once
// What a finished level hands to the result screen.

#include <cstdint>
#include <string>

namespace zorbit {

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
};

}  // namespace zorbit
