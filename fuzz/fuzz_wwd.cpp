// Any bytes as a WWD level: loading must either give a level or raise the
// reader's messages; a loaded level answers its own queries, and a level of
// modest size is set up and played for half a minute.

#include <cstdint>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/game/game.h"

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
        if (main.tiles.size() <= 96 * 96) {
            zorbit::Game game;
            game.setUpLevel(std::make_shared<const std::set<std::string>>(), {}, level, 1, 3000);
            if (game.state().isBattle) {
                zorbit::BattleSetup setup;
                for (size_t p = 0; p < 4; ++p) setup.players[p] = {1, static_cast<int32_t>(p) - 1, 4};
                game.startBattle(setup);
            }
            game.advance(30000);
            (void)game.checksum();
        }
    } catch (const std::exception&) {
    }
    return 0;
}
