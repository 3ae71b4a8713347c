/*
 * Registers "smacker" seeds. They are each small oracle movie from the test kit, and one pack of a
 * one-byte "x" entry followed by each of those movies with a damaged header after it. A 16 × 16
 * test movie with an overlong last run is written and then cut by nine bytes.
 */
#include "fuzz/seeds/seed_registry.h"
#include "testkit/smk_movies.h"
#include "testkit/smk_writer.h"

namespace zorbit::fuzzseeds {
namespace {

SeedSet smacker("smacker", [] {
    Seeds s;
    std::vector<std::vector<uint8_t>> pack{{'x'}};
    for (const auto& [name, movie] : testkit::smkOracleMovies()) {
        // 32 × 32 is 1024 pixels, so for example a 40 × 30 movie of 1200 pixels is left out of
        // both the seeds and the pack.
        if (movie.width * movie.height > 32 * 32) continue;  // small seeds mutate faster
        s.push_back({name, testkit::writeSmk(movie)});
        // s.back() is the movie just written, so the pack holds the same bytes as its seed.
        pack.push_back(s.back().second);
        pack.push_back(testkit::damagedSmkHeader());
    }
    s.push_back({"pack", testkit::moviePack(pack)});
    testkit::SmkMovie cut = testkit::smkTestMovie(true, 16, 16, 2, true);
    cut.overlongLastRun = true;
    std::vector<uint8_t> bytes = testkit::writeSmk(cut);
    bytes.resize(bytes.size() - 9);
    s.push_back({"truncated-ring", bytes});
    return s;
});

}  // namespace
}  // namespace zorbit::fuzzseeds
