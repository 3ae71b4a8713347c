// sim: replays a save record on its level and prints the resulting state as
// one JSON object. The regression interface of the simulation: keep the
// field names and their order stable.

#include <stdexcept>
#include <string>

#include "engine/data/rez_archive.h"
#include "engine/game/game.h"
#include "engine/level/wwd.h"
#include "engine/play/level_numbers.h"
#include "engine/play/save_record.h"
#include "engine/base/text.h"
#include "tools/tool_command.h"

namespace zorbit::tool {
namespace {

// Every integer field in the output goes through this.
std::string num(int64_t v) { return std::to_string(v); }

// Writes a grunt as one JSON object with fixed field order. The pixel position comes from the
// game, not from the grunt's fields.
std::string gruntJson(const Game& game, const Grunt& g) {
    auto [x, y] = game.pixelPosition(g);
    std::string o = "{";
    o += "\"id\":" + num(g.id) + ",\"owner\":" + num(g.owner) + ",\"column\":" + num(g.column) +
         ",\"row\":" + num(g.row) + ",\"nextColumn\":" + num(g.nextColumn) + ",\"nextRow\":" + num(g.nextRow) +
         ",\"moving\":" + num(g.moving) + ",\"facing\":" + num(g.facing) + ",\"activity\":" + num(g.activity) +
         ",\"health\":" + num(g.health) + ",\"stamina\":" + num(g.stamina) + ",\"tool\":" + jsonString(g.tool) +
         ",\"toy\":" + jsonString(g.toy) + ",\"powerup\":" + jsonString(g.powerup) +
         ",\"aiKind\":" + jsonString(g.aiKind) + ",\"colour\":" + jsonString(g.colour) + ",\"dead\":" + num(g.dead) +
         ",\"removed\":" + num(g.removed) + ",\"leaving\":" + num(g.leaving) + ",\"pixelX\":" + num(x) +
         ",\"pixelY\":" + num(y);
    return o + "}";
}

std::string noticeJson(const GameNotice& n) {
    return "{\"time\":" + num(n.time) + ",\"kind\":" + num(n.kind) + ",\"id\":" + num(n.id) + ",\"x\":" + num(n.x) +
           ",\"y\":" + num(n.y) + ",\"name\":" + jsonString(n.name) + ",\"picture\":" + jsonString(n.picture) +
           ",\"animation\":" + jsonString(n.animation) + ",\"text\":" + jsonString(n.text) +
           ",\"audience\":" + num(n.audience) + "}";
}

// Joins each(item) for every item with commas inside brackets; an empty container gives "[]".
template <typename T, typename F>
std::string list(const T& items, F each) {
    std::string o = "[";
    bool first = true;
    for (const auto& item : items) {
        if (!first) o += ",";
        first = false;
        o += each(item);
    }
    return o + "]";
}

ToolCommand sim("sim", "GAMEDIR RECORD [--until MS]", [](const Args& a) {
    if (a.size() != 2 && a.size() != 4) throw UsageError{};
    bool hasUntil = false;
    uint32_t until = 0;
    if (a.size() == 4) {
        if (a[2] != "--until") throw UsageError{};
        hasUntil = true;
        // Without --until, the replay runs to the record's own time.
        until = static_cast<uint32_t>(parseLenientInt(a[3]));
    }
    SaveRecord record;
    // The record is read before the archives are opened, so an unreadable record fails first.
    if (!readSaveRecord(a[1], record)) throw std::runtime_error("Aufzeichnung nicht lesbar: " + a[1]);
    auto archives = GameArchives::open(a[0]);
    const std::string path = locateLevel(*archives, record.levelPath);
    ByteView bytes = archives->read(path);
    const WwdLevel level = loadWwd(bytes.data(), static_cast<uint32_t>(bytes.size()));

    Game game;
    // The level number is derived from the located archive path, not from the record's stored
    // path.
    game.setUpLevel(*archives, level, levelNumberOf(path), 3000);
    replayCommands(game, record, hasUntil ? until : record.time);

    const Game::Impl& s = game.state();
    std::string o = "{";
    // The top-level fields come first, in a fixed order, followed by the lists.
    o += "\"time\":" + num(s.time) + ",\"checksum\":" + num(game.checksum()) + ",\"rngState\":" + num(s.rngState) +
         ",\"outcome\":" + num(s.outcome) + ",\"missingSounds\":" + num(s.missingSounds);
    o += ",\"grunts\":" + list(s.grunts, [&](const Grunt& g) { return gruntJson(game, g); });
    // Each selection entry is itself a list of grunt IDs, so this prints nested arrays.
    o += ",\"selection\":" + list(s.selection, [](const std::vector<int32_t>& sel) {
             return list(sel, [](int32_t id) { return num(id); });
         });
    // Each tile change is printed as a [column,row,tile] triple.
    o += ",\"tileChanges\":" + list(s.tileChanges, [](const TileChange& t) {
             return "[" + num(t.column) + "," + num(t.row) + "," + num(t.tile) + "]";
         });
    o += ",\"notices\":" + list(s.notices, noticeJson);
    o += "}\n";
    writeStdout(o);
    return 0;
});

}  // namespace
}  // namespace zorbit::tool
