// font, text and wrap: how a font file measures, draws and wraps texts.

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/formats/font.h"
#include "engine/picture/text_drawing.h"
#include "engine/picture/surface.h"
#include "tools/tool_command.h"

namespace zorbit::tool {
namespace {

// A whole decimal number (with optional sign), else a usage error.
int32_t integer(const std::string& s) {
    // Needed because strtoll returns 0 for an empty string and leaves end at its terminator, so ""
    // would otherwise pass as zero.
    if (s.empty()) throw UsageError{};
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    // The whole text must be consumed, so "12px" fails, and values outside 32 bits are refused
    // rather than truncated by the cast.
    if (*end != '\0' || v < INT32_MIN || v > INT32_MAX) throw UsageError{};
    return static_cast<int32_t>(v);
}

// Exactly six hex digits, case-insensitive: for example "ff8000" gives 0xFF8000; signs, "0x"
// prefixes and other lengths are refused before strtoul can accept them.
uint32_t colour(const std::string& s) {
    if (s.size() != 6 || s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) throw UsageError{};
    return static_cast<uint32_t>(std::strtoul(s.c_str(), nullptr, 16));
}

// "\xHH" stands for the byte HH, so that any byte can be given on a
// command line; "\\" is one backslash.
std::string bytesOf(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // The double backslash is tested first, so "\\x41" yields a backslash followed by the
        // literal "x41" rather than an escaped byte.
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == '\\') {
            out += '\\';
            ++i;
        } else if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] == 'x' &&
                   std::isxdigit(static_cast<unsigned char>(s[i + 2])) &&
                   std::isxdigit(static_cast<unsigned char>(s[i + 3]))) {
            out += static_cast<char>(std::strtoul(s.substr(i + 2, 2).c_str(), nullptr, 16));
            // Together with the loop's increment, this moves past all four characters of the
            // escape.
            i += 3;
        } else {
            // A lone backslash, or one without two hex digits after "\x", is copied unchanged.
            out += s[i];
        }
    }
    return out;
}

// "a:b:c" split at the colons.
std::vector<std::string> fields(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t end = s.find(':', start);
        // An empty input or a trailing colon still yields a final, possibly empty, field, so the
        // result always has at least one element.
        out.push_back(s.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return out;
        start = end + 1;
    }
}

ToolCommand font("font", "FONT.FNT", [](const Args& a) {
    if (a.size() != 1) throw UsageError{};
    Font f = loadFont(a[0]);
    writeStdout("{\"glyphs\": " + std::to_string(f.glyphs.size()) + ", \"height\": " + std::to_string(f.height) +
                ", \"advance\": " + std::to_string(f.fallbackAdvance()) + "}\n");
    return 0;
});

ToolCommand text("text", "FONT.FNT OUT.bmp WIDTHxHEIGHT BACKGROUND COLOUR X Y plain|shadow:N|centred:N|title|block:W:H TEXT",
                 [](const Args& a) {
    if (a.size() != 9) throw UsageError{};
    size_t cross = a[2].find('x');
    if (cross == std::string::npos) throw UsageError{};
    int32_t width = integer(a[2].substr(0, cross)), height = integer(a[2].substr(cross + 1));
    if (width > 16384 || height > 16384) throw UsageError{};
    uint32_t background = colour(a[3]), ink = colour(a[4]);
    int32_t x = integer(a[5]), y = integer(a[6]);
    std::vector<std::string> style = fields(a[7]);
    const std::string& kind = style[0];
    // The count includes the style name itself: "block:10:20" needs three fields, and an unknown
    // style gives 0.
    size_t parts = kind == "plain" || kind == "title" ? 1 : kind == "shadow" || kind == "centred" ? 2 : kind == "block" ? 3 : 0;
    if (parts == 0 || style.size() != parts) throw UsageError{};
    // For shadow and centred, p1 is the style's one number; for block, p1 and p2 are W and H.
    int32_t p1 = parts > 1 ? integer(style[1]) : 0, p2 = parts > 2 ? integer(style[2]) : 0;
    std::string line = bytesOf(a[8]);
    // The font is read only after every argument has been checked, so a usage error never touches
    // the file.
    Font f = loadFont(a[0]);
    Surface surface(width, height);
    surface.fill(background);
    if (kind == "plain") drawText(surface, f, x, y, line, ink);
    else if (kind == "shadow") drawTextShadowed(surface, f, x, y, line, ink, p1);
    else if (kind == "centred") drawTextCentred(surface, f, x, y, line, ink, p1);
    else if (kind == "title") drawTitle(surface, f, x, y, line);
    else drawWrappedBlock(surface, f, x, y, p1, p2, line);
    surface.saveBmp(a[1]);
    // The width is measured on the decoded text alone, whatever style was drawn.
    writeStdout("{\"textWidth\": " + std::to_string(textWidth(f, line)) + "}\n");
    return 0;
});

ToolCommand wrap("wrap", "FONT.FNT MAXWIDTH TEXT", [](const Args& a) {
    if (a.size() != 3) throw UsageError{};
    int32_t maxWidth = integer(a[1]);
    Font f = loadFont(a[0]);
    std::string out;
    // Every wrapped line, the last included, ends with a newline.
    for (const std::string& line : wrapText(f, bytesOf(a[2]), maxWidth)) out += line + "\n";
    writeStdout(out);
    return 0;
});

}  // namespace
}  // namespace zorbit::tool
