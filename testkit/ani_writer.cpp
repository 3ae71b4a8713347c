/*
 * Serializes an ANI animation in little-endian order. A padded header holds the frame count, the
 * image-set length and its name; each frame follows as a 20-byte record, plus a NUL-ended event
 * text when flagged.
 */
#include "testkit/ani_writer.h"

#include "testkit/le_writer.h"

namespace zorbit::testkit {

std::vector<uint8_t> writeAni(const std::string& imageSet, const std::vector<AniFrame>& frames,
                              std::optional<uint32_t> declaredCount) {
    LeWriter w;
    w.zeros(12).u32(declaredCount.value_or(static_cast<uint32_t>(frames.size())));
    w.u32(static_cast<uint32_t>(imageSet.size())).zeros(12).text(imageSet);
    for (const AniFrame& f : frames) {
        w.u16(f.flags).zeros(6).u16(f.picture).u16(f.duration).zeros(8);
        if (f.flags & kAniFrameHasEvent) w.cstr(f.event);
    }
    return w.bytes();
}

}  // namespace zorbit::testkit
