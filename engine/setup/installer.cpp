/*
 * Installs and uninstalls the engine, driving every file, shortcut and registry operation through
 * a SetupSystem. Free functions build the pure parts: status texts, path checks, install places,
 * registry values and the delayed removal command. An Installer loads the install record first,
 * saves it after each item it writes or removes, and removes only what that record lists.
 * silentInstall and silentUninstall map the results to exit codes.
 */
#include "engine/setup/installer.h"

#include <cctype>
#include <cstdio>

#include "clayforge_version.h"

namespace zorbit {

namespace {

const char* const noInstallFolder = "Could not find your local application data folder.";
const char* const registryFailed = "Could not write the uninstall entry in the registry.";
const char* const shortcutDescription = "Zorbit with the clayforge engine";

struct EmbeddedFile {
    int resource;
    SetupItem item;
    const char* name;
    // The failure text follows the path directly, so it starts with its own punctuation.
    const char* failure;  // appended to "Could not write " + path
};

// Resource number, record item and file name of each file carried inside the setup, written in
// this order.
constexpr EmbeddedFile embeddedFiles[] = {
    {2000, SetupItem::Engine, "clayforge.exe", ". Is clayforge still running? Close it and try again."},
    {2001, SetupItem::Launcher, "clayforge-launcher.exe", ". Is the launcher still running? Close it and try again."},
    {2002, SetupItem::License, "LICENSE.txt", "."},
    {2003, SetupItem::Notice, "NOTICE.txt", "."},
    {2004, SetupItem::ThirdParty, "THIRD_PARTY.txt", "."},
};

struct MoviePack {
    SetupItem item;
    const char* name;
};

// Searched in this order, so the full pack is chosen before the low one.
constexpr MoviePack moviePacks[] = {{SetupItem::Movie, "ZORBIT.FEC"}, {SetupItem::MovieLow, "ZORBITLO.FEC"}};

const char* const startLinkName = "clayforge.lnk";
const char* const directLinkName = "clayforge (direct).lnk";

// Adds a backslash unless the folder already ends in a separator; an empty folder yields "\" plus
// the name.
std::string joinFolder(const std::string& dir, const std::string& name) {
    if (!dir.empty() && (dir.back() == '\\' || dir.back() == '/')) return dir + name;
    return dir + "\\" + name;
}

// The same suffix is used when writing and when uninstall clears leftovers, so both must stay in
// step.
std::string temporaryBeside(const std::string& path) { return path + ".tmp"; }

}  // namespace

std::string setupStatusText(const std::string& folder, const InstallCheck& check) {
    if (folder.empty()) return "Choose the folder where Zorbit is installed.";
    switch (check.state) {
    case InstallState::none:
        return "No Zorbit installation in this folder (" + check.missingFile +
               " is missing). Choose the folder that contains ZORBIT.REZ and ZORBIT.VRZ.";
    case InstallState::known:
        return "Found Zorbit " + check.version + ". Ready to install.";
    // Any state other than none and known counts as unknown and shows the digests to report.
    default:
        return "Zorbit found, but this version is unknown. clayforge is tested with the English CD release 1.00 "
               "and patch 1.01 and may not work with it. If you try it, please report these values:\r\nZorbit.exe " +
               (check.exeDigest.empty() ? std::string("missing or not readable") : check.exeDigest) +
               "\r\nZORBIT.REZ " + check.rezDigest;
    }
}

// Accepts a drive path such as "C:\x" or "C:/x", but not "C:x".
bool isAbsoluteWindowsPath(const std::string& path) {
    if (path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
        (path[2] == '\\' || path[2] == '/'))
        return true;
    // A UNC path: two backslashes and a third character that is not one, so "\\server\share"
    // passes and "\\\x" fails.
    return path.size() >= 3 && path[0] == '\\' && path[1] == '\\' && path[2] != '\\';
}

bool sameWindowsPath(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Slash and backslash count as the same and letters compare without case, so "C:\A" equals
        // "c:/a"; lengths must match, so "C:\A\" differs from "C:\A".
        char x = a[i] == '/' ? '\\' : a[i], y = b[i] == '/' ? '\\' : b[i];
        if (std::tolower(static_cast<unsigned char>(x)) != std::tolower(static_cast<unsigned char>(y))) return false;
    }
    return true;
}

// A place whose base folder is not absolute stays empty, and install and uninstall treat that
// empty place as unavailable.
SetupPlaces setupPlaces(const std::string& localAppData, const std::string& startMenuPrograms,
                        const std::string& desktop) {
    SetupPlaces p;
    if (isAbsoluteWindowsPath(localAppData)) p.installDir = joinFolder(localAppData, "Programs\\clayforge");
    if (isAbsoluteWindowsPath(startMenuPrograms)) p.startMenuDir = joinFolder(startMenuPrograms, "clayforge");
    if (isAbsoluteWindowsPath(desktop)) p.desktopLink = joinFolder(desktop, "clayforge.lnk");
    return p;
}

std::string directShortcutArguments(const std::string& gameDir) {
    std::string folder = gameDir;
    // A backslash right before the closing quote would escape it under the usual Windows argument
    // parsing, so "D:\" becomes -data "D:\.".
    if (!folder.empty() && folder.back() == '\\') folder += '.';
    return "-data \"" + folder + "\"";
}

std::vector<RegistryValue> uninstallValues(const SetupPlaces& places, const std::string& gameDir) {
    std::string copy = places.inInstallDir("clayforge-setup.exe");
    // The setup copy's path is quoted so that spaces in it survive in the uninstall command lines.
    copy.insert(copy.begin(), '"');
    copy += '"';
    // Builds a text value; the two entries below set the flag and carry the number 1 instead of
    // text.
    auto text = [](const char* name, std::string value) { return RegistryValue{name, false, std::move(value), 0}; };
    return {
        text("DisplayName", "clayforge"),
        text("DisplayVersion", CLAYFORGE_VERSION_TEXT),
        text("Publisher", "clayforge"),
        text("DisplayIcon", places.inInstallDir("clayforge.exe")),
        text("InstallLocation", places.installDir),
        text("UninstallString", copy + " /uninstall"),
        text("QuietUninstallString", copy + " /S /uninstall"),
        text("ZorbitDir", gameDir),
        RegistryValue{"NoModify", true, "", 1},
        RegistryValue{"NoRepair", true, "", 1},
    };
}

// Builds the cmd.exe command that removes the running setup copy after it exits, or nothing when
// any path could be misread by cmd.
std::optional<DeferredCommand> deferredRemoval(const std::string& systemDir, const std::string& setupCopy,
                                               const std::string& installDir) {
    // Inside double quotes the interpreter still expands %VAR% (and !VAR!
    // when delayed expansion is on by default), and a quote ends the quoting.
    auto safe = [](const std::string& path) {
        // Besides absolute form, rejects control characters, DEL, quotes, % and !, so no path can
        // end its quoting or expand a variable.
        if (!isAbsoluteWindowsPath(path)) return false;
        for (unsigned char c : path)
            if (c < 0x20 || c == '"' || c == '%' || c == '!' || c == 0x7f) return false;
        return true;
    };
    if (!safe(systemDir) || !safe(setupCopy) || !safe(installDir)) return std::nullopt;
    DeferredCommand c;
    c.program = joinFolder(systemDir, "cmd.exe");
    // The ping to the local address waits about two seconds so the setup can exit first; del then
    // removes the copy, and rd removes the install folder only if it is empty by then.
    c.commandLine = "\"" + c.program + "\" /c ping -n 3 127.0.0.1 >nul & del /f /q \"" + setupCopy + "\" & rd \"" +
                    installDir + "\"";
    c.workDir = systemDir;
    return c;
}

// A missing or unreadable record file gives an empty record, so nothing counts as written by the
// setup.
void Installer::loadRecord() {
    std::optional<std::vector<uint8_t>> bytes = sys_.readFile(places_.inInstallDir(installRecordFile));
    record_ = bytes ? parseInstallRecord(std::string(bytes->begin(), bytes->end())) : InstallRecord();
}

void Installer::saveRecord() {
    std::string path = places_.inInstallDir(installRecordFile);
    // An empty record deletes the file rather than writing a header alone.
    if (record_.empty()) {
        sys_.deleteFile(path);
        return;
    }
    std::string text = formatInstallRecord(record_);
    // A failed write is only logged; the caller carries on.
    if (!replaceFile(path, std::vector<uint8_t>(text.begin(), text.end())))
        sys_.log("Liste der installierten Dateien nicht geschrieben: " + path);
}

// Saved after every item, so an install that stops midway still lists everything written so far.
void Installer::record(SetupItem item) {
    record_.add(item);
    saveRecord();
}

bool Installer::replaceFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string temp = temporaryBeside(path);
    // Writes beside the target and then moves over it, so the old file stays whole if writing
    // fails; the temporary file is deleted on any failure.
    if (!sys_.writeNewFile(temp, bytes) || sys_.moveReplacing(temp, path) != 0) {
        sys_.deleteFile(temp);
        return false;
    }
    return true;
}

// Returns the system error code, 0 on success, from the copy or the move, whichever failed first.
uint32_t Installer::copyReplacing(const std::string& source, const std::string& dest) {
    std::string temp = temporaryBeside(dest);
    uint32_t error = sys_.copyFile(source, temp);
    if (error == 0) error = sys_.moveReplacing(temp, dest);
    if (error != 0) sys_.deleteFile(temp);
    return error;
}

void Installer::copyMovies(const std::string& gameDir, const std::string& moviesDir) {
    std::vector<std::string> folders;
    // Folders are searched in this order: the given movie folder, the game folder, then each CD
    // root.
    if (!moviesDir.empty()) folders.push_back(moviesDir);
    folders.push_back(gameDir);
    for (const std::string& root : sys_.cdRoots()) folders.push_back(root);

    std::string source;
    const MoviePack* pack = nullptr;
    // Only one pack is installed: the first pack found in any folder wins, so a full pack on a CD
    // beats a low pack in the game folder.
    for (const MoviePack& p : moviePacks) {
        for (const std::string& folder : folders) {
            std::string candidate = joinFolder(folder, std::string("MOVIEZ\\") + p.name);
            if (sys_.fileExists(candidate)) {
                source = candidate;
                pack = &p;
                break;
            }
        }
        if (pack) break;
    }
    if (!pack) {
        sys_.log("keine Filme gefunden (MOVIEZ\\ZORBIT.FEC auf der CD); ohne Filme installiert");
        return;
    }
    std::string movieDir = places_.inInstallDir("MOVIEZ");
    sys_.createFolders(movieDir);
    std::string dest = joinFolder(movieDir, pack->name);
    // A movie pack that the player put there is theirs: it is neither
    // replaced now nor removed later.
    if (sys_.fileExists(dest) && !record_.has(pack->item)) {
        sys_.log("Filme: " + dest + " ist schon vorhanden und bleibt");
        return;
    }
    sys_.log("Filme: " + source + " -> " + dest);
    // A pack already in the record is the setup's own and is replaced; a failed copy is logged but
    // does not fail the install.
    uint32_t error = copyReplacing(source, dest);
    if (error != 0) {
        sys_.log("Filme nicht kopiert, Fehler " + std::to_string(error));
        return;
    }
    record(pack->item);
}

// Returns an empty string on success or the message of the first failure; items written before it
// stay recorded for uninstall.
std::string Installer::install(const std::string& gameDir, bool desktop, const std::string& moviesDir) {
    const std::string& dir = places_.installDir;
    sys_.log("Installieren nach " + dir + ", Spiel " + gameDir);
    if (dir.empty()) return noInstallFolder;
    // Creating may report failure for a folder that already exists, so only a folder that is still
    // missing is an error.
    if (!sys_.createFolders(dir) && !sys_.folderExists(dir)) return "Could not create " + dir + ".";
    // Loaded before writing, so items recorded by an earlier install stay listed.
    loadRecord();

    for (const EmbeddedFile& f : embeddedFiles) {
        std::string path = places_.inInstallDir(f.name);
        std::vector<uint8_t> bytes = sys_.resource(f.resource);
        // An empty resource counts as a write failure.
        if (bytes.empty() || !replaceFile(path, bytes)) return "Could not write " + path + f.failure;
        record(f.item);
    }

    copyMovies(gameDir, moviesDir);

    std::string copy = places_.inInstallDir("clayforge-setup.exe");
    std::string running = sys_.runningProgram();
    // When the setup already runs from its installed copy it is not copied onto itself, and the
    // record item is left as it was.
    if (!sameWindowsPath(running, copy) && !sys_.sameFile(running, copy)) {
        if (running.empty() || copyReplacing(running, copy) != 0) return "Could not write " + copy + ".";
        record(SetupItem::SetupCopy);
    }

    std::string engine = places_.inInstallDir("clayforge.exe");
    std::string launcher = places_.inInstallDir("clayforge-launcher.exe");
    std::string arguments = directShortcutArguments(gameDir);
    // Start menu shortcuts are required; the install fails without a usable Start menu folder.
    if (places_.startMenuDir.empty()) return "Could not create the Start menu shortcuts.";
    sys_.createFolders(places_.startMenuDir);
    // The Start menu and desktop shortcuts open the launcher; the direct one opens the engine with
    // the game folder argument.
    Shortcut start{joinFolder(places_.startMenuDir, startLinkName), launcher, "", dir, shortcutDescription};
    Shortcut direct{joinFolder(places_.startMenuDir, directLinkName), engine, arguments, dir, shortcutDescription};
    if (!sys_.createShortcut(start)) return "Could not create the Start menu shortcuts.";
    record(SetupItem::StartLink);
    if (!sys_.createShortcut(direct)) return "Could not create the Start menu shortcuts.";
    record(SetupItem::DirectLink);

    if (desktop) {
        Shortcut link{places_.desktopLink, launcher, "", dir, shortcutDescription};
        if (places_.desktopLink.empty() || !sys_.createShortcut(link)) return "Could not create the desktop shortcut.";
        record(SetupItem::DesktopLink);
    }

    // Registry values are written last, after all files and shortcuts; the first failure aborts
    // with its error logged.
    if (uint32_t error = sys_.createUninstallKey()) {
        sys_.log("Registrierung: Schlüssel nicht angelegt, Fehler " + std::to_string(error));
        return registryFailed;
    }
    for (const RegistryValue& v : uninstallValues(places_, gameDir)) {
        if (uint32_t error = sys_.setUninstallValue(v)) {
            sys_.log("Registrierung: Wert " + v.name + " nicht geschrieben, Fehler " + std::to_string(error));
            return registryFailed;
        }
    }

    sys_.log("installiert, Verknüpfung: \"" + engine + "\" " + arguments);
    return "";
}

// Removes what the record lists and returns an error only if the engine or launcher cannot be
// removed; a deferred command is set when the running setup copy must be deleted after exit.
Uninstalled Installer::uninstall(const std::string& systemDir) {
    Uninstalled result;
    const std::string& dir = places_.installDir;
    sys_.log("Deinstallieren aus " + dir);
    if (dir.empty()) {
        result.error = noInstallFolder;
        return result;
    }
    loadRecord();

    // These two come first; a file already gone counts as removed.
    for (SetupItem item : {SetupItem::Engine, SetupItem::Launcher}) {
        std::string path = places_.inInstallDir(recordName(item));
        if (!record_.has(item)) continue;
        if (sys_.fileExists(path) && !sys_.deleteFile(path)) {
            result.error = "Could not remove " + path +
                           ". Is clayforge or its launcher still running? Close it and try again.";
            // The record is saved before returning, so a retry knows what is still left.
            saveRecord();
            return result;
        }
        record_.remove(item);
    }

    // The engine's own log goes with the engine; the player's settings,
    // progress and saves are never touched.
    sys_.deleteFile(places_.inInstallDir("zorbit.log"));
    for (SetupItem item : {SetupItem::License, SetupItem::Notice, SetupItem::ThirdParty, SetupItem::Movie,
                           SetupItem::MovieLow}) {
        // A file that cannot be deleted stays in the record and is tried again next time.
        if (record_.has(item) && sys_.deleteFile(places_.inInstallDir(recordName(item)))) record_.remove(item);
    }

    if (!places_.startMenuDir.empty()) {
        if (record_.has(SetupItem::StartLink) && sys_.deleteFile(joinFolder(places_.startMenuDir, startLinkName)))
            record_.remove(SetupItem::StartLink);
        if (record_.has(SetupItem::DirectLink) && sys_.deleteFile(joinFolder(places_.startMenuDir, directLinkName)))
            record_.remove(SetupItem::DirectLink);
        // The Start menu folder goes only if nothing else is left in it.
        sys_.removeEmptyFolder(places_.startMenuDir);
    }
    // A desktop shortcut of that name that leads somewhere else is the
    // player's own.
    std::string launcher = places_.inInstallDir("clayforge-launcher.exe");
    if (!places_.desktopLink.empty()) {
        std::optional<std::string> target = sys_.shortcutTarget(places_.desktopLink);
        // Deleted only when the shortcut leads to the installed launcher.
        if (target && sameWindowsPath(*target, launcher) && sys_.deleteFile(places_.desktopLink))
            record_.remove(SetupItem::DesktopLink);
    }
    // The desktop item leaves the record either way, so a shortcut that stays is no longer counted
    // as the setup's.
    record_.remove(SetupItem::DesktopLink);

    sys_.deleteUninstallKey();

    std::string copy = places_.inInstallDir("clayforge-setup.exe");
    if (record_.has(SetupItem::SetupCopy)) {
        std::string running = sys_.runningProgram();
        // A running program cannot delete itself, so its removal is handed to the deferred
        // command; with unsuitable paths the copy stays recorded and is logged.
        if (sameWindowsPath(running, copy) || sys_.sameFile(running, copy)) {
            result.deferred = deferredRemoval(systemDir, copy, dir);
            if (result.deferred) record_.remove(SetupItem::SetupCopy);
            else sys_.log("Setup-Kopie bleibt, ihr Pfad ist für cmd.exe ungeeignet: " + copy);
        } else if (sys_.deleteFile(copy)) {
            record_.remove(SetupItem::SetupCopy);
        }
    }
    // Saved before the leftovers are cleared; an empty record deletes the record file.
    saveRecord();
    // Files left beside their targets by an install that was killed while
    // writing them are the setup's own too.
    for (const EmbeddedFile& f : embeddedFiles) sys_.deleteFile(temporaryBeside(places_.inInstallDir(f.name)));
    for (const MoviePack& p : moviePacks)
        sys_.deleteFile(temporaryBeside(places_.inInstallDir(std::string("MOVIEZ\\") + p.name)));
    sys_.deleteFile(temporaryBeside(copy));
    sys_.deleteFile(temporaryBeside(places_.inInstallDir(installRecordFile)));
    sys_.removeEmptyFolder(places_.inInstallDir("MOVIEZ"));
    // With a deferred command, that command removes the folder after deleting the copy.
    if (!result.deferred) sys_.removeEmptyFolder(dir);

    sys_.log("deinstalliert");
    return result;
}

// Maps the folder check to an exit code before installing: no folder or no installation fails at
// once, and an unknown version needs force.
int silentInstall(Installer& installer, SetupSystem& system, const SetupArgs& args, const InstallCheck& check) {
    system.log("Prüfung " + args.gameDir + ": " + setupStatusText(args.gameDir, check));
    if (args.gameDir.empty() || check.state == InstallState::none) return setup_exit::noInstallation;
    if (check.state == InstallState::unknown && !args.force) return setup_exit::unknownVersion;
    std::string error = installer.install(args.gameDir, args.desktop, args.moviesDir);
    if (error.empty()) return setup_exit::done;
    system.log("Fehler: " + error);
    return setup_exit::failed;
}

// The deferred command goes back to the caller, which must run it after this process ends.
int silentUninstall(Installer& installer, SetupSystem& system, const std::string& systemDir,
                    std::optional<DeferredCommand>& deferred) {
    Uninstalled result = installer.uninstall(systemDir);
    deferred = result.deferred;
    if (result.error.empty()) return setup_exit::done;
    system.log("Fehler: " + result.error);
    return setup_exit::failed;
}

std::string setupLogLine(unsigned year, unsigned month, unsigned day, unsigned hour, unsigned minute,
                         unsigned second, const std::string& message) {
    char stamp[32];
    // Each field is cut to four or two digits, so the 20-character stamp always fits the buffer.
    std::snprintf(stamp, sizeof stamp, "%04u-%02u-%02u %02u:%02u:%02u ", year % 10000u, month % 100u, day % 100u,
                  hour % 100u, minute % 100u, second % 100u);
    return stamp + message + "\n";
}

}  // namespace zorbit
