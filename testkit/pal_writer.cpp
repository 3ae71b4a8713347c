/*
 * Writes each palette entry as red, green and blue bytes with no header; rampPalette's entry 10,
 * for example, is (10, 245, 5).
 */
#include "testkit/pal_writer.h"

#include "testkit/le_writer.h"

namespace zorbit::testkit {

std::vector<uint8_t> writePal(const Palette& palette) {
    LeWriter w;
    for (const Rgb& c : palette.entries) w.u8(c.red).u8(c.green).u8(c.blue);
    return w.bytes();
}

Palette rampPalette() {
    Palette p;
    for (int i = 0; i < 256; ++i)
        p[i] = Rgb{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2)};
    return p;
}

}  // namespace zorbit::testkit
