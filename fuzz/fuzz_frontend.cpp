// Any bytes as the frontend's outside data at once: the credits text, the
// title picture and a level of the Custom folder. The frontend starts,
// shows the title, the menus over the darkened picture, the custom list
// and the credits to their end, drawing into a picture smaller than its
// frame; nothing may fail but the logged, skipped resources.

#include <unistd.h>

#include <exception>
#include <filesystem>
#include <string>

#include "engine/anim/image_cache.h"
#include "engine/base/files.h"
#include "engine/data/rez_archive.h"
#include "engine/frontend/frontend.h"
#include "engine/picture/surface.h"
#include "testkit/fnt_writer.h"
#include "testkit/rez_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string dir = "/tmp/clayforge-fuzz-frontend-" + std::to_string(::getpid());
    // Fonts, so that the credits are measured, wrapped and drawn.
    static const bool made = [] {
        std::filesystem::create_directories(dir + "/Custom");
        std::vector<zorbit::testkit::FntGlyph> glyphs(128);
        for (uint32_t c = 33; c < 128; ++c)
            glyphs[c] = zorbit::testkit::makeGlyph(5 + c % 4, 9, [](uint32_t x, uint32_t y) { return (x + y) * 40; });
        for (const char* name : {"MEDIUM.FNT", "SMALL.FNT"}) zorbit::writeFile(dir + "/" + name, zorbit::testkit::writeFnt(glyphs));
        return true;
    }();
    (void)made;
    const std::vector<uint8_t> bytes(data, data + size);
    zorbit::testkit::RezWriter rez;
    rez.add("STATEZ/CREDITZ/CREDITZ.TXT", bytes);
    rez.add("STATEZ/ATTRACT/SCREENZ/TITLE1.PCX", bytes);
    rez.add("STATEZ/BOOTY/SCREENZ/BG.PCX", bytes);
    zorbit::writeFile(dir + "/ZORBIT.REZ", rez.build());
    zorbit::writeFile(dir + "/Custom/fuzz.wwd", bytes);
    auto archives = zorbit::GameArchives::open(dir);
    zorbit::ImageCache cache(*archives);
    zorbit::Frontend f(*archives, cache, dir);
    f.setCustomFolder(dir + "/Custom");
    zorbit::Surface small(200, 150);
    f.render(small);
    f.openTarget("custom");
    f.render(small);
    f.openTarget("booty");
    f.render(small);
    f.openTarget("credits");
    for (int i = 0; i < 400 && f.mode() == zorbit::FrontendMode::credits; ++i) {
        f.update(1000, zorbit::FrameInput{});
        f.render(small);
    }
    return 0;
}
