#pragma once
// Small text helpers that every floor shares: prefixes and suffixes, ASCII
// case, trimming, the lenient number rule of the command line and the
// settings files, and player names.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zorbit {

bool startsWith(std::string_view text, std::string_view prefix);
bool endsWith(std::string_view text, std::string_view suffix);

// Case of the ASCII letters only, the same under every locale: archive
// paths, level names and switches are ASCII.
std::string upper(std::string_view text);
bool sameIgnoringCase(std::string_view a, std::string_view b);

// text without the leading and trailing characters found in blanks; empty
// when it holds nothing else.
std::string trim(std::string_view text, std::string_view blanks);

// Lenient number reading: optional blanks and sign, then the leading decimal
// digits (0 when there are none), limited to 32 bits; the rest is ignored.
int32_t parseLenientInt(const std::string& text);
// The same for a decimal fraction (strtod's rule).
double parseLenientDouble(const std::string& text);

inline constexpr size_t kMaxNameLength = 16;

// Only characters from space to '~', at most kMaxNameLength of them, with the
// blanks around them trimmed; fallback when nothing is left.
std::string cleanName(const std::string& name, const std::string& fallback);

}  // namespace zorbit
