#pragma once
// The small text files beside the engine (settings, progress, saves,
// scripts): their lines, their "key = value" pairs read leniently, and
// replacing them whole.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorbit {

// The lines of a text file, LF or CR LF (one CR before the LF is dropped).
std::vector<std::string> textLines(const std::string& text);

struct SettingLine {
    std::string key;    // as written, without the blanks and tabs before "="
    std::string value;  // everything after the first "="
};

// Every line (LF or CR LF) that holds "=", split at its first "=". Leading
// blanks of the key stay, so an indented key never matches a known one.
std::vector<SettingLine> settingLines(const std::string& text);

// Strict whole numbers (scripts, values for the engine's command line):
// decimal digits with an optional sign (when allowed); false for anything
// else, and for values outside the signed 32-bit range.
bool parseWholeNumber(const std::string& word, bool signAllowed, int32_t& out);

// The words of a text split at runs of white space and commas.
std::vector<std::string> splitWords(const std::string& text);

// The file's text; nothing when it is missing or cannot be read.
std::optional<std::string> readTextFile(const std::string& path);
// Replaces the file atomically; false when it could not be written, and the
// old file is then as it was.
bool replaceTextFile(const std::string& path, const std::string& text);

}  // namespace zorbit
