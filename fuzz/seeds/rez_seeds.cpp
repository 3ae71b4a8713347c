/*
 * Registers "rez" archive seeds. They are three files at depths one to three including an empty
 * one, one file under sixteen nested folders D0/ through D15/, an archive with no entries, and the
 * test kit's archive with blank names.
 */
#include "fuzz/seeds/seed_registry.h"
#include "testkit/rez_writer.h"

namespace zorbit::fuzzseeds {
namespace {

SeedSet rez("rez", [] {
    Seeds s;
    testkit::RezWriter small;
    small.add("A/B/C.PID", std::string(40, 'x'), 3);
    small.add("A/D.WAV", "abc");
    small.add("TOP", "");
    s.push_back({"small", small.build()});
    testkit::RezWriter nested;
    std::string deep;
    for (int i = 0; i < 16; ++i) deep += "D" + std::to_string(i) + "/";
    nested.add(deep + "LEAF.ANI", "leaf");
    s.push_back({"nested16", nested.build()});
    s.push_back({"empty", testkit::RezWriter().build()});
    s.push_back({"blank-names", testkit::blankNamedRezArchive()});
    return s;
});

}  // namespace
}  // namespace zorbit::fuzzseeds
