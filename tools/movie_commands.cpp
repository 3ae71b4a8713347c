// smk: the movies of a movie pack, listed or written out as BMP frames and
// a WAV file of the sound.

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/base/files.h"
#include "engine/formats/smacker.h"
#include "engine/render/movie_frame.h"
#include "engine/picture/surface.h"
#include "tools/tool_command.h"

namespace zorbit::tool {
namespace {

// Builds a 16-bit PCM WAV in memory: a RIFF size of 36 plus the data, a 16-byte fmt chunk with
// format 1, then every sample little-endian.
std::vector<uint8_t> wavBytes(const SmackerAudio& a) {
    std::vector<uint8_t> out;
    auto put = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
    };
    // Data bytes are two per sample across all channels; for example, 1000 stereo frames are 2000
    // samples, or 4000 bytes.
    const uint32_t data = static_cast<uint32_t>(a.samples.size() * 2), channels = static_cast<uint32_t>(a.channels);
    tag("RIFF");
    put(36 + data, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);
    put(channels, 2);
    put(a.rate, 4);
    put(a.rate * channels * 2, 4);
    put(channels * 2, 2);
    put(16, 2);
    tag("data");
    put(data, 4);
    for (int16_t s : a.samples) put(static_cast<uint16_t>(s), 2);
    return out;
}

ToolCommand smk("smk", "PACK --list | PACK N OUTDIR", [](const Args& a) {
    // Accepts "PACK --list" or exactly three arguments.
    if (!(a.size() == 2 && a[1] == "--list") && a.size() != 3) throw UsageError{};
    MappedFile pack(a[0]);
    std::vector<SmackerMovieInfo> movies = findSmackerMovies(pack.view());
    if (a.size() == 2) {
        std::string out;
        char line[160];
        for (size_t i = 0; i < movies.size(); ++i) {
            // One line per movie: its index, offset, size, frame count and frame time to two
            // decimals.
            std::snprintf(line, sizeof line, "movie %zu offset %u size %llu frames %d frameMs %.2f\n", i,
                          movies[i].offset, static_cast<unsigned long long>(movies[i].size), movies[i].frames,
                          movies[i].frameMs);
            out += line;
        }
        writeStdout(out);
        return 0;
    }
    size_t used = 0;
    int32_t n = -1;
    try {
        // A non-number, or a value out of int range, is a usage error, and so is trailing text,
        // checked next.
        n = std::stoi(a[1], &used);
    } catch (const std::exception&) {
        throw UsageError{};
    }
    if (used != a[1].size()) throw UsageError{};
    // A well-formed number that has no matching movie is a runtime error, not a usage error.
    if (n < 0 || static_cast<size_t>(n) >= movies.size())
        throw std::runtime_error("Film " + std::to_string(n) + " fehlt in " + a[0]);
    uint32_t offset = movies[static_cast<size_t>(n)].offset;
    // The movie's view runs from its offset to the end of the pack, not just to its listed size.
    SmackerMovie movie(pack.view().sub(offset, pack.view().size() - offset));
    std::filesystem::create_directories(a[2]);
    Surface surface(movie.width(), movie.height());
    // Frames are numbered from 0 (frame0000.bmp) until nextFrame returns false.
    for (int32_t f = 0; movie.nextFrame(); ++f) {
        drawMovieFrame(surface, movie);  // at its own size: pixel for pixel
        char name[32];
        std::snprintf(name, sizeof name, "frame%04d.bmp", f);
        surface.saveBmp(joinPath(a[2], name));
    }
    SmackerAudio audio = movie.decodeAudio();
    // A rate of 0 means the movie has no sound, and no WAV is written.
    if (audio.rate > 0) writeFile(joinPath(a[2], "audio.wav"), wavBytes(audio));
    return 0;
});

}  // namespace
}  // namespace zorbit::tool
