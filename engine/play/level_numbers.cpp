/*
 * Takes a level's campaign number from its file name and splits numbers 1 to 32 into areas of four
 * stages.
 */
#include "engine/play/level_numbers.h"

#include "engine/base/text.h"

namespace zorbit {

int32_t levelNumberOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t at = file.find("LEVEL");
    return at == std::string::npos ? 0 : parseLenientInt(file.substr(at + 5));
}

namespace {
bool isCampaign(int32_t n) { return n >= 1 && n <= 32; }
}  // namespace

// Level 5 gives area (5-1)/4+1 = 2 and stage (5-1)%4+1 = 1.
int32_t campaignArea(int32_t n) { return isCampaign(n) ? (n - 1) / 4 + 1 : 0; }
int32_t campaignStage(int32_t n) { return isCampaign(n) ? (n - 1) % 4 + 1 : 0; }

}  // namespace zorbit
