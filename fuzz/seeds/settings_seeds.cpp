/*
 * Registers "settings" seeds. There are formatted options with three values changed, and formatted
 * progress with unlocked levels, two warps and completion set. A loosely spaced text adds trailing
 * words, negative and large numbers, a commented line and a lone "=", and a soundfont text adds
 * CRLF, a trailing space and a key without a value.
 */
#include "engine/play/game_options.h"
#include "engine/play/progress.h"
#include "fuzz/seeds/seed_registry.h"

namespace zorbit::fuzzseeds {
namespace {

SeedSet settings("settings", [] {
    Seeds s;
    auto text = [](const std::string& t) { return std::vector<uint8_t>(t.begin(), t.end()); };
    GameOptions o;
    o.scrollSpeed = 5;
    o.opponent2 = 0;
    o.skipIntro = false;
    s.push_back({"options", text(formatOptions(o))});
    Progress p;
    p.unlocked = 12;
    p.warp[3] = 5;
    p.warp[32] = 15;
    p.completed = true;
    s.push_back({"progress", text(formatProgress(p))});
    s.push_back({"lenient", text("  sound_volume = 2\nscroll_speed\t= 9 fast\nbattle_max_zorbit = -1\r\n"
                                 "unlocked = 99\nwarp33 = 1\nwarp07 = 18\n# completed = 1\n=\n")});
    s.push_back({"music", text("# Musik\r\nsoundfont = /usr/share/sounds/sf2/TimGM6mb.sf2 \r\nsoundfont\n")});
    return s;
});

}  // namespace
}  // namespace zorbit::fuzzseeds
