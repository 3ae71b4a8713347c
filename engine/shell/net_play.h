#pragma once
// The application's side of a network match: hosting and joining, the
// lobby page and its actions, the checks before the match's level starts,
// the level run's hooks into the match, what the player reads while a
// match runs, and the end with its reason. The application owns one and
// asks it each step; it never starts or ends a level itself, and never
// touches the pages: what the pages should show comes back as `NetEvent`s,
// which the application carries out in their order.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/rez_archive.h"
#include "engine/frontend/frontend.h"
#include "engine/net/match.h"
#include "engine/net/net_sim.h"
#include "engine/play/level_run.h"
#include "engine/play/level_settings.h"

namespace zorbit {

// Opens the links of a match: TCP in the engine, in memory in tests.
struct NetworkAccess {
    // A listener on the port (127.0.0.1 only when localOnly); empty with the reason in error.
    std::function<std::unique_ptr<net::Acceptor>(uint16_t port, bool localOnly, std::string& error)> listen;
    std::function<std::unique_ptr<net::Link>(const std::string& host, uint16_t port, std::string& error)> connect;
};

// The sockets of the running system.
NetworkAccess tcpNetwork();

// An archive path of a battle level that every engine of a match can look
// up the same way: "GAME/MULTI/" or "GAME/BATTLEZ/", 5 to 80 characters,
// ".WWD", already normalised, and present in the archives.
bool isNetworkMap(const GameArchives& archives, const std::string& path);
// The map's file name without directory and extension.
std::string mapDisplayName(const std::string& path);
// "HOST:PORT" split at its last colon; without one the port is defaultPort.
// False for an empty host or a port outside 1 to 65535.
bool splitAddress(const std::string& text, uint16_t defaultPort, std::string& host, uint16_t& port);

// A change of the pages that the match asks for.
struct NetEvent {
    enum class Kind {
        showLobby,     // open the lobby page (with an empty lobby)
        lobbyChanged,  // the lobby page shows `lobby`
        showMultiMenu, // back to the multiplayer menu
        statusText,    // the page's status line reads `text`
    };
    Kind kind = Kind::statusText;
    LobbyView lobby;
    std::string text;
};

class NetPlay {
public:
    explicit NetPlay(const GameArchives& archives);
    ~NetPlay();
    NetPlay(const NetPlay&) = delete;
    NetPlay& operator=(const NetPlay&) = delete;

    void setNetwork(NetworkAccess network) { network_ = std::move(network); }
    // Used only within 1 to 65535.
    void setPort(int32_t port);
    uint16_t port() const { return port_; }
    // Host on 127.0.0.1 only (background runs).
    void setLocalOnly(bool on) { localOnly_ = on; }
    // Where desync dumps go (beside the log).
    void setDumpFolder(const std::string& folder) { dumpFolder_ = folder; }

    // Hosting on the map ("" for none yet) and joining, under the player's
    // name; false, with the reason for the page's status line, when it cannot
    // begin. maxZorbit: the host's grunts per player (clamped to 1..15).
    bool host(const std::string& mapPath, const std::string& playerName, int32_t maxZorbit);
    bool join(const std::string& address, const std::string& playerName);
    bool active() const { return match_ != nullptr; }
    net::Match* match() { return match_.get(); }
    net::MatchHost* hostMatch() { return match_ && match_->isHost() ? static_cast<net::MatchHost*>(match_.get()) : nullptr; }

    // The lobby's actions (start, leave, seat, next map, maximum); maps: the
    // network maps the menus list, in their order.
    void lobbyAction(const FrontendAction& action, const std::vector<ListedLevel>& maps);

    // What the pages should show since the last call, in order.
    std::vector<NetEvent> takeEvents() { return std::move(events_); }

    // First in every step: polls the match, takes the seats that left and
    // keeps the lobby page up to date. level: the running level, if any.
    void poll(uint32_t ms, LevelRun* level);

    // The match waits for its level: set it up with levelSettings(), then
    // attach() it, or levelFailed() when it cannot be set up.
    bool levelDue() const;
    // Empty when the local copy of the map differs or is missing (the
    // match then ends with "map differs").
    std::string checkedMapPath();
    LevelSettings levelSettings() const;
    void attach(LevelRun& level);
    void levelFailed(const std::string& why);
    // The line at the bottom of the play area.
    std::string levelStatus(const LevelRun& level) const;
    // The match ended: logs it, writes a desync dump when one is due, and
    // gives the text the player reads ("" for a plain leave). The match is gone afterwards.
    bool ended() const { return match_ && match_->state() == net::Match::ended; }
    std::string close();
    // The player leaves (the level's Quit or the lobby's BACK).
    std::string leave();

private:
    void showError(const std::string& text);
    void showStatus(const std::string& text);
    void updateLobbyPage();
    void writeDesyncDump();

    const GameArchives& archives_;
    std::vector<NetEvent> events_;
    NetworkAccess network_;
    uint16_t port_ = net::kDefaultPort;
    bool localOnly_ = false;
    std::string dumpFolder_;
    std::unique_ptr<net::Match> match_;
    std::unique_ptr<net::NetSim> sim_;
    LevelRun* level_ = nullptr;  // the attached level; close() comes before it goes
    bool levelTried_ = false;
    std::string address_;
};

}  // namespace zorbit
