/*
 * Runs at most one network match for the application. host and join create the match, poll and
 * lobbyAction feed it, and each queues NetEvents for the pages. Once the match is starting, the
 * application calls levelDue, checkedMapPath, levelSettings and then attach or levelFailed. attach
 * hooks the level's command sink and match driver to the match and a NetSim. close unhooks them,
 * logs the end and drops the match.
 */
#include "engine/shell/net_play.h"

#include <algorithm>
#include <exception>

#include "engine/base/files.h"
#include "engine/level/wwd.h"
#include "engine/net/desync_dump.h"
#include "engine/base/log.h"
#include "engine/base/text.h"

namespace zorbit {

namespace {

// Milliseconds a "left the game" line stays on the level's screen.
constexpr int64_t leftMessageMs = 5000;
// A stall longer than this many milliseconds brings back the waiting line in levelStatus.
constexpr uint32_t stalledMs = 1000;
// Every this many turns the log notes the turn's state hash, so that the
// logs of a match's engines can be compared afterwards.
constexpr uint32_t hashLogTurns = 100;

// A battle level, as the simulation tells one: by its name.
bool isBattleMap(const GameArchives& archives, const std::string& path) {
    // A read or load that throws counts as no battle map, so callers need no try.
    try {
        const ByteView bytes = archives.read(path);
        return loadWwd(bytes.data(), static_cast<uint32_t>(bytes.size())).name.find("Battlez") != std::string::npos;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

bool isNetworkMap(const GameArchives& archives, const std::string& path) {
    if (!startsWith(path, "GAME/MULTI/") && !startsWith(path, "GAME/BATTLEZ/")) return false;
    if (path.size() < 5 || path.size() > net::kMaxMapText) return false;
    if (path.compare(path.size() - 4, 4, ".WWD") != 0) return false;
    // The path must already equal its normalised form, and only then is the archive searched.
    return normalizeRezPath(path) == path && archives.find(path) != nullptr;
}

std::string mapDisplayName(const std::string& path) {
    // Example: "GAME/MULTI/ARENA.WWD" gives "ARENA"; the last four characters are cut whatever
    // they are, and a name of four or fewer is kept whole.
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.size() > 4 ? name.substr(0, name.size() - 4) : name;
}

bool splitAddress(const std::string& text, uint16_t defaultPort, std::string& host, uint16_t& port) {
    // Without a colon, rfind gives npos and substr(0, npos) keeps the whole text as the host.
    // Example: "name:80" gives host "name" and port 80.
    const size_t colon = text.rfind(':');
    host = text.substr(0, colon);
    int64_t number = defaultPort;
    if (colon != std::string::npos) {
        const std::string digits = text.substr(colon + 1);
        // A trailing colon with no digits fails. At most six digits keeps stoll clear of overflow,
        // and the range check below rejects anything over 65535.
        if (digits.empty() || digits.size() > 6 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        number = std::stoll(digits);
    }
    if (host.empty() || number < 1 || number > 65535) return false;
    port = static_cast<uint16_t>(number);
    return true;
}

NetPlay::NetPlay(const GameArchives& archives) : archives_(archives) {}

NetPlay::~NetPlay() = default;

void NetPlay::setPort(int32_t port) {
    if (port >= 1 && port <= 65535) port_ = static_cast<uint16_t>(port);
}

void NetPlay::showError(const std::string& text) { showStatus(text); }

void NetPlay::showStatus(const std::string& text) {
    NetEvent event;
    event.text = text;
    events_.push_back(std::move(event));
}

bool NetPlay::host(const std::string& mapPath, const std::string& playerName, int32_t maxZorbit) {
    // A second match is refused while one exists.
    if (match_) return false;
    // An empty map passes; the host chooses one later with the lobby's next-map action.
    if (!mapPath.empty() && (!isNetworkMap(archives_, mapPath) || !isBattleMap(archives_, mapPath))) {
        logMessage("Netz: keine Karte für das Netzspiel: %s", mapPath.c_str());
        showError("That map is not a multiplayer map.");
        return false;
    }
    std::string error;
    // Without a listen function the host fails as a failed listen would, with an empty error.
    std::unique_ptr<net::Acceptor> listener = network_.listen ? network_.listen(port_, localOnly_, error) : nullptr;
    if (!listener) {
        logMessage("Netz: Host nicht möglich, Port %d: %s", port_, error.c_str());
        showError("Cannot host on port " + std::to_string(port_) + ".");
        return false;
    }
    logMessage("Netz: lausche auf Port %d%s", port_, localOnly_ ? " (nur 127.0.0.1)" : "");
    auto host = std::make_unique<net::MatchHost>(std::move(listener), playerName);
    if (!mapPath.empty()) host->setMap(mapPath);
    // Clamping before the cast keeps a value such as 300 from wrapping in the uint8_t.
    host->setMaxGrunts(static_cast<uint8_t>(std::clamp(maxZorbit, 1, 15)));
    match_ = std::move(host);
    // Reset so that the new match's level becomes due once.
    levelTried_ = false;
    // showLobby comes before the lobbyChanged queued by updateLobbyPage, so the page opens before
    // it is filled.
    events_.push_back({NetEvent::Kind::showLobby, {}, ""});
    updateLobbyPage();
    return true;
}

bool NetPlay::join(const std::string& address, const std::string& playerName) {
    if (match_) return false;
    // The preset error is what the log shows when the address does not split or there is no
    // connect function.
    std::string host, error = "ungültige Adresse";
    uint16_t port = 0;
    std::unique_ptr<net::Link> link;
    if (splitAddress(address, port_, host, port) && network_.connect) link = network_.connect(host, port, error);
    if (!link) {
        logMessage("Netz: Beitritt zu %s nicht möglich: %s", address.c_str(), error.c_str());
        showError("Cannot connect to that address.");
        return false;
    }
    logMessage("Netz: verbinde mit %s, Port %d", host.c_str(), port);
    address_ = address;
    match_ = std::make_unique<net::MatchClient>(std::move(link), playerName);
    levelTried_ = false;
    events_.push_back({NetEvent::Kind::showLobby, {}, ""});
    updateLobbyPage();
    return true;
}

void NetPlay::lobbyAction(const FrontendAction& action, const std::vector<ListedLevel>& maps) {
    net::MatchHost* host = hostMatch();
    if (action.code == FrontendAction::leaveLobby) {
        // The match is left first; the menu event then precedes the status text, so that text
        // lands on the multiplayer menu.
        const std::string text = leave();
        events_.push_back({NetEvent::Kind::showMultiMenu, {}, ""});
        showStatus(text);
        return;
    }
    // Every other action belongs to the host in the lobby; for a client it returns without a lobby
    // update.
    if (!host || host->state() != net::Match::inLobby) return;
    switch (action.code) {
        case FrontendAction::lobbySeat: host->clickSeat(action.number); break;
        case FrontendAction::lobbyMaxZorbit: host->cycleMaxGrunts(); break;
        case FrontendAction::lobbyNextMap: {
            // The next battle map of the list after the current one; maps
            // the match could not play are passed over.
            auto it = std::find_if(maps.begin(), maps.end(),
                                   [&](const ListedLevel& m) { return m.path == host->lobby().map; });
            // Example: with maps A, B, C and current map B, the search tries C, A, B; with no
            // current map in the list it starts at A. An empty list runs no iteration, so the
            // modulo never divides by zero.
            const size_t first = it == maps.end() ? 0 : static_cast<size_t>(it - maps.begin()) + 1;
            for (size_t n = 0; n < maps.size(); ++n) {
                const std::string& path = maps[(first + n) % maps.size()].path;
                if (isNetworkMap(archives_, path) && isBattleMap(archives_, path)) {
                    host->setMap(path);
                    break;
                }
            }
            break;
        }
        case FrontendAction::startMatch: {
            if (!host->mayStart()) break;
            const std::string& map = host->lobby().map;
            if (!isNetworkMap(archives_, map)) break;
            const ByteView bytes = archives_.read(map);
            // The map's size and hash travel with the start; each client compares them in
            // checkedMapPath.
            host->start(static_cast<uint32_t>(bytes.size()), net::mapHash(bytes.data(), bytes.size()));
            break;
        }
        default: break;
    }
    updateLobbyPage();
}

void NetPlay::poll(uint32_t ms, LevelRun* level) {
    if (!match_) return;
    try {
        // A receive error ends the match with endBadData instead of passing the exception up; the
        // application sees it through ended().
        match_->poll(ms);
    } catch (const std::exception& e) {
        logMessage("Netz: Fehler beim Empfang: %s", e.what());
        match_->end(net::endBadData);
    }
    // Seats count from 0 and the log counts from 1. The message appears only on the level that was
    // attached.
    for (uint8_t seat : match_->takeLeftSeats()) {
        logMessage("Netz: Platz %d ist gegangen", seat + 1);
        if (level && level == level_) level->showMessage(level->playerName(seat) + " left the game", leftMessageMs);
    }
    // While no level runs, every poll refreshes the lobby page and so also queues a fresh status
    // line.
    if (!level) updateLobbyPage();
}

void NetPlay::updateLobbyPage() {
    // States ordered after inLobby have no lobby page.
    if (!match_ || match_->state() > net::Match::inLobby) return;
    const net::LobbyState& lobby = match_->lobby();
    LobbyView view;
    view.connecting = match_->state() == net::Match::connecting;
    view.host = match_->isHost();
    view.mapName = mapDisplayName(lobby.map);
    for (size_t s = 0; s < net::kSeats; ++s) {
        const net::Seat& seat = lobby.seats[s];
        if (seat.kind != net::seatHuman) {
            view.seats[s] = net::seatKindText(seat.kind);
            continue;
        }
        view.seats[s] = seat.name;
        // Seat 0 is tagged HOST only when it is not the local player's own seat.
        if (static_cast<int32_t>(s) == match_->localSeat()) view.seats[s] += " - YOU";
        else if (s == 0) view.seats[s] += " - HOST";
    }
    view.maxZorbit = lobby.maxGrunts;
    net::MatchHost* host = hostMatch();
    view.mayStart = host && host->mayStart();
    events_.push_back({NetEvent::Kind::lobbyChanged, view, ""});
    showStatus(view.connecting ? "Connecting..."
                            : view.host     ? "Click a seat to change or remove it."
                                            : "Waiting for the host to start.");
}

// --- the match's level ---------------------------------------------------------------------------

bool NetPlay::levelDue() const { return match_ && match_->state() == net::Match::starting && !levelTried_; }

std::string NetPlay::checkedMapPath() {
    // Marked first, so even a failed check keeps levelDue false from now on.
    levelTried_ = true;
    const std::string& map = match_->lobby().map;
    // Only the archive's network maps: a map path from the host never names a file elsewhere.
    bool same = isNetworkMap(archives_, map);
    if (same) {
        const ByteView bytes = archives_.read(map);
        // Both the size and the hash must equal what the host sent with the start.
        same = bytes.size() == match_->mapSize() && net::mapHash(bytes.data(), bytes.size()) == match_->mapHash();
    }
    if (!same) {
        logMessage("Netz: eigene Karte weicht ab oder fehlt: %s", map.c_str());
        // Ending here makes ended() true, and the application then calls close.
        match_->end(net::endMapDiffers);
        return "";
    }
    return map;
}

LevelSettings NetPlay::levelSettings() const {
    LevelSettings settings;
    settings.battle = net::battleSetupOf(match_->lobby());
    settings.localPlayer = static_cast<uint32_t>(match_->localSeat());
    settings.playerNames = net::playerNamesOf(match_->lobby(), settings.playerNames);
    return settings;
}

void NetPlay::levelFailed(const std::string& why) {
    // Whatever the reason, the match ends as "map differs", and levelDue stays false.
    levelTried_ = true;
    logMessage("Netz: Level der Partie nicht spielbar: %s", why.c_str());
    if (match_) match_->end(net::endMapDiffers);
}

void NetPlay::attach(LevelRun& level) {
    Game& game = level.game();
    // A level that is not a battle is refused and nothing is hooked.
    if (!game.state().isBattle) {
        levelFailed(level.path() + " ist keine Battlez-Karte");
        return;
    }
    level_ = &level;
    sim_ = std::make_unique<net::NetSim>(game);
    net::Match* match = match_.get();
    LevelRun* run = &level;
    // The game drops commands it rejects. Accepted ones go to the match, and the level is told
    // that one was sent. The lambda holds raw pointers, so close unhooks it before match_ is
    // reset.
    game.setCommandSink([match, run, &game](const GameCommand& command) {
        if (!game.validate(command)) return;
        match->submit(command);
        run->commandSent();
    });
    net::NetSim* sim = sim_.get();
    // Each level step lets the match play its turns on the NetSim and logs every hundredth turn's
    // hash, counting turns from 1. Example: turnsDone moving from 198 to 201 logs turn 200, read
    // from index 199.
    level.setMatchDriver([match, sim](uint32_t ms) {
        const uint32_t before = match->turnsDone();
        match->drive(ms, *sim);
        for (uint32_t t = before; t < match->turnsDone(); ++t)
            if ((t + 1) % hashLogTurns == 0)
                logMessage("Netz: Zug %u, Prüfsumme %08X", t + 1, sim->turns()[t].hash);
    });
    logMessage("Netz: Partie auf %s, Platz %d", level.path().c_str(), match_->localSeat() + 1);
    match_->ready(game.checksum());
}

std::string NetPlay::levelStatus(const LevelRun& level) const {
    if (!match_ || !level_) return "";
    // Shown while the match is still starting, or when the match has stalled for more than 1000
    // ms.
    if (match_->state() == net::Match::starting || match_->stall() > stalledMs) {
        const std::string name = match_->waitingFor();
        return name.empty() ? "Waiting..." : "Waiting for " + name + "...";
    }
    const uint32_t local = level.game().localPlayer();
    // The & 3 keeps the index within 0 to 3.
    if (level.game().state().battlePlayers[local & 3].out) return "You are out. Press Esc to leave.";
    return "";
}

// --- the end -------------------------------------------------------------------------------------

std::string NetPlay::close() {
    if (!match_) return "";
    const uint8_t reason = match_->endReason();
    const std::string text = net::endReasonText(reason);
    // A plain leave shows the player nothing, but the log still says why
    // the match ended: the battle was decided, or the player left.
    const int32_t outcome = level_ ? level_->outcome() : 0;
    // Example: an empty reason text with outcome 1 logs "gewonnen", any other nonzero outcome logs
    // "verloren", and 0 or no level logs "verlassen".
    const char* why = !text.empty() ? text.c_str() : outcome == 1 ? "gewonnen" : outcome != 0 ? "verloren" : "verlassen";
    logMessage("Netz: beendet (%s, Zug %u)", why, match_->endTurn());
    // The dump reads match_ and sim_, so it must come before both are reset.
    if (reason == net::endOutOfSync) writeDesyncDump();
    if (level_) {
        // The hooks capture raw pointers to the match and the NetSim, so they are removed before
        // those are freed.
        level_->setMatchDriver(nullptr);
        level_->game().setCommandSink(nullptr);
    }
    match_.reset();
    sim_.reset();
    level_ = nullptr;
    return text;
}

std::string NetPlay::leave() {
    if (!match_) return "";
    // The match is told first, then it closes as any ended match does.
    match_->leave();
    return close();
}

void NetPlay::writeDesyncDump() {
    // There is no NetSim to dump when no level was attached.
    if (!sim_) return;
    const std::string path = joinPath(dumpFolder_, net::desyncDumpName(match_->localSeat(), match_->endTurn()));
    const std::string text = net::desyncDumpText(match_->lobby(), match_->localSeat(), match_->endTurn(), *sim_);
    // A dump that cannot be written is only logged; the close goes on.
    try {
        writeFile(path, text);
        logMessage("Netz: Auszug der Abweichung in %s", path.c_str());
    } catch (const std::exception& e) {
        logMessage("Netz: Auszug der Abweichung nicht schreibbar: %s (%s)", path.c_str(), e.what());
    }
}

}  // namespace zorbit
