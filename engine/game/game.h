/*
 * Declares Game, the one class through which a level's simulation is set up, ordered, stepped and
 * saved, together with the large set of private helpers it uses for movement, combat, tiles,
 * pickups, toys, level objects, computer players and goo. Game owns a GameState, named Impl,
 * through a unique pointer. Beside that state it keeps its own settings, which snapshots never
 * include: the command sink, the local player, the applying flag, the notice audience and the
 * path-search scratch. Player operations and apply() and validate() deal in GameCommands.
 * advance() runs each due TimedEvent through handleEvent and then moves projectiles once per step.
 * snapshot() and restore() let a caller save the state and roll it back.
 */
#pragma once
// The owner of one level's simulation. Everything that changes the state
// goes through here: set-up, player operations (each issued as a
// GameCommand), apply, and advance in steps of exactly 10 ms.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/game/game_command.h"
#include "engine/game/game_state.h"
#include "engine/game/path_search.h"
#include "engine/game/random.h"
#include "engine/game/voice_tables.h"

namespace zorbit {

// Only forward declarations are needed here because setUpLevel takes both types by reference.
class GameArchives;
struct WwdLevel;

// Copying a Game deep-copies its state, pending output lists included, and copies the sink, the
// local player and the applying flag. A snapshot, by contrast, holds only the state and leaves the
// output lists empty.
class Game {
public:
    using Impl = GameState;
    using CommandSink = std::function<void(const GameCommand&)>;

    Game();
    ~Game();
    // The copy's audience_ starts at -1 and its path scratch starts empty, because neither is
    // copied from the other game.
    Game(const Game& other);
    // Assignment replaces the state with a fresh copy and copies the same three settings as the
    // copy constructor. It keeps this game's own audience_ and path scratch.
    Game& operator=(const Game& other);

    // --- set-up, snapshots -------------------------------------------------
    void setUpLevel(const GameArchives& archives, const WwdLevel& level, int32_t levelNumber, uint32_t preRoll);
    // The same with the archive's name sets given directly (tests, tools).
    void setUpLevel(std::shared_ptr<const std::set<std::string>> sounds, std::set<std::string> icons,
                    const WwdLevel& level, int32_t levelNumber, uint32_t preRoll);
    void startBattle(const BattleSetup& setup);
    // The snapshot's tileChanges, sceneChanges and notices are always empty, and the live game's
    // lists are left untouched.
    std::shared_ptr<const Impl> snapshot() const;
    // The snapshot is copied in, so it can be restored again later. A null snapshot changes
    // nothing.
    void restore(const std::shared_ptr<const Impl>& snapshot);

    // Every constructor and assignment, and every restore(), puts a new state object in place. A
    // reference taken from state() therefore no longer refers to this game's state after a
    // restore() or an assignment.
    const Impl& state() const { return *impl_; }
    Impl& state() { return *impl_; }

    // The sink is copied along with the Game, so a copy passes its commands to the same callable
    // unless a new sink is set.
    void setCommandSink(CommandSink sink) { sink_ = std::move(sink); }
    void setLocalPlayer(uint32_t player) { localPlayer_ = player; }
    uint32_t localPlayer() const { return localPlayer_; }

    // --- player operations: each issues its command ------------------------
    // With a sink installed they only report whether the order would make
    // sense for the local player; the command comes back through apply().
    bool clearSelection();
    bool deploy(int32_t column, int32_t row, uint32_t slotPlusOne);
    bool give(uint32_t slot, int32_t gruntId);
    bool discard(uint32_t slot);
    bool giveUp();
    bool move(uint32_t x, int32_t y);
    bool leaveBattle();
    bool selectRect(uint32_t x0, int32_t y0, uint32_t x1, uint32_t y1, bool add);
    bool select(uint32_t gruntId, bool add);
    bool useToy(uint32_t x, int32_t y);
    bool useTool(uint32_t x, int32_t y);
    bool waveWand();
    bool deselect(uint32_t gruntId);
    bool stop();

    void apply(const GameCommand& command);
    bool validate(const GameCommand& command) const;

    // --- the step loop -------------------------------------------------------
    uint32_t advance(uint32_t milliseconds);
    uint32_t checksum() const;
    // Each draw changes rngState inside the state, so copies and snapshots carry the generator
    // with them. A restored snapshot therefore yields the same draws again.
    uint32_t next(uint32_t n) { return GameRandom::next(impl_->rngState, n); }
    // The delay is counted from the state's stepped time; the leftover milliseconds of advance()
    // are not included. The event runs in the first step whose time reaches time plus delay, or in
    // the current step if it is scheduled while that step's events are being handled.
    void schedule(uint32_t delay, const TimedEvent& event);
    // With variants, one of them, picked by the game's generator, is appended to the name. A name
    // that is not in the available sound set is counted in missingSounds and produces no notice.
    void requestSound(const std::string& name, int32_t x, int32_t y, const std::vector<std::string>& variants = {});
    // The group's table supplies the prefix and the suffixes. This then takes the same path as the
    // overload that follows.
    void requestVoice(const Grunt& grunt, VoiceGroup group);
    void requestVoice(const Grunt& grunt, const std::string& prefix, const std::vector<std::string>& variants);
    // The notice is stamped with the state's current time, and while audience_ is 0 or more its
    // audience is replaced by audience_.
    void addNotice(GameNotice notice);

    // --- movement -------------------------------------------------------------
    bool passable(const Grunt& grunt, int32_t column, int32_t row, bool strict, bool breakBricks,
                  int64_t* extraCost = nullptr) const;
    // The two halves of passable(): what the ground costs the grunt (-1: it
    // may not enter), and whether a tile's holder lets it in.
    int64_t groundCost(const Grunt& grunt, uint32_t wordA) const;
    bool occupantLetsPass(const Grunt& grunt, int32_t holder, bool strict) const;
    bool diagonalAllowed(int32_t column, int32_t row, int32_t column2, int32_t row2) const;
    bool isJumpOver(int32_t column, int32_t row) const;
    PathResult findPath(const Grunt& grunt, TilePoint start, TilePoint target, bool stopNextTo, bool strict,
                        bool breakBricks) const;
    // Searches findPath answered from a remembered search (tests, benchmarks).
    uint64_t pathSearchesReused() const { return pathScratch_.reused; }
    // Drops the remembered searches, so that the next ones are searched afresh.
    void forgetPathSearches() const { pathScratch_.forget(); }
    bool firstStepAllowed(const Grunt& grunt, TilePoint step) const;
    bool startStep(Grunt& grunt, int32_t column, int32_t row);
    // Voice notices use this position to place the grunt's speech.
    std::pair<int32_t, int32_t> pixelPosition(const Grunt& grunt) const;
    void decide(Grunt& grunt);
    void knockBack(Grunt& grunt, int32_t dx, int32_t dy);
    bool isHumanSide(const Grunt& grunt) const;
    bool isIdle(const Grunt& grunt) const;
    void faceTowards(Grunt& grunt, int32_t column, int32_t row) const;

    // --- deaths, level end, battles (level_end.cpp) ----------------------------
    // duration below 0: the kind's own duration.
    void kill(Grunt& grunt, const std::string& kind, int32_t duration = -1);
    void placePuddle(int32_t column, int32_t row, const std::string& colour);
    void explode(int32_t column, int32_t row, bool withCentre);

    // --- combat and tools (combat.cpp) ---------------------------------------------
    static std::string effectiveToolOf(const Grunt& grunt);
    bool attack(Grunt& grunt, Grunt& enemy);
    bool throwAt(Grunt& grunt, int32_t column, int32_t row, int32_t enemyId);
    bool useTool(Grunt& grunt, int32_t column, int32_t row);
    void hit(Grunt& victim, Grunt& attacker, int32_t damage);
    void projectileHit(Grunt& victim, const Projectile& projectile);
    void damage(Grunt& victim, int32_t amount, int32_t fromColumn, int32_t fromRow, int32_t attackerId);
    bool canUseToolOn(const Grunt& grunt, int32_t column, int32_t row) const;
    bool inRange(const Grunt& grunt, int32_t column, int32_t row) const;
    // Tiles a ranged tool reaches; 0 for tools that act next to the grunt.
    static int32_t toolRange(const std::string& tool);
    // mode 0 plain pointer, 1 tool order pending, 2 toy order pending; changes nothing.
    bool wouldAct(const Grunt& grunt, int32_t column, int32_t row, int mode) const;
    void placeTimeBomb(int32_t column, int32_t row, bool lit);

    // --- tile changes (tile_changes.cpp) -------------------------------------------
    void setTile(int32_t column, int32_t row, int32_t tileNumber);
    void changeTile(int32_t column, int32_t row, int32_t forced = 0);
    void afterTileChange(int32_t column, int32_t row);
    void breakTile(int32_t column, int32_t row, Grunt* gauntletGrunt);
    // How long a grunt shows what it picked up before it acts again.
    static constexpr uint32_t kPickupPoseTime = 1000;
    // A random item for battle gifts and computer grunts; draws from the game's generator.
    std::string randomItem(bool weighted);

    static int32_t stepDelay(int32_t dx, int32_t dy, int32_t duration);
    static int32_t interpolate(int32_t displacement, int64_t elapsed, int32_t duration);

private:
    struct Order {
        uint8_t letter = 0;
        int32_t column = 0, row = 0;
    };
    bool issue(GameCommand command, bool wouldMakeSense);
    GameCommand makeCommand(uint8_t letter) const;
    void readObjects(const WwdLevel& level, int32_t levelNumber);
    void carryOut(const GameCommand& command);
    void orderSelected(const GameCommand& command);
    void selectOne(const GameCommand& command);
    void selectInRect(const GameCommand& command);
    bool resistsGauntlets(const Grunt& grunt, int32_t column, int32_t row) const;
    bool followMoveOrder(Grunt& grunt);
    bool arrivalChecks(Grunt& grunt);
    bool pushedByArrow(Grunt& grunt);
    void fireVoiceTriggers(Grunt& grunt);
    // advance() calls this for each due event in due-time order, after the event has already been
    // taken out of the queue.
    void handleEvent(const TimedEvent& event);
    void stepEnds(Grunt& grunt, const TimedEvent& event);
    void goIdle(Grunt& grunt);
    bool hasPendingWork(const Grunt& grunt) const;

    // What the step loop and the decision ask of tools, pickups, tile
    // changes, level objects, computer opponents and scoring.
    bool hazardsOnArrival(Grunt& grunt);
    bool pickupOnArrival(Grunt& grunt);
    void pressSwitchesOnTile(Grunt& grunt);
    void releaseSwitchesOnTile(int32_t column, int32_t row);
    bool secretLevelOnArrival(Grunt& grunt);
    bool teleportOnArrival(Grunt& grunt);
    bool exitOnArrival(Grunt& grunt);
    void dieOrdinary(Grunt& grunt);
    bool carryOutToolUse(Grunt& grunt);
    void castPendingWand(Grunt& grunt);
    bool retreatStep(Grunt& grunt);
    bool followAttackTarget(Grunt& grunt);
    bool breakThrough(Grunt& grunt);
    bool engageNoticedEnemy(Grunt& grunt);
    bool computerBehaviour(Grunt& grunt);
    void squash(Grunt& victim);
    bool canUseToolFrom(const Grunt& grunt, int32_t column, int32_t row) const;
    bool playToyOnOwnTile(Grunt& grunt);
    void stopPlayingToy(Grunt& grunt);
    void takeItemFromInventory(Grunt& grunt, const std::string& item);
    void giveUpLevel(uint32_t player);
    void leaveBattleFor(uint32_t player);
    bool deployGrunt(const GameCommand& command, bool onlyAsk);
    void waveWandFor(uint32_t player);
    void startLevelObjects(uint32_t preRoll);
    void slideLanded(Grunt& grunt);
    void handleLaterEvent(const TimedEvent& event);
    // advance() calls this once per 10 ms step, after all events due at that step have been
    // handled.
    void updateProjectiles();

    void gruntRemovedAfterDeath(const TimedEvent& event);
    void testLevelLost();
    void testBattleElimination();
    void battleEndTest();
    bool captureFortress(Grunt& grunt, Exit& exit);
    bool handleLevelEndEvent(const TimedEvent& event);
    bool handleTileEvent(const TimedEvent& event);
    bool handleCombatEvent(const TimedEvent& event);
    void breakBrickLayer(Brick& brick, Grunt* grunt, bool byExplosion);
    bool breakGiantRockNear(int32_t column, int32_t row);
    bool uncoverPickupAt(int32_t column, int32_t row);
    void writeBrickTile(const Brick& brick);
    // Puts a trigger's tile back: a trigger with a forced tile gets tile, any
    // other is changed once more.
    void revertTrigger(size_t index, int32_t tile);
    void fireTrigger(size_t index, int64_t elapsed);
    void activateTrigger(size_t index, bool on);
    void startTileTriggers(uint32_t preRoll);
    bool allTriggerTilesPressed(const std::vector<std::pair<int32_t, int32_t>>& list, int32_t column,
                                int32_t row) const;
    void toggleRedPyramids();
    void pressSwitch(size_t index, Grunt* grunt);
    void releaseSwitch(size_t index);
    void raiseCheckpoint(size_t index);
    void startCrumbling(int32_t column, int32_t row);
    void loseTool(Grunt& grunt);
    void drainStamina(Grunt& grunt, bool toolUse);
    void hitEvent(Grunt& grunt, int32_t enemyId);
    void convertGrunt(Grunt& victim, uint32_t owner);
    void releaseThrow(Grunt& grunt, const TimedEvent& event);
    void throwEnds(Grunt& grunt, const TimedEvent& event);
    void projectileImpact(int32_t projectileId);
    void projectileProgress(int32_t projectileId);
    void timeBombEvent(const TimedEvent& event);
    void spikeStep(Grunt& grunt, int32_t steps);
    void layBrick(Grunt& grunt, int32_t column, int32_t row);

    // Items, toys and spells (pickups.cpp, toys.cpp) and level objects
    // (level_objects.cpp); their timed events come through handleObjectEvent.
    void pickUp(Grunt& grunt, const Pickup& pickup, bool found);
    void readHelpBox(Grunt& grunt, const Pickup& pickup);
    void uncover(Pickup& pickup);
    // A pickup of the item left on a tile during play (a thief's tool, a rock's item).
    void dropPickup(const std::string& item, int32_t column, int32_t row);
    void startWings(Grunt& grunt);
    void deliverHiddenItem(uint32_t player);
    void spyReveal(Grunt& spy);
    void playToy(Grunt& grunt, const std::string& toy, int32_t spell, bool own);
    void endToyPlay(Grunt& grunt);
    void moveWithToy(Grunt& grunt);
    void finishStepInPlace(Grunt& grunt);
    void castSpell(Grunt& caster, int32_t spell);
    void reviveFromPuddle(const TimedEvent& event);
    void flashAt(int32_t column, int32_t row);
    bool handlePickupEvent(const TimedEvent& event);
    bool handleToyEvent(const TimedEvent& event);
    bool handleObjectEvent(const TimedEvent& event);

    int32_t showSprite(int32_t& spriteId, int32_t objectIndex, const std::string& picture,
                       const std::string& animation, const std::string& option, int32_t layer, double x, double y);
    void moveSprite(int32_t spriteId, double x, double y);
    void hideSprite(int32_t spriteId);
    void playEffect(const std::string& picture, const std::string& animation, int32_t x, int32_t y);
    TilePoint hazardTile(const Grunt& grunt) const;
    std::string areaText() const;
    std::vector<int32_t> gruntsNear(int32_t column, int32_t row,
                                    const std::function<bool(int32_t, int32_t)>& isClose) const;
    void melt(Grunt& grunt);
    void showTeleporter(Teleporter& teleporter);
    void openTeleporter(TilePoint at, TilePoint target, const std::string& colour, bool oneShot, int32_t closeDelay,
                        const TilePoint* returnTile);
    void beginTeleporter(Teleporter& teleporter);
    Teleporter* teleporter(int32_t id);
    void closeTeleporter(Teleporter& teleporter);
    void sendThroughTeleporter(Grunt& grunt, int32_t teleporterId);
    void showHazard(StaticHazard& hazard);
    void startHazardPhase(size_t index, int32_t active, int32_t total);
    int32_t hazardCycle() const;
    int64_t hazardPeriod(const StaticHazard& hazard) const;
    void startStaticHazard(size_t index, uint32_t preRoll);
    void hazardHitTest(size_t index);
    std::pair<double, double> spotLightPosition(const SpotLight& light, uint32_t time) const;
    void spotLightTick(size_t index);
    bool ballEnters(size_t index);
    void endBall(size_t index, const std::string& kind, const std::string& sound);
    void ballPositionUpdate(size_t index);
    void ballStepEnds(size_t index);
    void startRollingBall(size_t index);
    void rollingBallBurst(Grunt& caster);
    void startObjectDropper(size_t index);
    void dropperTick(size_t index);
    void droppedObjectLands(int32_t id);
    void chooseSlimeStep(KitchenSlime& slime);
    void startKitchenSlime(size_t index);
    void slimeTick(size_t index);
    std::pair<double, double> cloudPosition(const RainCloud& cloud) const;
    void startRainCloud(size_t index);
    void cloudTick(size_t index);
    bool handleSlimeOrCloudEvent(const TimedEvent& event);

    // Computer players (computer_players.cpp).
    int32_t sightRange(const Grunt& grunt) const;
    bool inToolRange(const Grunt& grunt, int32_t column, int32_t row) const;
    bool isEnemyOf(const Grunt& grunt, const Grunt& other) const;
    bool seesEnemy(const Grunt& grunt, const Grunt& other) const;
    bool engageEnemy(Grunt& grunt, Grunt& enemy);
    bool beyondGuardedArea(const Grunt& grunt, const Grunt& enemy) const;
    bool givesUpChase(const Grunt& grunt, const Grunt& enemy) const;
    bool afterGivingUpChase(Grunt& grunt);
    bool goHome(Grunt& grunt);
    bool lookForEnemy(Grunt& grunt);
    bool startWalkOrder(Grunt& grunt, TilePoint target, bool useOnArrival);
    bool tryInRandomOrder(Grunt& grunt, std::vector<TilePoint> candidates, bool stopNextTo, bool useOnArrival);
    bool workSearch(Grunt& grunt, bool brick);
    bool puddleSearch(Grunt& grunt);
    bool patrol(Grunt& grunt);
    bool fleeTileAllowed(const Grunt& grunt, TilePoint tile) const;
    bool fleeTimeBombs(Grunt& grunt);
    bool battleGoal(Grunt& grunt);
    void handOutItem(uint32_t player);
    void battleTick();
    bool handleComputerEvent(const TimedEvent& event);
    int32_t livingOf(uint32_t player, bool defendersOnly) const;
    void dropInGrunt(uint32_t player, int32_t column, int32_t row, bool made);

    // Goo, ovens and deploying (battle_goo.cpp).
    void removePuddle(size_t index);
    void startCooking(uint32_t player, int32_t column, int32_t row);
    bool handleGooEvent(const TimedEvent& event);

    void pressSwitchesUnderBall(int32_t column, int32_t row);
    void bombRunStep(Grunt& grunt);

    // Never null: each constructor and assignment, and restore(), installs a freshly built state.
    std::unique_ptr<Impl> impl_;
    // Not part of the state, so snapshot() and restore() leave it alone.
    CommandSink sink_;
    uint32_t localPlayer_ = 0;
    // Copied by the copy constructor and by assignment, but never stored in a snapshot.
    uint8_t applying_ = 0;
    // A copy starts with -1, and assignment keeps this game's own value. While the value is 0 or
    // more, addNotice sends every notice to this audience.
    int32_t audience_ = -1;  // while a command is carried out: its player
    // Mutable so that const searches such as findPath can reuse its buffers. Copies and assignment
    // leave it as it is.
    mutable PathScratch pathScratch_;  // reused buffers; results never depend on them
};

}  // namespace zorbit
