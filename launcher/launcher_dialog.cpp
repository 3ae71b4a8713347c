/*
 * Drives the launcher's dialog from its creation to the engine's start. WM_INITDIALOG stores the
 * LauncherRun pointer in the dialog's user data, fills the controls from options.ini,
 * launcher.ini, zorbit.ini, the command line and the registry, then checks the game folder. Every
 * later edit of the folder field repeats that check, and the check decides whether Play is
 * enabled. Play validates the folder and settings again, saves them, builds the engine's command
 * line and starts clayforge.exe from the launcher's folder. In background mode the same dialog
 * runs modeless and off-screen with its own message loop, the ini files are neither read nor
 * written, and a command-line play or the quit timer closes it.
 */
#include "launcher_dialog.h"

#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <vector>

#include "clayforge_version.h"
#include "engine/base/files.h"
#include "engine/launcher/launcher_ini.h"
#include "engine/launcher/windows_paths.h"
#include "engine/shell/file_digest.h"
#include "engine/shell/game_install.h"
#include "engine/base/run_flags.h"
#include "resource.h"

namespace zorbit::launcher {

namespace {

// Identifier of the timer set from args.quitAfter; WM_TIMER closes the dialog only when the
// timer's id matches this one.
constexpr UINT_PTR quitTimer = 1;
// Play requested on the command line runs once the dialog is fully set up.
constexpr UINT playAtStart = WM_APP + 1;

// Per-user uninstall entry under HKEY_CURRENT_USER. Its ZorbitDir value is the last fallback
// before the launcher's own folder.
const char* const uninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\clayforge";

std::string inLauncherFolder(const LauncherRun& run, const char* name) { return joinPath(run.directory, name); }

// Only the engine this launcher was installed with: the game's own
// "Zorbit.exe" may lie in the same folder and must never be started in its
// place. A folder of that name does not count.
std::string findEngine(const LauncherRun& run) {
    std::string path = inLauncherFolder(run, "clayforge.exe");
    // An empty string means there is no engine, and callers test empty() for that.
    return fileExists(path) ? path : "";
}

// Folders typed, stored or given relative count from the engine's folder,
// where the engine would have looked for them.
std::string absoluteFolder(const LauncherRun& run, const std::string& folder) {
    // An empty field stays empty so callers can still tell that nothing was chosen. Any other
    // entry is resolved against run.directory, not the process's current directory.
    return folder.empty() ? folder : absoluteWindowsPath(folder, run.directory);
}

// The files are hashed with sha256OfFile to tell a known release from an unknown one. State none
// comes with missingFile naming the absent file, which the status text shows.
InstallCheck checkFolder(const std::string& folder) { return checkInstallation(folder, sha256OfFile); }

std::string profileString(const std::string& path, const char* key, const char* fallback) {
    char buffer[260];
    // A missing file or key yields fallback. The API cuts longer values to 259 characters so they
    // fit the buffer with its NUL.
    GetPrivateProfileStringA("launcher", key, fallback, buffer, sizeof buffer, path.c_str());
    return buffer;
}

// The setup's record of the game folder; nothing unless it is a plain string.
std::string registryGameFolder() {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, uninstallKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return "";
    std::string folder;
    // The first query asks only for the size and type, so the buffer can be sized before the
    // second query reads the data.
    DWORD type = 0, size = 0;
    if (RegQueryValueExA(key, "ZorbitDir", nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
        std::vector<char> buffer(size + 1, '\0');  // the stored value need not end in a NUL
        // The type is tested again on the second read because the value is read anew.
        if (RegQueryValueExA(key, "ZorbitDir", nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size) ==
                ERROR_SUCCESS &&
            type == REG_SZ)
            folder = buffer.data();
    }
    // Reached on every path after a successful open, so the key is always closed.
    RegCloseKey(key);
    return folder;
}

// The game folder is taken from the first non-empty source in this order: run.args.gameDir,
// launcher.ini, the registry, then the launcher's own folder if it holds an installation. For
// example, with no folder argument and an empty ini, a ZorbitDir value wins. In background mode
// the ini files are skipped, so the other fields keep their default values.
void loadSettings(LauncherRun& run) {
    HWND d = run.dialog;
    GameOptions options;
    DisplaySettings display;
    LauncherFields fields;
    std::string folder = run.args.gameDir;
    if (!isBackgroundRun()) {
        readOptions(inLauncherFolder(run, "options.ini"), options);
        std::string ini = inLauncherFolder(run, "launcher.ini");
        if (folder.empty()) folder = profileString(ini, "game", "");
        fields.res = profileString(ini, "res", "");
        fields.scale = profileString(ini, "scale", "1x");
        fields.name = profileString(ini, "name", "");
        fields.port = profileString(ini, "port", "");
        readDisplaySettings(inLauncherFolder(run, "zorbit.ini"), display);
    }
    if (folder.empty()) folder = registryGameFolder();
    if (folder.empty() && checkFolder(run.directory).state != InstallState::none) folder = run.directory;

    // The combo boxes get their entries first, so that selectScale and showOptions can pick from
    // them.
    fillFixedLists(d);
    // Setting this field raises EN_CHANGE, which already runs checkGameFolder because run->dialog
    // is set; WM_INITDIALOG runs it once more afterwards.
    setControlText(d, IDC_GAME, folder);
    showOptions(d, options);
    showDisplaySettings(d, display);
    setControlText(d, IDC_RES, fields.res);
    selectScale(d, fields.scale);
    setControlText(d, IDC_SPEED, speedText(run.args.speed));
    setControlText(d, IDC_LEVEL, run.args.level);
    CheckDlgButton(d, IDC_SOLVE, run.args.solve ? BST_CHECKED : BST_UNCHECKED);
    setControlText(d, IDC_NAME, fields.name);
    setControlText(d, IDC_PORT, fields.port);
    showPage(d, 0);
}

// Rewrites the status text and enables Play only when the folder holds an installation (known or
// unknown) and clayforge.exe is present. For an empty field the check is not run, and check keeps
// its default state. A missing engine adds a second line, for example "Found Zorbit
// X.\r\nclayforge.exe is missing next to the launcher."
void checkGameFolder(LauncherRun& run) {
    HWND d = run.dialog;
    std::string folder = absoluteFolder(run, controlText(d, IDC_GAME));
    std::string status;
    InstallCheck check;
    if (folder.empty()) {
        status = "Choose the folder where Zorbit is installed.";
    } else {
        check = checkFolder(folder);
        if (check.state == InstallState::none)
            status = "No Zorbit installation here (" + check.missingFile + " is missing).";
        else if (check.state == InstallState::known)
            status = "Found Zorbit " + check.version + ".";
        else
            status = "Zorbit found, but this version is unknown to clayforge. It may not work.";
    }
    bool engine = !findEngine(run).empty();
    if (!engine) status += "\r\nclayforge.exe is missing next to the launcher.";
    setControlText(d, IDC_STATUS, status);
    EnableWindow(GetDlgItem(d, IDOK), check.state != InstallState::none && engine);
}

// Nothing is written in background mode. The files are replaced whole, so a
// failed write leaves the old file; failures are not reported.
void saveSettings(LauncherRun& run) {
    if (isBackgroundRun()) return;
    HWND d = run.dialog;
    // The folder is stored in absolute form, so a relative entry keeps naming the same place on
    // later runs.
    LauncherFields fields{absoluteFolder(run, controlText(d, IDC_GAME)), controlText(d, IDC_RES),
                          controlText(d, IDC_SCALE), controlText(d, IDC_NAME), controlText(d, IDC_PORT)};
    writeLauncherIni(inLauncherFolder(run, "launcher.ini"), fields);
    writeDisplaySettings(inLauncherFolder(run, "zorbit.ini"), displayFromControls(d));
    GameOptions options;
    // options.ini is read first and the controls are laid over it. Options without a valid combo
    // selection therefore keep their stored values.
    readOptions(inLauncherFolder(run, "options.ini"), options);
    writeOptions(inLauncherFolder(run, "options.ini"), optionsFromControls(d, options));
}

// Returns false and leaves the dialog open when the engine or installation is gone, or when a
// folder or setting is refused. Only a refusal writes a message to the status field. Settings are
// saved only after validation passes and before the process starts, so they stay saved even if
// CreateProcessA fails.
bool play(LauncherRun& run) {
    HWND d = run.dialog;
    std::string folder = absoluteFolder(run, controlText(d, IDC_GAME));
    std::string engine = findEngine(run);
    if (engine.empty() || checkFolder(folder).state == InstallState::none) return false;

    EngineArguments a;
    a.folder = folder;
    a.values = settingValuesFromControls(d);
    // Relative paths among the setting values are resolved against the launcher's folder, which is
    // also the engine's working directory below.
    makePathsAbsolute(a.values, run.directory);
    // The folder is judged before the settings, and only the first refusal found is shown.
    std::optional<std::string> refused = refusedFolder(folder);
    if (!refused) refused = refusedSetting(a.values);
    if (refused) {
        setControlText(d, IDC_STATUS, *refused);
        return false;
    }
    saveSettings(run);
    if (IsDlgButtonChecked(d, IDC_PASS_DISPLAY) == BST_CHECKED) {
        a.display = displayFromControls(d);
        GameOptions options;
        // In background mode options.ini is not read, so the controls are laid over default
        // options.
        if (!isBackgroundRun()) readOptions(inLauncherFolder(run, "options.ini"), options);
        a.options = optionsFromControls(d, options);
    }
    std::string line = engineCommandLine(engine, a, isBackgroundRun());
    // CreateProcessA may modify the command-line buffer, so it is given a writable, NUL-terminated
    // copy.
    std::vector<char> commandLine(line.begin(), line.end());
    commandLine.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // No handles are inherited, and the engine's current directory is the launcher's folder.
    if (!CreateProcessA(engine.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        run.directory.c_str(), &startup, &process))
        return false;
    // The launcher does not wait for the engine. Both handles are released at once, and the engine
    // keeps running.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

// A modeless dialog from CreateDialogParamA must be destroyed, and its message loop must be ended
// with WM_QUIT. A modal dialog from DialogBoxParamA ends with EndDialog. runLauncher sets
// args.hidden for the modeless run.
void closeDialog(LauncherRun& run) {
    if (run.args.hidden) {
        DestroyWindow(run.dialog);
        PostQuitMessage(0);
    } else {
        EndDialog(run.dialog, 0);
    }
}

// Cancelling returns a null list and changes nothing. A chosen item without a file-system path
// makes SHGetPathFromIDListA fail and leaves the field as it was. BIF_NEWDIALOGSTYLE needs the COM
// apartment set up in WinMain.
void browse(LauncherRun& run) {
    BROWSEINFOA info{};
    info.hwndOwner = run.dialog;
    info.lpszTitle = "Choose the folder where Zorbit is installed";
    info.ulFlags = BIF_NEWDIALOGSTYLE | BIF_RETURNONLYFSDIRS;
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderA(&info);
    if (!chosen) return;
    char path[MAX_PATH];
    if (SHGetPathFromIDListA(chosen, path)) setControlText(run.dialog, IDC_GAME, path);  // runs the folder check
    CoTaskMemFree(chosen);
}

// Labels and buttons on a tab page share the page's background colour.
HBRUSH pageBrush(HWND dialog, HWND control, HDC dc) {
    // One brush is created on first use, shared by every page control and kept for the life of the
    // process.
    static HBRUSH brush = nullptr;
    // Returning null lets the dialog's default colouring apply.
    if (!isPageControl(GetDlgCtrlID(control))) return nullptr;
    RECT page, rect;
    GetWindowRect(GetDlgItem(dialog, IDC_TABS), &page);
    GetWindowRect(control, &rect);
    // A control counts as on the page when its centre lies inside the tab control's screen
    // rectangle. For example, a label spanning x 100..200 and y 50..70 has its centre at (150,
    // 60).
    POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    if (!PtInRect(&page, centre)) return nullptr;
    if (!brush) brush = CreateSolidBrush(RGB(249, 249, 249));
    // SetBkColor paints the background behind the text, and the returned brush paints the rest of
    // the control.
    SetBkColor(dc, RGB(249, 249, 249));
    return brush;
}

// The LauncherRun pointer lives in DWLP_USER. Messages that arrive before WM_INITDIALOG stores it
// see a null run, which is why the IDC_GAME branch tests it.
INT_PTR CALLBACK dialogProc(HWND d, UINT message, WPARAM w, LPARAM l) {
    auto* run = reinterpret_cast<LauncherRun*>(GetWindowLongPtrA(d, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG: {
            run = reinterpret_cast<LauncherRun*>(l);
            SetWindowLongPtrA(d, DWLP_USER, l);
            run->dialog = d;
            SetWindowTextA(d, "clayforge " CLAYFORGE_VERSION_TEXT);
            HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_LAUNCHER));
            SendMessageA(d, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
            SendMessageA(d, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
            loadSettings(*run);
            checkGameFolder(*run);
            // quitAfter is in seconds, and a negative value sets no timer. The milliseconds are
            // capped at USER_TIMER_MAXIMUM before the cast, so 2.5 gives a 2500 ms timer.
            if (run->args.quitAfter >= 0) {
                double ms = std::min(run->args.quitAfter * 1000, double{USER_TIMER_MAXIMUM});
                SetTimer(d, quitTimer, static_cast<UINT>(ms), nullptr);
            }
            if (run->args.play) PostMessageA(d, playAtStart, 0, 0);
            return run->args.hidden ? FALSE : TRUE;  // no keyboard focus in background mode
        }
        case playAtStart:
            // The dialog closes whatever the outcome. A failed start shows only as exit code 1.
            if (!play(*run)) run->args.exitCode = 1;
            closeDialog(*run);
            return TRUE;
        case WM_TIMER:
            if (w == quitTimer) closeDialog(*run);
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(w)) {
                case IDOK:
                    // A failed play keeps the dialog open, so the folder or settings can be
                    // changed.
                    if (play(*run)) closeDialog(*run);
                    return TRUE;
                case IDC_SAVE:
                    saveSettings(*run);
                    return TRUE;
                case IDCANCEL:
                    closeDialog(*run);
                    return TRUE;
                case IDC_BROWSE:
                    browse(*run);
                    return TRUE;
                case IDC_GAME:
                    if (HIWORD(w) == EN_CHANGE && run && run->dialog) checkGameFolder(*run);
                    return TRUE;
            }
            return FALSE;
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(l);
            if (header->idFrom == IDC_TABS && header->code == TCN_SELCHANGE)
                showPage(d, static_cast<int>(SendDlgItemMessageA(d, IDC_TABS, TCM_GETCURSEL, 0, 0)));
            return TRUE;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            // The brush handle is the message's result, and null gives the default colours.
            return reinterpret_cast<INT_PTR>(pageBrush(d, reinterpret_cast<HWND>(l), reinterpret_cast<HDC>(w)));
        case WM_CLOSE:
            closeDialog(*run);
            return TRUE;
    }
    return FALSE;
}

}  // namespace

// Background runs get a modeless dialog, placed at -32000,-32000 at the bottom of the z-order and
// shown without activation, with a message loop that ends on closeDialog's WM_QUIT. Other runs use
// a modal dialog. Either way the result is args.exitCode, which a failed command-line play sets to
// 1.
int runLauncher(HINSTANCE instance, LauncherRun& run) {
    if (isBackgroundRun()) {
        run.args.hidden = true;
        HWND d = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_LAUNCHER), nullptr, dialogProc,
                                    reinterpret_cast<LPARAM>(&run));
        if (!d) return 1;  // nothing was started, whatever the command line asked
        SetWindowPos(d, HWND_BOTTOM, -32000, -32000, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        MSG msg;
        // GetMessageA returns -1 on error, so testing for > 0 ends the loop on WM_QUIT and on
        // errors alike.
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
            // IsDialogMessageA gives the modeless dialog the same Tab, Enter and Escape handling a
            // modal dialog gets.
            if (!IsDialogMessageA(d, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
    } else {
        DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_LAUNCHER), nullptr, dialogProc, reinterpret_cast<LPARAM>(&run));
    }
    return run.args.exitCode;
}

}  // namespace zorbit::launcher
