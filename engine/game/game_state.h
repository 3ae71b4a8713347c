/*
 * Holds one level's entire simulation state in GameState, which owns flat vectors of record
 * structs (grunts, projectiles, pickups, hazards and the rest). Records point at each other only
 * through grunt ids, object indices and tile coordinates, which are resolved through lookups such
 * as grunt(id) and occupant(column, row). The map is two row-major grids, tiles and occupancy,
 * read through inside and index so that anything off the map yields a fixed value. Per-player data
 * lives in arrays of four that are indexed by player number, and timed work waits in an ordered
 * event map keyed by due time and then scheduling sequence.
 */
#pragma once
// The complete deterministic state of one level. Every member is a plain
// value (ids and indices instead of pointers) so that a copy is a snapshot
// and two copies fed the same commands stay identical. Ordered containers
// only: iteration order is part of the behaviour.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/game/game_command.h"
#include "engine/game/game_output.h"

namespace zorbit {

class TileRules;

// The values stored in Grunt::activity. handleEvent moves a grunt that is Entering or Struck back
// to Ready, and an order stops a grunt that is playing a Toy.
enum Activity : uint8_t {
    kActivityIdle = 0,
    kActivityWalking = 1,
    kActivityUsingTool = 2,
    kActivityPickingUp = 3,
    kActivityReady = 4,
    kActivityAttacking = 5,
    kActivityStruck = 6,
    kActivityUnfreezing = 7,
    kActivityEntering = 8,
    kActivityLeaving = 9,
    kActivityToy = 10,
};

// One unit on the map, known everywhere by its id. Other records and the per-player selections
// store that id, never a pointer, and GameState::grunt skips copies that are marked removed.
struct Grunt {
    int32_t id = 0;
    // Player number 0 to 3, which the command code compares with the command's player before
    // letting it touch the grunt.
    uint32_t owner = 0;
    int32_t sourceObject = -1;
    std::string tool, toy, powerup, aiKind, colour;

    // The tile the grunt stands on. While moving is set, it is stepping into nextColumn/nextRow.
    // Orders plan their path from that next tile, and a landed knock-back copies it into
    // column/row.
    int32_t column = 0, row = 0;
    int32_t nextColumn = 0, nextRow = 0;
    uint8_t moving = 0;
    uint32_t stepStart = 0;
    int32_t stepDuration = 0;
    uint8_t linearMotion = 0;
    int32_t stepTime = 600;

    uint8_t facing = 4;
    uint8_t activity = kActivityIdle;
    uint32_t activityStart = 0;
    int32_t activityFlag = 0;
    std::string specialAnimation, animationVariant;

    int32_t health = 20, stamina = 20;
    // dead and removed together decide whether a grunt is living. leaving is tested separately, so
    // a grunt that is leaving can no longer be selected or ordered.
    uint8_t dead = 0, removed = 0, leaving = 0;

    // Action events carry a copy of this serial and are ignored once the two differ, so
    // incrementing it cancels all of a grunt's pending action events at once.
    int32_t actionSerial = 0;
    int32_t staminaSerial = 0, powerupSerial = 0, toySerial = 0, wingSerial = 0, freezeSerial = 0;

    // These are set together when a move, toy or tool order is accepted. The stop command clears
    // orderPending, useOnArrival, useToy, attackTarget and itemUsePending as one group.
    uint8_t orderPending = 0;
    int32_t orderColumn = 0, orderRow = 0;
    uint8_t useOnArrival = 0;  // use the tool when the order tile is reached
    uint8_t useToy = 0;
    // Id of the enemy that stood on the order tile when the order was taken, or 0 when the order
    // is not an attack.
    int32_t attackTarget = 0;
    int32_t noticedEnemy = 0;
    uint8_t itemUsePending = 0;  // a tool use waiting for the next decision
    int32_t itemUseColumn = 0, itemUseRow = 0;
    uint8_t wandPending = 0;
    int32_t lastStepDx = 0, lastStepDy = 0;
    // Reset to 0 each time the grunt takes a new order.
    int32_t retries = 0;

    int32_t homeColumn = 0, homeRow = 0;
    int32_t sight = 0;
    int32_t toyCounter = 0, toyRun = 0, wingTime = 0;
    int32_t uses = 0;  // uses of the toy or tool held (scrolls, wands)
    int32_t spell = 0;
    uint8_t toyFromHand = 0;  // a scroll played from the grunt's own hand is used up
    int32_t attackCount = 0;
    int32_t deathX = 0, deathY = 0;
    int32_t lastHitBy = 0;
    int32_t retreatFrom = 0;
    int32_t targetPlayer = -1;
    uint32_t dropTime = 0;  // drop-in protection lasts until this time
    uint8_t frozen = 0;
    uint8_t hurting = 0;
    int32_t eatingPuddle = 0;
    uint8_t bombRun = 0;  // a lit bomb carrier running at its target until it cannot go on
    int32_t bombColumn = 0, bombRow = 0, bombVictim = 0;
    int32_t rememberedEnemy = 0;  // a hit-and-run thrower's enemy until its stamina is full
};

struct Pickup {
    int32_t id = 0;
    int32_t sourceObject = -1;
    int32_t column = 0, row = 0;
    std::string item;
    uint8_t covered = 0;
    uint8_t present = 1;
    int32_t group = 0;
    uint8_t helpBox = 0;
    int32_t textNumber = 0;
    std::string toyInBox;
    int32_t uses = 0;
    int32_t duration = 0;
    int32_t boxTeam = 0;
    int32_t spare = 0;
};

// A tile coordinate pair, used for paths, trigger tile lists and the planning start of an order.
struct TilePoint {
    int32_t column = 0, row = 0;
    bool operator==(const TilePoint&) const = default;
};

struct Projectile {
    int32_t id = 0;
    int32_t thrower = 0;
    std::string item;
    int32_t damage = 0;
    int32_t startColumn = 0, startRow = 0;
    uint32_t startTime = 0;
    int32_t dirX = 0, dirY = 0;
    int32_t flightTime = 0;
    int32_t targetColumn = 0, targetRow = 0;
    int32_t targetGrunt = 0;
    int32_t stage = 0, spriteId = 0, shadowSpriteId = 0;
};

struct TimeBomb {
    int32_t id = 0, column = 0, row = 0;
};

struct Puddle {
    int32_t id = 0, objectIndex = -1, column = 0, row = 0;
    std::string colour;
    uint8_t beingEaten = 0;
};

struct CreationPoint {
    int32_t column = 0, row = 0, player = 0, objectIndex = -1;
};

struct Teleporter {
    int32_t id = 0, objectIndex = -1;
    int32_t column = 0, row = 0, targetColumn = 0, targetRow = 0;
    int32_t returnColumn = 0, returnRow = 0;
    uint8_t hasReturn = 0;
    std::string colour;
    int32_t state = 0;  // 0 opening, 1 open, 2 closing
    uint8_t oneShot = 0;
    int32_t closeDelay = 0;
    int32_t spriteId = 0;
};

struct SecretTeleporterTrigger {
    int32_t column = 0, row = 0;
    int32_t value1 = 0, value2 = 0, value3 = 0, value4 = 0, extra5 = 0, extra6 = 0, extra10 = 0;
};

struct SecretLevelTrigger {
    int32_t column = 0, row = 0;
    std::string tool, item;
};

struct StaticHazard {
    int32_t objectIndex = -1, spriteId = 0, column = 0, row = 0;
    int32_t startDelay = 0, restTime = 0;
    uint8_t idle = 0;
};

struct SpotLight {
    int32_t objectIndex = -1, spriteId = 0, column = 0, row = 0;
    int32_t radius = 0, period = 1000;
    uint8_t clockwise = 0;
    uint32_t pausedTotal = 0, pauseStart = 0;
    uint8_t paused = 0;
};

struct RainCloud {
    uint8_t ufo = 0;
    int32_t objectIndex = -1, spriteId = 0;
    std::array<int32_t, 2> beamSprites{};
    std::vector<TilePoint> path;
    int32_t segment = 0;
    int32_t speed = 1000, pause = 3000, beamTime = 0;
    uint8_t beamDirection = 0;
    uint32_t segmentStart = 0, beamStart = 0;
};

struct VoiceTrigger {
    int32_t column = 0, row = 0;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    std::string voice;
    uint8_t fired = 0;
};

struct KitchenSlime {
    int32_t objectIndex = -1, spriteId = 0;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t column = 0, row = 0, nextColumn = 0, nextRow = 0;
    int32_t stepTime = 2000;
    uint8_t clockwise = 0;
    uint32_t stepStart = 0;
    std::string direction;
};

struct RollingBall {
    int32_t objectIndex = -1, spriteId = 0;
    int32_t column = 0, row = 0, nextColumn = 0, nextRow = 0;
    int32_t dx = 1, dy = 0;
    int32_t stepTime = 1000;
    uint32_t stepStart = 0;
    uint8_t finished = 0;
    std::string direction;
};

struct ObjectDropper {
    int32_t objectIndex = -1, spriteId = 0;
    std::string direction;
    int32_t column = 0, row = 0, stepTime = 600;
    double runStartX = 0, runStartY = 0, runEndX = 0, runEndY = 0;
    int64_t periodStart = 0, period = 0;
    uint32_t nextDrop = 0;
};

struct DroppedObject {
    int32_t id = 0, spriteId = 0, shadowSpriteId = 0;
    int32_t column = 0, row = 0, x = 0, y = 0;
    uint32_t dropTime = 0;
    uint8_t landed = 0;
};

struct TileTrigger {
    int32_t column = 0, row = 0;
    int32_t delay = 0, onTime = 0, period = 0, forcedTile = 0;
    uint8_t secret = 0;
    std::vector<TilePoint> tiles;
    int32_t revertSerial = 0, returnSerial = 0, cycleSerial = 0;
};

struct TriggerSwitch {
    int32_t column = 0, row = 0;
    uint8_t down = 0, keepDown = 0;
    int32_t requiredItem = 0;
    std::vector<TilePoint> tiles;
    int32_t serial = 0;
};

struct Checkpoint {
    int32_t objectIndex = -1, column = 0, row = 0;
    std::vector<TilePoint> tiles;
    uint8_t raised = 0;
};

struct GiantRock {
    int32_t column = 0, row = 0;
    std::array<int32_t, 9> replacement{};
    std::string item;
    uint8_t broken = 0;
};

struct Brick {
    int32_t column = 0, row = 0;
    std::string colour;  // layer letters, bottom first
};

struct Exit {
    int32_t column = 0, row = 0, player = 0, objectIndex = -1;
    uint8_t active = 1;
};

struct WayPoint {
    int32_t column = 0, row = 0, group = 0;
};

struct FortressFlag {
    int32_t objectIndex = -1, column = 0, row = 0, player = 0, holder = 0;
};

// One scheduled action. kind selects the branch in handleEvent, and serial is matched against the
// target grunt's actionSerial for action kinds. For kind 69, p and q are a tile whose centre plays
// the sound: p = 3 gives x = 3*32+16 = 112.
struct TimedEvent {
    uint8_t kind = 0;
    int32_t target = 0;  // grunt id or record index
    int32_t serial = 0;
    int32_t p = 0, q = 0, r = 0;
};

// Events run in the order of their due time, then of scheduling.
using EventKey = std::pair<uint32_t, uint64_t>;

struct BattlePlayer {
    uint8_t active = 0, out = 0;
    int32_t difficulty = -1;  // -1 human, 0..2 computer
    int32_t maxGrunts = 8;
    int32_t goo = 0;  // the battle goo, 0 to 100
    uint32_t gooTimer = 0, giftTimer = 0, spawnTimer = 0, decisionTimer = 0;
    std::array<uint32_t, 5> cookingUntil{};  // 0: not cooking
    std::array<int32_t, 7> counters{};  // fortresses, kills, grunts made, tools, toys, powerups, curses
    std::array<uint32_t, 4> curseUntil{};
};
// Indexes into BattlePlayer::counters, in the same order as that field's comment.
enum BattleCounter { kCountFortresses, kCountKills, kCountGruntsMade, kCountTools, kCountToys, kCountPowerups,
                     kCountCurses };

// Per-seat setup for a battle; its defaults match those of BattlePlayer.
struct BattleSetup {
    struct Side {
        uint8_t active = 0;
        int32_t difficulty = -1;
        int32_t maxGrunts = 8;
    };
    std::array<Side, 4> players{};
};

// Game::Impl: the members in the order that snapshots and the checksum see.
struct GameState {
    // Map size in tiles. Commands carry pixel positions at 32 per tile, so validate bounds a
    // move's x by width*32.
    int32_t width = 0, height = 0;
    // Tile numbers in row-major order, laid out as described at index.
    std::vector<int32_t> tiles;
    // Shared and immutable, so copying the state shares one rules object instead of duplicating
    // it. availableSounds is shared the same way.
    std::shared_ptr<const TileRules> tileRules;
    // Grunt id per tile with the same layout as tiles, 0 where no grunt stands; orderSelected
    // reads it to find an enemy on the target tile.
    std::vector<int32_t> occupancy;
    std::vector<Grunt> grunts;
    std::vector<Projectile> projectiles;
    int32_t nextProjectileId = 1;
    std::vector<TimeBomb> timeBombs;
    int32_t nextTimeBombId = 1;
    std::vector<Puddle> puddles;
    std::vector<CreationPoint> creationPoints;
    std::vector<Teleporter> teleporters;
    int32_t nextTeleporterId = 1;
    std::vector<SecretTeleporterTrigger> secretTeleporterTriggers;
    std::vector<SecretLevelTrigger> secretLevelTriggers;
    std::vector<StaticHazard> staticHazards;
    std::vector<SpotLight> spotLights;
    std::vector<RainCloud> rainClouds;
    std::vector<VoiceTrigger> voiceTriggers;
    std::vector<KitchenSlime> kitchenSlimes;
    std::vector<RollingBall> rollingBalls;
    std::vector<ObjectDropper> objectDroppers;
    std::vector<DroppedObject> droppedObjects;
    int32_t nextDroppedObjectId = 1;
    std::array<int32_t, 4> gooCount{};
    std::array<uint8_t, 4> gooCooking{};
    std::array<std::array<uint8_t, 5>, 4> gooSlots{};  // set: the slot is ready
    std::vector<Pickup> pickups;
    std::vector<TileTrigger> tileTriggers;
    std::vector<TriggerSwitch> triggerSwitches;
    std::vector<Checkpoint> checkpoints;
    std::vector<GiantRock> giantRocks;
    std::vector<Brick> bricks;
    std::vector<Exit> exits;
    // Tile index -> (0 tile trigger / 1 checkpoint, record index).
    std::map<int32_t, std::vector<std::pair<int32_t, int32_t>>> triggerIndex;
    std::vector<TilePoint> specialTiles;
    std::set<int32_t> spikeTiles;
    std::map<int32_t, int32_t> revertingTiles;
    // Per player, the selected grunt ids in the order they were added, with no duplicates.
    // Rectangle selection voices through the front entry.
    std::array<std::vector<int32_t>, 4> selection;
    // Player of the command currently being carried out or applied; makeCommand reads it while
    // apply runs.
    int32_t commandPlayer = 0;
    // Each command that issue carries out locally, in order. Commands handed to a sink are not
    // appended here.
    std::vector<GameCommand> commandLog;
    int32_t nextObjectId = 1;
    uint32_t time = 0;
    uint32_t timeCarry = 0;
    // Supplies the second half of EventKey, so events due at the same time run in the order they
    // were scheduled.
    uint64_t eventSeq = 0;
    std::map<EventKey, TimedEvent> events;
    uint32_t rngState = 6553;

    // Presentation output; emptied by the consumer, never part of a snapshot.
    std::vector<TileChange> tileChanges;
    std::vector<SceneChange> sceneChanges;
    std::vector<GameNotice> notices;

    uint8_t outcome = 0;  // 0 running, 1 won, 2 lost
    uint8_t exitReached = 0;
    int32_t coins = 0;
    std::string secretLetters;
    int32_t toolsFound = 0, toysFound = 0, powerupsFound = 0, survivors = 0;
    uint8_t hasHiddenSwitch = 0, hasSecretTeleporter = 0, hiddenSwitchFound = 0, secretSpotFound = 0, givenUp = 0;
    std::set<int32_t> secretTriggerTiles;
    std::map<int32_t, std::string> hiddenItems;
    uint8_t warpstoneLost = 0;
    // Four players by twelve slots, where an empty string marks an empty slot. Emptying a slot
    // also resets its inventoryTime entry to 0.
    std::array<std::array<std::string, 12>, 4> inventory;
    std::array<std::array<int32_t, 12>, 4> inventoryTime{};
    std::shared_ptr<const std::set<std::string>> availableSounds;
    std::set<std::string> iconNames;
    int32_t missingSounds = 0;
    // A give-up command is refused while isBattle is set. Leaving a battle is predicted to succeed
    // only while battleRunning is set and battleOver is not.
    uint8_t isBattle = 0, battleRunning = 0, battleOver = 0;
    int32_t winner = -1;
    std::array<BattlePlayer, 4> battlePlayers{};
    std::vector<WayPoint> wayPoints, guardPoints;
    std::vector<FortressFlag> fortressFlags;

    // Lookups used everywhere; a tile outside the map reads as -1.
    bool inside(int32_t column, int32_t row) const {
        // Bounds test in tile units; negative coordinates fail it.
        return column >= 0 && row >= 0 && column < width && row < height;
    }
    // Does no bounds check, so callers test inside first. Example: width 10, column 3, row 2 gives
    // 2*10+3 = 23.
    int32_t index(int32_t column, int32_t row) const { return row * width + column; }
    int32_t tileAt(int32_t column, int32_t row) const {
        return inside(column, row) ? tiles[static_cast<size_t>(index(column, row))] : -1;
    }
    // Returns 0 off the map, the same value an empty tile holds.
    int32_t occupant(int32_t column, int32_t row) const {
        return inside(column, row) ? occupancy[static_cast<size_t>(index(column, row))] : 0;
    }
    uint32_t wordA(int32_t column, int32_t row) const;
    uint32_t wordB(int32_t column, int32_t row) const;
    // Word A with the map's edge counted as wall (A bit 1).
    uint32_t wordAOrWall(int32_t column, int32_t row) const {
        return inside(column, row) ? wordA(column, row) : 0x2u;
    }
    std::string tileName(int32_t column, int32_t row) const;

    Grunt* grunt(int32_t id);  // first grunt with that id that is not removed
    const Grunt* grunt(int32_t id) const;
    int32_t area() const;
};

}  // namespace zorbit
