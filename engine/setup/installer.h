#pragma once
// Installing and removing clayforge for the current user: the places, the
// order of the steps and their failure texts, the movie pack, the uninstall
// entry and the deferred removal of the setup's own copy.

#include <optional>
#include <string>
#include <vector>

#include "engine/setup/install_record.h"
#include "engine/shell/game_install.h"
#include "engine/setup/setup_args.h"
#include "engine/setup/setup_system.h"

namespace zorbit {

// The status text of the setup's dialog, also logged by a silent install.
std::string setupStatusText(const std::string& folder, const InstallCheck& check);

// "X:\..." or "\\server\...": a folder the shell gives that is anything else
// (a failure gives an empty one) is never written to, since a relative path
// would land beside whatever folder the setup was started from.
bool isAbsoluteWindowsPath(const std::string& path);
// Windows compares file names without regard to case.
bool sameWindowsPath(const std::string& a, const std::string& b);

struct SetupPlaces {
    std::string installDir;    // empty when the local application data folder is unknown
    std::string startMenuDir;  // empty when the Start menu programs folder is unknown
    std::string desktopLink;   // empty when the desktop folder is unknown

    std::string inInstallDir(const std::string& name) const { return installDir + "\\" + name; }
};

// From the shell's special folders (empty when the shell had none).
SetupPlaces setupPlaces(const std::string& localAppData, const std::string& startMenuPrograms,
                        const std::string& desktop);

// The direct shortcut's arguments: -data and the quoted folder, with a "."
// after a final backslash so that the closing quote is not escaped.
std::string directShortcutArguments(const std::string& gameDir);

std::vector<RegistryValue> uninstallValues(const SetupPlaces& places, const std::string& gameDir);

// The command that removes the running installed setup copy and the
// install folder after the setup has ended.
struct DeferredCommand {
    std::string program;      // the system's cmd.exe by its full path
    std::string commandLine;
    std::string workDir;      // the system folder, so that nothing is found in or keeps busy the install folder
};

// Nothing when a path is not absolute or holds a character the command
// interpreter would expand or that would end the quoting.
std::optional<DeferredCommand> deferredRemoval(const std::string& systemDir, const std::string& setupCopy,
                                               const std::string& installDir);

struct Uninstalled {
    std::string error;                        // empty on success
    std::optional<DeferredCommand> deferred;  // to be started as the last thing before exit
};

class Installer {
public:
    Installer(SetupSystem& system, SetupPlaces places) : sys_(system), places_(std::move(places)) {}

    const SetupPlaces& places() const { return places_; }

    // Empty on success, else the error text. Steps already done stay.
    std::string install(const std::string& gameDir, bool desktop, const std::string& moviesDir);
    // systemDir: the Windows system folder, for the deferred removal.
    Uninstalled uninstall(const std::string& systemDir);

private:
    // Both write beside the target and rename into place, so that a failure
    // never leaves a truncated file; copyReplacing gives 0 or the error code.
    bool replaceFile(const std::string& path, const std::vector<uint8_t>& bytes);
    uint32_t copyReplacing(const std::string& source, const std::string& dest);
    void record(SetupItem item);
    void saveRecord();
    void loadRecord();
    void copyMovies(const std::string& gameDir, const std::string& moviesDir);

    SetupSystem& sys_;
    SetupPlaces places_;
    InstallRecord record_;
};

// The silent runs: their exit codes, with their log lines.
int silentInstall(Installer& installer, SetupSystem& system, const SetupArgs& args, const InstallCheck& check);
int silentUninstall(Installer& installer, SetupSystem& system, const std::string& systemDir,
                    std::optional<DeferredCommand>& deferred);

// One line of the setup's log file.
std::string setupLogLine(unsigned year, unsigned month, unsigned day, unsigned hour, unsigned minute,
                         unsigned second, const std::string& message);

}  // namespace zorbit
