/*
 * Maps each voice group to a path prefix and the suffixes a line is drawn from, and lists the
 * groups. voiceTable looks a group up in a map built once, on the first call, and returns a
 * reference into it, so a caller may keep that reference for the rest of the run. allVoiceGroups
 * gives all ten groups in the enum's declared order, so a caller can walk every table.
 */
#include "engine/game/voice_tables.h"

#include <map>

namespace zorbit {

// Each of the ten enum values has an entry, so the lookup below finds every named group. The
// Entrance and Exit prefixes end in "/", so their suffixes become the last step of the path. The
// other prefixes are extended by their suffix directly.
const VoiceTable& voiceTable(VoiceGroup group) {
    // Built on first use and kept for the run; never copied into game state.
    static const std::map<VoiceGroup, VoiceTable> tables{
        {VoiceGroup::SelectGrunt,
         {"VOICES/ACKNOWLEDGE/SELECTGRUNT", {"1J", "1K", "1A", "1B", "1C", "1D", "1E", "1F", "1G", "1H", "1I"}}},
        {VoiceGroup::GoodCommand,
         {"VOICES/ACKNOWLEDGE/GOODCOMMAND", {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"}}},
        {VoiceGroup::CommandAttack,
         {"VOICES/ACKNOWLEDGE/COMMANDATTACK", {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"}}},
        {VoiceGroup::BadCommand,
         {"VOICES/ACKNOWLEDGE/BADCOMMAND", {"E", "F", "G", "H", "I", "J", "K", "A", "B", "C", "D"}}},
        {VoiceGroup::Entrance,
         {"VOICES/ENTRANCEZ/",
          {"TWOG", "ONED", "TWOH", "ONEE", "ONEF", "ONEG", "ONEH", "ONEI", "ONEJ", "THREEA", "THREEB", "THREEC",
           "THREED", "THREEE", "THREEF", "TWOA", "TWOB", "TWOC", "ONEA", "TWOD", "ONEA2", "TWOE", "ONEB", "TWOF",
           "ONEC"}}},
        {VoiceGroup::Exit,
         {"VOICES/EXITZ/",
          {"ONEE", "THREEA", "THREEB", "THREEC", "THREED", "THREEE", "TWOA", "TWOC", "TWOD", "TWOE", "ONEA", "ONEB",
           "ONEC", "ONED"}}},
        {VoiceGroup::GauntletzItem,
         {"VOICES/ZORBIT/GAUNTLETZGRUNT/ITEM",
          {"O", "P", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N"}}},
        {VoiceGroup::ShovelItem,
         {"VOICES/ZORBIT/SHOVELGRUNT/ITEM",
          {"H1", "H2", "I1", "I2", "L", "M", "N", "O", "D", "E", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "G1",
           "G2", "G3"}}},
        {VoiceGroup::NormalDeath,
         {"VOICES/ZORBIT/NORMALGRUNT/DEATH",
          {"X", "D", "Y", "E", "Z", "F", "Z1", "G", "Z2", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R",
           "S", "U", "A", "V", "B", "W", "C"}}},
        {VoiceGroup::DamageTile, {"VOICES/DAMAGETILE/DAMAGE", {"A", "B", "C", "D", "F", "G", "I", "J", "K"}}},
    };
    // at throws std::out_of_range instead of inserting, which the const map could not do anyway.
    // Only a value cast from outside the named enum values would reach that throw.
    return tables.at(group);
}

const std::vector<VoiceGroup>& allVoiceGroups() {
    static const std::vector<VoiceGroup> groups{
        VoiceGroup::SelectGrunt, VoiceGroup::GoodCommand,   VoiceGroup::CommandAttack, VoiceGroup::BadCommand,
        VoiceGroup::Entrance,    VoiceGroup::Exit,          VoiceGroup::GauntletzItem, VoiceGroup::ShovelItem,
        VoiceGroup::NormalDeath, VoiceGroup::DamageTile};
    return groups;
}

}  // namespace zorbit
