// Any bytes as a level file, shown: a level that the WWD reader accepts is
// built into a level view over the demo game folder's pictures and drawn at
// the cameras its own fields give (its start, the corners of its main
// plane, far outside), placed and limited as the preview and level play
// place and limit them, with the background drifting, grunts in the
// picture and the animated objects near the view asked for.

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/grunt_graphics.h"
#include "engine/anim/image_cache.h"
#include "engine/data/rez_archive.h"
#include "engine/level/wwd.h"
#include "engine/render/camera.h"
#include "engine/render/level_view.h"
#include "engine/picture/surface.h"
#include "fuzz/scratch_folder.h"
#include "testkit/demo/demo_folder.h"

namespace {

using namespace zorbit;

constexpr int32_t kWidth = 320, kHeight = 240, kStatusBar = 160;
// Building a view sorts every plane's tile numbers; levels beyond this many
// tiles only make the runs slow (the reader's own harness takes them).
constexpr size_t kMostTiles = size_t(1) << 22;

const GameArchives& demoArchives() {
    static const fuzz::ScratchFolder folder("clayforge-fuzz-level-view");  // outlives the archives mapped from it
    static const std::unique_ptr<GameArchives> archives = [] {
        return GameArchives::open(fuzz::demoFolder(folder, testkit::demo::writeDemoFolder));
    }();
    return *archives;
}

// How the picture is laid out: the preview uses the whole surface; level
// play keeps the status bar's column on the left.
struct Layout {
    bool play;
    int32_t inset, visibleWidth;
};

struct Camera {
    int32_t x, y;
};

std::vector<Camera> camerasOf(const WwdLevel& level, const LevelView& view, const Layout& layout) {
    const int32_t w = layout.visibleWidth;
    const int32_t levelW = view.stats().mainWidth, levelH = view.stats().mainHeight;
    const CameraRange rx = layout.play ? playCameraRange(levelW, w) : previewCameraRange(levelW, w);
    const CameraRange ry = layout.play ? playCameraRange(levelH, kHeight) : previewCameraRange(levelH, kHeight);
    const int32_t startX = centredCamera(level.startX, w), startY = centredCamera(level.startY, kHeight);
    std::vector<Camera> out = {
        {rx.limit(startX), ry.limit(startY)},  // where the level starts
        {rx.low, ry.low}, {rx.high, ry.low}, {rx.low, ry.high}, {rx.high, ry.high},  // its corners
        {startX, startY},  // the start without the limits, as a camera option may put it
        {centredCamera(INT32_MIN, w), centredCamera(INT32_MIN, kHeight)},  // far outside
        {centredCamera(INT32_MAX, w), centredCamera(INT32_MAX, kHeight)},
    };
    // The main plane's objects, as a camera following something there would.
    const auto& objects = level.mainPlane().objects;
    for (size_t i = 0; i < objects.size() && i < 4; ++i)
        out.push_back({rx.limit(centredCamera(objects[i].x, w)), ry.limit(centredCamera(objects[i].y, kHeight))});
    return out;
}

void show(ImageCache& cache, const WwdLevel& level, const Layout& layout) {
    LevelView view(cache, level);
    view.setLeftInset(layout.inset);
    view.setVisibleWidth(layout.visibleWidth);
    Surface surface(kWidth, kHeight);
    uint32_t now = 0;
    for (const Camera& c : camerasOf(level, view, layout)) {
        // Level play draws at the camera less the status bar, shaken by up to 6 pixels.
        const int32_t shake = layout.play ? static_cast<int32_t>(now / 45 % 13) - 6 : 0;
        const int32_t drawX = c.x + shake - layout.inset, drawY = c.y - shake;
        std::vector<GruntView> grunts = gruntGallery(c.x, c.y);
        for (size_t i = 0; i < grunts.size(); ++i) grunts[i].timeInActivity = int64_t(now) + 350 * int64_t(i);
        view.driftBackground(c.x, c.y, now, kWidth, kHeight, layout.play);
        surface.fill(0);
        view.draw(surface, drawX, drawY, now, grunts);
        (void)view.animatedItemsIn(c.x - 32, c.y - 32, c.x + layout.visibleWidth + 32, c.y + kHeight + 32, now);
        (void)view.tileAt(c.x / 32, c.y / 32);
        now += 700;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WwdLevel level;
    try {
        level = loadWwd(data, static_cast<uint32_t>(size));
    } catch (const std::exception&) {
        return 0;
    }
    size_t tiles = 0;
    for (const WwdPlane& p : level.planes) tiles += p.tiles.size();
    if (tiles > kMostTiles) return 0;
    ImageCache cache(demoArchives());
    show(cache, level, {false, 0, kWidth});
    show(cache, level, {true, kStatusBar, kWidth - kStatusBar});
    return 0;
}
