// Two applications in one process playing a match over in-memory links:
// the lobby pages and their actions, the checks before the level, the
// level run's network rules, and the return to the menus with the reason.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/files.h"
#include "engine/data/rez_archive.h"
#include "engine/net/desync_dump.h"
#include "engine/base/log.h"
#include "engine/shell/zorbit_app.h"
#include "testkit/battle_levels.h"
#include "testkit/game_levels.h"
#include "testkit/memory_link.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

// The battle map that the hosting tests accept; plainMap is a plain grid level that hosting
// refuses and that a client refuses at start because it is not a Battlez map.
constexpr const char* battleMap = "GAME/BATTLEZ/NET.WWD";
constexpr const char* plainMap = "GAME/MULTI/PLAIN.WWD";

// One game folder per engine; the client's copy of the battle map may differ.
struct Folder {
    test::ScratchDir dir;
    std::unique_ptr<GameArchives> archives;
    explicit Folder(bool otherMapCopy = false) {
        // Only the client's folder can be built with a different argument, which gives it a battle
        // map whose bytes differ from the host's copy, so the size and hash check at match start
        // fails.
        WwdLevel battle = testkit::fourCornerBattle(otherMapCopy ? 28 : 24);
        dir.write("ZORBIT.REZ", testkit::gameArchive({{battleMap, battle},
                                                      {plainMap, testkit::gridLevel({"....", "...."})}}));
        // The archives are opened from the scratch folder; because dir is declared first it is
        // destroyed after archives, so the folder outlives the open archives.
        archives = GameArchives::open(dir.path());
    }
};

// Host and guest share one in-memory listener: the host's listen hands out its acceptor and the
// guest's connect opens a link to it, whatever address was given.
struct TwoApps {
    test::ScratchDir logDir;
    Folder hostFolder, guestFolder;
    testkit::MemoryListener listener;
    std::unique_ptr<ZorbitApp> host, guest;
    std::string connectedTo;

    // Only the guest's folder takes otherMapCopy, so the host always holds the reference map.
    explicit TwoApps(bool otherMapCopy = false) : guestFolder(otherMapCopy) {
        // The log is opened before either app is built, so everything both engines write goes into
        // this one file.
        openLog(logDir.file("zorbit.log"));
        NetworkAccess network;
        // Port and the flag are ignored; every listen gets the same acceptor.
        network.listen = [this](uint16_t, bool, std::string&) { return listener.acceptor(); };
        network.connect = [this](const std::string& h, uint16_t port, std::string&) -> std::unique_ptr<net::Link> {
            // Records host and port as the app parsed them, so tests can check the default port
            // and address splitting without a real network.
            connectedTo = h + ":" + std::to_string(port);
            return listener.connect();
        };
        host = std::make_unique<ZorbitApp>(*hostFolder.archives, 640, 480);
        guest = std::make_unique<ZorbitApp>(*guestFolder.archives, 640, 480);
        host->frontend().settings().playerName = "Hosta";
        guest->frontend().settings().playerName = "Guesto";
        // Both apps get the same network access, and their desync dumps go into the log folder,
        // where the desync test looks for them.
        for (ZorbitApp* app : {host.get(), guest.get()}) {
            app->netPlay().setNetwork(network);
            app->netPlay().setDumpFolder(logDir.path());
        }
    }
    ~TwoApps() {
        // The apps are destroyed before the log closes, so anything they write while shutting down
        // still reaches the file.
        host.reset();
        guest.reset();
        closeLog();
    }
    // Each frame steps the host and then the guest by 20 ms with no input; 500 frames are ten
    // seconds.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            host->update(20, FrameInput{});
            guest->update(20, FrameInput{});
        }
    }
    std::string log() {
        // Closing flushes and releases the file before it is read; carriage returns are dropped so
        // every line ends in '\n' alone, and the log is opened again for later output.
        closeLog();
        std::string text;
        for (uint8_t c : readFile(logDir.file("zorbit.log")))
            if (c != '\r') text += static_cast<char>(c);
        openLog(logDir.file("zorbit.log"));
        return text;
    }
};

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    // The search resumes one past each hit, so overlapping matches count: "aa" in "aaa" counts 2.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Clicks the entry as a script's "button" step does.
void click(ZorbitApp& app, const std::string& name, TwoApps* both = nullptr) {
    ScriptStep step;
    step.kind = ScriptKind::button;
    step.text = name;
    // The entry is found by name as a script would find it; the assertion returns from click only,
    // and the calling test goes on.
    auto p = app.locate(step);
    ASSERT_TRUE(p) << name;
    // Three frames make one click: pointer over the entry, button down, button up.
    for (bool left : {false, true, false}) {
        FrameInput in;
        in.pointerX = p->first, in.pointerY = p->second, in.leftDown = left;
        app.update(20, in);
        // The other engine gets an empty frame each time, so link traffic keeps flowing while one
        // side clicks.
        if (both) (&app == both->host.get() ? both->guest : both->host)->update(20, FrameInput{});
    }
}

std::string itemLabel(ZorbitApp& app, const std::string& name) {
    for (const MenuItem& item : app.frontend().items())
        if (item.name == name) return item.label;
    // A missing entry gives "(none)", which lets a test prove an entry is absent, such as the
    // guest's START.
    return "(none)";
}

TEST(NetPlay, TwoEnginesPlayFromTheLobbyAndReturnToTheMenusWithTheReason) {
    TwoApps apps;
    ASSERT_TRUE(apps.host->hostMatch(battleMap));
    ASSERT_TRUE(apps.guest->joinMatch("localhost"));
    // "localhost" has no port, so the default 28800 is used.
    EXPECT_EQ(apps.connectedTo, "localhost:28800");
    EXPECT_EQ(apps.guest->frontend().screen(), menu::lobby);
    // Three frames let the welcome and the lobby reach both sides.
    apps.frames(3);
    EXPECT_EQ(itemLabel(*apps.host, "MAP"), "MAP: NET");
    EXPECT_EQ(itemLabel(*apps.host, "SEAT1"), "1: Hosta - YOU");
    EXPECT_EQ(itemLabel(*apps.host, "SEAT2"), "2: Guesto");
    EXPECT_EQ(itemLabel(*apps.guest, "SEAT1"), "1: Hosta - HOST");
    EXPECT_EQ(itemLabel(*apps.guest, "SEAT2"), "2: Guesto - YOU");
    // Only the host has a START entry.
    EXPECT_EQ(itemLabel(*apps.guest, "START"), "(none)");
    // Clicking an empty seat fills it with an easy computer player.
    click(*apps.host, "SEAT3", &apps);
    EXPECT_EQ(itemLabel(*apps.host, "SEAT3"), "3: COMPUTER EASY");
    click(*apps.host, "MAP", &apps);  // no GAME/MULTI battle map in the list: the map stays
    EXPECT_EQ(itemLabel(*apps.host, "MAP"), "MAP: NET");
    click(*apps.host, "START", &apps);
    apps.frames(10);
    ASSERT_TRUE(apps.host->levelRunning());
    ASSERT_TRUE(apps.guest->levelRunning());
    // Seats are counted from zero here: the guest is seat 1, which the log calls Platz 2.
    EXPECT_EQ(apps.guest->level()->game().localPlayer(), 1u);
    EXPECT_EQ(apps.guest->level()->playerName(0), "Hosta");
    // The computer seat plays under a name of its own, not under its lobby label.
    EXPECT_EQ(apps.guest->level()->playerName(2), "Serra");

    // The level's own keys that would split the engines do nothing.
    FrameInput p;
    // Pause, restart and F9 are pressed together in one frame on the guest alone.
    p.keyP = p.keyR = p.keyF9 = true;
    apps.guest->update(20, p);
    EXPECT_FALSE(apps.guest->paused());
    apps.frames(500);  // ten seconds of the battle
    const std::string log = apps.log();
    EXPECT_EQ(count(log, "Netz: Partie auf GAME/BATTLEZ/NET.WWD, Platz 1"), 1u);
    EXPECT_EQ(count(log, "Netz: Partie auf GAME/BATTLEZ/NET.WWD, Platz 2"), 1u);
    // Each engine logs the checksum of turn 100 once.
    EXPECT_EQ(count(log, "Netz: Zug 100, Prüfsumme"), 2u);
    const size_t at = log.find("Netz: Zug 100, Prüfsumme");
    // The whole line, checksum included, appears twice only if both engines wrote the same value.
    EXPECT_EQ(count(log, log.substr(at, log.find('\n', at) - at)), 2u) << "both engines agree";
    // No reload line, so the restart key did not restart the level.
    EXPECT_EQ(log.find("Level GAME/BATTLEZ/NET.WWD neu"), std::string::npos);

    // The host leaves: the guest's level ends with the reason.
    apps.host->level()->openQuitQuestion(FrameInput{});
    // The host answers yes on its own quit question by pressing at the yes button's position.
    const QuitButtons b = apps.host->level()->quitButtons();
    FrameInput yes;
    yes.pointerX = b.yesX, yes.pointerY = b.yesY, yes.leftDown = true;
    apps.host->update(20, yes);
    EXPECT_FALSE(apps.host->levelRunning());
    EXPECT_EQ(apps.host->frontend().screen(), menu::multi);
    // Thirty frames give the host's farewell time to reach the guest.
    apps.frames(30);
    EXPECT_FALSE(apps.guest->levelRunning());
    EXPECT_FALSE(apps.guest->matchActive());
    EXPECT_EQ(apps.guest->frontend().screen(), menu::multi);
    const std::string after = apps.log();
    EXPECT_NE(after.find("Netz: beendet (The host closed the game., Zug 0)"), std::string::npos) << after;
}

TEST(NetPlay, AGuestLeavingTheGameIsShownToTheHost) {
    TwoApps apps;
    ASSERT_TRUE(apps.host->hostMatch(battleMap));
    // A port in the address overrides the default.
    ASSERT_TRUE(apps.guest->joinMatch("127.0.0.1:5000"));
    EXPECT_EQ(apps.connectedTo, "127.0.0.1:5000");
    apps.frames(3);
    click(*apps.host, "START", &apps);
    apps.frames(60);
    ASSERT_TRUE(apps.guest->levelRunning());
    // A script's teleport would change this engine alone: refused in a match.
    const uint32_t before = apps.guest->level()->game().checksum();
    ScriptGameAction teleport;
    teleport.kind = ScriptKind::teleport;
    teleport.x = teleport.y = 12;
    apps.guest->scriptAction(teleport);
    EXPECT_EQ(apps.guest->level()->game().checksum(), before);
    FrameInput esc;
    esc.esc = true;
    // A single frame with Esc down opens the question; the next frame releases the key.
    apps.guest->update(20, esc);  // the quit question opens
    apps.guest->update(20, FrameInput{});
    ASSERT_TRUE(apps.guest->level()->quitQuestionOpen());
    apps.frames(50);
    // Fifty frames of 20 ms add 1000 ms, so level time must keep growing while the question is
    // open.
    EXPECT_GT(apps.guest->level()->levelTime(), 900u) << "a match runs on under the quit question";
    const QuitButtons b = apps.guest->level()->quitButtons();
    FrameInput yes;
    yes.pointerX = b.yesX, yes.pointerY = b.yesY, yes.leftDown = true;
    apps.guest->update(20, yes);
    EXPECT_FALSE(apps.guest->levelRunning());
    apps.frames(10);
    ASSERT_TRUE(apps.host->levelRunning());
    const std::string left = apps.log();
    // The host logs that seat 2 left.
    EXPECT_NE(left.find("Netz: Platz 2 ist gegangen"), std::string::npos);
    // A plain leave shows the player no text, but the log says why the
    // match ended: the guest left, and its surrender leaves the host alone,
    // which wins.
    EXPECT_EQ(count(left, "Netz: beendet (verlassen, Zug 0)"), 1u) << left;
    // At most 1000 frames run; the loop stops as soon as the host's level ends.
    for (int i = 0; i < 1000 && apps.host->levelRunning(); ++i) apps.frames(1);
    EXPECT_FALSE(apps.host->levelRunning());
    const std::string won = apps.log();
    EXPECT_EQ(count(won, "Netz: beendet (gewonnen, Zug 0)"), 1u) << won;
    // No end line may carry an empty reason.
    EXPECT_EQ(count(left + won, "Netz: beendet (,"), 0u);
}

TEST(NetPlay, AnotherCopyOfTheMapEndsTheJoinOnce) {
    // The guest gets the differing battle map.
    TwoApps apps(true);
    ASSERT_TRUE(apps.host->hostMatch(battleMap));
    ASSERT_TRUE(apps.guest->joinMatch("h:1"));
    apps.frames(3);
    click(*apps.host, "START", &apps);
    apps.frames(100);
    EXPECT_FALSE(apps.guest->levelRunning());
    EXPECT_FALSE(apps.guest->matchActive());
    const std::string log = apps.log();
    // The client notices the differing map once, even over 100 frames.
    EXPECT_EQ(count(log, "Netz: eigene Karte weicht ab oder fehlt: GAME/BATTLEZ/NET.WWD"), 1u);
    EXPECT_EQ(count(log, "Netz: beendet (Your copy of the map differs., Zug 0)"), 1u);
    // The host logs the guest's disconnect together with the reason code it received.
    EXPECT_NE(log.find("Netz: Platz 2 getrennt (Grund 9)"), std::string::npos) << "the host hears why";
    EXPECT_TRUE(apps.host->levelRunning()) << "the host plays on";
}

TEST(NetPlay, ADesyncWritesADumpBesideTheLogOfEachEngine) {
    TwoApps apps;
    ASSERT_TRUE(apps.host->hostMatch(battleMap));
    ASSERT_TRUE(apps.guest->joinMatch("h:2"));
    apps.frames(3);
    click(*apps.host, "START", &apps);
    apps.frames(100);
    ASSERT_TRUE(apps.guest->levelRunning());
    // Flipping one bit of the guest's random state makes its simulation differ from the host's,
    // which the checksum exchange detects.
    apps.guest->level()->game().state().rngState ^= 1;
    apps.frames(100);
    EXPECT_FALSE(apps.host->levelRunning());
    EXPECT_FALSE(apps.guest->levelRunning());
    const std::string log = apps.log();
    const size_t at = log.find("Netz: beendet (Out of sync. The game was ended., Zug ");
    ASSERT_NE(at, std::string::npos) << log;
    // 53 is the length of the quoted prefix up to "Zug ", so stoul reads the turn number and stops
    // at ')'.
    const uint32_t turn = static_cast<uint32_t>(std::stoul(log.substr(at + 53)));
    std::vector<std::string> dumps;
    for (int seat : {0, 1}) {
        // Each seat's dump is named from its seat and the turn and lies in the log folder.
        const std::string path = joinPath(apps.logDir.path(), net::desyncDumpName(seat, turn));
        EXPECT_NE(log.find("Netz: Auszug der Abweichung in " + path), std::string::npos) << log;
        const std::vector<uint8_t> bytes = readFile(path);
        dumps.emplace_back(bytes.begin(), bytes.end());
    }
    // rfind at position 0 tests for a prefix: the first difference between the dumps must be the
    // rngState line after that turn.
    EXPECT_EQ(net::firstDifference(dumps[0], dumps[1]).rfind("Zustand nach Zug " + std::to_string(turn) + ": rngState = ", 0),
              0u);
}

// A host that starts a map which is no battle: the client sets the level up,
// refuses it and ends the match once, without trying again every step.
TEST(NetPlay, AClientRefusesAMapThatIsNoBattleOnce) {
    // No host app here; the test plays the host side by hand over the raw link.
    TwoApps apps;
    ASSERT_TRUE(apps.guest->joinMatch("h:3"));
    // Accepting on the shared listener gives the other end of the link the guest just opened.
    std::unique_ptr<net::Link> hostEnd = apps.listener.acceptor()->accept();
    ASSERT_TRUE(hostEnd);
    net::LobbyState lobby;
    lobby.map = plainMap;
    lobby.seats[0] = {net::seatHuman, "Raw"};
    lobby.seats[1] = {net::seatHuman, "Guesto"};
    // Size and hash come from the guest's own copy of the plain map, so the map check passes and
    // only the battle check can refuse it.
    const ByteView bytes = apps.guestFolder.archives->read(plainMap);
    // Welcome, lobby and start are sent in the order a host would send them.
    for (const net::NetMessage& m :
         {net::NetMessage::welcome(1), net::NetMessage::lobbyOf(lobby),
          net::NetMessage::startOf(lobby, static_cast<uint32_t>(bytes.size()), net::mapHash(bytes.data(), bytes.size()))})
        ASSERT_TRUE(hostEnd->send(net::encode(m)));
    // Fifty guest frames, while the counts below require the refusal to be logged only once.
    for (int i = 0; i < 50; ++i) apps.guest->update(20, FrameInput{});
    EXPECT_FALSE(apps.guest->levelRunning());
    EXPECT_FALSE(apps.guest->matchActive());
    const std::string log = apps.log();
    EXPECT_EQ(count(log, "Netz: Level der Partie nicht spielbar: GAME/MULTI/PLAIN.WWD ist keine Battlez-Karte"), 1u)
        << log;
    EXPECT_EQ(count(log, "Netz: beendet (Your copy of the map differs., Zug 0)"), 1u);
    std::vector<uint8_t> heard, last;
    while (hostEnd->receive(heard)) last = heard;
    EXPECT_EQ(last, net::encode(net::NetMessage::bye(net::endMapDiffers)));
}

TEST(NetPlay, HostingAndJoiningRefuseWhatCannotWork) {
    TwoApps apps;
    struct Case {
        const char* map;
    };
    // Refused: a plain level, a missing map, the battle map in lower case, and a world level.
    for (const char* map : {plainMap, "GAME/BATTLEZ/MISSING.WWD", "game/battlez/net.wwd", "AREA1/WORLDZ/LEVEL1.WWD"}) {
        SCOPED_TRACE(map);
        EXPECT_FALSE(apps.host->hostMatch(map));
        EXPECT_FALSE(apps.host->matchActive());
    }
    EXPECT_NE(apps.log().find("Netz: keine Karte für das Netzspiel: GAME/MULTI/PLAIN.WWD"), std::string::npos);
    // Empty text, no host, port 0, a port above 65535 and a non-numeric port are all refused.
    for (const char* address : {"", ":5", "host:0", "host:65536", "host:x"}) {
        SCOPED_TRACE(address);
        EXPECT_FALSE(apps.guest->joinMatch(address));
    }
    EXPECT_NE(apps.log().find("Netz: Beitritt zu host:0 nicht möglich: ungültige Adresse"), std::string::npos);
    // No invalid address ever reaches connect.
    EXPECT_TRUE(apps.connectedTo.empty());

    NetworkAccess none;
    // A listen that fails and reports an error text.
    none.listen = [](uint16_t, bool, std::string& error) -> std::unique_ptr<net::Acceptor> {
        error = "Port nicht nutzbar (Winsock 10048)";
        return nullptr;
    };
    apps.host->netPlay().setNetwork(none);
    apps.host->netPlay().setPort(4000);
    EXPECT_FALSE(apps.host->hostMatch(battleMap));
    // The log carries the port and the network's own error text.
    EXPECT_NE(apps.log().find("Netz: Host nicht möglich, Port 4000: Port nicht nutzbar (Winsock 10048)"),
              std::string::npos);
}

// The match never touches the pages: what they should show comes back as
// events, in the order the application carries them out.
TEST(NetPlay, TheMatchTellsThePagesThroughEventsInOrder) {
    using Kind = NetEvent::Kind;
    Folder folder;
    testkit::MemoryListener listener;
    NetworkAccess network;
    network.listen = [&](uint16_t, bool, std::string&) { return listener.acceptor(); };
    network.connect = [&](const std::string&, uint16_t, std::string&) { return listener.connect(); };
    // Reduces events to their kinds, so order can be compared in one assertion.
    auto kinds = [](const std::vector<NetEvent>& events) {
        std::vector<Kind> k;
        for (const NetEvent& e : events) k.push_back(e.kind);
        return k;
    };

    // NetPlay runs here without an app; its events are the only output.
    NetPlay refused(*folder.archives);
    NetworkAccess none;
    none.listen = [](uint16_t, bool, std::string&) -> std::unique_ptr<net::Acceptor> { return nullptr; };
    refused.setNetwork(none);
    refused.setPort(4000);
    EXPECT_FALSE(refused.host(battleMap, "Hosta", 8));
    std::vector<NetEvent> events = refused.takeEvents();
    // A failed host yields exactly one status text.
    ASSERT_EQ(kinds(events), std::vector<Kind>{Kind::statusText});
    EXPECT_EQ(events[0].text, "Cannot host on port 4000.");
    EXPECT_TRUE(refused.takeEvents().empty()) << "events are handed out once";

    NetPlay host(*folder.archives), guest(*folder.archives);
    host.setNetwork(network);
    guest.setNetwork(network);
    ASSERT_TRUE(host.host(battleMap, "Hosta", 99));
    events = host.takeEvents();
    ASSERT_EQ(kinds(events), (std::vector<Kind>{Kind::showLobby, Kind::lobbyChanged, Kind::statusText}));
    // The first lobby event carries an empty view; the filled one follows in lobbyChanged.
    EXPECT_EQ(events[0].lobby, LobbyView{});
    EXPECT_TRUE(events[1].lobby.host);
    EXPECT_EQ(events[1].lobby.mapName, "NET");
    EXPECT_EQ(events[1].lobby.seats[0], "Hosta - YOU");
    EXPECT_EQ(events[1].lobby.maxZorbit, 15) << "the maximum is clamped";
    EXPECT_EQ(events[2].text, "Click a seat to change or remove it.");

    ASSERT_TRUE(guest.join("127.0.0.1", "Guesto"));
    events = guest.takeEvents();
    ASSERT_EQ(kinds(events), (std::vector<Kind>{Kind::showLobby, Kind::lobbyChanged, Kind::statusText}));
    EXPECT_TRUE(events[1].lobby.connecting);
    EXPECT_EQ(events[2].text, "Connecting...");
    // Twenty polls each let the guest connect and receive the lobby.
    for (int i = 0; i < 20; ++i) {
        host.poll(20, nullptr);
        guest.poll(20, nullptr);
    }
    events = guest.takeEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().text, "Waiting for the host to start.");

    FrontendAction leave;
    leave.code = FrontendAction::leaveLobby;
    // Leaving the lobby sends the guest back to the multiplayer menu and clears the status text.
    guest.lobbyAction(leave, {});
    events = guest.takeEvents();
    ASSERT_EQ(kinds(events), (std::vector<Kind>{Kind::showMultiMenu, Kind::statusText}));
    EXPECT_EQ(events[1].text, "");
    EXPECT_FALSE(guest.active());
}

TEST(NetPlay, AddressesAndMapNames) {
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        uint16_t port;
    };
    // The port comes after the last colon, so "::1:65535" splits into "::1" and 65535; an empty
    // host or port, or one out of range, fails.
    const Case cases[] = {
        {"example.org", true, "example.org", 28800}, {"example.org:1", true, "example.org", 1},
        {"::1:65535", true, "::1", 65535},           {"a:65536", false, "", 0},
        {"a:", false, "", 0},                        {":80", false, "", 0},
        {"a:-1", false, "", 0},
    };
    for (const Case& c : cases) {
        std::string host;
        uint16_t port = 0;
        EXPECT_EQ(splitAddress(c.text, 28800, host, port), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(host, c.host);
            EXPECT_EQ(port, c.port);
        }
    }
    EXPECT_EQ(mapDisplayName("GAME/MULTI/ARENA.WWD"), "ARENA");
    // A name that would be empty without its extension is kept whole.
    EXPECT_EQ(mapDisplayName(".WWD"), ".WWD");
    EXPECT_EQ(mapDisplayName(""), "");
}

}  // namespace
}  // namespace zorbit
