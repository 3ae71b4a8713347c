#pragma once
// ANI animations: a list of frames, each naming a picture number of an
// image set (a directory of PID files) and how long it is shown.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/byte_view.h"

namespace zorbit {

constexpr uint32_t kAniMaxFrames = 10000;
constexpr uint16_t kAniFrameHasEvent = 0x0002;

struct AniFrame {
    uint16_t flags = 0;
    uint16_t picture = 0;   // 0: no picture for this interval
    uint16_t duration = 0;  // milliseconds
    std::string event;      // only with flag kAniFrameHasEvent
};

struct AniFile {
    std::string imageSet;
    std::vector<AniFrame> frames;
};

struct FrameTiming {
    int32_t duration = 0;  // milliseconds
    bool visible = false;
};

// Raises the ByteView/ByteReader messages for cut data and
// "ANI: unplausible Bildanzahl" for more than 10000 frames.
AniFile decodeAni(const uint8_t* bytes, uint32_t length);
inline AniFile decodeAni(ByteView v) { return decodeAni(v.data(), v.size()); }

std::vector<FrameTiming> timingOf(const AniFile& ani);

// The frame to show t milliseconds after the start, or -1 for no frames.
// A negative t counts as 0; played once, the animation holds its last frame
// with a positive duration.
int frameAt(const std::vector<FrameTiming>& timing, int64_t t, bool once);

int64_t totalDuration(const std::vector<FrameTiming>& timing);

}  // namespace zorbit
