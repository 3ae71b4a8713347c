/*
 * Registers "script" seeds. They are a script using each command with absolute (t=) and relative
 * (+) times, a short one, one naming targets, a late time, an empty statement, a negative offset,
 * and times that go backwards.
 */
#include "fuzz/seeds/seed_registry.h"

namespace zorbit::fuzzseeds {
namespace {

SeedSet script("script", [] {
    Seeds s;
    auto text = [](const std::string& t) { return std::vector<uint8_t>(t.begin(), t.end()); };
    s.push_back({"every_command",
                 text("move 10,20; click 100 100; +500: sclick 1 2; rclick 3 4; t=600: drag 0 0 64 -32; esc;"
                      "button START; grunt 2; tile 3 4; rtile 5 6; cam 320 240; shot a.bmp; teleport 7 8;"
                      "give PICKAXEZ; key 27; +20: quit")});
    s.push_back({"file_lines", text("click 1 2;+20: esc;quit;")});
    s.push_back({"targets_only", text("button NO; button YES; grunt 1; rtile 0 0; move -1 5")});
    // 2147483000 + 647 = 2147483647, exactly the largest 32-bit signed value.
    s.push_back({"late_time", text("t=2147483000: esc; +647: key 1")});
    s.push_back({"bad_count", text("esc;; click 1")});
    s.push_back({"bad_time", text("+-5: esc")});
    s.push_back({"backwards", text("t=100: esc; t=50: esc")});
    return s;
});

}  // namespace
}  // namespace zorbit::fuzzseeds
