/*
 * Converts campaign progress between its in-memory form and the lines of its file, and updates it
 * when a level is won. readProgress always resets the progress, from the file's text or from an
 * empty text, and reports whether a file was read, absent, or present but unreadable.
 * writeProgress replaces the file with formatProgress's text. campaignNumber maps a level path to
 * the number that recordWin expects.
 */
#include "engine/play/progress.h"

#include <algorithm>
#include <filesystem>

#include "engine/base/files.h"
#include "engine/data/rez_archive.h"
#include "engine/base/setting_lines.h"
#include "engine/base/text.h"

namespace zorbit {

void parseProgress(const std::string& text, Progress& p) {
    // The letters and the completed flag are cleared first, so keys missing from the text leave
    // them empty instead of keeping earlier values.
    p.warp.fill(0);
    p.completed = false;
    bool unlockedSeen = false;
    // No comment lines: every line with "=" counts.
    for (const SettingLine& line : settingLines(text)) {
        if (line.key == "unlocked") {
            p.unlocked = parseLenientInt(line.value);
            unlockedSeen = true;
        } else if (line.key == "completed") {
            if (parseLenientInt(line.value) != 0) p.completed = true;
        } else if (line.key.compare(0, 4, "warp") == 0) {
            int32_t level = parseLenientInt(line.key.substr(4));
            if (level >= 1 && level <= campaignLevelCount)
                p.warp[static_cast<size_t>(level)] = static_cast<uint8_t>(parseLenientInt(line.value) & 15);
        }
    }
    // Without an "unlocked" line only level 1 is open. A value out of range is pulled in: 0
    // becomes 1 and 40 becomes 32.
    p.unlocked = unlockedSeen ? std::clamp(p.unlocked, 1, campaignLevelCount) : 1;
}

// Empty letter sets and a false completed flag are left out. parseProgress reads this text back to
// the same values while unlocked lies in 1 to 32 and every letter set is below 16.
std::string formatProgress(const Progress& p) {
    std::string text = "unlocked = " + std::to_string(p.unlocked) + "\r\n";
    for (int32_t i = 1; i <= campaignLevelCount; ++i)
        if (p.warp[static_cast<size_t>(i)] != 0)
            text += "warp" + std::to_string(i) + " = " + std::to_string(p.warp[static_cast<size_t>(i)]) + "\r\n";
    if (p.completed) text += "completed = 1\r\n";
    return text;
}

ProgressFile readProgress(const std::string& path, Progress& progress) {
    std::optional<std::string> text = readTextFile(path);
    parseProgress(text.value_or(""), progress);
    if (text) return ProgressFile::read;
    // Anything at the path, even a folder, and a path that cannot even be
    // looked at, may hold progress that a write would destroy.
    std::error_code ec;
    bool present = std::filesystem::exists(std::filesystem::path(resolvePath(path)), ec);
    // Any error other than "no such file" means the path could not be examined. It counts as
    // present, so the file is reported unreadable and never overwritten.
    if (ec && ec != std::errc::no_such_file_or_directory) present = true;
    return present ? ProgressFile::unreadable : ProgressFile::missing;
}

bool writeProgress(const std::string& path, const Progress& progress) {
    return replaceTextFile(path, formatProgress(progress));
}

int32_t campaignNumber(const GameArchives& archives, const std::string& path) {
    const std::string normal = normalizeRezPath(path);
    size_t at = normal.rfind("/LEVEL");
    // The text after the last "/LEVEL" is read as the number. A match at the very start, with no
    // folder before it, or a path the archives cannot find gives 0.
    if (at == std::string::npos || at == 0 || !archives.find(normal)) return 0;
    int32_t number = parseLenientInt(normal.substr(at + 6));
    return number >= 1 && number <= campaignLevelCount ? number : 0;
}

bool recordWin(Progress& p, int32_t campaign, const std::string& warpLetters) {
    if (campaign < 1 || campaign > campaignLevelCount) return false;
    // Winning level 5 opens level 6 unless more is already open. Winning level 32 opens nothing
    // more but marks the campaign completed.
    if (campaign < campaignLevelCount && p.unlocked <= campaign) p.unlocked = campaign + 1;
    if (campaign == campaignLevelCount) p.completed = true;
    for (char c : warpLetters) {
        const std::string letters = "WARP";
        // A letter's position in "WARP" is its bit, so "R" at position 2 sets 4. Bits are only
        // ever added, so winning a level again keeps the letters found before.
        size_t bit = letters.find(c);
        if (bit != std::string::npos) p.warp[static_cast<size_t>(campaign)] |= static_cast<uint8_t>(1u << bit);
    }
    return true;
}

}  // namespace zorbit
