#pragma once
// One REZ archive of the game folder: mapped read-only, its directory tree
// read once, files served as views straight out of the mapping.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/byte_view.h"
#include "engine/base/files.h"

namespace zorbit {

struct RezEntry {
    std::string path;   // normalised full path
    std::string name;   // normalised file name with extension
    uint32_t offset = 0;
    uint32_t size = 0;
    uint32_t word16 = 0;
};

// Upper-cases ASCII letters, turns either separator into one "/", collapses
// doubled separators and drops leading and trailing ones.
std::string normalizeRezPath(const std::string& path);

class RezArchive {
public:
    static std::unique_ptr<RezArchive> open(const std::string& path);

    const RezEntry* find(const std::string& path) const;
    std::vector<const RezEntry*> list(const std::string& directory) const;
    bool hasDirectory(const std::string& path) const;

    const std::string& path() const { return file_->path(); }
    ByteView bytes() const { return file_->view(); }
    const std::vector<RezEntry>& entries() const { return entries_; }
    bool owns(const RezEntry* entry) const;
    ByteView view(const RezEntry& entry) const;

private:
    explicit RezArchive(std::unique_ptr<MappedFile> file) : file_(std::move(file)) {}
    void walk(uint32_t offset, uint32_t size, const std::string& prefix, int depth,
              std::vector<uint32_t>& walkPath);

    std::unique_ptr<MappedFile> file_;
    std::vector<RezEntry> entries_;
    // Keys view the entries' own paths; built once the walk is done, so the
    // entries no longer move. Only ever searched, never walked in order.
    std::unordered_map<std::string_view, size_t> byPath_;
    std::map<std::string, std::vector<size_t>> byDirectory_;
    std::set<std::string> directories_;
    uint64_t blocksWalked_ = 0;
};

class GameArchives {
public:
    // Opens "ZORBIT.REZ" (always), "ZORBIT.ZZZ" and "ZORBIT.VRZ" (when present).
    static std::unique_ptr<GameArchives> open(const std::string& dataDir);
    ~GameArchives();

    const RezEntry* find(const std::string& path) const;
    ByteView read(const std::string& path) const;
    ByteView view(const RezEntry& entry) const;
    std::vector<const RezEntry*> list(const std::string& directory) const;
    bool hasDirectory(const std::string& path) const;

    // Which archive serves an entry: "ZZZ", "REZ" or "VRZ".
    const char* sourceOf(const RezEntry& entry) const;
    const RezArchive& main() const { return *rez_; }
    std::vector<const RezEntry*> allEntries() const;

private:
    std::unique_ptr<RezArchive> rez_, zzz_, vrz_;
};

}  // namespace zorbit
