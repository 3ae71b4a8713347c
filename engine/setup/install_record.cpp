/*
 * Turns the set of setup items into a text file and back. Each item's record name comes from a
 * table in enum order, the header line marks the format, and parsing keeps only exact names it
 * knows.
 */
#include "engine/setup/install_record.h"

#include "engine/base/setting_lines.h"

namespace zorbit {

namespace {

// The exact first line; a text whose first line differs is treated as recording nothing.
constexpr const char* header = "clayforge setup record 1";

// Indexed by SetupItem, so this order must match the enum; the assert below checks only the count.
constexpr const char* names[] = {
    "clayforge.exe", "clayforge-launcher.exe", "LICENSE.txt", "NOTICE.txt", "THIRD_PARTY.txt",
    "MOVIEZ\\ZORBIT.FEC", "MOVIEZ\\ZORBITLO.FEC", "clayforge-setup.exe",
    "startmenu\\clayforge.lnk", "startmenu\\clayforge (direct).lnk", "desktop\\clayforge.lnk",
};
static_assert(sizeof(names) / sizeof(names[0]) == static_cast<size_t>(SetupItem::Count));

}  // namespace

const char* recordName(SetupItem item) { return names[static_cast<size_t>(item)]; }

std::string formatInstallRecord(const InstallRecord& record) {
    std::string text = std::string(header) + "\r\n";
    // Items are written in enum order with CR LF endings, so equal records always give the same
    // text.
    for (size_t i = 0; i < static_cast<size_t>(SetupItem::Count); ++i)
        if (record.has(static_cast<SetupItem>(i))) text += std::string(names[i]) + "\r\n";
    return text;
}

InstallRecord parseInstallRecord(const std::string& text) {
    InstallRecord record;
    std::vector<std::string> lines = textLines(text);
    if (lines.empty() || lines[0] != header) return record;
    // Unknown lines are skipped and repeated names just set the same bit again.
    for (size_t l = 1; l < lines.size(); ++l)
        for (size_t i = 0; i < static_cast<size_t>(SetupItem::Count); ++i)
            if (lines[l] == names[i]) record.add(static_cast<SetupItem>(i));
    return record;
}

}  // namespace zorbit
