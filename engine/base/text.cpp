/*
 * ASCII-only text helpers that ignore the locale, plus lenient number readers built on strtoll and
 * strtod.
 */
#include "engine/base/text.h"

#include <climits>
#include <cstdlib>

namespace zorbit {

// substr clamps to the text's length, so a prefix longer than the text compares unequal instead of
// throwing.
bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

namespace {
char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = upperAscii(c);
    return out;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upperAscii(a[i]) != upperAscii(b[i])) return false;
    return true;
}

std::string trim(std::string_view text, std::string_view blanks) {
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    // trim("  ab ", " ") gives "ab"; once a first non-blank exists, a last one does too.
    return std::string(text.substr(first, text.find_last_not_of(blanks) - first + 1));
}

int32_t parseLenientInt(const std::string& text) {
    long long v = std::strtoll(text.c_str(), nullptr, 10);
    // strtoll's result is clamped into 32 bits: "99999999999" gives INT32_MAX.
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

double parseLenientDouble(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

std::string cleanName(const std::string& name, const std::string& fallback) {
    std::string kept;
    for (char c : name)
        if (c >= ' ' && c <= '~' && kept.size() < kMaxNameLength) kept.push_back(c);
    const size_t first = kept.find_first_not_of(' ');
    if (first == std::string::npos) return fallback;
    return kept.substr(first, kept.find_last_not_of(' ') - first + 1);
}

}  // namespace zorbit
