// Building a fresh state from a WWD level, and the start of a battle.

#include <algorithm>
#include <stdexcept>

#include "engine/data/rez_archive.h"
#include "engine/game/game.h"
#include "engine/game/item_tables.h"
#include "engine/level/tile_bits.h"
#include "engine/level/tile_rules.h"
#include "engine/level/wwd.h"
#include "engine/base/text.h"

namespace zorbit {
namespace {

constexpr char kIconDirectory[] = "GAME/IMAGEZ/INGAMEICONZ/";

// Tile numbers and tile offsets read from object fields. Far outside the
// map they mean no more than "outside"; bounded, their pixel positions and
// sums cannot overflow.
int32_t fileTile(int32_t v) {
    // 1 << 20 is 1048576 tiles; times 32 pixels that is 33554432, well inside int32, so pixel
    // positions and sums of two bounded values stay in range.
    constexpr int32_t kFar = 1 << 20;
    return std::clamp(v, -kFar, kFar);
}

// Rounds toward negative infinity, unlike plain division: 33 gives 1, -1 and -32 give -1, -33
// gives -2. A pixel just left of or above the map lands in tile -1 and fails the inside checks
// instead of landing in tile 0. Writing -(v + 1) also avoids negating INT32_MIN.
int32_t floorDiv32(int32_t v) { return v >= 0 ? v / 32 : -((-(v + 1)) / 32) - 1; }

// Returns the text after the last of any separator character. It returns the whole string when no
// separator occurs, and an empty string when the string ends with one.
std::string afterLast(const std::string& s, const char* separators) {
    size_t p = s.find_last_of(separators);
    return p == std::string::npos ? s : s.substr(p + 1);
}

// Keeps empty fields and always yields at least one part: "A__B" gives A, an empty part and B, and
// an empty string gives one empty part. iconItem relies on this when it reads parts[0].
std::vector<std::string> split(const std::string& s, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t p = s.find(separator, start);
        parts.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) return parts;
        start = p + 1;
    }
}

// The item an in-game icon stands for, from its image set name.
std::string iconItem(const std::string& imageSet) {
    // Strips any directory prefix with either slash style, then an optional GAME_ prefix, before
    // splitting on underscores; fields after the third are ignored.
    std::string rest = afterLast(imageSet, "/\\");
    if (startsWith(rest, "GAME_")) rest = rest.substr(5);
    std::vector<std::string> parts = split(rest, '_');
    // Traces: "GAME_X" gives X, "A_B" gives B, and "A_TOOLZ_SPADEZ" gives SPADE. "A_TOOLZ_WINGZ"
    // keeps WINGZ because it is one of the four names whose Z stays.
    if (parts.size() == 1) return parts[0];
    if (parts.size() == 2 || parts[2].empty()) return parts[1];
    const std::string& third = parts[2];
    if (parts[1] == "TOOLZ") {
        if (third == "GAUNTLETZ" || third == "GLOVEZ" || third == "GRAVITYBOOTZ" || third == "WINGZ") return third;
        return !third.empty() && third.back() == 'Z' ? third.substr(0, third.size() - 1) : third;
    }
    if (parts[1] == "TOYZ") return third.substr(0, third.size() - 1);
    return third;
}

// A warpstone in a campaign level is that level's piece.
std::string levelPiece(const std::string& item, int32_t levelNumber) {
    // Campaign levels 1 to 32 cycle through four pieces: level 6 gives (6 - 1) % 4 + 1 = 2, so
    // WARPSTONEZ2. Outside that range, and for any other item, the name passes through unchanged.
    if (startsWith(item, "WARPSTONE") && levelNumber >= 1 && levelNumber <= 32)
        return "WARPSTONEZ" + std::to_string((levelNumber - 1) % 4 + 1);
    return item;
}

// Reads the suffix after the last underscore. Any suffix other than NORTH, SOUTH or WEST falls
// back to EAST, and so does a name with no underscore.
std::string directionOf(const std::string& animation) {
    const std::string last = afterLast(animation, "_");
    if (last == "NORTH" || last == "SOUTH" || last == "WEST") return last;
    return "EAST";
}

// Unit step with y growing downward, so SOUTH is 0, +1; an unrecognised name gives 0, 0.
void directionStep(const std::string& name, int32_t& dx, int32_t& dy) {
    dx = name == "EAST" ? 1 : name == "WEST" ? -1 : 0;
    dy = name == "SOUTH" ? 1 : name == "NORTH" ? -1 : 0;
}

}  // namespace

// Collects sound and icon names from every archive entry, then hands them to the overload that
// builds the state.
void Game::setUpLevel(const GameArchives& archives, const WwdLevel& level, int32_t levelNumber, uint32_t preRoll) {
    auto sounds = std::make_shared<std::set<std::string>>();
    std::set<std::string> icons;
    const std::string iconDir = kIconDirectory;
    for (const RezEntry* e : archives.allEntries()) {
        const std::string& path = e->path;
        // Only an uppercase .WAV suffix matches, and the name is kept without it: A/B.WAV becomes
        // A/B.
        if (path.size() > 4 && path.compare(path.size() - 4, 4, ".WAV") == 0)
            sounds->insert(path.substr(0, path.size() - 4));
        // The length check skips an entry that is exactly the directory, which would leave an
        // empty relative name.
        if (startsWith(path, iconDir) && path.size() > iconDir.size()) {
            // An animated icon is a folder of FRAME pictures: the folder names it.
            std::string relative = path.substr(iconDir.size());
            size_t slash = relative.rfind('/');
            std::string last = slash == std::string::npos ? relative : relative.substr(slash + 1);
            // X/Y/FRAME001.PID yields X/Y, and the set collapses all frames of one folder into one
            // name. A FRAME file directly in the icon directory has no folder, so it is handled
            // like any other file.
            if (startsWith(last, "FRAME") && slash != std::string::npos) {
                icons.insert(relative.substr(0, slash));
            } else {
                size_t dot = relative.rfind('.');
                // The extension is cut only when the last dot lies in the final component, so a
                // dot in a folder name is not taken for one: X/Y.PID gives X/Y.
                icons.insert(dot == std::string::npos || (slash != std::string::npos && dot < slash)
                                 ? relative
                                 : relative.substr(0, dot));
            }
        }
    }
    setUpLevel(std::move(sounds), std::move(icons), level, levelNumber, preRoll);
}

// Builds the whole new state aside before installing it. A throw leaves the previous state in
// place: either impl_ has not been touched yet, or the catch below restores it.
void Game::setUpLevel(std::shared_ptr<const std::set<std::string>> sounds, std::set<std::string> icons,
                      const WwdLevel& level, int32_t levelNumber, uint32_t preRoll) {
    auto fresh = std::make_unique<Impl>();
    Impl& s = *fresh;
    // A null sound set is replaced by an empty one, so later lookups always have a set to search.
    s.availableSounds = sounds ? std::move(sounds) : std::make_shared<const std::set<std::string>>();
    s.iconNames = std::move(icons);
    // A level counts as a battle when its name contains Battlez anywhere. The flag later picks the
    // creation point field and turns off the pre-roll.
    s.isBattle = level.name.find("Battlez") != std::string::npos;
    s.tileRules = std::make_shared<const TileRules>(areaOfLevel(level));

    // Both plane checks run before impl_ is swapped, so a bad level throws without disturbing the
    // running game.
    if (level.planes.empty()) throw std::runtime_error("Spiellogik: Hauptebene hat keine 32er Kacheln");
    const WwdPlane& plane = level.mainPlane();
    if (plane.tileWidth != 32 || plane.tileHeight != 32)
        throw std::runtime_error("Spiellogik: Hauptebene hat keine 32er Kacheln");
    s.width = plane.width;
    s.height = plane.height;
    s.tiles = plane.tiles;
    // The tile vector is padded with zeros or cut to exactly width * height, so tiles and
    // occupancy have one entry per map tile.
    s.tiles.resize(static_cast<size_t>(s.width) * static_cast<size_t>(s.height), 0);
    // Occupancy holds a grunt id per tile, with 0 meaning empty; start point ids begin at 1 so
    // none collides with that.
    s.occupancy.assign(s.tiles.size(), 0);

    // From here on every helper works on the new state.
    std::unique_ptr<Impl> previous = std::move(impl_);
    // The reference s stays valid across the move because only the pointer changes hands. Helpers
    // such as readObjects reach the same object through impl_.
    impl_ = std::move(fresh);
    try {
        readObjects(level, levelNumber);

        // Runs after readObjects has filled bricks. A brick on a tile whose name starts with
        // BRICKZ_ (7 characters) takes the rest of the name as its colour; other bricks keep the
        // empty colour.
        for (Brick& b : s.bricks) {
            const std::string name = s.tileName(b.column, b.row);
            if (startsWith(name, "BRICKZ_")) b.colour = name.substr(7);
        }
        s.hasSecretTeleporter = !s.secretTeleporterTriggers.empty();
        for (TriggerSwitch& t : s.triggerSwitches) {
            const uint32_t a = s.wordA(t.column, t.row), b = s.wordB(t.column, t.row);
            // secretTriggerTiles is filled by readObjects, so a switch on a secret trigger tile is
            // only found because the object pass ran first.
            if ((b & kBHiddenSwitch) || s.secretTriggerTiles.count(s.index(t.column, t.row))) s.hasHiddenSwitch = 1;
            // A switch whose tile is already pressed starts down, and one also flagged orange
            // stays down.
            if (a & kASwitchPressed) {
                t.down = 1;
                if (a & kASwitchOrange) t.keepDown = 1;
            }
        }
        // Scans row by row, so specialTiles lists red pyramid tiles from the top row down, left to
        // right.
        for (int32_t row = 0; row < s.height; ++row)
            for (int32_t column = 0; column < s.width; ++column)
                if (s.wordB(column, row) & kBRedPyramid) s.specialTiles.push_back({column, row});

        // Battles start with no pre-roll. Other levels advance tile triggers and then level
        // objects by the same preRoll.
        startTileTriggers(s.isBattle ? 0 : preRoll);
        startLevelObjects(s.isBattle ? 0 : preRoll);

        bool voiced = false;
        // Grunts that are not entering choose their first action now. Each entering grunt gets a
        // kind 1 event tied to its current actionSerial, and only the first one in vector order
        // requests the entrance voice.
        for (size_t i = 0; i < s.grunts.size(); ++i) {
            Grunt& g = s.grunts[i];
            if (g.activity != kActivityEntering) {
                decide(g);
                continue;
            }
            schedule(6370, TimedEvent{1, g.id, g.actionSerial});
            if (!voiced) {
                voiced = true;
                requestVoice(g, VoiceGroup::Entrance);
            }
        }
        // Tile changes produced during startup are discarded, so the new state begins with an
        // empty change list.
        s.tileChanges.clear();
    } catch (...) {
        // Assigning previous back destroys the half-built state and leaves the game as it was
        // before the call.
        impl_ = std::move(previous);
        throw;
    }
}

// Reads the main plane's objects in file order, and each logic name fills one list in the state.
// The record positions stored in triggerIndex come from that order.
void Game::readObjects(const WwdLevel& level, int32_t levelNumber) {
    Impl& s = *impl_;
    const WwdPlane& plane = level.mainPlane();
    int32_t nextStartId = 1;

    // The twelve words of rect1..rect3 name tiles as column * 256 + row.
    auto tileList = [&](const WwdObject& o) {
        std::vector<TilePoint> list;
        for (const WwdRect* r : {&o.rect1, &o.rect2, &o.rect3})
            for (int32_t w : {r->left, r->top, r->right, r->bottom}) {
                if (w == 0) continue;
                // For example, 5 * 256 + 7 = 1287 names column 5, row 7. A zero word is skipped,
                // so tile 0, 0 cannot be listed, and a negative word gives a negative row that the
                // inside check drops.
                const TilePoint p{w / 256, w % 256};
                // A word naming a tile off the map would alias another tile's index.
                if (s.inside(p.column, p.row)) list.push_back(p);
            }
        return list;
    };

    for (size_t index = 0; index < plane.objects.size(); ++index) {
        const WwdObject& o = plane.objects[index];
        const int32_t objectIndex = static_cast<int32_t>(index);
        const std::string& logic = o.logic;
        const int32_t column = floorDiv32(o.x), row = floorDiv32(o.y);
        if (logic == "GruntStartingPoint") {
            // Ids count start points, created or not, so gaps are possible.
            const int32_t id = nextStartId++;
            // The id is taken before these checks, so a start point that is off the map or on an
            // occupied tile still uses up its number.
            if (!s.inside(column, row)) continue;
            if (s.occupant(column, row) != 0) continue;
            Grunt g;
            g.id = id;
            // Only grunts with owner 0 get the entering activity below, which setUpLevel then
            // schedules.
            g.owner = static_cast<uint32_t>(o.value5);
            g.sourceObject = objectIndex;
            g.aiKind = aiKindName(o.value2);
            // A tool fixed by the AI kind overrides the tool in value3.
            const std::string fixed = fixedToolOfAiKind(g.aiKind);
            g.tool = fixed.empty() ? toolName(o.value3) : fixed;
            g.toy = toyName(o.value4);
            // A grunt with no AI kind and a non-zero owner takes its team colour from value5;
            // every other grunt takes its colour from value2.
            g.colour = g.aiKind.empty() && g.owner > 0 ? teamColourName(o.value5) : gruntColourName(o.value2);
            g.sight = fileTile(o.extra13);
            g.stepTime = itemInfo(g.tool).stepTime;
            g.column = g.nextColumn = column;
            g.row = g.nextRow = row;
            // ObjectGuard grunts take their home tile from extra1 and extra3 as stored, without
            // clamping. Other grunts are homed on their start tile.
            g.homeColumn = g.aiKind == "ObjectGuard" ? o.extra1 : column;
            g.homeRow = g.aiKind == "ObjectGuard" ? o.extra3 : row;
            if (g.owner == 0) {
                g.activity = kActivityEntering;
                g.activityStart = 0;
                g.animationVariant = "ONE";
            }
            s.occupancy[static_cast<size_t>(s.index(column, row))] = id;
            s.grunts.push_back(std::move(g));
            continue;
        }
        // Every object below needs its anchor tile on the map; any object outside it is dropped.
        if (!s.inside(column, row)) continue;
        const int32_t tileIndex = s.index(column, row);

        if (logic == "InGameIcon" || logic == "CoveredPowerup" || logic == "InGameText") {
            Pickup p;
            // Pickups and puddles draw ids from the same nextObjectId counter.
            p.id = s.nextObjectId++;
            p.sourceObject = objectIndex;
            p.column = column;
            p.row = row;
            p.group = o.value5;
            if (logic == "InGameText") {
                p.item = "HELPBOX";
                p.helpBox = 1;
                p.textNumber = o.value5;
            } else {
                if (logic == "InGameIcon") {
                    const std::string named = iconItem(o.imageSet);
                    p.item = levelPiece(named, levelNumber);
                    // A scene change of kind 3 is added only when the derived item differs from
                    // the raw image set name and the archive holds an icon of that name.
                    if (p.item != o.imageSet && s.iconNames.count(p.item)) {
                        SceneChange c;
                        c.kind = 3;
                        c.objectIndex = objectIndex;
                        c.picture = p.item;
                        s.sceneChanges.push_back(std::move(c));
                    }
                    if (p.item == "MEGAPHONEZ" && !itemName(o.value2).empty())
                        s.hiddenItems[o.value1] = itemName(o.value2);
                } else {
                    p.item = itemName(o.value3);
                    p.covered = 1;
                    // A covered toy box holds a toy from value2 and a team from value1, instead of
                    // a hidden item.
                    if (p.item == "TOYBOX") {
                        p.toyInBox = toyName(o.value2);
                        p.boxTeam = o.value1;
                    } else if (!itemName(o.value2).empty()) {
                        s.hiddenItems[o.value1] = itemName(o.value2);
                    }
                }
                if (p.item == "SCROLL" || p.item == "WAND") p.uses = o.extra14;
                // Negative durations become 0, while uses for scrolls and wands are copied from
                // extra14 unchanged.
                if (itemKind(p.item) == kItemPowerup) p.duration = std::max(0, o.extra14);
            }
            s.pickups.push_back(std::move(p));
        } else if (logic == "ToobSpikez") {
            s.spikeTiles.insert(tileIndex);
        } else if (logic == "GruntPuddle") {
            Puddle p;
            p.id = s.nextObjectId++;
            p.objectIndex = objectIndex;
            p.column = column;
            p.row = row;
            p.colour = puddleColourName(o.value1);
            s.puddles.push_back(std::move(p));
        } else if (logic == "StaticHazard") {
            StaticHazard h;
            h.objectIndex = objectIndex;
            h.column = column;
            h.row = row;
            h.startDelay = o.value2;
            h.restTime = o.value4;
            s.staticHazards.push_back(h);
        } else if (logic == "SpotLight") {
            SpotLight l;
            l.objectIndex = objectIndex;
            l.column = column;
            l.row = row;
            l.radius = fileTile(o.value5);
            // Values below 1 fall back to defaults: 1000 here, and step times of 1000, 600 and
            // 2000 for rolling balls, droppers and kitchen slimes.
            l.period = o.value4 < 1 ? 1000 : o.value4;
            l.clockwise = o.extra13 == 1;
            s.spotLights.push_back(l);
        } else if (logic == "RollingBall") {
            RollingBall b;
            b.objectIndex = objectIndex;
            b.column = b.nextColumn = column;
            b.row = b.nextRow = row;
            b.direction = directionOf(o.animation);
            // dx and dy come from the same direction name, so a ball facing NORTH steps 0, -1.
            directionStep(b.direction, b.dx, b.dy);
            b.stepTime = o.extra10 < 1 ? 1000 : o.extra10;
            s.rollingBalls.push_back(std::move(b));
        } else if (logic == "ObjectDropper") {
            ObjectDropper d;
            d.objectIndex = objectIndex;
            d.column = column;
            d.row = row;
            d.direction = directionOf(o.animation);
            d.stepTime = o.extra10 < 1 ? 600 : o.extra10;
            s.objectDroppers.push_back(std::move(d));
        } else if (logic == "KitchenSlime") {
            KitchenSlime k;
            k.objectIndex = objectIndex;
            // The box spans the anchor and the tile at extra5, extra6, sorted so that left <=
            // right and top <= bottom. Anchor 4, 2 with target 1, 6 gives columns 1 to 4 and rows
            // 2 to 6.
            k.left = std::min(column, fileTile(o.extra5));
            k.right = std::max(column, fileTile(o.extra5));
            k.top = std::min(row, fileTile(o.extra6));
            k.bottom = std::max(row, fileTile(o.extra6));
            k.column = k.nextColumn = column;
            k.row = k.nextRow = row;
            k.stepTime = o.extra10 < 1 ? 2000 : o.extra10;
            // Slimes turn clockwise when extra13 is 0, whereas spot lights test for 1.
            k.clockwise = o.extra13 == 0;
            s.kitchenSlimes.push_back(std::move(k));
        } else if (logic == "VoiceTrigger") {
            // Only a value5 of 811, 812 or 813 makes a voice trigger; any other value skips the
            // object.
            const char* word = o.value5 == 811 ? "CONFUSED" : o.value5 == 812 ? "SCARED" : o.value5 == 813 ? "TIMING"
                                                                                                        : nullptr;
            if (!word) continue;
            VoiceTrigger v;
            v.column = column;
            v.row = row;
            v.left = fileTile(o.rect1.left);
            v.top = fileTile(o.rect1.top);
            v.right = fileTile(o.rect1.right);
            v.bottom = fileTile(o.rect1.bottom);
            // The clip name ends in a letter offset from A by the low byte of value6: value5 812
            // with value6 2 gives VOICES/AREATRIGGER/SCAREDC.
            v.voice = std::string("VOICES/AREATRIGGER/") + word + static_cast<char>('A' + (o.value6 & 0xFF));
            s.voiceTriggers.push_back(std::move(v));
        } else if (logic == "RainCloud" || logic == "UFO") {
            RainCloud r;
            r.ufo = logic == "UFO";
            r.objectIndex = objectIndex;
            // The path starts at the anchor and adds up to two points per rect, skipping any point
            // whose x word is zero. That gives one to seven points, in file order.
            r.path.push_back({column, row});
            for (const WwdRect* rect : {&o.rect1, &o.rect2, &o.rect3}) {
                if (rect->left != 0) r.path.push_back({fileTile(rect->left), fileTile(rect->top)});
                if (rect->right != 0) r.path.push_back({fileTile(rect->right), fileTile(rect->bottom)});
            }
            // Only an exact zero takes the default here, so negative speeds and pauses are kept.
            r.speed = o.extra10 == 0 ? 1000 : o.extra10;
            r.beamTime = o.value4;
            r.pause = o.extra14 == 0 ? 3000 : o.extra14;
            r.beamDirection = o.extra13 == 1;
            s.rainClouds.push_back(std::move(r));
        } else if (logic == "Teleporter") {
            Teleporter t;
            // Teleporters have their own id counter, separate from nextObjectId.
            t.id = s.nextTeleporterId++;
            t.objectIndex = objectIndex;
            t.column = column;
            t.row = row;
            t.targetColumn = fileTile(o.extra5);
            t.targetRow = fileTile(o.extra6);
            // A value5 of 1 selects Blue; any other value gives Green.
            t.colour = o.value5 == 1 ? "Blue" : "Green";
            s.teleporters.push_back(std::move(t));
        } else if (logic == "SecretLevelTrigger") {
            s.secretLevelTriggers.push_back({column, row, toolName(o.value3), itemName(o.value4)});
        } else if (logic == "SecretTeleporterTrigger") {
            s.secretTeleporterTriggers.push_back({column, row, fileTile(o.value1), fileTile(o.value2),
                                                  fileTile(o.value3), fileTile(o.value4), fileTile(o.extra5),
                                                  fileTile(o.extra6), o.extra10});
        } else if (logic == "GruntCreationPoint") {
            // Battles read the owning player from value5 and other levels from value2. startBattle
            // compares this with the player indices 0 to 3.
            s.creationPoints.push_back({column, row, s.isBattle ? o.value5 : o.value2, objectIndex});
        } else if (logic == "WayPoint") {
            s.wayPoints.push_back({column, row, o.value5});
        } else if (logic == "GuardPoint") {
            s.guardPoints.push_back({column, row, o.value5});
        } else if (logic == "FortressFlag") {
            s.fortressFlags.push_back({objectIndex, column, row, o.value5, o.value5});
        } else if (logic == "TileTrigger" || logic == "TileSecretTrigger") {
            TileTrigger t;
            t.column = column;
            t.row = row;
            t.delay = o.value2;
            t.onTime = o.value4;
            if (logic == "TileTrigger") {
                // A plain trigger with value6 below 1 repeats with its on time as its period.
                // Secret triggers instead force the tile number in value5.
                t.period = o.value6 < 1 ? o.value4 : o.value6;
            } else {
                t.secret = 1;
                t.forcedTile = o.value5;
            }
            t.tiles = tileList(o);
            // record is the trigger's position in tileTriggers before the push. Each triggerIndex
            // entry pairs a kind (0 for tile triggers, 1 for checkpoints) with such a position,
            // and one tile may collect several entries.
            const int32_t record = static_cast<int32_t>(s.tileTriggers.size());
            for (const TilePoint& p : t.tiles) {
                s.triggerIndex[s.index(p.column, p.row)].push_back({0, record});
                if (t.secret) s.secretTriggerTiles.insert(s.index(p.column, p.row));
            }
            s.tileTriggers.push_back(std::move(t));
        } else if (logic == "TileTriggerSwitch") {
            TriggerSwitch t;
            t.column = column;
            t.row = row;
            t.requiredItem = o.value5;
            t.tiles = tileList(o);
            s.triggerSwitches.push_back(std::move(t));
        } else if (logic == "CheckpointTrigger") {
            Checkpoint c;
            c.objectIndex = objectIndex;
            c.column = column;
            c.row = row;
            c.tiles = tileList(o);
            const int32_t record = static_cast<int32_t>(s.checkpoints.size());
            for (const TilePoint& p : c.tiles) s.triggerIndex[s.index(p.column, p.row)].push_back({1, record});
            s.checkpoints.push_back(std::move(c));
        } else if (logic == "GiantRock") {
            GiantRock r;
            r.column = column;
            r.row = row;
            // Takes left, top and right from each rect, nine values in all; the bottom words are
            // not read.
            r.replacement = {o.rect1.left, o.rect1.top, o.rect1.right, o.rect2.left, o.rect2.top,
                             o.rect2.right, o.rect3.left, o.rect3.top, o.rect3.right};
            r.item = levelPiece(itemName(o.value3), levelNumber);
            if (!itemName(o.value2).empty()) s.hiddenItems[o.value1] = itemName(o.value2);
            s.giantRocks.push_back(std::move(r));
        } else if (logic == "Brickz") {
            s.bricks.push_back({column, row, ""});
        } else if (logic == "ExitTrigger") {
            s.exits.push_back({column, row, o.value5, objectIndex, 1});
        }
    }
}

void Game::startBattle(const BattleSetup& setup) {
    Impl& s = *impl_;
    s.battleRunning = 1;
    s.battleOver = 0;
    s.winner = -1;
    // All timers below are absolute times, offset from the current clock.
    const uint32_t start = s.time;
    // Each of the four seats is reset whether active or not, so state from an earlier battle does
    // not carry over.
    for (size_t p = 0; p < 4; ++p) {
        const BattleSetup::Side& side = setup.players[p];
        s.selection[p].clear();
        s.inventory[p] = {};
        s.inventoryTime[p] = {};
        BattlePlayer b;
        b.active = side.active ? 1 : 0;
        b.difficulty = std::clamp(side.difficulty, -1, 2);
        b.maxGrunts = std::clamp(side.maxGrunts, 1, 15);
        // 100, 50 or 33 by difficulty; the two timers scale with it.
        const int32_t scale = b.difficulty == 1 ? 50 : b.difficulty == 2 ? 33 : 100;
        b.gooTimer = start + 600;
        b.giftTimer = start + 15000;
        // Difficulty -1 or 0 gives scale 100: spawning after 15000 and decisions after 100 * 35 /
        // 2 = 1750. Difficulty 1 gives 7500 and 875, and difficulty 2 gives 4950 and 1155 / 2 =
        // 577.
        b.spawnTimer = start + static_cast<uint32_t>(scale * 150);
        b.decisionTimer = start + static_cast<uint32_t>(scale * 35 / 2);
        s.battlePlayers[p] = b;
        s.gooCount[p] = 0;
        s.gooCooking[p] = 0;
        s.gooSlots[p] = {};
    }
    // Seats are filled in order 0 to 3, each from its own creation points in list order.
    for (uint32_t p = 0; p < 4; ++p) {
        BattlePlayer& b = s.battlePlayers[p];
        if (!b.active) continue;
        for (size_t i = 0; i < s.creationPoints.size(); ++i) {
            const CreationPoint point = s.creationPoints[i];
            if (point.player != static_cast<int32_t>(p)) continue;
            // livingOf also counts grunts the player already owns, such as those from start
            // points, toward maxGrunts. The loop stops at the cap or once the point's tile has an
            // occupant.
            while (livingOf(p, false) < b.maxGrunts && s.inside(point.column, point.row) &&
                   s.occupant(point.column, point.row) == 0)
                dropInGrunt(p, point.column, point.row, true);
        }
    }
    schedule(100, TimedEvent{72});
}


// Dead and removed grunts are never counted. With defendersOnly set, only BattleDefender grunts
// count.
int32_t Game::livingOf(uint32_t player, bool defendersOnly) const {
    int32_t n = 0;
    for (const Grunt& g : impl_->grunts)
        if (g.owner == player && !g.dead && !g.removed && (!defendersOnly || g.aiKind == "BattleDefender")) ++n;
    return n;
}

// A grunt dropped onto a creation point: at the battle start, by a computer
// player's spawn timer (made: counted, and a computer player's grunt draws
// its battle kind) or deployed from a goo slot.
void Game::dropInGrunt(uint32_t p, int32_t column, int32_t row, bool made) {
    Impl& s = *impl_;
    // p & 3 keeps the seat index within the four battle players.
    BattlePlayer& b = s.battlePlayers[p & 3];
    int32_t highest = 0;
    // The new id is one above the highest id in the list, or 1 when the list is empty, so it
    // cannot match any listed grunt.
    for (const Grunt& g : s.grunts) highest = std::max(highest, g.id);
    Grunt g;
    g.id = highest + 1;
    g.owner = p;
    g.colour = teamColourName(static_cast<int32_t>(p));
    g.column = g.nextColumn = g.homeColumn = column;
    g.row = g.nextRow = g.homeRow = row;
    g.stepTime = itemInfo("NORMAL").stepTime;
    // Only made grunts of players with difficulty 0 or above draw a battle kind; all others keep
    // an empty aiKind.
    if (made && b.difficulty >= 0) {
        // A defender needs next(100) to return at most 24 and the player to be under a defender
        // cap of a quarter of maxGrunts, minimum 1. maxGrunts 15 gives a cap of 3, and maxGrunts 3
        // gives max(1, 0) = 1.
        const bool defender = next(100) <= 24 && livingOf(p, true) < std::max(1, b.maxGrunts * 25 / 100);
        g.aiKind = defender ? "BattleDefender" : "BattleAttacker";
        g.sight = defender ? 8 : 3;
    }
    g.activity = kActivityEntering;
    g.activityStart = s.time;
    g.animationVariant = "DROP";
    g.dropTime = s.time + 7000;
    // The index is used unchecked, so callers must pass a tile on the map; startBattle tests
    // inside before each call.
    s.occupancy[static_cast<size_t>(s.index(column, row))] = g.id;
    TimedEvent ready;
    ready.kind = 1;
    ready.target = g.id;
    // The ready event copies the grunt's id and serial before the grunt is moved into the vector,
    // and fires 1840 later.
    ready.serial = g.actionSerial;
    s.grunts.push_back(std::move(g));
    schedule(1840, ready);
    if (made) ++b.counters[kCountGruntsMade];
}

}  // namespace zorbit
