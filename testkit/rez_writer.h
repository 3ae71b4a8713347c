#pragma once
// Writes REZ archives: nested directories, any extension and word16, and on
// request deliberately broken layouts for the error paths of the reader.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zorbit::testkit {

class RezWriter {
public:
    // Adds a file; the path's directories are created as needed. The last
    // "." of the file name starts its extension (up to four characters).
    void add(const std::string& path, const std::vector<uint8_t>& bytes, uint32_t word16 = 0);
    void add(const std::string& path, const std::string& text, uint32_t word16 = 0);
    // Adds an empty directory.
    void addDirectory(const std::string& path);

    struct Options {
        uint32_t version = 1;
        int32_t rootEndSlack = 0;  // root block declared this many bytes shorter than it is
        bool dropLastExtraByte = false;  // the last file entry of the root lacks its extra byte
    };
    std::vector<uint8_t> build() const { return build(Options{}); }
    std::vector<uint8_t> build(const Options& options) const;

private:
    struct File {
        std::string name, extension;
        std::vector<uint8_t> bytes;
        uint32_t word16 = 0;
    };
    struct Dir {
        std::map<std::string, Dir> dirs;  // ordered: stable output
        std::vector<File> files;
    };
    Dir& directory(const std::string& path);
    Dir root_;
};

// A raw directory block with explicit entries, for archives no writer of
// well-formed data would produce (self-listing blocks, bad offsets).
struct RawRezEntry {
    uint32_t type = 0;  // 1 directory, else file
    uint32_t offset = 0, size = 0;
    std::string name;
    uint32_t word16 = 0;
    std::string extension;
};
std::vector<uint8_t> rawRezDirectoryBlock(const std::vector<RawRezEntry>& entries);
// A header of 139 bytes whose root block is the given bytes at offset 139 plus
// any data in between (prefix).
std::vector<uint8_t> rawRezArchive(const std::vector<uint8_t>& prefixData, const std::vector<uint8_t>& rootBlock,
                                   uint32_t version = 1);

// A directory block whose names were blanked: a directory "A" and a directory
// without a name share one block holding a file without name or extension and
// "KEEP.TXT"; the root also holds a file without name or extension and "TOP".
// Every file holds "hello".
std::vector<uint8_t> blankNamedRezArchive();

}  // namespace zorbit::testkit
