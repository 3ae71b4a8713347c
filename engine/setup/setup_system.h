#pragma once
// What the setup asks of the operating system, so that the order of its
// steps, its records and its failure paths are the same code in the
// Windows program and in the tests. Paths are UTF-8 with "\" separators.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorbit {

struct Shortcut {
    std::string path;       // the .lnk file
    std::string target;     // also the icon (index 0)
    std::string arguments;
    std::string workDir;
    std::string description;
};

struct RegistryValue {
    std::string name;
    bool isNumber = false;
    std::string text;     // string values
    uint32_t number = 0;  // 32-bit number values
};

class SetupSystem {
public:
    virtual ~SetupSystem() = default;

    // One line of the setup's log.
    virtual void log(const std::string& message) = 0;

    // The embedded data resource by number; empty when it is missing.
    virtual std::vector<uint8_t> resource(int id) = 0;
    // The path of the running setup program.
    virtual std::string runningProgram() = 0;
    // True when both paths name one existing file (also through another
    // drive or folder mapping).
    virtual bool sameFile(const std::string& a, const std::string& b) = 0;
    // "X:" of every CD-ROM drive, A to Z.
    virtual std::vector<std::string> cdRoots() = 0;

    virtual bool fileExists(const std::string& path) = 0;  // a file, not a folder
    virtual bool folderExists(const std::string& path) = 0;
    // Creates the folder with its missing parents; true when it exists then.
    virtual bool createFolders(const std::string& path) = 0;
    // Creates the file anew with exactly these bytes (no sharing); false
    // unless every byte was written. A failure may leave part of the file.
    virtual bool writeNewFile(const std::string& path, const std::vector<uint8_t>& bytes) = 0;
    // Copies a file over dest; 0, or the system's error code.
    virtual uint32_t copyFile(const std::string& source, const std::string& dest) = 0;
    // Renames from over to, replacing it; 0, or the system's error code.
    virtual uint32_t moveReplacing(const std::string& from, const std::string& to) = 0;
    // True when the file is gone afterwards (also when there was none).
    virtual bool deleteFile(const std::string& path) = 0;
    // Removes the folder only when it is empty.
    virtual void removeEmptyFolder(const std::string& path) = 0;
    // A small file (the setup's record); nothing when it cannot be read.
    virtual std::optional<std::vector<uint8_t>> readFile(const std::string& path) = 0;

    virtual bool createShortcut(const Shortcut& link) = 0;
    // The target of an existing shortcut; nothing when it cannot be read.
    virtual std::optional<std::string> shortcutTarget(const std::string& path) = 0;

    // The per-user uninstall key: 0, or the system's error code.
    virtual uint32_t createUninstallKey() = 0;
    virtual uint32_t setUninstallValue(const RegistryValue& value) = 0;
    virtual void deleteUninstallKey() = 0;
};

}  // namespace zorbit
