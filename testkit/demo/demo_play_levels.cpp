// The levels that show a level run everything it does: a showcase level
// with more grunts than the roster holds, its secret level, and a battle map.

#include "testkit/demo/demo_play.h"
#include "testkit/wwd_writer.h"

namespace zorbit::testkit::demo {

namespace {

// Level 5 is found by "-level 5"; its number makes its piece the first one.
// The start points stand apart so that every grunt can walk off at once.
const LevelText kShowcase = {"AREA1/WORLDZ/LEVEL5.WWD", "Demo 5: Everything at Once",
                             {"################################",
                              "#S.S.S.S.$.......~~~~......L...#",
                              "#.S.S.S.S..?.....~~~~..........#",
                              "#S.S.S.S.$...#...====....$.....#",
                              "#.S.S.S.SP...#...~~~~......W...#",
                              "#............#...~~~~..........#",
                              "#..h....$....K...~~~~....L.....#",
                              "#................~~~~......E...#",
                              "#..L.....c.......~~~~..........#",
                              "#######.######...~~~~...$......#",
                              "#.....#......#...~~~~..........#",
                              "#..e..#......#...====.....L....#",
                              "#.....#......#...~~~~.........*#",
                              "#.....########...~~~~..........#",
                              "#................~~~~..........#",
                              "################################"}};

// Where the showcase's secret spot leads: area 1's secret level.
const LevelText kSecret = {"AREA1/WORLDZ/LEVEL101.WWD", "Demo Secret: The Hidden Meadow",
                           {"####################",
                            "#S.$.$.$.$.$.$.$...#",
                            "#P.......,,,,......#",
                            "#S.$.$.$.$.$.$..E..#",
                            "####################"}};

const LevelText kBattle = {"GAME/BATTLEZ/DEMOBATTLE.WWD", "Demo Battlez: Four Fortresses",
                           {"########################",
                            "#f.F................F.f#",
                            "#......................#",
                            "#.CCC..y.........y.CCC.#",
                            "#......................#",
                            "#.........~~~~.........#",
                            "#....##...~~~~...##....#",
                            "#.........====.........#",
                            "#..........##..........#",
                            "#..........##..........#",
                            "#.........====.........#",
                            "#....##...~~~~...##....#",
                            "#.........~~~~.........#",
                            "#......................#",
                            "#.CCC..y.........y.CCC.#",
                            "#......................#",
                            "#f.F................F.f#",
                            "########################"}};

// The battle map serves network matches too.
constexpr const char* kNetworkBattle = "GAME/MULTI/DEMOBATTLE.WWD";

}  // namespace

const std::vector<PlayLevel>& demoPlayLevels() {
    static const std::vector<PlayLevel> levels = {
        {kShowcase.path, false,
         "17 grunts (one with the warpstone), checkpoint switch, coins, the letters WARP, help book, "
         "secret spot, a club-carrying computer guard, tools, the piece and the exit"},
        {kSecret.path, false, "secret level: coins and an exit"},
        {kBattle.path, true, "battle: four fortresses with flags, three creation points and a way point each"},
        {kNetworkBattle, true, "the same battle map for network matches"},
    };
    return levels;
}

void addPlayLevels(RezWriter& rez) {
    rez.add(kShowcase.path, writeWwd(buildDemoLevel(kShowcase)));
    rez.add(kSecret.path, writeWwd(buildDemoLevel(kSecret)));
    const std::vector<uint8_t> battle = writeWwd(buildDemoLevel(kBattle));
    rez.add(kBattle.path, battle);
    rez.add(kNetworkBattle, battle);
}

}  // namespace zorbit::testkit::demo
