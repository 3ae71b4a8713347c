// ls, find, cat and extract: the merged file system of a game folder.

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/base/files.h"
#include "engine/data/rez_archive.h"
#include "tools/extract_paths.h"
#include "tools/tool_command.h"

namespace zorbit::tool {
namespace {

// Formats one listing row: the entry's path, a tab, its size in bytes and a newline. ls and find
// both use it, so their rows have the same shape.
std::string line(const RezEntry& e) { return e.path + "\t" + std::to_string(e.size) + "\n"; }

// Prints one row for each entry that GameArchives::list returns for the directory, in the order it
// returns them. An empty result prints nothing and still exits with 0.
ToolCommand ls("ls", "GAMEDIR DIRECTORY", [](const Args& a) {
    if (a.size() != 2) throw UsageError{};
    auto archives = GameArchives::open(a[0]);
    std::string out;
    for (const RezEntry* e : archives->list(a[1])) out += line(*e);
    writeStdout(out);
    return 0;
});

ToolCommand find("find", "GAMEDIR PATH", [](const Args& a) {
    if (a.size() != 2) throw UsageError{};
    auto archives = GameArchives::open(a[0]);
    const RezEntry* e = archives->find(a[1]);
    // A missing path throws, so main prints the message and exits with 1 instead of printing an
    // empty line.
    if (!e) throw std::runtime_error("Datei fehlt in den Spieldaten: " + a[1]);
    // Puts the name of the source holding the entry and a tab in front of the usual row.
    writeStdout(std::string(archives->sourceOf(*e)) + "\t" + line(*e));
    return 0;
});

ToolCommand cat("cat", "GAMEDIR PATH", [](const Args& a) {
    if (a.size() != 2) throw UsageError{};
    auto archives = GameArchives::open(a[0]);
    ByteView v = archives->read(a[1]);
    writeStdout(v.data(), v.size());
    return 0;
});

ToolCommand extract("extract", "GAMEDIR DEST", [](const Args& a) {
    if (a.size() != 2) throw UsageError{};
    auto archives = GameArchives::open(a[0]);
    makeDirectories(a[1]);
    for (const RezEntry* e : archives->allEntries()) {
        std::string reason;
        if (!safeRelativePath(e->path, reason)) {
            // Reported and skipped; the rest is still extracted.
            std::fprintf(stderr, "extract: %s übersprungen: %s\n", e->path.c_str(), reason.c_str());
            continue;
        }
        // The target is built only from parts that safeRelativePath has just accepted.
        std::string target = extractTarget(a[1], e->path);
        // Parent folders are created for each entry, because entries can sit in nested directories
        // that do not exist yet.
        makeDirectories(std::filesystem::path(target).parent_path().string());
        // The viewed bytes are copied into a vector because writeFile takes one.
        ByteView v = archives->view(*e);
        writeFile(target, std::vector<uint8_t>(v.data(), v.data() + v.size()));
    }
    return 0;
});

}  // namespace
}  // namespace zorbit::tool
