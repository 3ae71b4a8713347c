/*
 * Stands in for the setup system with plain maps and sets that a test fills in and reads back.
 * Files, folders, shortcuts and registry values live in members that the overrides change
 * directly. Optional failures make writes fail or leave half a file, keep files locked, refuse
 * shortcuts or registry values, and limit disk space. Space is counted only while spaceLeft holds
 * a value: each write takes bytes from it, and each replace or delete returns the old size through
 * giveBack.
 */
#pragma once
// An in-memory file system, shell and registry for the setup's steps, with
// failures that a test can switch on.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/setup/setup_system.h"

namespace zorbit::testkit {

class FakeSetupSystem : public SetupSystem {
public:
    std::vector<std::string> logLines;
    // An id not in the map gives an empty vector.
    std::map<int, std::vector<uint8_t>> resources;
    std::string running = "C:\\Downloads\\clayforge-setup.exe";
    std::vector<std::string> cdDrives;

    // No case folding: paths that differ only in case are different files.
    std::map<std::string, std::vector<uint8_t>> files;  // keys compared as written
    std::set<std::string> folders;
    std::map<std::string, Shortcut> links;
    bool keyExists = false;
    std::map<std::string, RegistryValue> values;

    // Failures to switch on.
    std::set<std::string> failWrites;      // writeNewFile and copyFile write half, then fail
    std::set<std::string> lockedFiles;     // cannot be deleted or replaced
    std::set<std::string> failLinks;
    // When nonzero, createUninstallKey returns this code and leaves no key.
    uint32_t keyError = 0;
    std::string failValue;                 // this registry value cannot be written
    // A disk that holds only this many more bytes: a write that does not fit
    // fills it and fails as Windows does (ERROR_DISK_FULL); deleted and
    // replaced files give their bytes back.
    std::optional<size_t> spaceLeft;

    void log(const std::string& message) override { logLines.push_back(message); }
    std::vector<uint8_t> resource(int id) override {
        auto it = resources.find(id);
        return it == resources.end() ? std::vector<uint8_t>() : it->second;
    }
    std::string runningProgram() override { return running; }
    std::map<std::string, std::string> aliases;  // another path of the same file
    bool sameFile(const std::string& a, const std::string& b) override {
        auto it = aliases.find(a);
        // This is true only when a is aliased to exactly b and b exists. It is one-way, and a path
        // compared with itself is false without an alias.
        return files.count(b) && it != aliases.end() && it->second == b;
    }
    std::vector<std::string> cdRoots() override { return cdDrives; }

    bool fileExists(const std::string& path) override { return files.count(path) != 0; }
    bool folderExists(const std::string& path) override { return folders.count(path) != 0; }
    bool createFolders(const std::string& path) override {
        // The search starts at index 3 to pass the drive root. "C:\A\B" adds "C:\A", then the full
        // path. It never fails.
        for (size_t i = path.find('\\', 3); i != std::string::npos; i = path.find('\\', i + 1))
            folders.insert(path.substr(0, i));
        folders.insert(path);
        return true;
    }
    bool writeNewFile(const std::string& path, const std::vector<uint8_t>& bytes) override {
        // The parent must already be in folders, for example through createFolders.
        if (lockedFiles.count(path) || !folders.count(parent(path))) return false;
        if (failWrites.count(path)) {
            // Half the bytes are written, rounded down. This happens before giveBack, so spaceLeft
            // is left untouched.
            files[path] = std::vector<uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2);
            return false;
        }
        // The replaced file's size comes back before the fit test. With spaceLeft 10, an old file
        // of 4 bytes and a new one of 12, 14 bytes are free, the write fits, and 2 remain.
        giveBack(path);
        if (spaceLeft && bytes.size() > *spaceLeft) {
            files[path] = std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(*spaceLeft));
            spaceLeft = 0;
            return false;
        }
        if (spaceLeft) *spaceLeft -= bytes.size();
        files[path] = bytes;
        return true;
    }
    uint32_t copyFile(const std::string& source, const std::string& dest) override {
        auto it = files.find(source);
        // The Windows codes: 2 for a missing source, and 112 for every write failure, including a
        // locked destination or a missing folder.
        if (it == files.end()) return 2;
        std::vector<uint8_t> bytes = it->second;
        return writeNewFile(dest, bytes) ? 0 : 112;
    }
    // No folder or space check is made here; a move adds no bytes.
    uint32_t moveReplacing(const std::string& from, const std::string& to) override {
        if (!files.count(from)) return 2;
        if (lockedFiles.count(to)) return 5;
        giveBack(to);
        files[to] = files[from];
        files.erase(from);
        return 0;
    }
    bool deleteFile(const std::string& path) override {
        // Deleting a path that does not exist still returns true.
        if (lockedFiles.count(path)) return false;
        giveBack(path);
        files.erase(path);
        links.erase(path);
        return true;
    }
    void removeEmptyFolder(const std::string& path) override {
        // The trailing backslash keeps "C:\A" from matching "C:\AB\x".
        std::string prefix = path + "\\";
        for (const auto& f : files)
            if (f.first.compare(0, prefix.size(), prefix) == 0) return;
        for (const auto& f : folders)
            if (f.compare(0, prefix.size(), prefix) == 0) return;
        folders.erase(path);
    }
    std::optional<std::vector<uint8_t>> readFile(const std::string& path) override {
        auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return it->second;
    }

    bool createShortcut(const Shortcut& link) override {
        if (failLinks.count(link.path) || !folders.count(parent(link.path))) return false;
        links[link.path] = link;
        // A shortcut also shows as a one-byte file, so fileExists and deleteFile see it.
        files[link.path] = {'L'};
        return true;
    }
    std::optional<std::string> shortcutTarget(const std::string& path) override {
        auto it = links.find(path);
        if (it == links.end()) return std::nullopt;
        return it->second.target;
    }

    uint32_t createUninstallKey() override {
        if (keyError) return keyError;
        keyExists = true;
        return 0;
    }
    uint32_t setUninstallValue(const RegistryValue& value) override {
        // Writing a value needs the key first: 2 when the key is absent, 5 for the value named in
        // failValue.
        if (!keyExists) return 2;
        if (value.name == failValue) return 5;
        values[value.name] = value;
        return 0;
    }
    void deleteUninstallKey() override {
        keyExists = false;
        values.clear();
    }

    void giveBack(const std::string& path) {
        auto it = files.find(path);
        if (spaceLeft && it != files.end()) *spaceLeft += it->second.size();
    }
    // A path without a backslash is its own parent, because substr with npos keeps all of it.
    static std::string parent(const std::string& path) { return path.substr(0, path.rfind('\\')); }
    std::string text(const std::string& path) const {
        auto it = files.find(path);
        // A missing file reads as the text "(missing)".
        return it == files.end() ? std::string("(missing)") : std::string(it->second.begin(), it->second.end());
    }
    bool logged(const std::string& line) const {
        for (const std::string& l : logLines)
            if (l == line) return true;
        return false;
    }
};

}  // namespace zorbit::testkit
