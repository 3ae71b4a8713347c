/*
 * Carries out the setup's file, shell-link, registry, process and log work through Win32 and COM
 * calls, turning the UTF-8 paths it is given into UTF-16 with widen and results back with narrow.
 * Free functions resolve the user's shell folders, the system folder, absolute paths and the
 * folder recorded in the per-user uninstall entry, and start a deferred command as a windowless
 * process. WindowsSetupSystem holds two pieces of state. The log path in the temporary folder is
 * fixed at construction. The uninstall key handle is opened by createUninstallKey, required by
 * setUninstallValue, and closed by deleteUninstallKey or the destructor.
 */
#include "setup/windows_setup_system.h"

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>

namespace zorbit::setup {

namespace {

// Every registry call in this file opens, creates or deletes this one subkey under
// HKEY_CURRENT_USER.
const wchar_t* const uninstallKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\clayforge";

// Releases the held interface when it leaves scope, so each early return in the shortcut methods
// drops what was acquired; a copy would release the same pointer twice, so it must not be copied.
template <class T>
struct ComRef {
    T* p = nullptr;
    ~ComRef() {
        if (p) p->Release();
    }
};

}  // namespace

// Two passes: the first call with a null buffer returns the UTF-16 length, and the second fills a
// string of exactly that size. Empty input returns at once, because a zero input length makes the
// conversion call fail.
std::wstring widen(const std::string& utf8) {
    if (utf8.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
    return w;
}

// Same two-pass sizing as widen, in the other direction; the default-character arguments must be
// null for CP_UTF8.
std::string narrow(const std::wstring& text) {
    if (text.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), s.data(), n, nullptr, nullptr);
    return s;
}

std::string specialFolder(int csidl) {
    wchar_t buf[MAX_PATH] = {};
    // CSIDL_FLAG_CREATE makes the shell create a missing folder; any result other than S_OK yields
    // an empty string.
    if (SHGetFolderPathW(nullptr, csidl | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, buf) != S_OK) return {};
    return narrow(buf);
}

SetupPlaces userPlaces() {
    // A folder the shell cannot give arrives at setupPlaces as an empty string rather than
    // stopping the call.
    return setupPlaces(specialFolder(CSIDL_LOCAL_APPDATA), specialFolder(CSIDL_PROGRAMS),
                       specialFolder(CSIDL_DESKTOPDIRECTORY));
}

std::string systemFolder() {
    wchar_t buf[MAX_PATH] = {};
    UINT n = GetSystemDirectoryW(buf, MAX_PATH);
    // The call returns the length without terminator when the path fits and the needed size when
    // it does not, so n >= MAX_PATH means truncation and 0 means failure; both give empty.
    if (n == 0 || n >= MAX_PATH) return {};
    return narrow(std::wstring(buf, n));
}

std::string absoluteFolder(const std::string& folder) {
    if (folder.empty()) return folder;
    std::wstring w = widen(folder);
    // Asked with an empty buffer, the call returns the size needed including the terminator; the
    // second call returns the length without it, so a result at or above the buffer size means the
    // answer changed in between. On either failure the input comes back unchanged, not empty.
    DWORD n = GetFullPathNameW(w.c_str(), 0, nullptr, nullptr);
    if (n == 0) return folder;
    std::wstring full(n, L'\0');
    n = GetFullPathNameW(w.c_str(), n, full.data(), nullptr);
    if (n == 0 || n >= full.size()) return folder;
    full.resize(n);
    return narrow(full);
}

std::string registeredGameFolder() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, uninstallKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return {};
    DWORD type = 0, size = 0;
    std::string result;
    // The first query only asks for the size in bytes; a value of any other type, such as
    // REG_EXPAND_SZ, is ignored.
    if (RegQueryValueExW(key, L"ZorbitDir", nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
        // One extra character of room, because stored data need not end in a zero: 10 bytes give
        // room for 6 characters, and trailing zeros are trimmed after the read.
        std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
        DWORD got = static_cast<DWORD>(value.size() * sizeof(wchar_t));
        if (RegQueryValueExW(key, L"ZorbitDir", nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &got) ==
                ERROR_SUCCESS &&
            type == REG_SZ) {
            // got is in bytes; halving it gives the characters actually read.
            value.resize(got / sizeof(wchar_t));
            while (!value.empty() && value.back() == L'\0') value.pop_back();
            result = narrow(value);
        }
    }
    // Reached on every path after a successful open, so the key never stays open.
    RegCloseKey(key);
    return result;
}

bool startDeferred(const DeferredCommand& command) {
    // CreateProcessW may write into its command-line buffer, which is why line is passed through
    // data() of a writable string.
    std::wstring program = widen(command.program), workDir = widen(command.workDir);
    std::wstring line = widen(command.commandLine);
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    // program is given as the application name, so it is not searched for; commandLine is passed
    // as the full command line.
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        workDir.c_str(), &si, &pi))
        return false;
    // The process is neither waited for nor tracked; closing both handles leaves it running on its
    // own.
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return true;
}

// GetTempPathW returns the length without terminator when it fits; a zero or over-long result
// leaves logPath_ empty, which makes log do nothing.
WindowsSetupSystem::WindowsSetupSystem() {
    wchar_t buf[MAX_PATH + 1] = {};
    DWORD n = GetTempPathW(MAX_PATH + 1, buf);
    if (n > 0 && n <= MAX_PATH) logPath_ = std::wstring(buf, n) + L"clayforge-setup.log";
}

WindowsSetupSystem::~WindowsSetupSystem() {
    if (key_) RegCloseKey(key_);
}

void WindowsSetupSystem::log(const std::string& message) {
    if (logPath_.empty()) return;
    // Opened in append mode and closed for each message, so each line is flushed before the next
    // step runs.
    FILE* f = _wfopen(logPath_.c_str(), L"a");
    if (!f) return;
    SYSTEMTIME t;
    GetLocalTime(&t);
    std::string line = setupLogLine(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, message);
    std::fputs(line.c_str(), f);
    std::fclose(f);
}

std::vector<uint8_t> WindowsSetupSystem::resource(int id) {
    // Type 10 is the numeric id of RT_RCDATA; the null module means the running executable.
    HRSRC r = FindResourceW(nullptr, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10));  // RT_RCDATA
    if (!r) return {};
    HGLOBAL g = LoadResource(nullptr, r);
    DWORD size = SizeofResource(nullptr, r);
    const uint8_t* p = g ? static_cast<const uint8_t*>(LockResource(g)) : nullptr;
    // A missing resource and an empty one both give an empty vector.
    if (!p || size == 0) return {};
    // Copied out of the module's mapped resource memory into an owned vector.
    return std::vector<uint8_t>(p, p + size);
}

std::string WindowsSetupSystem::runningProgram() {
    std::wstring buf(MAX_PATH, L'\0');
    for (;;) {
        // A truncated result returns the buffer size, so n equal to size means double and retry:
        // 260, 520, up to 33280 characters; a path truncated even then gives empty.
        DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0) return {};
        if (n < buf.size()) return narrow(buf.substr(0, n));
        if (buf.size() >= 32768) return {};
        buf.resize(buf.size() * 2);
    }
}

namespace {

std::optional<BY_HANDLE_FILE_INFORMATION> fileIdentity(const std::string& path) {
    // Access 0 opens only for attribute queries, and the broad share mode lets the open succeed
    // while the file is in use, as the running program is.
    HANDLE f = CreateFileW(widen(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info;
    bool ok = GetFileInformationByHandle(f, &info);
    CloseHandle(f);
    if (!ok) return std::nullopt;
    return info;
}

}  // namespace

// Equal volume serial and 64-bit file index mean one file, whatever the spelling of the two paths;
// either file missing gives false.
bool WindowsSetupSystem::sameFile(const std::string& a, const std::string& b) {
    auto x = fileIdentity(a), y = fileIdentity(b);
    return x && y && x->dwVolumeSerialNumber == y->dwVolumeSerialNumber && x->nFileIndexHigh == y->nFileIndexHigh &&
           x->nFileIndexLow == y->nFileIndexLow;
}

std::vector<std::string> WindowsSetupSystem::cdRoots() {
    std::vector<std::string> roots;
    DWORD drives = GetLogicalDrives();
    // Bit i of the mask stands for drive letter 'A' + i; only CD-ROM drives are returned, as "D:"
    // without a backslash.
    for (int i = 0; i < 26; ++i) {
        if (!(drives & (1u << i))) continue;
        wchar_t root[] = {static_cast<wchar_t>(L'A' + i), L':', L'\\', 0};
        if (GetDriveTypeW(root) == DRIVE_CDROM) roots.push_back(std::string(1, static_cast<char>('A' + i)) + ":");
    }
    return roots;
}

bool WindowsSetupSystem::fileExists(const std::string& path) {
    DWORD a = GetFileAttributesW(widen(path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool WindowsSetupSystem::folderExists(const std::string& path) {
    DWORD a = GetFileAttributesW(widen(path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool WindowsSetupSystem::createFolders(const std::string& path) {
    // The creation result is ignored; success is judged by the folder existing afterwards, so an
    // existing folder also counts.
    SHCreateDirectoryExW(nullptr, widen(path).c_str(), nullptr);
    return folderExists(path);
}

bool WindowsSetupSystem::writeNewFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // CREATE_ALWAYS truncates an existing file; share mode 0 keeps other openers out while
    // writing.
    HANDLE f = CreateFileW(widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
              written == bytes.size();
    // CloseHandle comes first in the expression so the handle is closed even when the write
    // already failed.
    ok = CloseHandle(f) && ok;
    return ok;
}

uint32_t WindowsSetupSystem::copyFile(const std::string& source, const std::string& dest) {
    // 0 on success, otherwise the Win32 error code; FALSE lets the copy overwrite an existing
    // destination.
    return CopyFileW(widen(source).c_str(), widen(dest).c_str(), FALSE) ? 0 : GetLastError();
}

uint32_t WindowsSetupSystem::moveReplacing(const std::string& from, const std::string& to) {
    // WRITE_THROUGH makes the call return only once the move is flushed; same 0-or-error-code
    // result as copyFile.
    return MoveFileExW(widen(from).c_str(), widen(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? 0
               : GetLastError();
}

bool WindowsSetupSystem::deleteFile(const std::string& path) {
    if (DeleteFileW(widen(path).c_str())) return true;
    DWORD e = GetLastError();
    // A file or path already gone counts as deleted, so repeated removal returns true.
    return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND;
}

// RemoveDirectoryW fails on a folder that still has entries, so only empty folders go; the failure
// is ignored.
void WindowsSetupSystem::removeEmptyFolder(const std::string& path) { RemoveDirectoryW(widen(path).c_str()); }

std::optional<std::vector<uint8_t>> WindowsSetupSystem::readFile(const std::string& path) {
    HANDLE f = CreateFileW(widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return std::nullopt;
    LARGE_INTEGER size;
    std::optional<std::vector<uint8_t>> result;
    // Files of 1 MiB (1 << 20 bytes) or more give nullopt, as does a failed or short read; an
    // empty file gives an empty vector without a read.
    if (GetFileSizeEx(f, &size) && size.QuadPart < (1 << 20)) {
        std::vector<uint8_t> bytes(static_cast<size_t>(size.QuadPart));
        DWORD got = 0;
        if (bytes.empty() || (ReadFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) &&
                              got == bytes.size()))
            result = std::move(bytes);
    }
    CloseHandle(f);
    return result;
}

bool WindowsSetupSystem::createShortcut(const Shortcut& link) {
    ComRef<IShellLinkW> shell;
    // COM must already be initialized on the calling thread; each failing step returns false and
    // ComRef releases what was acquired.
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&shell.p))))
        return false;
    std::wstring target = widen(link.target);
    if (FAILED(shell.p->SetPath(target.c_str())) || FAILED(shell.p->SetArguments(widen(link.arguments).c_str())) ||
        FAILED(shell.p->SetWorkingDirectory(widen(link.workDir).c_str())) ||
        FAILED(shell.p->SetIconLocation(target.c_str(), 0)) ||
        FAILED(shell.p->SetDescription(widen(link.description).c_str())))
        return false;
    ComRef<IPersistFile> file;
    if (FAILED(shell.p->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file.p)))) return false;
    // TRUE makes the saved file the link's current file.
    return SUCCEEDED(file.p->Save(widen(link.path).c_str(), TRUE));
}

std::optional<std::string> WindowsSetupSystem::shortcutTarget(const std::string& path) {
    if (!fileExists(path)) return std::nullopt;
    ComRef<IShellLinkW> shell;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&shell.p))))
        return std::nullopt;
    ComRef<IPersistFile> file;
    if (FAILED(shell.p->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file.p))) ||
        FAILED(file.p->Load(widen(path).c_str(), STGM_READ)))
        return std::nullopt;
    wchar_t target[MAX_PATH] = {};
    // SLGP_RAWPATH returns the stored target without expanding environment strings; any result but
    // S_OK gives nullopt.
    if (shell.p->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH) != S_OK) return std::nullopt;
    return narrow(target);
}

uint32_t WindowsSetupSystem::createUninstallKey() {
    // The key is opened once; later calls reuse it and report success. RegCreateKeyExW opens the
    // key when it already exists.
    if (key_) return 0;
    return static_cast<uint32_t>(RegCreateKeyExW(HKEY_CURRENT_USER, uninstallKey, 0, nullptr, 0,
                                                 KEY_SET_VALUE | KEY_QUERY_VALUE, nullptr, &key_, nullptr));
}

uint32_t WindowsSetupSystem::setUninstallValue(const RegistryValue& value) {
    // Values can only be written after createUninstallKey has succeeded.
    if (!key_) return ERROR_INVALID_HANDLE;
    std::wstring name = widen(value.name);
    if (value.isNumber) {
        // Stored as a four-byte REG_DWORD.
        DWORD n = value.number;
        return static_cast<uint32_t>(
            RegSetValueExW(key_, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&n), sizeof n));
    }
    std::wstring text = widen(value.text);
    // Stored with its terminating zero.
    return static_cast<uint32_t>(RegSetValueExW(key_, name.c_str(), 0, REG_SZ,
                                                reinterpret_cast<const BYTE*>(text.c_str()),
                                                static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))));
}

void WindowsSetupSystem::deleteUninstallKey() {
    if (key_) {
        RegCloseKey(key_);
        key_ = nullptr;
    }
    // Runs even when no handle was open; the result of RegDeleteKeyW is ignored, and it does not
    // remove a key that still has subkeys.
    RegDeleteKeyW(HKEY_CURRENT_USER, uninstallKey);
}

}  // namespace zorbit::setup
