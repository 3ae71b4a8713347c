#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "engine/base/files.h"
#include "engine/data/rez_archive.h"
#include "engine/base/log.h"
#include "engine/shell/program_modes.h"
#include "testkit/rez_writer.h"
#include "testkit/wwd_writer.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

// The last line of the log: the screenshot's line with the camera.
std::string lastLogLine(const std::string& path) {
    std::vector<uint8_t> bytes = readFile(path);
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string line, last;
    while (std::getline(in, line)) last = line;
    if (!last.empty() && last.back() == '\r') last.pop_back();  // the Windows log ends lines with CR LF
    return last;
}

// Start positions and plane sizes of damaged level files anywhere in 32
// bits: the preview shows the level with its camera kept inside the level.
TEST(LevelPreview, CameraOfDamagedLevelsStaysInsideTheLevel) {
    struct Case {
        const char* what;
        int32_t startX, startY, pixelWidth, pixelHeight;
        bool camSet;
        int32_t camX, camY;
        const char* camera;
    } cases[] = {
        {"an ordinary start", 1000, 1000, 2000, 2000, false, 0, 0, "Kamera 840/880"},
        {"a start near -2^31", INT32_MIN + 100, INT32_MIN + 100, 2000, 2000, false, 0, 0, "Kamera 0/0"},
        {"a start near 2^31", INT32_MAX, INT32_MAX, 2000, 2000, false, 0, 0, "Kamera 1680/1760"},
        {"pixel sizes of 0x80000000", 1000, 1000, INT32_MIN, INT32_MIN, false, 0, 0, "Kamera 0/0"},
        {"the largest pixel sizes", INT32_MAX, 5000, INT32_MAX, INT32_MAX, false, 0, 0, "Kamera 1073741824/4880"},
        {"a camera option near 2^31", 0, 0, 2000, 2000, true, INT32_MAX, INT32_MIN, "Kamera 1680/0"},
    };
    for (const Case& c : cases) {
        WwdLevel level = testkit::sampleLevel(1, 4, 4, 1);
        level.startX = c.startX;
        level.startY = c.startY;
        WwdPlane& main = level.mainPlane();
        main.pixelWidth = c.pixelWidth;
        main.pixelHeight = c.pixelHeight;
        // Its start point stands where the level starts, so that the
        // preview's grunts stand there too.
        main.objects[0].x = c.startX;
        main.objects[0].y = c.startY;

        test::ScratchDir dir;
        testkit::RezWriter rez;
        rez.add("AREA1/WORLDZ/LEVEL1.WWD", testkit::writeWwd(level));
        writeFile(dir.file("ZORBIT.REZ"), rez.build());
        auto archives = GameArchives::open(dir.path());

        LaunchOptions o;
        o.dataDir = dir.path();
        o.level = "1";
        o.width = 320;
        o.height = 240;
        o.headless = true;
        o.shotPath = dir.file("shot.bmp");
        o.shotAt = 0;
        o.grunts = true;
        o.gruntGallery = c.camSet;
        o.camSet = c.camSet;
        o.camX = c.camX;
        o.camY = c.camY;
        openLog(dir.file("zorbit.log"));
        EXPECT_EQ(runLevelPreview(o, *archives), 0) << c.what;
        closeLog();
        EXPECT_EQ(lastLogLine(dir.file("zorbit.log")), "Bild gespeichert: " + o.shotPath + " (" + c.camera + ")")
            << c.what;
    }
}

}  // namespace
}  // namespace zorbit
