// pid, pcx and ani: a picture through the image cache or a PCX picture as a
// BMP file, and a decoded animation as JSON.

#include <stdexcept>
#include <string>

#include "engine/anim/image_cache.h"
#include "engine/data/rez_archive.h"
#include "engine/formats/ani.h"
#include "engine/formats/pcx.h"
#include "engine/formats/pid_image.h"
#include "engine/picture/surface.h"
#include "tools/tool_command.h"

namespace zorbit::tool {
namespace {

const RezEntry& required(const GameArchives& archives, const std::string& path) {
    const RezEntry* e = archives.find(path);
    if (!e) throw std::runtime_error("Datei fehlt in den Spieldaten: " + path);
    return *e;
}

ToolCommand pid("pid", "GAMEDIR PATH OUT.bmp [VARIANT]", [](const Args& a) {
    if (a.size() != 3 && a.size() != 4) throw UsageError{};
    auto archives = GameArchives::open(a[0]);
    // Decoded once directly so that a broken picture reports the reader's
    // message; the cache would only log it.
    decodePid(archives->view(required(*archives, a[1])));
    ImageCache cache(*archives);
    const Image* image = cache.image(a[1], a.size() == 4 ? a[3] : "");
    if (!image) throw std::runtime_error("Bild nicht lesbar: " + a[1]);
    Surface surface(image->width, image->height);
    surface.draw(*image, 0, 0);
    surface.saveBmp(a[2]);
    return 0;
});

ToolCommand pcx("pcx", "GAMEDIR PATH OUT.bmp", [](const Args& a) {
    if (a.size() != 3) throw UsageError{};
    auto archives = GameArchives::open(a[0]);
    Image image = pcxImage(decodePcx(archives->view(required(*archives, a[1]))));
    Surface surface(image.width, image.height);
    surface.draw(image, 0, 0);
    surface.saveBmp(a[2]);
    return 0;
});

ToolCommand ani("ani", "GAMEDIR PATH", [](const Args& a) {
    if (a.size() != 2) throw UsageError{};
    auto archives = GameArchives::open(a[0]);
    AniFile file = decodeAni(archives->view(required(*archives, a[1])));
    std::string out = "{\"imageSet\": " + jsonString(file.imageSet) + ", \"frames\": [";
    for (size_t i = 0; i < file.frames.size(); ++i) {
        const AniFrame& f = file.frames[i];
        out += (i ? ", " : "") + std::string("{\"flags\": ") + std::to_string(f.flags) +
               ", \"picture\": " + std::to_string(f.picture) + ", \"duration\": " + std::to_string(f.duration) +
               ", \"event\": " + jsonString(f.event) + "}";
    }
    out += "], \"totalDuration\": " + std::to_string(totalDuration(timingOf(file))) + "}\n";
    writeStdout(out);
    return 0;
});

}  // namespace
}  // namespace zorbit::tool
