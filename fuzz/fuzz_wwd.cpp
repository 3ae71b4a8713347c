// Any bytes as a WWD level: loading must either give a level or raise the
// reader's messages; a loaded level answers its own queries.

#include <cstdint>
#include <stdexcept>

#include "engine/level/tile_rules.h"
#include "engine/level/wwd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        zorbit::WwdLevel level = zorbit::loadWwd(data, static_cast<uint32_t>(size));
        const zorbit::WwdPlane& main = level.mainPlane();
        if (main.tiles.size() != size_t(main.width) * size_t(main.height)) __builtin_trap();
        for (const auto& p : level.planes)
            for (const auto& o : p.objects) level.resolveImageSet(o.imageSet);
        int area = zorbit::areaOfLevel(level);
        zorbit::TileRules rules(area);
        for (int32_t t : main.tiles) rules.change(t), rules.attributes(t);
    } catch (const std::exception&) {
    }
    return 0;
}
