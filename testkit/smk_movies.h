#pragma once
// Ready-made test-kit movies: pictures that use every block type, palettes
// that need every palette command, and each kind of track-0 audio. Tests,
// fixtures, seeds, the demo and the benchmark share them.

#include <cstdint>
#include <string>
#include <vector>

#include "testkit/smk_writer.h"

namespace zorbit::testkit {

// Frame f of a w × h picture cut into 4 × 4 blocks of mixed kinds (solid,
// two-coloured, busy, unchanged, 2 × 2 squares, doubled rows), and a
// palette that moves a little from frame to frame.
std::vector<uint8_t> smkTestPicture(int32_t w, int32_t h, int32_t f, const std::vector<uint8_t>& previous);
std::vector<uint32_t> smkTestPalette(int32_t f);

// A tone with a little noise: 8-bit samples are 0..255, 16-bit signed.
SmkAudio smkTestAudio(uint32_t rate, bool stereo, bool wide, bool compressed, size_t sampleFrames);

// A movie of the given size and frame count from the pictures above, with
// a palette chunk on every frame; ring adds a ring frame equal to frame 0.
SmkMovie smkTestMovie(bool smk4, int32_t w, int32_t h, int32_t frames, bool ring = false);

// The movies that ffmpeg must decode exactly as we do: both versions, all
// block types and SMK4 variants, long runs, the escape cache, a ring
// frame, raw and DPCM audio in 8 and 16 bits, mono and stereo.
std::vector<std::pair<std::string, SmkMovie>> smkOracleMovies();

}  // namespace zorbit::testkit
