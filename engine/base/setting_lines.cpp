/*
 * Helpers for small text files, built on readFile and writeFile: lines split at LF and key/value
 * pairs split at the first "=". It also parses strict numbers and words, and reads and writes
 * whole files, reporting failure by value instead of by exception. settingLines works on the lines
 * that textLines produces.
 */
#include "engine/base/setting_lines.h"

#include <cstdlib>
#include <exception>
#include <string_view>

#include "engine/base/files.h"

namespace zorbit {

std::vector<std::string> textLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // A trailing LF adds no empty last line: "a\nb\n" gives "a" and "b", and an empty text gives
    // none. Empty lines in the middle are kept.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        if (!lines.back().empty() && lines.back().back() == '\r') lines.back().pop_back();
        start = end + 1;
    }
    return lines;
}

std::vector<SettingLine> settingLines(const std::string& text) {
    std::vector<SettingLine> lines;
    for (const std::string& line : textLines(text)) {
        size_t eq = line.find('=');
        // Lines without "=" are dropped silently.
        if (eq == std::string::npos) continue;
        std::string key = line.substr(0, eq);
        key.erase(key.find_last_not_of(" \t") + 1);  // npos + 1 clears a key of blanks
        // The value is not trimmed: "a = 5" gives key "a" and value " 5".
        lines.push_back({key, line.substr(eq + 1)});
    }
    return lines;
}

bool parseWholeNumber(const std::string& word, bool signAllowed, int32_t& out) {
    size_t i = 0;
    bool negative = false;
    if (signAllowed && !word.empty() && (word[0] == '+' || word[0] == '-')) {
        negative = word[0] == '-';
        i = 1;
    }
    // An empty word or a lone sign holds no digit and fails.
    if (i == word.size()) return false;
    int64_t value = 0;
    // The negative limit is one larger. "-2147483648" reaches 2147483648, which is allowed, and
    // gives INT32_MIN. "2147483648" fails the limit check and returns false.
    const int64_t limit = negative ? int64_t{INT32_MAX} + 1 : INT32_MAX;
    for (; i < word.size(); ++i) {
        if (word[i] < '0' || word[i] > '9') return false;
        value = value * 10 + (word[i] - '0');
        if (value > limit) return false;
    }
    out = static_cast<int32_t>(negative ? -value : value);
    return true;
}

std::vector<std::string> splitWords(const std::string& text) {
    // Commas count as blanks, and runs of separators give no empty words: "1, 2,,3" gives "1", "2"
    // and "3".
    const std::string_view separators = " \t\r\n\v\f,";
    std::vector<std::string> out;
    std::string word;
    for (char c : text) {
        if (separators.find(c) != std::string_view::npos) {
            if (!word.empty()) out.push_back(word);
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty()) out.push_back(word);
    return out;
}

std::optional<std::string> readTextFile(const std::string& path) {
    try {
        std::vector<uint8_t> bytes = readFile(path);
        return std::string(bytes.begin(), bytes.end());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool replaceTextFile(const std::string& path, const std::string& text) {
    try {
        writeFile(path, text);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace zorbit
