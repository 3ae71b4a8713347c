// Deaths and removal, winning at the exit, losing, giving up, secret level
// triggers and the end of battles.

#include <algorithm>
#include <cstdlib>

#include "engine/game/game.h"
#include "engine/game/item_tables.h"
#include "engine/base/text.h"

namespace zorbit {
namespace {

// Distance in king moves: 0 for the same tile, 1 for any of the eight neighbours. For example,
// (3,4) to (4,6) gives max(1,2) = 2, so exitOnArrival would skip that exit.
int32_t chebyshev(int32_t c, int32_t r, int32_t c2, int32_t r2) { return std::max(std::abs(c - c2), std::abs(r - r2)); }

// The eight letter choices handed to requestVoice with the secret spot voice in
// secretLevelOnArrival.
const std::vector<std::string> kLettersAToH = {"A", "B", "C", "D", "E", "F", "G", "H"};

// How long each death animation runs before the grunt is removed.
int32_t deathDuration(const std::string& kind, const std::string& tool) {
    // Kinds are matched by exact string, so a kind spelt any other way falls through to the
    // default below.
    static const struct {
        const char* kind;
        int32_t ms;
    } table[] = {{"BURN", 2260},  {"EXPLODE", 480}, {"ELECTROCUTE", 3250}, {"MELT", 600},
                 {"FALL", 7680},  {"GOO", 3500},    {"HOLE", 1300},        {"KAROKE", 13650},
                 {"SINK", 1850},  {"SQUASH", 600},  {"SHATTER", 2000}};
    // An ordinary death runs for the deathTime of the grunt's tool row. itemInfo gives the NORMAL
    // row for unknown or empty names, and a deathTime of 0 reads as 3500 ms.
    if (kind == "DEATH") {
        const int32_t own = itemInfo(tool).deathTime;
        return own > 0 ? own : 3500;
    }
    for (const auto& row : table)
        if (kind == row.kind) return row.ms;
    // Any kind not in the table runs 2000 ms, the same as "SHATTER".
    return 2000;
}

// Activity value held for as long as the death animation runs.
constexpr uint8_t kActivityDying = 7;
// Timed event kind that handleLevelEndEvent routes to gruntRemovedAfterDeath.
constexpr uint8_t kEventRemove = 73;

}  // namespace

// The grunt counts as dead at once, but it stays in the list until the removal event fires. The
// puddle, the loss test and the elimination test all wait for that event. A second call on a dead
// or removed grunt does nothing.
void Game::kill(Grunt& g, const std::string& kind, int32_t duration) {
    Impl& s = *impl_;
    if (g.dead || g.removed) return;
    // Outside battles, losing a player 0 warpstone carrier makes testLevelLost declare the loss
    // even while other grunts remain.
    if (!s.isBattle && g.owner == 0 && startsWith(g.tool, "WARPSTONE")) s.warpstoneLost = 1;
    // The thief's tool is dropped on its tile. Because the tool is cleared first, deathDuration
    // below sees an empty tool name and so uses the NORMAL row.
    if (g.aiKind == "ToolThief" && !g.tool.empty()) {
        dropPickup(g.tool, g.column, g.row);
        g.tool.clear();
    }
    // The death pixel is kept so that gruntRemovedAfterDeath can put the puddle where the grunt
    // died.
    const auto [x, y] = pixelPosition(g);
    g.deathX = x;
    g.deathY = y;
    // Bumping the serial makes every pending event that carries the old serial for this grunt
    // ignore it. The removal event below carries the new serial.
    ++g.actionSerial;
    // Read before moving is cleared, because the switch release at the end depends on it.
    const bool wasWalking = g.moving != 0;
    // Both the tile the grunt stands on and the tile it is entering are freed, but only where this
    // grunt is the holder. A tile another grunt has since taken keeps its holder, and off-map
    // points are skipped.
    for (const TilePoint t : {TilePoint{g.column, g.row}, TilePoint{g.nextColumn, g.nextRow}}) {
        if (!s.inside(t.column, t.row)) continue;
        int32_t& holder = s.occupancy[static_cast<size_t>(s.index(t.column, t.row))];
        if (holder == g.id) holder = 0;
    }
    g.moving = 0;
    g.linearMotion = 0;
    g.orderPending = 0;
    g.useOnArrival = 0;
    g.useToy = 0;
    g.itemUsePending = 0;
    g.attackTarget = 0;
    g.dead = 1;
    // An empty specialAnimation marks an ordinary death; gruntRemovedAfterDeath places a puddle
    // only in that case.
    g.specialAnimation = kind == "DEATH" ? std::string() : kind;
    g.activity = kActivityDying;
    g.activityStart = s.time;
    // The grunt is dropped from every player's selection, not only its owner's.
    for (std::vector<int32_t>& sel : s.selection) sel.erase(std::remove(sel.begin(), sel.end(), g.id), sel.end());
    // Only a grunt that was standing still releases the switches of its tile here.
    if (!wasWalking) releaseSwitchesOnTile(g.column, g.row);

    GameNotice n;
    n.kind = kNoticeDeath;
    n.id = g.id;
    n.x = x;
    n.y = y;
    n.text = kind;
    addNotice(std::move(n));

    // A negative duration picks the table time: kill(g, "EXPLODE") schedules removal 480 ms later.
    const int32_t shown = duration >= 0 ? duration : deathDuration(kind, g.tool);
    schedule(static_cast<uint32_t>(shown), TimedEvent{kEventRemove, g.id, g.actionSerial});
}

// A BOMB carrier takes the explode path and returns without calling kill here. Any other grunt
// plays the death voice and sound and dies as "DEATH", so its duration comes from its tool's
// deathTime.
void Game::dieOrdinary(Grunt& g) {
    if (g.dead || g.removed) return;
    if (g.tool == "BOMB") {
        auto [x, y] = pixelPosition(g);
        requestSound("ZORBIT/SOUNDZ/BOMBGRUNT/BOMBZGRUNTD1", x, y);
        explode(g.column, g.row, true);
        return;
    }
    requestVoice(g, VoiceGroup::NormalDeath);
    auto [x, y] = pixelPosition(g);
    requestSound("ZORBIT/SOUNDZ/NORMALGRUNT/NORMALGRUNTD1A", x, y);
    kill(g, "DEATH");
}

// An off-map tile adds nothing. The new puddle's id also names its sprite, and it is drawn from
// the same nextObjectId counter that showSprite uses.
void Game::placePuddle(int32_t column, int32_t row, const std::string& colour) {
    Impl& s = *impl_;
    if (!s.inside(column, row)) return;
    Puddle p;
    p.id = s.nextObjectId++;
    p.column = column;
    p.row = row;
    p.colour = colour;
    // Shown as a puddle of the level file is, with the puddle's id naming its sprite.
    SceneChange show;
    show.kind = 1;
    show.spriteId = p.id;
    // Tile centre in pixels: column 3 gives 3 * 32 + 16 = 112.
    show.x = column * 32 + 16;
    show.y = row * 32 + 16;
    show.name = "GRUNTPUDDLE";
    show.picture = "ZORBIT/IMAGEZ/GRUNTPUDDLE";
    show.animation = "ZORBIT/ANIZ/GRUNTPUDDLE/GRUNTPUDDLE2.ANI";
    show.option = colour;
    s.sceneChanges.push_back(std::move(show));
    s.puddles.push_back(std::move(p));
    requestSound("ZORBIT/SOUNDZ/NORMALGRUNT/GRUNTPUDDLE", column * 32 + 16, row * 32 + 16);
}

// Event 73: the end of a death animation, or of a fortress capturer leaving.
void Game::gruntRemovedAfterDeath(const TimedEvent& e) {
    Impl& s = *impl_;
    Grunt* g = s.grunt(e.target);
    // The grunt must still exist. A dead grunt is removed whatever the serial. A living one, such
    // as a fortress capturer that is leaving, is removed only if no later action has bumped its
    // serial.
    if (!g || (!g->dead && g->actionSerial != e.serial)) return;
    // The puddle goes where the grunt died, at pixel / 32 (deathX 112 gives column 3). There is
    // none for special deaths or for WELDER or GRAVITYBOOTZ carriers.
    if (g->dead && g->specialAnimation.empty() && g->tool != "WELDER" && g->tool != "GRAVITYBOOTZ")
        placePuddle(g->deathX / 32, g->deathY / 32, g->colour);
    g->removed = 1;
    // Removal is what ends a player: battles test elimination, and other levels test the loss.
    if (s.isBattle)
        testBattleElimination();
    else
        testLevelLost();
}

// Does nothing once the outcome is set, the exit is reached or the level is given up. Dead grunts
// that are not yet removed still count as left, so a loss by numbers waits for the last removal
// event.
void Game::testLevelLost() {
    Impl& s = *impl_;
    if (s.outcome != 0 || s.exitReached || s.givenUp) return;
    bool anyLeft = false;
    for (const Grunt& g : s.grunts)
        if (g.owner == 0 && !g.removed) anyLeft = true;
    if (!s.warpstoneLost && anyLeft) return;
    // Outcome 2 is a loss and 1 a win, the same values handleLevelEndEvent uses.
    s.outcome = 2;
    GameNotice n;
    n.kind = kNoticeLost;
    addNotice(std::move(n));
}

// Looks at every exit within one tile of the grunt. In a running battle each exit is a fortress,
// and a failed capture moves on to the next exit. Otherwise only a WARPSTONE carrier wins, and
// only once.
bool Game::exitOnArrival(Grunt& g) {
    Impl& s = *impl_;
    for (Exit& exit : s.exits) {
        if (chebyshev(g.column, g.row, exit.column, exit.row) > 1) continue;
        if (s.battleRunning) {
            if (captureFortress(g, exit)) return true;
            continue;
        }
        if (s.isBattle || !startsWith(g.tool, "WARPSTONE") || s.exitReached || s.outcome != 0) continue;
        s.exitReached = 1;
        requestVoice(g, VoiceGroup::Exit);
        auto [x, y] = pixelPosition(g);
        GameNotice n;
        n.kind = kNoticeExit;
        n.id = g.id;
        n.x = x;
        n.y = y;
        addNotice(std::move(n));
        // Counts living, unremoved player 0 grunts, including the one that arrived.
        s.survivors = 0;
        for (const Grunt& other : s.grunts)
            if (other.owner == 0 && !other.removed && !other.dead) ++s.survivors;
        // All living grunts of the arriving grunt's owner start leaving. The serial bump makes
        // their pending events ignore them.
        for (Grunt& other : s.grunts) {
            if (other.owner != g.owner || other.removed || other.dead) continue;
            ++other.actionSerial;
            other.orderPending = 0;
            other.attackTarget = 0;
            other.leaving = 1;
            other.activity = kActivityLeaving;
            other.activityStart = s.time;
        }
        for (std::vector<int32_t>& sel : s.selection) sel.clear();
        // Event 69 carries the arriving grunt's tile in p and q. Event 70, at 4960 ms, removes the
        // leavers and declares the win.
        schedule(3200, TimedEvent{69, 0, 0, g.column, g.row});
        schedule(4960, TimedEvent{70});
        return true;
    }
    return false;
}

// Only player 0 outside battles can trigger this. A trigger needs the exact tile, plus the tool
// and toy when those are set. Area 3 names "AREA3/WORLDZ/LEVEL103.WWD". Triggers are never
// removed, and the result is always false, so the other arrival checks still run.
bool Game::secretLevelOnArrival(Grunt& g) {
    Impl& s = *impl_;
    if (g.owner != 0 || s.isBattle) return false;
    for (const SecretLevelTrigger& t : s.secretLevelTriggers) {
        if (t.column != g.column || t.row != g.row) continue;
        if (!t.tool.empty() && g.tool != t.tool) continue;
        if (!t.item.empty() && g.toy != t.item) continue;
        const int32_t area = s.area();
        GameNotice n;
        n.kind = kNoticeSecretLevel;
        n.id = g.id;
        auto [x, y] = pixelPosition(g);
        n.x = x;
        n.y = y;
        n.text = "AREA" + std::to_string(area) + "/WORLDZ/LEVEL" + std::to_string(area + 100) + ".WWD";
        addNotice(std::move(n));
        s.secretSpotFound = 1;
        requestVoice(g, "VOICES/SECRETSPOT/SECRETSPOT", kLettersAToH);
        break;
    }
    return false;
}

// Only player 0 can give up, outside battles, and only once. Setting givenUp makes testLevelLost
// return early, so the loss comes from event 71 after 4460 ms unless an outcome is already set.
void Game::giveUpLevel(uint32_t player) {
    Impl& s = *impl_;
    if (player != 0 || s.isBattle || s.outcome != 0 || s.givenUp) return;
    s.givenUp = 1;
    s.selection[0].clear();
    // kill skips grunts that are already dead, so living ones are filtered here too.
    for (size_t i = 0; i < s.grunts.size(); ++i) {
        Grunt& g = s.grunts[i];
        if (g.owner == 0 && !g.dead && !g.removed) kill(g, "EXPLODE");
    }
    // Player 0's exits get a kind 4 scene change that plays the king's death animation in team
    // colour 0.
    for (const Exit& exit : s.exits) {
        if (exit.player != 0) continue;
        SceneChange c;
        c.kind = 4;
        c.objectIndex = exit.objectIndex;
        c.picture = "ZORBIT/IMAGEZ/WARLORDZ/KING/DEATH";
        c.animation = "ZORBIT/ANIZ/WARLORDZ/KING/DEATH.ANI";
        c.option = teamColourName(0);
        s.sceneChanges.push_back(std::move(c));
    }
    schedule(4460, TimedEvent{71});
}

// --- battles -----------------------------------------------------------------------

void Game::testBattleElimination() {
    // A player is out when it has no living, unremoved grunt, a goo count of 0 and every goo slot
    // at 0. The end test runs only when someone has just gone out.
    Impl& s = *impl_;
    if (!s.battleRunning || s.battleOver) return;
    bool anyOut = false;
    for (uint32_t p = 0; p < 4; ++p) {
        BattlePlayer& bp = s.battlePlayers[p];
        if (!bp.active || bp.out) continue;
        bool alive = false;
        for (const Grunt& g : s.grunts)
            if (g.owner == p && !g.removed && !g.dead) alive = true;
        bool goo = s.gooCount[p] != 0;
        for (uint8_t slot : s.gooSlots[p]) goo = goo || slot != 0;
        if (alive || goo) continue;
        bp.out = 1;
        anyOut = true;
    }
    if (anyOut) battleEndTest();
}

// Play goes on while at least one human player (difficulty below 0) and at least two players
// remain. With two computer players left and no human, the battle ends with winner -1. A single
// survivor becomes the winner.
void Game::battleEndTest() {
    Impl& s = *impl_;
    if (s.battleOver || s.outcome != 0) return;
    int32_t alive = 0, humans = 0, last = -1;
    for (int32_t p = 0; p < 4; ++p) {
        const BattlePlayer& bp = s.battlePlayers[static_cast<size_t>(p)];
        if (!bp.active || bp.out) continue;
        ++alive;
        if (bp.difficulty < 0) ++humans;
        last = p;
    }
    if (humans >= 1 && alive >= 2) return;
    s.battleOver = 1;
    s.winner = alive == 1 ? last : -1;
    schedule(3000, TimedEvent{74});
}

// Players above 3 are rejected. The leaver's living grunts explode, except those already leaving,
// which finish leaving.
void Game::leaveBattleFor(uint32_t player) {
    Impl& s = *impl_;
    if (!s.battleRunning || s.battleOver || s.outcome != 0 || player > 3) return;
    BattlePlayer& bp = s.battlePlayers[player];
    if (!bp.active || bp.out) return;
    bp.out = 1;
    s.selection[player].clear();
    for (size_t i = 0; i < s.grunts.size(); ++i) {
        Grunt& g = s.grunts[i];
        if (g.owner == player && !g.dead && !g.removed && !g.leaving) kill(g, "EXPLODE");
    }
    battleEndTest();
}

bool Game::captureFortress(Grunt& g, Exit& exit) {
    Impl& s = *impl_;
    // The fortress must be active and owned by someone else, and the capturer must be an active
    // player that is still in.
    if (!exit.active || exit.player == static_cast<int32_t>(g.owner) || g.owner > 3) return false;
    BattlePlayer& capturer = s.battlePlayers[g.owner];
    if (!capturer.active || capturer.out) return false;
    // former may lie outside 0..3 (for example -1), in which case no player is put out.
    const int32_t former = exit.player;
    exit.player = static_cast<int32_t>(g.owner);
    // An inactive fortress cannot be captured again.
    exit.active = 0;
    if (former >= 0 && former < 4) s.battlePlayers[static_cast<size_t>(former)].out = 1;
    ++capturer.counters[kCountFortresses];

    // The capturer leaves like an exiting grunt and is removed by the removal event 2000 ms later,
    // provided its serial has not changed by then.
    ++g.actionSerial;
    g.orderPending = 0;
    g.attackTarget = 0;
    g.leaving = 1;
    g.activity = kActivityLeaving;
    g.activityStart = s.time;
    schedule(2000, TimedEvent{kEventRemove, g.id, g.actionSerial});

    GameNotice n;
    n.kind = kNoticeFortress;
    n.id = g.id;
    n.x = exit.column * 32 + 16;
    n.y = exit.row * 32 + 16;
    // The notice text is the former owner and the capturer: "2 0" when player 0 takes player 2's
    // fortress.
    n.text = std::to_string(former) + " " + std::to_string(g.owner);
    addNotice(std::move(n));
    requestSound("GAME/SOUNDZ/FINISHLEVEL", exit.column * 32 + 16, exit.row * 32 + 16);

    // The former owner's remaining grunts explode, apart from those already leaving.
    for (size_t i = 0; i < s.grunts.size(); ++i) {
        Grunt& other = s.grunts[i];
        if (static_cast<int32_t>(other.owner) == former && !other.dead && !other.removed && !other.leaving)
            kill(other, "EXPLODE");
    }
    // Every flag the former owner held passes to the capturer and is redrawn in the capturer's
    // team colour.
    for (FortressFlag& flag : s.fortressFlags) {
        if (flag.holder != former) continue;
        flag.holder = static_cast<int32_t>(g.owner);
        SceneChange c;
        c.kind = 3;
        c.objectIndex = flag.objectIndex;
        c.picture = "GAME/IMAGEZ/FORTRESSFLAGZ/" + teamColourName(static_cast<int32_t>(g.owner));
        s.sceneChanges.push_back(std::move(c));
    }
    battleEndTest();
    return true;
}

// Returns true for the event kinds it owns. 70 and 71 set the outcome only if none is set yet.
bool Game::handleLevelEndEvent(const TimedEvent& e) {
    Impl& s = *impl_;
    switch (e.kind) {
        case 70:
            for (Grunt& g : s.grunts)
                if (g.leaving) g.removed = 1;
            if (s.outcome == 0) {
                s.outcome = 1;
                GameNotice n;
                n.kind = kNoticeWon;
                addNotice(std::move(n));
            }
            return true;
        case 71:
            if (s.outcome == 0) {
                s.outcome = 2;
                GameNotice n;
                n.kind = kNoticeLost;
                addNotice(std::move(n));
            }
            return true;
        case kEventRemove:
            gruntRemovedAfterDeath(e);
            return true;
        case 74:
            if (s.outcome == 0) {
                // A win needs a winner that is a human player; winner & 3 keeps the index within
                // 0..3.
                const bool humanWon = s.winner >= 0 && s.battlePlayers[static_cast<size_t>(s.winner & 3)].difficulty < 0;
                s.outcome = humanWon ? 1 : 2;
                GameNotice n;
                n.kind = humanWon ? kNoticeWon : kNoticeLost;
                addNotice(std::move(n));
            }
            return true;
        default:
            return false;
    }
}

}  // namespace zorbit

namespace zorbit {

// Events beyond the core's own: combat and tools, tile changes, level end.
// Level objects, toys and computer opponents handle theirs after these.
void Game::handleLaterEvent(const TimedEvent& e) {
    // The first handler that claims the event ends the chain, so level end is tried last.
    if (handleObjectEvent(e)) return;
    if (handleCombatEvent(e)) return;
    if (handleGooEvent(e)) return;
    if (handleTileEvent(e)) return;
    handleLevelEndEvent(e);
}

}  // namespace zorbit
