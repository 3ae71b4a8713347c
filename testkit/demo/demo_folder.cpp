// The demo levels of area 1, drawn as text maps, and the folder around them.

#include "testkit/demo/demo_folder.h"

#include <map>
#include <stdexcept>

#include "engine/base/files.h"
#include "testkit/demo/demo_exe.h"
#include "testkit/demo/demo_fonts.h"
#include "testkit/demo/demo_menus.h"
#include "testkit/demo/demo_movies.h"
#include "testkit/demo/demo_pictures.h"
#include "testkit/demo/demo_play.h"
#include "testkit/demo/demo_sounds.h"
#include "testkit/demo/demo_tiles.h"
#include "testkit/rez_writer.h"
#include "testkit/wwd_writer.h"

namespace zorbit::testkit::demo {

namespace {

// Map legend. Ground letters carry objects: S a start point, P a start point
// whose grunt holds the level's warpstone piece, W the piece, E the exit,
// h/c/g a shovel, club or gauntletz to pick up. 's' is a step switch that
// raises every sunken bridge tile '_' of its level while it is held down;
// 'H' is a bridge that rises and sinks on a timer; 'b' bricks are brick
// records. The play levels add: '$' a coin, 'L' the secret letters W, A,
// R, P in reading order, '?' a help book, '*' the secret level's spot,
// 'K' a checkpoint switch, 'e' a computer grunt guarding its post with a
// club; and for battles 'F' a fortress, 'f' its flag, 'C' a creation point
// and 'y' a way point, each belonging to the player of its quarter of the
// map (0 top left, 1 top right, 2 bottom left, 3 bottom right).
const char* const kTeams[4] = {"ORANGE", "GREEN", "BLUE", "RED"};

int tileOf(char ch) {
    switch (ch) {
        case ',': return kTileGroundAlt;
        case '~': return kTileWater;
        case 'o': return kTileHole;
        case '#': return kTileRock;
        case '=': return kTileBridge;
        case 'H': return kTileTimedBridge;
        case '_': return kTileBridgeLowered;
        case 's': return kTileSwitch;
        case 'p': return kTileSwitchPressed;
        case '^': return kTileArrowNorth;
        case 'v': return kTileArrowSouth;
        case '<': return kTileArrowWest;
        case '>': return kTileArrowEast;
        case 'x': return kTileSpikes;
        case 'b': return kTileBricks;
        case 'K': return kTileCheckpointSwitch;
        default: return kTileGround;
    }
}

const std::vector<LevelText>& levelTexts() {
    static const std::vector<LevelText> levels = {
        {"AREA1/WORLDZ/LEVEL1.WWD", "Demo 1: Over the River",
         {"########################",
          "#....,,.......~~~......#",
          "#.S..,,...#...~~~..W...#",
          "#..P......#...===......#",
          "#.S...h.......~~~...E..#",
          "#.....,,..#...~~~......#",
          "#..,,,,,......~~~..c...#",
          "#.............~~~......#",
          "#..o..........~~~..#...#",
          "#......,,,....~~~......#",
          "#..#...,,,....HHH...,,.#",
          "#.............~~~...,,.#",
          "#...o.....#...~~~......#",
          "#.............~~~......#",
          "########################"}},
        {"AREA1/WORLDZ/LEVEL2.WWD", "Demo 2: Holes and Arrows",
         {"##########################",
          "#...........o.o..........#",
          "#.S.....>>>>>>>>v....W...#",
          "#.S.....^.o.o.o.v........#",
          "#.S.....^.......v....#...#",
          "#..g....^<<<<<<<<........#",
          "#...........o.o.......E..#",
          "#..,,,,.................##",
          "##########################"}},
        {"AREA1/WORLDZ/LEVEL3.WWD", "Demo 3: Switches and Bridges",
         {"##########################",
          "#......~~~~~~~~~~~~......#",
          "#.S..s.~~~~~~~~~~~~..W...#",
          "#.S....======______......#",
          "#.S..p.~~~~~~~~~~~~......#",
          "#...h..~~~~~~~~~~~~...E..#",
          "#......~~~~~~~~~~~~......#",
          "##########################"}},
        {"AREA1/WORLDZ/LEVEL4.WWD", "Demo 4: Spikes and Bricks",
         {"############################",
          "#....,,,.....xxxx.........##",
          "#.S..,,,..b..xxxx...W.....##",
          "#.S.......b.........###...##",
          "#.S...c...b..oooo.....E...##",
          "#.........b..~~~~.........##",
          "#..g.....bb..~~~~.........##",
          "############################"}},
        {"AREA1/WORLDZ/TRAINING1.WWD", "Demo Training",
         {"##############",
          "#............#",
          "#.S..h..c..g.#",
          "#.S..........#",
          "#....#o~=>...#",
          "#..W.....E...#",
          "##############"}},
    };
    return levels;
}

WwdObject object(const char* logic, const char* imageSet, int column, int row) {
    WwdObject o;
    o.logic = logic;
    o.name = logic;
    o.imageSet = imageSet;
    o.x = column * 32 + 16;
    o.y = row * 32 + 16;
    o.z = 1000;
    return o;
}

}  // namespace

WwdLevel buildDemoLevel(const LevelText& text) {
    const int height = static_cast<int>(text.rows.size());
    const int width = static_cast<int>(std::string(text.rows[0]).size());
    WwdLevel level;
    level.name = text.name;
    level.author = "clayforge demo";
    level.date = "2026";
    level.archivePath = text.path;
    level.imageDir = "AREA1/TILEZ";
    level.palettePath = "AREA1/PALETTEZ/MAIN.PAL";
    level.imageSetDirs = {"AREA1/IMAGEZ", "GAME/IMAGEZ", "ZORBIT/IMAGEZ", ""};
    level.imageSetPrefixes = {"LEVEL", "GAME", "ZORBIT", ""};

    WwdPlane back;
    back.name = "Back";
    back.flags = 4 | 8;  // wraps both ways
    back.tileWidth = back.tileHeight = 32;
    back.width = back.height = 4;
    back.pixelWidth = back.pixelHeight = 128;
    back.moveX = back.moveY = 50;
    back.imageSets = {"BACK"};
    for (int i = 0; i < 16; ++i) back.tiles.push_back(1 + (i * 7 + i / 4) % 4);

    WwdPlane main;
    main.name = "Action";
    main.flags = 1;
    main.tileWidth = main.tileHeight = 32;
    main.width = width;
    main.height = height;
    main.pixelWidth = width * 32;
    main.pixelHeight = height * 32;
    main.moveX = main.moveY = 100;
    main.z = 1;
    main.imageSets = {"ACTION"};
    bool haveStart = false;
    int letters = 0;
    int32_t switchWord = 0;  // tile list word of the level's step switch: column * 256 + row
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            if (text.rows[r][c] == 's') switchWord = c * 256 + r;
    for (int r = 0; r < height; ++r) {
        std::string row = text.rows[r];
        if (static_cast<int>(row.size()) != width) throw std::logic_error(std::string("demo map not rectangular: ") + text.path);
        for (int c = 0; c < width; ++c) {
            char ch = row[c];
            main.tiles.push_back(tileOf(ch));
            const int32_t owner = (c >= width / 2 ? 1 : 0) + (r >= height / 2 ? 2 : 0);
            WwdObject o;
            switch (ch) {
                case 'S':
                case 'P':
                    o = object("GruntStartingPoint", "", c, r);
                    if (ch == 'P') o.value3 = 20;  // the warpstone in hand
                    if (!haveStart) level.startX = o.x, level.startY = o.y, haveStart = true;
                    break;
                case 'W': o = object("InGameIcon", "GAME_INGAMEICONZ_WARPSTONEZ", c, r); break;
                case 'h': o = object("InGameIcon", "GAME_INGAMEICONZ_TOOLZ_SHOVELZ", c, r); break;
                case 'c': o = object("InGameIcon", "GAME_INGAMEICONZ_TOOLZ_CLUBZ", c, r); break;
                case 'g': o = object("InGameIcon", "GAME_INGAMEICONZ_TOOLZ_GAUNTLETZ", c, r); break;
                case 'E': o = object("ExitTrigger", "LEVEL_EXIT", c, r); break;
                case 's': o = object("TileTriggerSwitch", "", c, r); break;
                case 'b': o = object("Brickz", "", c, r); break;
                case '_':
                    // Raised while the switch is held: the switch's tile is in the list.
                    o = object("TileTrigger", "", c, r);
                    o.rect1.left = switchWord;
                    break;
                case 'H':
                    o = object("TileTrigger", "", c, r);
                    o.value4 = 3000;  // up for three seconds
                    o.value6 = 3000;  // down for three seconds
                    break;
                case '$': o = object("InGameIcon", "GAME_INGAMEICONZ_COIN", c, r); break;
                case 'L':
                    o = object("InGameIcon", "", c, r);
                    o.imageSet = std::string("GAME_INGAMEICONZ_SECRET") + "WARP"[letters++ % 4];
                    break;
                case '?':
                    o = object("InGameText", "GAME_INGAMEICONZ_HELPBOOK", c, r);
                    o.value5 = kDemoHelpText;
                    break;
                case '*': o = object("SecretLevelTrigger", "LEVEL_SECRETSPOT", c, r); break;
                case 'K':
                    // The checkpoint names its switch's tile; the switch raises it.
                    o = object("CheckpointTrigger", "", c, r);
                    o.rect1.left = c * 256 + r;
                    o.id = static_cast<int32_t>(main.objects.size() + 1);
                    main.objects.push_back(o);
                    o = object("TileTriggerSwitch", "", c, r);
                    break;
                case 'e':
                    o = object("GruntStartingPoint", "", c, r);
                    o.value2 = 5;  // PostGuard
                    o.value3 = 4;  // a club
                    o.value5 = 1;
                    o.extra13 = 2;
                    break;
                case 'F':
                    o = object("ExitTrigger", "LEVEL_EXIT", c, r);
                    o.value5 = owner;
                    break;
                case 'f':
                    o = object("FortressFlag", "", c, r);
                    o.imageSet = "GAME_FORTRESSFLAGZ_" + std::string(kTeams[owner]);
                    o.value5 = owner;
                    break;
                case 'C':
                    o = object("GruntCreationPoint", "GAME_CREATIONPOINT", c, r);
                    o.value2 = o.value5 = owner;
                    break;
                case 'y':
                    o = object("WayPoint", "", c, r);
                    o.value5 = owner;
                    break;
                default: continue;
            }
            o.id = static_cast<int32_t>(main.objects.size() + 1);
            main.objects.push_back(o);
        }
    }
    level.planes = {back, main};
    return level;
}

const std::vector<std::string>& demoLevelPaths() {
    static const std::vector<std::string> paths = [] {
        std::vector<std::string> p;
        for (const LevelText& t : levelTexts()) p.push_back(t.path);
        return p;
    }();
    return paths;
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> demoLevelFiles() {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    int number = 1;
    for (const LevelText& t : levelTexts()) {
        WwdWriteOptions options;
        options.compressed = number % 2 == 1;  // both forms of the level file
        files.push_back({t.path, writeWwd(buildDemoLevel(t), options)});
        ++number;
    }
    return files;
}

DemoFolder makeDemoFolder() {
    RezWriter rez;
    for (const auto& [path, bytes] : demoLevelFiles()) rez.add(path, bytes);
    addTilePictures(rez);
    addGruntPictures(rez);
    addObjectPictures(rez);
    addPalettes(rez);
    addStatusBarPictures(rez);
    addPlayPictures(rez);
    addPlayLevels(rez);
    addMenuLevels(rez);
    addMenuPictures(rez);
    addDemoSounds(rez);

    RezWriter zzz;
    zzz.add("AREA1/TILEZ/BACK/001.PID", overlayBackgroundTile());
    return {rez.build(), zzz.build()};
}

void writeDemoFolder(const std::string& dest) {
    DemoFolder folder = makeDemoFolder();
    writeFile(joinPath(dest, "ZORBIT.REZ"), folder.rez);
    writeFile(joinPath(dest, "ZORBIT.ZZZ"), folder.zzz);
    writeDemoFonts(dest);
    writeDemoExe(dest);
    writeDemoCustomFolder(dest);
    writeDemoMovies(dest);
}

}  // namespace zorbit::testkit::demo
