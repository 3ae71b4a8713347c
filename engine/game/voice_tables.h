#pragma once
// Voice groups: a path prefix and the suffixes a random line is drawn from.
// The suffix order decides which line a draw picks.

#include <string>
#include <vector>

namespace zorbit {

struct VoiceTable {
    std::string prefix;  // joined to a suffix without a separator
    std::vector<std::string> suffixes;
};

enum class VoiceGroup {
    SelectGrunt,
    GoodCommand,
    CommandAttack,
    BadCommand,
    Entrance,
    Exit,
    GauntletzItem,
    ShovelItem,
    NormalDeath,
    DamageTile,
};

const VoiceTable& voiceTable(VoiceGroup group);
const std::vector<VoiceGroup>& allVoiceGroups();

}  // namespace zorbit
