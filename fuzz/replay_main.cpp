// Runs a fuzz harness over the files of corpus folders without libFuzzer,
// so that any compiler's sanitizer build can check the seeds and the kept
// corpus of the campaigns. The first folder must exist; a later one that
// does not holds no inputs (a harness without a campaign has no kept corpus).
// Usage: replay_<harness> SEED_DIR [CORPUS_DIR...]

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "Aufruf: %s SAATEN [KORPUS...]\n", argv[0]);
        return 2;
    }
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        if (i > 1 && !std::filesystem::is_directory(argv[i], ec)) continue;
        for (const auto& e : std::filesystem::directory_iterator(argv[i]))
            if (e.is_regular_file()) files.push_back(e.path());
    }
    if (files.empty()) {
        std::fprintf(stderr, "%s: keine Eingaben\n", argv[1]);
        return 1;
    }
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::printf("%zu Eingaben geprüft\n", files.size());
    return 0;
}
