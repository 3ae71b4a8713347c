/*
 * Builds REZ archives in memory. add and addDirectory fill a tree of directories, and build lays
 * that tree out after a 139-byte header, patching the root block's offset and size in last. The
 * raw helpers take hand-made blocks and headers instead, so tests can reach layouts build never
 * makes, such as two directories sharing one block.
 */
#include "testkit/rez_writer.h"

#include "testkit/le_writer.h"

namespace zorbit::testkit {

namespace {

uint32_t packExtension(const std::string& ext) {
    // Most significant byte first: "PID" is stored as the bytes D, I, P, 0.
    uint32_t w = 0;
    for (size_t i = 0; i < ext.size() && i < 4; ++i) w = (w << 8) | static_cast<uint8_t>(ext[i]);
    return w;
}

void header(LeWriter& w, uint32_t version, uint32_t rootOffset, uint32_t rootSize) {
    // The text fills a 127-byte field, followed by the version at offset 127, the root offset at
    // 131 and the root size at 135: 139 bytes in all.
    w.fixed("RezMgr Version 1 Copyright (C) clayforge test kit", 127);
    w.u32(version).u32(rootOffset).u32(rootSize);
}

}  // namespace

// Empty segments are skipped, so "a//b", "/a/b" and "a\b" all name one directory, and an empty
// path is the root. Missing directories come into being through map insertion.
RezWriter::Dir& RezWriter::directory(const std::string& path) {
    Dir* d = &root_;
    size_t i = 0;
    while (i < path.size()) {
        size_t j = path.find_first_of("/\\", i);
        if (j == std::string::npos) j = path.size();
        if (j > i) d = &d->dirs[path.substr(i, j - i)];
        i = j + 1;
    }
    return *d;
}

// "x/a.b.txt" gives directory "x", name "a.b" and extension "txt"; a name without a dot gets an
// empty extension. Files with the same name are never merged; each call appends another entry.
void RezWriter::add(const std::string& path, const std::vector<uint8_t>& bytes, uint32_t word16) {
    size_t slash = path.find_last_of("/\\");
    std::string dir = slash == std::string::npos ? "" : path.substr(0, slash);
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    File f;
    size_t dot = file.find_last_of('.');
    f.name = dot == std::string::npos ? file : file.substr(0, dot);
    f.extension = dot == std::string::npos ? "" : file.substr(dot + 1);
    f.bytes = bytes;
    f.word16 = word16;
    directory(dir).files.push_back(std::move(f));
}

void RezWriter::add(const std::string& path, const std::string& text, uint32_t word16) {
    add(path, std::vector<uint8_t>(text.begin(), text.end()), word16);
}

void RezWriter::addDirectory(const std::string& path) { directory(path); }

std::vector<uint8_t> RezWriter::build(const Options& options) const {
    // Layout: header, then every file's bytes, then the directory blocks
    // children first, the root block last so that it ends the file.
    LeWriter w;
    // Root offset and size start as zero and are overwritten once the root block's place is known.
    header(w, options.version, 0, 0);

    struct Placed {
        uint32_t offset, size;
    };
    // Writes file data and sub-blocks of d, returns the bytes of d's block.
    auto writeDir = [&](auto&& self, const Dir& d, bool isRoot) -> std::vector<uint8_t> {
        // A block is appended only after its own files and sub-blocks, so every block lies after
        // everything it points to.
        std::vector<Placed> fileAt;
        for (const File& f : d.files) {
            fileAt.push_back({w.size(), static_cast<uint32_t>(f.bytes.size())});
            w.raw(f.bytes);
        }
        std::vector<std::pair<std::string, Placed>> dirAt;
        for (const auto& [name, sub] : d.dirs) {
            std::vector<uint8_t> block = self(self, sub, false);
            dirAt.push_back({name, {w.size(), static_cast<uint32_t>(block.size())}});
            w.raw(block);
        }
        LeWriter b;
        // Directories come first (type 1, offset, size, zero, name), then files (type 0, offset,
        // size, zero, word16, packed extension, zero, name and one extra zero byte).
        for (const auto& [name, at] : dirAt) b.u32(1).u32(at.offset).u32(at.size).u32(0).cstr(name);
        for (size_t i = 0; i < d.files.size(); ++i) {
            const File& f = d.files[i];
            b.u32(0).u32(fileAt[i].offset).u32(fileAt[i].size).u32(0);
            b.u32(f.word16).u32(packExtension(f.extension)).u32(0).cstr(f.name);
            bool last = i + 1 == d.files.size();
            if (!(isRoot && last && options.dropLastExtraByte)) b.u8(0);
        }
        return b.bytes();
    };
    std::vector<uint8_t> rootBlock = writeDir(writeDir, root_, true);
    uint32_t rootOffset = w.size();
    w.raw(rootBlock);
    w.put32(131, rootOffset);
    // The slack is subtracted from the real size, so a slack of 4 declares a 40-byte root block as
    // 36.
    w.put32(135, static_cast<uint32_t>(rootBlock.size() - options.rootEndSlack));
    return w.bytes();
}

std::vector<uint8_t> rawRezDirectoryBlock(const std::vector<RawRezEntry>& entries) {
    LeWriter b;
    for (const RawRezEntry& e : entries) {
        b.u32(e.type).u32(e.offset).u32(e.size).u32(0);
        if (e.type == 1) {
            b.cstr(e.name);
        } else {
            b.u32(e.word16).u32(packExtension(e.extension)).u32(0).cstr(e.name).u8(0);
        }
    }
    return b.bytes();
}

std::vector<uint8_t> rawRezArchive(const std::vector<uint8_t>& prefixData, const std::vector<uint8_t>& rootBlock,
                                   uint32_t version) {
    LeWriter w;
    uint32_t rootOffset = 139 + static_cast<uint32_t>(prefixData.size());
    header(w, version, rootOffset, static_cast<uint32_t>(rootBlock.size()));
    w.raw(prefixData).raw(rootBlock);
    return w.bytes();
}

std::vector<uint8_t> blankNamedRezArchive() {
    const std::string hello = "hello";
    // "hello" sits right after the header at 139 and the shared block right after it at 144; every
    // file entry points at those five bytes.
    const uint32_t helloAt = 139, blockAt = helloAt + 5;
    std::vector<uint8_t> shared = rawRezDirectoryBlock({{0, helloAt, 5, "", 0, ""}, {0, helloAt, 5, "KEEP", 0, "TXT"}});
    const uint32_t sharedSize = static_cast<uint32_t>(shared.size());
    std::vector<uint8_t> data(hello.begin(), hello.end());
    data.insert(data.end(), shared.begin(), shared.end());
    return rawRezArchive(data, rawRezDirectoryBlock({{1, blockAt, sharedSize, "A"},
                                                     {1, blockAt, sharedSize, ""},
                                                     {0, helloAt, 5, "", 0, ""},
                                                     {0, helloAt, 5, "TOP", 0, ""}}));
}

}  // namespace zorbit::testkit
