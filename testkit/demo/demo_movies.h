#pragma once
// The demo folder's movie pack "MOVIEZ/ZORBIT.FEC": a logo, an intro with
// stereo sound and a final movie that loops through a ring frame, all drawn
// by code and small.

#include <cstdint>
#include <string>
#include <vector>

namespace zorbit::testkit::demo {

std::vector<uint8_t> makeDemoMoviePack();
// Creates dest/MOVIEZ and writes the pack into it.
void writeDemoMovies(const std::string& dest);

}  // namespace zorbit::testkit::demo
