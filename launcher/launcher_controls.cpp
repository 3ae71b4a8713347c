/*
 * Fills and reads the launcher dialog's controls. fillFixedLists fills the fixed combo lists and
 * the four tabs, and showPage shows only the controls listed for the chosen tab. The show and read
 * pairs for options and display settings move values between structs and combo selections, through
 * offsets or parallel value tables. settingValuesFromControls reads each setting row's check or
 * text control into a key-to-text map. The combo functions assume fillFixedLists has run, since a
 * selection index only has meaning once the entries exist.
 */
#include <windows.h>
#include <commctrl.h>

#include <cctype>
#include <vector>

#include "launcher_dialog.h"
#include "resource.h"

namespace zorbit::launcher {

namespace {

// The values equal tab indices in tabNames order, so a tab index can be passed straight to
// showPage.
enum Page { game = 0, graphics = 1, developer = 2, network = 3 };

struct PageControl {
    // Dialog control identifier, as passed to GetDlgItem.
    int id;
    // The one page whose tab shows this control.
    Page page;
};

// Every control that belongs to one tab page; the others are always shown.
constexpr PageControl pageControls[] = {
    {IDC_SKIPINTRO, game}, {1100, game}, {IDC_SOUND_VOLUME, game}, {1124, game}, {IDC_VOICE_VOLUME, game},
    {1101, game}, {IDC_MUSIC_VOLUME, game}, {1102, game}, {IDC_SCROLL_SPEED, game}, {1103, game},
    {1104, game}, {IDC_OPPONENT1, game}, {1105, game}, {IDC_OPPONENT2, game}, {1106, game},
    {IDC_OPPONENT3, game}, {1107, game}, {IDC_MAX_ZORBIT, game},
    {1108, graphics}, {IDC_MODE, graphics}, {1109, graphics}, {IDC_FULLSCREEN, graphics},
    {IDC_INTEGER, graphics}, {IDC_BORDERS, graphics}, {1110, graphics}, {IDC_RES, graphics},
    {1111, graphics}, {IDC_SCALE, graphics},
    {1112, developer}, {IDC_SPEED, developer}, {1113, developer}, {IDC_LEVEL, developer},
    {1114, developer}, {IDC_MENU, developer}, {1115, developer}, {IDC_CAM, developer},
    {1116, developer}, {IDC_QUIT, developer}, {1117, developer}, {IDC_SHOT_AT, developer},
    {1118, developer}, {IDC_SHOT, developer}, {1119, developer}, {IDC_SCRIPT, developer},
    {1120, developer}, {IDC_RECORD, developer}, {1121, developer}, {IDC_REPLAY, developer},
    {1122, developer}, {IDC_MUSIC, developer}, {1123, developer}, {IDC_SOUND, developer},
    {IDC_SOLVE, developer}, {IDC_HEADLESS, developer}, {IDC_BACKGROUND, developer},
    {IDC_GRUNTS, developer}, {IDC_GALLERY, developer}, {IDC_PASS_DISPLAY, developer},
    {1125, network}, {IDC_NAME, network}, {1126, network}, {IDC_PORT, network},
    {IDC_HOST, network}, {1127, network}, {IDC_JOIN, network}, {1128, network},
};

// Must stay in Page order, since tab i is inserted at index i.
constexpr const char* tabNames[] = {"Game", "Graphics", "Developer", "Network"};

// One menu option per combo: the entries are the values first ... first +
// count - 1 (the opponents show names instead).
struct OptionCombo {
    int id;
    // A pointer to member, so one loop can read and write each option through o.*field.
    int32_t GameOptions::*field;
    // The value of the first entry; entry i stands for first + i.
    int32_t first;
    // Number of entries; for named combos it must not exceed the four opponentNames.
    int32_t count;
    // When true the entries come from opponentNames instead of numbers.
    bool named;
};

// For example scroll speed lists 1 to 5, so a stored 3 selects entry 2; max zorbit lists 1 to 15.
constexpr OptionCombo optionCombos[] = {
    {IDC_SOUND_VOLUME, &GameOptions::soundVolume, 0, 11, false},
    {IDC_VOICE_VOLUME, &GameOptions::voiceVolume, 0, 11, false},
    {IDC_MUSIC_VOLUME, &GameOptions::musicVolume, 0, 11, false},
    {IDC_SCROLL_SPEED, &GameOptions::scrollSpeed, 1, 5, false},
    {IDC_OPPONENT1, &GameOptions::opponent1, 0, 4, true},
    {IDC_OPPONENT2, &GameOptions::opponent2, 0, 4, true},
    {IDC_OPPONENT3, &GameOptions::opponent3, 0, 4, true},
    {IDC_MAX_ZORBIT, &GameOptions::maxZorbit, 1, 15, false},
};

// Index is the opponent value, since those combos start at 0.
constexpr const char* opponentNames[] = {"None", "Easy", "Normal", "Difficult"};

// The shown entries and the values they stand for.
constexpr const char* modeEntries[] = {"Window", "Borderless window", "Fullscreen (640x480)"};
// Parallel to modeEntries: entry i shown, modeValues[i] stored.
constexpr const char* modeValues[] = {"window", "borderless", "fullscreen"};
// Fewer entries than modeEntries, with no window choice.
constexpr const char* kindEntries[] = {"Borderless window", "Fullscreen (640x480)"};
// Parallel to kindEntries.
constexpr const char* kindValues[] = {"borderless", "fullscreen"};

// Plain entries with no separate value table.
constexpr const char* pictureSizes[] = {"800x600", "1024x768", "1280x720", "1280x960"};
// Entry order matters to selectScale, which picks the first entry matching the typed prefix.
constexpr const char* scaleEntries[] = {"1x", "2x", "3x", "4x"};
// Filled once; read back as text through the setting table.
constexpr const char* speedEntries[] = {"1x", "2x", "4x", "8x", "16x"};
// 24 entries, the first of them empty.
constexpr const char* menuEntries[] = {"",       "attract", "main",  "single", "questz", "training", "area1",
                                       "area2",  "area3",   "area4", "area5",  "area6",  "area7",    "area8",
                                       "multi",  "moviez",  "options", "custom", "battlez", "battlesetup",
                                       "help",   "credits", "loading", "booty"};

// Thin wrapper with defaults, so messages without parameters need only dialog, id and message.
LRESULT send(HWND dialog, int id, UINT message, WPARAM w = 0, LPARAM l = 0) {
    return SendDlgItemMessageA(dialog, id, message, w, l);
}

// Takes the array by reference, so N comes from its declaration and every entry is added. Clearing
// first keeps repeated calls from adding duplicates.
template <size_t N>
void fill(HWND dialog, int id, const char* const (&entries)[N]) {
    send(dialog, id, CB_RESETCONTENT);
    for (const char* e : entries) send(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e));
}

// CB_GETCURSEL returns CB_ERR (-1) when nothing is selected, which callers reject with sel >= 0.
int selection(HWND dialog, int id) { return static_cast<int>(send(dialog, id, CB_GETCURSEL)); }

// Maps the bool onto the two checkbox states.
void check(HWND dialog, int id, bool on) { CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED); }

// Linear search by string equality; count must match the length of the values array passed.
int indexOf(const char* const* values, int count, const std::string& value) {
    for (int i = 0; i < count; ++i)
        if (value == values[i]) return i;
    return 0;  // a stored value not in the list selects the first entry
}

}  // namespace

// Clears each option combo before adding to it, so a second call leaves the same lists.
void fillFixedLists(HWND dialog) {
    for (const OptionCombo& c : optionCombos) {
        send(dialog, c.id, CB_RESETCONTENT);
        for (int32_t i = 0; i < c.count; ++i) {
            // Numbered entries show first + i, for example 1 to 15 for max zorbit; named entries
            // show opponentNames[i].
            std::string entry = c.named ? opponentNames[i] : std::to_string(c.first + i);
            // The combo copies the string, so entry may be destroyed after the call.
            send(dialog, c.id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
        }
    }
    fill(dialog, IDC_MODE, modeEntries);
    fill(dialog, IDC_FULLSCREEN, kindEntries);
    fill(dialog, IDC_RES, pictureSizes);
    fill(dialog, IDC_SCALE, scaleEntries);
    // Scale starts at 1x, so it has a selection before selectScale finds a match.
    send(dialog, IDC_SCALE, CB_SETCURSEL, 0);
    fill(dialog, IDC_SPEED, speedEntries);
    fill(dialog, IDC_MENU, menuEntries);

    HWND tabs = GetDlgItem(dialog, IDC_TABS);
    // Inserts the four tabs at indices 0 to 3, in the same order as Page.
    for (int i = 0; i < 4; ++i) {
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(tabNames[i]);
        SendMessageA(tabs, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
    // Below the page controls, so it never paints over them.
    SetWindowPos(tabs, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void showPage(HWND dialog, int page) {
    // Each listed control is shown only on its own page; controls not listed here are left as they
    // are.
    for (const PageControl& c : pageControls) ShowWindow(GetDlgItem(dialog, c.id), c.page == page ? SW_SHOW : SW_HIDE);
}

// Linear search of pageControls by id.
bool isPageControl(int id) {
    for (const PageControl& c : pageControls)
        if (c.id == id) return true;
    return false;
}

// Only the skip-intro check and the option combos are set here; the other controls are filled
// elsewhere.
void showOptions(HWND dialog, const GameOptions& o) {
    check(dialog, IDC_SKIPINTRO, o.skipIntro);
    // The entry index is value minus first, so scrollSpeed 3 selects entry 2. A value outside
    // first to first + count - 1 has no matching entry.
    for (const OptionCombo& c : optionCombos) send(dialog, c.id, CB_SETCURSEL, o.*c.field - c.first);
}

// o comes by value, so any field whose combo has no valid selection keeps the value passed in.
GameOptions optionsFromControls(HWND dialog, GameOptions o) {
    o.skipIntro = IsDlgButtonChecked(dialog, IDC_SKIPINTRO) == BST_CHECKED;
    for (const OptionCombo& c : optionCombos) {
        int sel = selection(dialog, c.id);
        // Entry 2 of the scroll speed combo gives 1 + 2 = 3; -1 or an index past the list leaves
        // the field as it was.
        if (sel >= 0 && sel < c.count) o.*c.field = c.first + sel;
    }
    return o;
}

void showDisplaySettings(HWND dialog, const DisplaySettings& s) {
    // indexOf maps an unknown stored string to entry 0.
    send(dialog, IDC_MODE, CB_SETCURSEL, indexOf(modeValues, 3, s.mode));
    send(dialog, IDC_FULLSCREEN, CB_SETCURSEL, indexOf(kindValues, 2, s.fullscreenKind));
    check(dialog, IDC_INTEGER, s.integerScale);
    check(dialog, IDC_BORDERS, s.blurBorders);
}

// Starts from a default DisplaySettings, so mode and kind keep their defaults when their combo has
// no selection.
DisplaySettings displayFromControls(HWND dialog) {
    DisplaySettings s;
    int mode = selection(dialog, IDC_MODE), kind = selection(dialog, IDC_FULLSCREEN);
    // Bounds match the value tables: 3 modes and 2 kinds.
    if (mode >= 0 && mode < 3) s.mode = modeValues[mode];
    if (kind >= 0 && kind < 2) s.fullscreenKind = kindValues[kind];
    s.integerScale = IsDlgButtonChecked(dialog, IDC_INTEGER) == BST_CHECKED;
    s.blurBorders = IsDlgButtonChecked(dialog, IDC_BORDERS) == BST_CHECKED;
    return s;
}

// Case-insensitive prefix match of the typed text against each entry: "2" or "2X" selects 2x,
// empty text selects 1x, and "2x4" matches nothing and leaves the selection unchanged.
void selectScale(HWND dialog, const std::string& text) {
    auto lower = [](std::string s) {
        // The cast to unsigned char keeps std::tolower defined for bytes above 127.
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    for (int i = 0; i < 4; ++i) {
        if (lower(scaleEntries[i]).starts_with(lower(text))) {
            send(dialog, IDC_SCALE, CB_SETCURSEL, i);
            return;
        }
    }
}

// Reads the whole text into a buffer one byte longer for the terminating zero, then trims it with
// trimSetting.
std::string controlText(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    int length = GetWindowTextLengthA(control);
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    GetWindowTextA(control, buffer.data(), length + 1);
    return trimSetting(buffer.data());
}

void setControlText(HWND dialog, int id, const std::string& text) { SetDlgItemTextA(dialog, id, text.c_str()); }

// Folder and display-group rows are skipped here. A flag row gives "1" when checked, and other
// rows give their trimmed control text.
SettingValues settingValuesFromControls(HWND dialog) {
    SettingValues values;
    for (const SettingRow& row : settingTable()) {
        if (row.kind == SettingKind::folder || row.kind == SettingKind::displayGroup) continue;
        std::string value;
        if (row.kind == SettingKind::flag)
            value = IsDlgButtonChecked(dialog, row.control) == BST_CHECKED ? "1" : "";
        else
            value = controlText(dialog, row.control);
        // Empty values are not stored, so an unchecked flag or a blank field leaves its key out of
        // the map.
        if (!value.empty()) values[row.key] = value;
    }
    return values;
}

}  // namespace zorbit::launcher
