#pragma once
// Campaign numbering: the level number in a level's path and the area and
// stage it gives. Every caller (level set-up, status bar, result record,
// tools) asks here, so they always agree.

#include <cstdint>
#include <string>

namespace zorbit {

// The number behind "LEVEL" in the path's file name (lenient: leading
// digits only), 0 when the name has none.
int32_t levelNumberOf(const std::string& path);

// Campaign levels 1 to 32 lie in areas 1 to 8, four stages each; any other
// number has area and stage 0.
int32_t campaignArea(int32_t levelNumber);
int32_t campaignStage(int32_t levelNumber);

}  // namespace zorbit
