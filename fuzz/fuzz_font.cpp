// Any bytes as a font file: decoding either works, with every glyph's
// coverage exactly width × height, or raises the reader's messages; a font
// then measures, wraps and draws texts of every byte value without reading
// or writing outside its glyphs or the surface.

#include <exception>
#include <string>

#include "engine/formats/font.h"
#include "engine/picture/text_drawing.h"
#include "engine/picture/surface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        zorbit::Font f = zorbit::decodeFont(zorbit::ByteView(data, static_cast<uint32_t>(size)));
        for (const zorbit::Glyph& g : f.glyphs)
            if (g.width < 0 || g.height < 0 || g.coverage.size() != static_cast<size_t>(g.width) * g.height ||
                g.height > f.height)
                __builtin_trap();
        std::string all;
        for (int c = 255; c >= 0; --c) all += static_cast<char>(c);
        std::string words = "Zorbit \xFC ber grunts  go\x80 home";
        zorbit::Surface s(64, 48);
        zorbit::drawText(s, f, -7, 3, all, 0xFFEE00);
        zorbit::drawTextCentred(s, f, 32, -2, words, 0x112233, 2);
        zorbit::drawTitle(s, f, 60, 40, words);
        zorbit::drawWrappedBlock(s, f, 0, 0, 64, 48, words + " " + all);
        if (zorbit::textWidth(f, all) < 0) __builtin_trap();
        for (const std::string& line : zorbit::wrapText(f, words, 20))
            if (line.empty() && !words.empty()) __builtin_trap();
    } catch (const std::exception&) {
    }
    return 0;
}
