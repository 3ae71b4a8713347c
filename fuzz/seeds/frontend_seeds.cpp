/*
 * Registers the "frontend" harness seeds. They are a credits text that mixes CRLF, tab-led, blank
 * and space-led lines, a three-plane PCX title 700 pixels wide filled with one colour, and a level
 * written from a small character grid.
 */
#include "fuzz/seeds/seed_registry.h"
#include "testkit/game_levels.h"
#include "testkit/pcx_writer.h"
#include "testkit/wwd_writer.h"

namespace zorbit::fuzzseeds {
namespace {

SeedSet frontend("frontend", [] {
    Seeds s;
    const std::string credits = "clayforge\r\n\tA Person\n\n Somebody Else\nThanks\n";
    s.push_back({"credits", std::vector<uint8_t>(credits.begin(), credits.end())});
    testkit::PcxImage title;
    title.width = 700;
    title.height = 20;
    title.planes = 3;
    // 700 × 20 = 14000 pixels, one rgb entry for each pixel of the title.
    title.rgb.assign(700 * 20, 0x64C8FF);
    s.push_back({"wide-title", testkit::writePcx(title)});
    s.push_back({"custom-level", testkit::writeWwd(testkit::gridLevel({"....", ".##."}, 2, "Fuzzy Battlez"))});
    return s;
});

}  // namespace
}  // namespace zorbit::fuzzseeds
