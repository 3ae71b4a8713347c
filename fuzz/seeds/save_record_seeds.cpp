/*
 * Registers "save_record" seeds: the formatted record of a level with one command for each of
 * fourteen letters. Hand-written records add CRLF line ends, a command line with only four numbers
 * after its letter, and two commands whose times run backwards.
 */
#include "engine/play/save_record.h"
#include "fuzz/seeds/seed_registry.h"

namespace zorbit::fuzzseeds {
namespace {

SeedSet saveRecord("save_record", [] {
    Seeds s;
    auto text = [](const std::string& t) { return std::vector<uint8_t>(t.begin(), t.end()); };
    SaveRecord r;
    r.levelPath = "AREA1/WORLDZ/LEVEL1.WWD";
    r.time = 12000;
    r.cameraX = -40;
    r.cameraY = 96;
    const char letters[] = "CDGHKMQRSTUWXZ";
    // Stops at the string's terminating zero after 14 letters. Command i gets time 100·i, a = 16 +
    // i, b = -i, c = i, d = 3i and flag i & 1; for example i = 2, letter G, gives 200, 18, -2, 2,
    // 6 and 0.
    for (uint32_t i = 0; letters[i]; ++i) {
        GameCommand c;
        c.time = 100 * i;
        c.letter = static_cast<uint8_t>(letters[i]);
        c.a = 16 + i;
        c.b = -static_cast<int32_t>(i);
        c.c = i;
        c.d = 3 * i;
        c.flag = i & 1;
        r.commands.push_back(c);
    }
    s.push_back({"every_letter", text(formatSaveRecord(r))});
    s.push_back({"crlf", text("clayforge save 1\r\nlevel 7\r\ntime 50\r\ncamera 1 2\r\n10 M 48 48 0 0 0\r\n")});
    s.push_back({"four_numbers", text("clayforge save 1\nlevel 3\n10 M 48 48 0 0\n")});
    s.push_back({"backwards", text("clayforge save 1\nlevel 3\n20 C 0 0 0 0 0\n10 C 0 0 0 0 0\n")});
    return s;
});

}  // namespace
}  // namespace zorbit::fuzzseeds
