/*
 * Registers two harnesses' seeds. "zlib" gets an empty and a 300-byte stored stream, and
 * fixed-code streams of 2000 pattern bytes and of a written level. "wwd" gets sample levels
 * written plainly and with fixed or stored compression, a one-plane level without tile
 * descriptions, one with every object kind and a four-corner battle.
 */
#include "fuzz/seeds/seed_registry.h"
#include "testkit/battle_levels.h"
#include "testkit/wwd_writer.h"
#include "testkit/zlib_writer.h"

namespace zorbit::fuzzseeds {
namespace {

// A repeatable pattern of short cycles and slow counts. Every seventh byte is i / 7 and the others
// cycle i % 3; for example i = 14 gives 2, i = 15 gives 0 and i = 16 gives 1.
std::vector<uint8_t> sampleBytes(size_t n) {
    std::vector<uint8_t> b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i % 7 == 0 ? i / 7 : i % 3);
    return b;
}

SeedSet zlib("zlib", [] {
    using namespace testkit;
    Seeds s;
    s.push_back({"stored-empty", zlibCompress({}, Deflate::kStored)});
    // The same 300 pattern bytes are given to zlibWrap as well as to deflateRaw, so the wrapper
    // describes exactly the data that was deflated.
    s.push_back({"stored", zlibWrap(deflateRaw(sampleBytes(300), Deflate::kStored, 100), sampleBytes(300))});
    s.push_back({"fixed", zlibCompress(sampleBytes(2000), Deflate::kFixed)});
    s.push_back({"fixed-level", zlibCompress(writeWwd(sampleLevel(1, 6, 6, 2)), Deflate::kFixed)});
    return s;
});

SeedSet wwd("wwd", [] {
    using namespace testkit;
    Seeds s;
    s.push_back({"plain", writeWwd(sampleLevel(1, 6, 5, 3))});
    s.push_back({"fixed", writeWwd(sampleLevel(3, 6, 5, 2), {true, Deflate::kFixed})});
    s.push_back({"stored", writeWwd(sampleLevel(6, 3, 3, 1), {true, Deflate::kStored})});
    WwdLevel one = sampleLevel(2, 1, 1, 0);
    one.planes.resize(1);
    one.tileDescriptions.clear();
    s.push_back({"minimal", writeWwd(one)});
    // Levels whose objects the simulation sets up and plays.
    s.push_back({"every-object", writeWwd(everyObjectKind())});
    s.push_back({"battle", writeWwd(fourCornerBattle(24))});
    return s;
});

}  // namespace
}  // namespace zorbit::fuzzseeds
