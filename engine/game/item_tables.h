#pragma once
// The fixed tables of items, computer grunt kinds and colours.

#include <cstdint>
#include <string>
#include <string_view>

namespace zorbit {

struct ItemInfo {
    const char* name;
    int32_t damage;          // hit or projectile damage
    int32_t stepTime;        // milliseconds per tile walked
    int32_t attackRecovery;  // stamina refill time after an attack
    int32_t toolRecovery;    // after a tool use on a tile; 0: attackRecovery applies
    int32_t strikeDelay;     // start of an attack or throw to the hit or release
    int32_t readyDelay;      // hit until the attacker is ready again
    int32_t stunTime;        // how long a struck grunt stays stunned
    int32_t deathTime;       // ordinary death; 0 means 3500
};

// Exact name; "WARPSTONEZ..." reads as "WARPSTONEZ"; unknown names give NORMAL.
const ItemInfo& itemInfo(std::string_view name);
int itemInfoCount();
const ItemInfo& itemInfoRow(int index);

std::string itemName(int32_t code);
int32_t itemCode(std::string_view name);  // first code 1..99 with that name, else 0
std::string toolName(int32_t code);       // codes 1..22 only
std::string toyName(int32_t code);        // codes 23..32 only

enum ItemKind : int { kItemNone = 0, kItemTool = 1, kItemToy = 2, kItemPowerup = 3, kItemCurse = 4,
                      kItemOther = 5, kItemSpecial = 6 };
int itemKind(std::string_view name);

std::string aiKindName(int32_t number);          // 1..16
std::string fixedToolOfAiKind(std::string_view kind);  // empty when the kind carries none

std::string gruntColourName(int32_t number);   // 0..14
std::string teamColourName(int32_t number);    // 0..3
std::string puddleColourName(int32_t number);  // 0..16

}  // namespace zorbit
