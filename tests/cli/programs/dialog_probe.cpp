// Reads a running launcher dialog through window messages, for the
// launcher's tests: dialog_probe TITLE SECONDS ACTION... prints one JSON
// array with a result per action:
//   dump         every child control (id, class, text, style, screen
//                rectangle, visible, enabled, check state, combo entries
//                and selection)
//   set:ID=TEXT  sets the text of control ID (1001 the game folder)
//   click:ID     clicks button ID
//                (both give the status line and whether Play is enabled)
//   post:ID      clicks button ID without waiting for what it opens
//   others       the launcher's other visible dialogs (waiting up to 10 s
//                for one): title and the texts of their controls
//   cancel-others  the same, and cancels them
//   next-tab     the Right key on the tab control
//   close        the Exit button
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "json_text.h"

namespace {

// Wide messages: the texts cross the process boundary without the
// system's ANSI conversion of list messages. The launcher's texts are ASCII.
std::string narrow(const wchar_t* text) {
    std::string s;
    for (; *text; ++text) s.push_back(*text < 0x100 ? static_cast<char>(*text) : '?');
    return s;
}

std::string textOf(HWND w) {
    std::vector<wchar_t> buffer(4096);
    DWORD_PTR length = 0;
    SendMessageTimeoutW(w, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()), SMTO_BLOCK, 5000,
                        &length);
    return narrow(buffer.data());
}

// The window's place on the screen: [left, top, right, bottom].
std::string rectText(HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    return "[" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + "]";
}

std::string describe(HWND w) {
    char cls[64] = "";
    GetClassNameA(w, cls, sizeof cls);
    std::string c = cls;
    LONG style = GetWindowLongA(w, GWL_STYLE);
    std::string json = "{\"id\": " + std::to_string(static_cast<int16_t>(GetDlgCtrlID(w))) + ", \"class\": " + jsonText(c) +
                       ", \"text\": " + jsonText(textOf(w)) + ", \"style\": " + std::to_string(style & 0xffffffffL) +
                       ", \"rect\": " + rectText(w) + ", \"visible\": " + (IsWindowVisible(w) ? "true" : "false") +
                       ", \"enabled\": " + (IsWindowEnabled(w) ? "true" : "false");
    if (_stricmp(cls, "Button") == 0)
        json += ", \"checked\": " + std::to_string(SendMessageA(w, BM_GETCHECK, 0, 0));
    if (_stricmp(cls, "ComboBox") == 0) {
        LRESULT count = SendMessageA(w, CB_GETCOUNT, 0, 0);
        json += ", \"items\": [";
        for (LRESULT i = 0; i < count; ++i) {
            std::vector<wchar_t> item(static_cast<size_t>(SendMessageW(w, CB_GETLBTEXTLEN, i, 0)) + 1);
            SendMessageW(w, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
            json += (i ? ", " : "") + jsonText(narrow(item.data()));
        }
        json += "], \"selection\": " + std::to_string(SendMessageA(w, CB_GETCURSEL, 0, 0));
    }
    return json + "}";
}

struct Children {
    HWND parent;
    std::vector<HWND> found;
};

BOOL CALLBACK collect(HWND w, LPARAM l) {
    auto* c = reinterpret_cast<Children*>(l);
    if (GetParent(w) == c->parent) c->found.push_back(w);
    return TRUE;
}

// Visible dialogs other than the launcher's own (parent holds it).
BOOL CALLBACK collectOthers(HWND w, LPARAM l) {
    auto* c = reinterpret_cast<Children*>(l);
    char cls[16] = "";
    GetClassNameA(w, cls, sizeof cls);
    if (w != c->parent && IsWindowVisible(w) && std::strcmp(cls, "#32770") == 0) c->found.push_back(w);
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    DWORD end = GetTickCount() + static_cast<DWORD>(std::atof(argv[2]) * 1000);
    HWND dialog = nullptr;
    // Visible means set up: a hidden launcher shows its dialog only once it
    // stands off-screen.
    for (;;) {
        dialog = FindWindowA("#32770", argv[1]);
        if ((dialog && IsWindowVisible(dialog)) || GetTickCount() > end) break;
        Sleep(50);
    }
    if (!dialog) {
        std::printf("[]\n");
        return 1;
    }
    RECT r;
    GetWindowRect(dialog, &r);
    std::string out = "[{\"title\": " + jsonText(textOf(dialog)) + ", \"left\": " + std::to_string(r.left) +
                      ", \"top\": " + std::to_string(r.top) + "}";
    for (int i = 3; i < argc; ++i) {
        std::string action = argv[i];
        if (action == "dump") {
            Children c{dialog, {}};
            EnumChildWindows(dialog, collect, reinterpret_cast<LPARAM>(&c));
            out += ", [";
            for (size_t k = 0; k < c.found.size(); ++k) out += (k ? ", " : "") + describe(c.found[k]);
            out += "]";
        } else if (action.rfind("set:", 0) == 0 || action.rfind("click:", 0) == 0) {
            if (action[0] == 's') {
                size_t eq = action.find('=');
                std::string text = action.substr(eq + 1);
                HWND control = GetDlgItem(dialog, std::atoi(action.substr(4, eq - 4).c_str()));
                SendMessageA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
            } else {
                SendMessageA(GetDlgItem(dialog, std::atoi(action.substr(6).c_str())), BM_CLICK, 0, 0);
            }
            out += ", {\"status\": " + jsonText(textOf(GetDlgItem(dialog, 1003))) +
                   ", \"play\": " + (IsWindowEnabled(GetDlgItem(dialog, IDOK)) ? "true" : "false") + "}";
        } else if (action.rfind("post:", 0) == 0) {
            // A click that opens a modal window must not wait for it.
            PostMessageA(GetDlgItem(dialog, std::atoi(action.substr(5).c_str())), BM_CLICK, 0, 0);
            out += ", null";
        } else if (action == "others" || action == "cancel-others") {
            // The launcher's other dialogs (the folder browser, say): their
            // titles and the texts of their controls.
            // A dialog counts once it has its title (it is still being set up
            // before).
            Children others{dialog, {}};
            for (DWORD start = GetTickCount(); GetTickCount() - start < 10000; Sleep(50)) {
                others.found.clear();
                EnumThreadWindows(GetWindowThreadProcessId(dialog, nullptr), collectOthers,
                                  reinterpret_cast<LPARAM>(&others));
                bool ready = !others.found.empty();
                for (HWND w : others.found) ready = ready && !textOf(w).empty();
                if (ready) break;
            }
            out += ", [";
            for (size_t k = 0; k < others.found.size(); ++k) {
                HWND w = others.found[k];
                Children c{w, {}};
                EnumChildWindows(w, collect, reinterpret_cast<LPARAM>(&c));
                out += std::string(k ? ", " : "") + "{\"title\": " + jsonText(textOf(w)) + ", \"texts\": [";
                for (size_t n = 0; n < c.found.size(); ++n) out += (n ? ", " : "") + jsonText(textOf(c.found[n]));
                out += "]}";
                if (action == "cancel-others") PostMessageA(w, WM_COMMAND, IDCANCEL, 0);
            }
            out += "]";
        } else if (action == "next-tab") {
            SendMessageA(GetDlgItem(dialog, 1013), WM_KEYDOWN, VK_RIGHT, 0);
            out += ", null";
        } else if (action == "close") {
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
            out += ", null";
        }
    }
    std::printf("%s]\n", out.c_str());
    return 0;
}
