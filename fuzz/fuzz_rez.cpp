// Any bytes as a REZ archive: opening, listing every directory and reading
// every entry must either work or raise the reader's messages.

#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/data/rez_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/clayforge-fuzz-rez-" + std::to_string(::getpid()) + ".rez";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        auto archive = zorbit::RezArchive::open(path);
        size_t total = 0;
        for (const auto& e : archive->entries()) {
            zorbit::ByteView v = archive->view(e);
            if (v.size()) total += v.u8(v.size() - 1);
            archive->find(e.path);
            archive->list(e.path.substr(0, e.path.rfind('/') == std::string::npos ? 0 : e.path.rfind('/')));
        }
        (void)total;
    } catch (const std::exception&) {
    }
    return 0;
}
