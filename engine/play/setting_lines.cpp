/*
 * Text helpers for settings: split text into lines, turn lines into key=value pairs, read a
 * clamped integer, and read or write a whole file. Exceptions from the file calls become an empty
 * result or false.
 */
#include "engine/play/setting_lines.h"

#include <cstdlib>
#include <exception>

#include "engine/data/files.h"

namespace zorbit {

// Splits on '\n' and drops one trailing '\r', so CRLF text gives the same lines. A final newline
// adds no empty line, but empty lines in the middle are kept.
std::vector<std::string> textLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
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
        // Lines without '=' are skipped. Only the key is trimmed, at its right end; the value
        // keeps any blanks around it.
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = line.substr(0, eq);
        key.erase(key.find_last_not_of(" \t") + 1);  // npos + 1 clears a key of blanks
        lines.push_back({key, line.substr(eq + 1)});
    }
    return lines;
}

int32_t settingInt(const std::string& value) {
    // strtoll gives 0 for text with no leading number and stops at the first non-digit, so "12px"
    // reads as 12. Values beyond the int32 range are clamped to its ends.
    long long v = std::strtoll(value.c_str(), nullptr, 10);
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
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
