/*
 * Registers "pcx" seeds. They are pictures written by the test kit with a palette or three planes,
 * a padded one whose runs cross line ends, and one limited to runs of one byte. A raw header for 4
 * × 3 pixels, with xMax 3 and yMax 2 inclusive, comes with a stream of only three bytes.
 */
#include "fuzz/seeds/seed_registry.h"
#include "testkit/pal_writer.h"
#include "testkit/pcx_writer.h"

namespace zorbit::fuzzseeds {
namespace {

testkit::PcxImage picture(int planes, int32_t w, int32_t h) {
    testkit::PcxImage im;
    im.width = w;
    im.height = h;
    im.planes = planes;
    im.palette = testkit::rampPalette();
    for (int32_t i = 0; i < w * h; ++i) {
        // Indices where i % 9 < 5 are all 200, five of every nine pixels, and the rest take i's
        // low byte, so the encoder sees both runs and changing bytes.
        im.indices.push_back(static_cast<uint8_t>(i % 9 < 5 ? 200 : i));
        // Kept to the low 24 bits, one colour per pixel for the three-plane pictures.
        im.rgb.push_back(static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF);
    }
    return im;
}

SeedSet pcx("pcx", [] {
    Seeds s;
    s.push_back({"palette", testkit::writePcx(picture(1, 13, 7))});
    s.push_back({"true-colour", testkit::writePcx(picture(3, 9, 5))});
    testkit::PcxImage padded = picture(3, 6, 6);
    padded.padding = 2;
    padded.runsAcrossLines = true;
    s.push_back({"padded-runs", testkit::writePcx(padded)});
    testkit::PcxImage literals = picture(1, 7, 3);
    literals.maxRun = 1;
    s.push_back({"literals", testkit::writePcx(literals)});
    testkit::PcxHeader h;
    h.xMax = 3;
    h.yMax = 2;
    h.bytesPerLine = 4;
    s.push_back({"short-stream", testkit::rawPcx(h, {0xC5, 1, 2}, testkit::rampPalette())});
    return s;
});

}  // namespace
}  // namespace zorbit::fuzzseeds
