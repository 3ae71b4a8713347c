#pragma once
// Writes ANI animations, frames with event texts included.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/formats/ani.h"

namespace zorbit::testkit {

// Frames with flag bit 1 get their event text and a NUL. declaredCount
// overrides the frame count in the header.
std::vector<uint8_t> writeAni(const std::string& imageSet, const std::vector<AniFrame>& frames,
                              std::optional<uint32_t> declaredCount = std::nullopt);

}  // namespace zorbit::testkit
