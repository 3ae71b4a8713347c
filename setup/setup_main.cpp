// clayforge-setup.exe: installs clayforge for the current user, from its
// dialog or silently from the command line, and removes it again.

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <optional>
#include <string>
#include <vector>

#include "clayforge_version.h"
#include "engine/setup/installer.h"
#include "engine/launcher/launcher_args.h"
#include "engine/setup/setup_args.h"
#include "engine/shell/file_digest.h"
#include "engine/shell/game_install.h"
#include "engine/base/run_flags.h"
#include "setup/setup_resources.h"
#include "setup/windows_setup_system.h"

namespace zorbit::setup {
namespace {

const wchar_t* const boxTitle = L"clayforge Setup";

// All the state of one setup run, built on run()'s stack. installer refers to system, so system
// must stay declared before it.
struct SetupApp {
    WindowsSetupSystem system;
    Installer installer{system, userPlaces()};
    SetupArgs args;
    // Started only after everything else, just before the process ends.
    std::optional<DeferredCommand> deferred;
};

// Points at run()'s SetupApp while run() lasts, so the dialog procedure and helpers can reach it;
// it is null at other times.
SetupApp* app = nullptr;

// The buffer has room for the terminator and is shrunk to the count actually copied before the
// UTF-16 text is narrowed.
std::string controlText(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    int n = GetWindowTextLengthW(control);
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    n = GetWindowTextW(control, text.data(), n + 1);
    text.resize(static_cast<size_t>(n));
    return narrow(text);
}

void setControlText(HWND dialog, int id, const std::string& text) {
    SetDlgItemTextW(dialog, id, widen(text).c_str());
}

int ask(HWND owner, const std::string& text, UINT icon, UINT extra = 0) {
    return MessageBoxW(owner, widen(text).c_str(), boxTitle, MB_YESNO | icon | extra);
}

void tell(HWND owner, const std::string& text, UINT icon) {
    MessageBoxW(owner, widen(text).c_str(), boxTitle, MB_OK | icon);
}

std::string gameFolder(HWND dialog) { return absoluteFolder(trimSetting(controlText(dialog, IDC_GAME))); }

InstallCheck checkGameFolder(const std::string& folder) { return checkInstallation(folder, sha256OfFile); }

// Install is enabled only for a non-empty folder that holds an installation, known or unknown.
// Uninstall is enabled only when clayforge.exe already exists in the install folder.
void updateStatus(HWND dialog) {
    std::string folder = gameFolder(dialog);
    InstallCheck check = checkGameFolder(folder);
    setControlText(dialog, IDC_STATUS, setupStatusText(folder, check));
    EnableWindow(GetDlgItem(dialog, IDOK), !folder.empty() && check.state != InstallState::none);
    const std::string& dir = app->installer.places().installDir;
    EnableWindow(GetDlgItem(dialog, IDC_UNINSTALL),
                 !dir.empty() && app->system.fileExists(app->installer.places().inInstallDir("clayforge.exe")));
}

// True when it was removed (the dialog then closes).
bool interactiveUninstall(HWND owner) {
    std::string question = "Remove clayforge from " + app->installer.places().installDir +
                           "? Your settings (zorbit.ini, launcher.ini) are kept.\n\nZorbit itself is not touched.";
    if (ask(owner, question, MB_ICONQUESTION) != IDYES) return false;
    Uninstalled result = app->installer.uninstall(systemFolder());
    // Taken before the error check, so whatever the uninstall queued still runs when the process
    // ends.
    app->deferred = result.deferred;
    if (!result.error.empty()) {
        app->system.log("Fehler: " + result.error);
        tell(owner, result.error, MB_ICONERROR);
        return false;
    }
    tell(owner, "clayforge has been removed.", MB_ICONINFORMATION);
    return true;
}

void browse(HWND dialog) {
    BROWSEINFOW bi = {};
    bi.hwndOwner = dialog;
    bi.lpszTitle = L"Choose the folder where Zorbit is installed";
    bi.ulFlags = BIF_NEWDIALOGSTYLE | BIF_RETURNONLYFSDIRS;
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&bi);
    if (!chosen) return;
    wchar_t path[MAX_PATH] = {};
    // Setting the field raises EN_CHANGE, which runs updateStatus for the new folder.
    if (SHGetPathFromIDListW(chosen, path)) SetDlgItemTextW(dialog, IDC_GAME, path);
    CoTaskMemFree(chosen);
}

// The folder's digests are logged before any test, so the log shows them even for refused folders.
// An unknown version installs only after a Yes to a box whose default button is No; a known
// version installs at once.
void install(HWND dialog) {
    std::string folder = gameFolder(dialog);
    InstallCheck check = checkGameFolder(folder);
    app->system.log("Prüfung " + folder + ": Zorbit.exe " + check.exeDigest + ", ZORBIT.REZ " + check.rezDigest);
    if (folder.empty() || check.state == InstallState::none) return;
    if (check.state == InstallState::unknown &&
        ask(dialog, "This version of Zorbit is unknown to clayforge. It may not start.\n\nInstall anyway?",
            MB_ICONWARNING, MB_DEFBUTTON2) != IDYES)
        return;
    bool desktop = IsDlgButtonChecked(dialog, IDC_DESKTOP) == BST_CHECKED;
    std::string error = app->installer.install(folder, desktop, app->args.moviesDir);
    if (!error.empty()) {
        app->system.log("Fehler: " + error);
        tell(dialog, error, MB_ICONERROR);
        return;
    }
    // Refreshes the buttons now that clayforge.exe is in place, which enables Uninstall.
    updateStatus(dialog);
    std::string done = "clayforge " CLAYFORGE_VERSION_TEXT
                       " is installed. Start it from the Start menu (clayforge) or the desktop shortcut. Both open "
                       "the launcher, where you choose the display settings.\n\nOpen the launcher now?";
    if (ask(dialog, done, MB_ICONINFORMATION) != IDYES) return;
    const SetupPlaces& places = app->installer.places();
    // The launcher starts in the install folder. The setup dialog then closes whether or not
    // ShellExecuteW succeeded.
    ShellExecuteW(dialog, nullptr, widen(places.inInstallDir("clayforge-launcher.exe")).c_str(), nullptr,
                  widen(places.installDir).c_str(), SW_SHOWNORMAL);
    EndDialog(dialog, 0);
}

// Unlike the launcher's procedure, this one keeps no pointer in the window and works through the
// global app.
INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowTextW(dialog, L"clayforge " CLAYFORGE_VERSION_TEXT L" Setup");
        HICON icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_SETUP), IMAGE_ICON,
                                                   GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
        if (icon) SendMessageW(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        setControlText(dialog, IDC_GAME, registeredGameFolder());
        setControlText(dialog, IDC_PLACE,
                       "clayforge will be installed for you only, to " + app->installer.places().installDir);
        CheckDlgButton(dialog, IDC_DESKTOP, BST_CHECKED);
        updateStatus(dialog);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_GAME:
            if (HIWORD(wParam) == EN_CHANGE) updateStatus(dialog);
            return TRUE;
        case IDC_BROWSE:
            browse(dialog);
            return TRUE;
        case IDC_UNINSTALL:
            if (interactiveUninstall(dialog)) EndDialog(dialog, 0);
            else updateStatus(dialog);
            return TRUE;
        case IDOK:
            install(dialog);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        }
        // Commands not handled here fall through to return FALSE.
        break;
    }
    return FALSE;
}

// Reads the wide command line so non-ASCII paths survive, then converts each argument with narrow.
// argv[0], the program itself, is skipped, and a parse failure gives no arguments.
std::vector<std::string> commandLineArguments() {
    std::vector<std::string> args;
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!argv) return args;
    for (int i = 1; i < count; ++i) args.push_back(narrow(argv[i]));
    LocalFree(argv);
    return args;
}

// Folders from the command line are made absolute once, before any mode uses them. Silent install
// and silent uninstall return their own codes. The dialog and interactive uninstall leave done,
// and a background run that asked for no silent mode fails at once. The deferred command is copied
// out because state ends with this frame.
int run(std::optional<DeferredCommand>& deferred) {
    SetupApp state;
    app = &state;
    state.args = parseSetupArgs(commandLineArguments());
    state.args.gameDir = absoluteFolder(state.args.gameDir);
    state.args.moviesDir = absoluteFolder(state.args.moviesDir);
    state.system.log("clayforge-setup " CLAYFORGE_VERSION_TEXT " gestartet");

    int code = setup_exit::done;
    switch (chooseSetupRun(state.args, isBackgroundRun())) {
    case SetupRun::SilentInstall:
        code = silentInstall(state.installer, state.system, state.args, checkGameFolder(state.args.gameDir));
        break;
    case SetupRun::SilentUninstall:
        code = silentUninstall(state.installer, state.system, systemFolder(), state.deferred);
        break;
    case SetupRun::InteractiveUninstall:
        // With no owner window, the question and the result appear as standalone message boxes.
        interactiveUninstall(nullptr);
        break;
    case SetupRun::Background:
        code = setup_exit::failed;
        break;
    case SetupRun::Dialog: {
        INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&icc);
        DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_SETUP), nullptr, dialogProc, 0);
        break;
    }
    }
    state.system.log("Ende, Code " + std::to_string(code));
    deferred = state.deferred;
    app = nullptr;
    return code;
}

}  // namespace
}  // namespace zorbit::setup

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // Looking for the movie pack on an empty CD-ROM drive must not stop the
    // run with a system error box.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    // COM stays initialized across run() for the folder browser and the shell calls. The deferred
    // command starts only after CoUninitialize, as the very last step.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::optional<zorbit::DeferredCommand> deferred;
    int code = zorbit::setup::run(deferred);
    CoUninitialize();
    // The command waits about two seconds, by which time this process has
    // ended and its file can be deleted.
    if (deferred) zorbit::setup::startDeferred(*deferred);
    return code;
}
