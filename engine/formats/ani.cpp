/*
 * Decodes ANI bytes into an image-set name and a frame list, then answers timing queries on them.
 * decodeAni fills an AniFile, timingOf reduces it to durations and visibility, and frameAt uses
 * totalDuration to turn a time in milliseconds into a frame index, either looping or played once.
 */
#include "engine/formats/ani.h"

#include <algorithm>
#include <stdexcept>

namespace zorbit {

namespace {
constexpr uint32_t kFrameFixedSize = 20;
}

AniFile decodeAni(const uint8_t* bytes, uint32_t length) {
    ByteView v(bytes, length);
    // The header holds the frame count at offset 12 and the name length at offset 16; the name
    // itself starts at offset 32.
    uint32_t count = v.u32(12);
    uint32_t textLength = v.u32(16);
    if (count > kAniMaxFrames) throw std::runtime_error("ANI: unplausible Bildanzahl");
    ByteView text = v.sub(32, textLength);
    AniFile ani;
    ani.imageSet.assign(reinterpret_cast<const char*>(text.data()), text.size());

    ByteReader r(v);
    r.seek(32 + textLength);
    // Never reserve more frames than the data could hold.
    ani.frames.reserve(std::min<uint32_t>(count, r.remaining() / kFrameFixedSize));
    for (uint32_t i = 0; i < count; ++i) {
        AniFrame f;
        uint32_t start = r.pos();
        // Each frame has 20 fixed bytes: flags at 0, picture at 8 and duration at 10. A zero-ended
        // event name may follow them.
        f.flags = r.u16();
        r.seek(start + 8);
        f.picture = r.u16();
        f.duration = r.u16();
        r.seek(start + kFrameFixedSize);
        if (f.flags & kAniFrameHasEvent) {
            for (uint8_t c = r.u8(); c != 0; c = r.u8()) f.event += static_cast<char>(c);
        }
        ani.frames.push_back(std::move(f));
    }
    return ani;
}

std::vector<FrameTiming> timingOf(const AniFile& ani) {
    std::vector<FrameTiming> out;
    out.reserve(ani.frames.size());
    for (const AniFrame& f : ani.frames) out.push_back(FrameTiming{f.duration, f.picture != 0});
    return out;
}

int64_t totalDuration(const std::vector<FrameTiming>& timing) {
    int64_t sum = 0;
    for (const FrameTiming& f : timing) sum += f.duration;
    return sum;
}

int frameAt(const std::vector<FrameTiming>& timing, int64_t t, bool once) {
    if (timing.empty()) return -1;
    int64_t sum = totalDuration(timing);
    int last = static_cast<int>(timing.size()) - 1;
    while (last > 0 && timing[last].duration < 1) --last;
    if (sum <= 0) return last;
    int64_t c = std::max<int64_t>(t, 0);
    // When looping with a sum of 150, t = 170 becomes 20, which is frame 0.
    if (!once)
        c %= sum;
    else if (c >= sum)
        return last;
    for (size_t j = 0; j < timing.size(); ++j) {
        if (c < timing[j].duration) return static_cast<int>(j);
        c -= timing[j].duration;
    }
    return static_cast<int>(timing.size()) - 1;
}

}  // namespace zorbit
