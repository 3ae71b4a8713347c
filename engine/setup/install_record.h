#pragma once
// The record of what the setup wrote, kept in the install folder, so that
// uninstalling removes those files and shortcuts and nothing else: not the
// player's settings, progress and saves, and not movie files or shortcuts
// that were there before.

#include <cstdint>
#include <string>

namespace zorbit {

// Everything the setup may write, in the order it writes them.
enum class SetupItem : uint8_t {
    Engine,       // "clayforge.exe"
    Launcher,     // "clayforge-launcher.exe"
    License,      // "LICENSE.txt"
    Notice,       // "NOTICE.txt"
    ThirdParty,   // "THIRD_PARTY.txt"
    Movie,        // "MOVIEZ\ZORBIT.FEC"
    MovieLow,     // "MOVIEZ\ZORBITLO.FEC"
    SetupCopy,    // "clayforge-setup.exe"
    StartLink,    // Start menu "clayforge.lnk"
    DirectLink,   // Start menu "clayforge (direct).lnk"
    DesktopLink,  // desktop "clayforge.lnk"
    Count
};

inline constexpr const char* installRecordFile = "setup-record.txt";

// The item's name in the record file.
const char* recordName(SetupItem item);

class InstallRecord {
public:
    bool has(SetupItem item) const { return (items_ >> static_cast<int>(item)) & 1u; }
    void add(SetupItem item) { items_ |= 1u << static_cast<int>(item); }
    void remove(SetupItem item) { items_ &= ~(1u << static_cast<int>(item)); }
    bool empty() const { return items_ == 0; }
    bool operator==(const InstallRecord&) const = default;

private:
    uint32_t items_ = 0;
};

// A header line, then one item name per line.
std::string formatInstallRecord(const InstallRecord& record);
// Lenient: only lines that name a known item count (LF or CR LF), and a text
// without the header line records nothing, so a damaged or foreign file can
// never make the setup remove something it did not write.
InstallRecord parseInstallRecord(const std::string& text);

}  // namespace zorbit
