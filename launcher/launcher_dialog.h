#pragma once
// The launcher's dialog: its state, the controls' contents, and the run.

#include <windows.h>

#include <string>

#include "engine/launcher/launcher_args.h"
#include "engine/launcher/engine_arguments.h"
#include "engine/play/game_options.h"
#include "engine/shell/display_settings.h"

namespace zorbit::launcher {

// Everything one run of the dialog remembers.
struct LauncherRun {
    LauncherArgs args;
    std::string directory;  // the launcher's own folder, also the engine's
    HWND dialog = nullptr;
};

// Runs the dialog (modeless and off-screen in background mode) and gives
// the process exit code.
int runLauncher(HINSTANCE instance, LauncherRun& run);

// --- controls (launcher_controls.cpp) ---

// Fills every combo box with its fixed entries and the four tabs.
void fillFixedLists(HWND dialog);
// Shows the controls of one page (0 Game, 1 Graphics, 2 Developer,
// 3 Network) and hides the others' controls.
void showPage(HWND dialog, int page);
// True for controls that belong to a tab page (their labels and buttons are
// drawn on the page's background).
bool isPageControl(int id);

void showOptions(HWND dialog, const GameOptions& options);
// The options whose combo has a valid selection, and the skip intro box,
// over base.
GameOptions optionsFromControls(HWND dialog, GameOptions base);
void showDisplaySettings(HWND dialog, const DisplaySettings& settings);
DisplaySettings displayFromControls(HWND dialog);
// Selects the window factor entry that begins with text (any case).
void selectScale(HWND dialog, const std::string& text);

// A control's text, trimmed of blanks and double quotes.
std::string controlText(HWND dialog, int id);
void setControlText(HWND dialog, int id, const std::string& text);

// The values of the setting rows that hold one (checked boxes give "1").
SettingValues settingValuesFromControls(HWND dialog);

}  // namespace zorbit::launcher
