// Any bytes as a REZ archive: opening, listing every directory and reading
// every entry must either work or raise the reader's messages; as the main
// archive of a game folder, every entry is listed and read the way the
// tool's ls and extract do.

#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

#include "engine/data/rez_archive.h"
#include "fuzz/scratch_folder.h"

namespace {

std::string parentOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const zorbit::fuzz::ScratchFolder folder("clayforge-fuzz-rez");  // the game folder
    const std::string& dir = folder.path;
    static const std::string path = dir + "/ZORBIT.REZ";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    size_t total = 0;
    try {
        auto archive = zorbit::RezArchive::open(path);
        for (const auto& e : archive->entries()) {
            zorbit::ByteView v = archive->view(e);
            if (v.size()) total += v.u8(v.size() - 1);
            archive->find(e.path);
            archive->list(parentOf(e.path));
        }
    } catch (const std::exception&) {
        return 0;
    }
    // The archive opened alone, so it opens as a game folder too.
    auto archives = zorbit::GameArchives::open(dir);
    for (const zorbit::RezEntry* e : archives->allEntries()) {
        zorbit::ByteView v = archives->view(*e);
        total += v.size() + e->path.size();
        for (const zorbit::RezEntry* listed : archives->list(parentOf(e->path))) total += listed->name.size();
        if (archives->find(e->path) != e) __builtin_trap();
    }
    (void)total;
    return 0;
}
