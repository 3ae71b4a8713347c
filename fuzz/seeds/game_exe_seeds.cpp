/*
 * Registers the "game_exe" harness seeds: the demo executable, plus one resource list written as
 * PE files in three layouts. The layouts are wide, a resource virtual size of zero, and a header
 * at 0x40 with three directories.
 */
#include "fuzz/seeds/seed_registry.h"
#include "testkit/demo/demo_exe.h"
#include "testkit/pe_writer.h"

namespace zorbit::fuzzseeds {
namespace {

SeedSet gameExe("game_exe", [] {
    Seeds s;
    s.push_back({"demo", testkit::demo::makeDemoExe()});
    // The second string carries non-ASCII characters, so the UTF-16 strings are not all plain
    // ASCII.
    std::vector<testkit::PeResource> r = testkit::stringTables({{1, u"one"}, {33068, u"Pause \u20AC \u00FC"}});
    r.push_back(testkit::versionResource(testkit::versionInfo(1, 0, 2, 3, {{u"ProductName", u"x"}})));
    r.push_back({std::u16string(u"NAMED"), 2u, 0x407, {1, 2, 3}});
    // A raw resource of type 6, id 1, given as literal bytes rather than through stringTables.
    r.push_back({6u, 1u, 0x407, {2, 0, 'a', 0, 'b', 0}});
    s.push_back({"wide", testkit::writePe(r, {.wide = true}).bytes});
    s.push_back({"narrow-virtual-size-0", testkit::writePe(r, {.resourceVirtualSize = 0}).bytes});
    s.push_back({"three-directories", testkit::writePe(r, {.headerOffset = 0x40, .directoryCount = 3}).bytes});
    return s;
});

}  // namespace
}  // namespace zorbit::fuzzseeds
