// Any bytes as a movie pack and as one Smacker movie: the scan finds movies
// only inside the data and moving forward; a movie that opens decodes every
// frame into a picture of its own size and its whole sound, or raises the
// decoder's messages.

#include <exception>

#include "engine/formats/smacker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zorbit::ByteView bytes(data, static_cast<uint32_t>(size));
    uint64_t last = 0;
    for (const zorbit::SmackerMovieInfo& m : zorbit::findSmackerMovies(bytes)) {
        if (m.offset < last || m.offset + 104ull > size || m.size < 104) __builtin_trap();
        last = m.offset + m.size;
    }
    try {
        zorbit::SmackerMovie movie(bytes);
        const size_t pixels = static_cast<size_t>(movie.width()) * static_cast<size_t>(movie.height());
        while (movie.nextFrame())
            if (movie.pixels().size() != pixels || movie.frameIndex() >= movie.frameCount()) __builtin_trap();
        zorbit::SmackerAudio audio = movie.decodeAudio();
        if (audio.channels != 1 && audio.channels != 2) __builtin_trap();
        if (audio.samples.size() % static_cast<size_t>(audio.channels) != 0 && movie.audioRateWord() & (1u << 31))
            __builtin_trap();
    } catch (const std::exception&) {
    }
    return 0;
}
