#pragma once
// The setup's steps on Windows: files, shell links through COM, the
// per-user registry, and the log in the temporary folder.

#include <windows.h>

#include <string>

#include "engine/setup/installer.h"
#include "engine/setup/setup_system.h"

namespace zorbit::setup {

std::wstring widen(const std::string& utf8);
std::string narrow(const std::wstring& text);

// A special folder of the shell, created when missing; empty on failure.
std::string specialFolder(int csidl);
// The places of this user; a folder the shell could not give stays empty.
SetupPlaces userPlaces();
std::string systemFolder();
// The folder made absolute against the current folder (the shortcuts and
// the registry must not keep a relative one); empty stays empty.
std::string absoluteFolder(const std::string& folder);

// The "ZorbitDir" string of the uninstall entry; empty when the key, the
// value or a plain string type is missing.
std::string registeredGameFolder();

// Starts the deferred removal without a window; the handles are closed at
// once. False when it could not be started.
bool startDeferred(const DeferredCommand& command);

class WindowsSetupSystem : public SetupSystem {
public:
    WindowsSetupSystem();
    ~WindowsSetupSystem() override;

    void log(const std::string& message) override;
    std::vector<uint8_t> resource(int id) override;
    std::string runningProgram() override;
    bool sameFile(const std::string& a, const std::string& b) override;
    std::vector<std::string> cdRoots() override;
    bool fileExists(const std::string& path) override;
    bool folderExists(const std::string& path) override;
    bool createFolders(const std::string& path) override;
    bool writeNewFile(const std::string& path, const std::vector<uint8_t>& bytes) override;
    uint32_t copyFile(const std::string& source, const std::string& dest) override;
    uint32_t moveReplacing(const std::string& from, const std::string& to) override;
    bool deleteFile(const std::string& path) override;
    void removeEmptyFolder(const std::string& path) override;
    std::optional<std::vector<uint8_t>> readFile(const std::string& path) override;
    bool createShortcut(const Shortcut& link) override;
    std::optional<std::string> shortcutTarget(const std::string& path) override;
    uint32_t createUninstallKey() override;
    uint32_t setUninstallValue(const RegistryValue& value) override;
    void deleteUninstallKey() override;

private:
    std::wstring logPath_;
    HKEY key_ = nullptr;
};

}  // namespace zorbit::setup
