#pragma once
// A folder of the harness's process under the temporary directory, removed
// again when the process ends (harnesses keep it in a function's static).

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace zorbit::fuzz {

struct ScratchFolder {
    explicit ScratchFolder(const std::string& name)
        : path((std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))).string()) {
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string path;
};

// The demo game folder a harness plays over: the one CLAYFORGE_FUZZ_DEMO
// names (the test runs write it once for all replays; it is only read),
// else one that write(folder) puts into the harness's scratch folder.
inline std::string demoFolder(const ScratchFolder& scratch, void (*write)(const std::string&)) {
    if (const char* given = std::getenv("CLAYFORGE_FUZZ_DEMO"); given != nullptr && *given != '\0') return given;
    write(scratch.path);
    return scratch.path;
}

}  // namespace zorbit::fuzz
