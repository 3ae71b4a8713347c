#pragma once
// Text in a bitmap font drawn into a surface: each glyph's coverage blends
// the colour over the pixels, so a font draws in any colour with smooth
// edges. Measuring and wrapping are the font's own (font.h).

#include <cstdint>
#include <string>

#include "engine/formats/font.h"

namespace zorbit {

class Surface;

void drawText(Surface& surface, const Font& font, int32_t x, int32_t y, const std::string& text, uint32_t colour);
// shadow != 0: the text in black at (x + shadow, y + shadow) first.
void drawTextShadowed(Surface& surface, const Font& font, int32_t x, int32_t y, const std::string& text,
                      uint32_t colour, int32_t shadow);
void drawTextCentred(Surface& surface, const Font& font, int32_t x, int32_t y, const std::string& text,
                     uint32_t colour, int32_t shadow);
// Yellow with a black shadow 2 right and 3 down.
void drawTitle(Surface& surface, const Font& font, int32_t x, int32_t y, const std::string& text);
// The text wrapped to width − 40, each line centred on x + width / 2 and
// the block centred in the height, every line drawn as a title.
void drawWrappedBlock(Surface& surface, const Font& font, int32_t x, int32_t y, int32_t width, int32_t height,
                      const std::string& text);

}  // namespace zorbit
