// Any bytes as an ANI animation: decoding works or raises the reader's
// messages; the timing of a decoded animation answers for any time.

#include <exception>

#include "engine/formats/ani.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        zorbit::AniFile a = zorbit::decodeAni(data, static_cast<uint32_t>(size));
        if (a.frames.size() > zorbit::kAniMaxFrames) __builtin_trap();
        std::vector<zorbit::FrameTiming> t = zorbit::timingOf(a);
        for (int64_t time : {int64_t(-1), int64_t(0), int64_t(777), zorbit::totalDuration(t), int64_t(1) << 40}) {
            for (bool once : {false, true}) {
                int f = zorbit::frameAt(t, time, once);
                if (f < -1 || f >= static_cast<int>(t.size()) || (f == -1) != t.empty()) __builtin_trap();
            }
        }
    } catch (const std::exception&) {
    }
    return 0;
}
