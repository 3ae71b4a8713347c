/*
 * Writes an FNT file as a little-endian glyph count, then each glyph's width, height and coverage
 * bytes, then zeros.
 */
#include "testkit/fnt_writer.h"

#include "testkit/le_writer.h"

namespace zorbit::testkit {

std::vector<uint8_t> writeFnt(const std::vector<FntGlyph>& glyphs, const FntOptions& options) {
    LeWriter w;
    // A set count replaces the real one.
    w.u32(options.count.value_or(static_cast<uint32_t>(glyphs.size())));
    for (const FntGlyph& g : glyphs) w.u32(g.width).u32(g.height).raw(g.coverage);
    w.zeros(options.trailing);
    return w.bytes();
}

}  // namespace zorbit::testkit
