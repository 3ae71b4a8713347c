// Levels for the level view's and the level run's harnesses: the demo's levels, the test kit's
// sample level, and demo levels damaged the way files that once reached
// undefined behaviour were.

#include <climits>

#include "engine/level/wwd.h"
#include "fuzz/seeds/seed_registry.h"
#include "testkit/demo/demo_folder.h"
#include "testkit/demo/demo_sounds.h"
#include "testkit/wwd_writer.h"

namespace zorbit::fuzzseeds {
namespace {

Seeds shownLevels() {
    using namespace testkit;
    Seeds s;
    const auto demoLevels = demo::demoLevelFiles();
    for (size_t i = 0; i < demoLevels.size(); ++i) s.push_back({"demo-" + std::to_string(i + 1), demoLevels[i].second});
    // Ambient sound sources and an animation whose frames name sounds.
    s.push_back({"demo-ambience", demo::demoAmbienceLevelFile()});
    s.push_back({"sample", writeWwd(sampleLevel(2, 12, 9, 6))});

    const std::vector<uint8_t>& first = demoLevels.front().second;
    auto damaged = [&](const char* name, auto change) {
        WwdLevel level = loadWwd(first.data(), static_cast<uint32_t>(first.size()));
        change(level);
        s.push_back({name, writeWwd(level)});
    };
    damaged("start-near-min", [](WwdLevel& l) { l.startX = l.startY = INT_MIN + 100; });
    damaged("pixel-size-min", [](WwdLevel& l) { l.mainPlane().pixelWidth = l.mainPlane().pixelHeight = INT_MIN; });
    damaged("tile-size-2-30", [](WwdLevel& l) {
        for (WwdPlane& p : l.planes) {
            p.tileWidth = p.tileHeight = 1 << 30;
            p.name = &p == &l.mainPlane() ? p.name : "BACK";
        }
    });
    damaged("objects-at-the-ends", [](WwdLevel& l) {
        auto& objects = l.mainPlane().objects;
        for (size_t i = 0; i < objects.size(); ++i) {
            objects[i].x = i % 2 ? INT_MAX - 10 : INT_MIN + 10;
            objects[i].y = i % 3 ? INT_MAX : INT_MIN;
        }
        l.startX = INT_MAX;
    });
    // Ambience whose volumes, areas and waits lie at the ends of their ranges.
    damaged("ambience-at-the-ends", [](WwdLevel& l) {
        const int32_t ends[] = {INT_MIN, -1, 0, INT_MAX};
        for (int i = 0; i < 8; ++i) {
            WwdObject o;
            o.logic = "GlobalAmbientSound";
            o.animation = i % 2 ? "LEVEL_AMBIENT_WIND" : "AMBIENT_DRIP";
            o.value4 = ends[i % 4];
            o.extra1 = ends[i % 4], o.extra2 = ends[(i + 1) % 4], o.extra3 = ends[(i + 2) % 4];
            o.extra4 = ends[(i + 3) % 4];
            o.rect1 = {ends[i % 4], ends[(i + 2) % 4], i < 4 ? 0 : ends[(i + 1) % 4], ends[(i + 3) % 4]};
            l.mainPlane().objects.push_back(o);
        }
    });
    return s;
}

// The view's harness draws these levels; the level run's plays them.
SeedSet levelView("level_view", shownLevels);
SeedSet levelRun("level_run", shownLevels);

}  // namespace
}  // namespace zorbit::fuzzseeds
