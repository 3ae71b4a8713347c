#pragma once
// A folder of the harness's process under the temporary directory, removed
// again when the process ends (harnesses keep it in a function's static).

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

}  // namespace zorbit::fuzz
