#pragma once
// What the simulation hands to presentation: tile writes, sprite changes and
// notices (sounds, voices, effects, level end). Consumers empty the lists;
// snapshots never carry them.

#include <cstdint>
#include <string>

namespace zorbit {

struct TileChange {
    int32_t column = 0, row = 0, tile = 0;
    bool operator==(const TileChange&) const = default;
};

enum NoticeKind : int32_t {
    kNoticeSound = 0,
    kNoticeVoice = 1,
    kNoticeEffect = 2,
    kNoticeStep = 3,
    kNoticePickup = 4,
    kNoticeToolUse = 5,
    kNoticeDeath = 6,
    kNoticeHelpBox = 7,
    kNoticeCheckpoint = 8,
    kNoticeExit = 9,
    kNoticeWon = 10,
    kNoticeLost = 11,
    kNoticeSecretLevel = 12,
    kNoticeFortress = 13,
};

struct GameNotice {
    int32_t kind = 0;
    uint32_t time = 0;
    int32_t id = 0;  // a grunt id or 0 (help boxes: the text number)
    int32_t x = 0, y = 0;
    std::string name;
    std::string picture;
    std::string animation;
    std::string text;
    uint8_t flag = 0;
    int32_t audience = -1;  // -1 everybody, else the only player meant
};

struct SceneChange {
    // 0 hide, 1 show sprite, 2 move sprite, 3 replace object picture (with an
    // animation: play it once on the object and keep its last picture), 4 play on object
    int32_t kind = 0;
    int32_t objectIndex = -1;
    int32_t spriteId = 0;
    int32_t x = 0, y = 0;
    std::string name;
    std::string picture;
    std::string animation;
    std::string option;
    int32_t layer = 0;
    int32_t player = -1;
};

}  // namespace zorbit
