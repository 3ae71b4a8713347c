#pragma once
// Engines of one match in one process: a host and its clients over
// in-memory links, each with its own Game of the same battle level, polled
// and driven frame by frame as the level run does.

#include <memory>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/game/game.h"
#include "engine/level/wwd.h"
#include "engine/net/match.h"
#include "engine/net/net_sim.h"
#include "testkit/battle_levels.h"
#include "testkit/memory_link.h"

namespace zorbit::net::test {

struct Engine {
    std::unique_ptr<Match> match;
    Game game;
    std::unique_ptr<NetSim> sim;
    bool levelStarted = false;
    uint32_t readyHash = 0;
};

class MatchRig {
public:
    explicit MatchRig(WwdLevel level = testkit::fourCornerBattle(24), const std::string& hostName = "Hoster")
        : level_(std::move(level)) {
        auto host = std::make_unique<Engine>();
        host->match = std::make_unique<MatchHost>(listener_.acceptor(), hostName);
        engines_.push_back(std::move(host));
        this->host().setMap("GAME/BATTLEZ/TEST.WWD");
    }

    MatchHost& host() { return static_cast<MatchHost&>(*engines_[0]->match); }
    Engine& engine(size_t i) { return *engines_.at(i); }
    Match& match(size_t i) { return *engines_.at(i)->match; }
    size_t size() const { return engines_.size(); }

    // A client engine joining under that name; its index.
    size_t join(const std::string& name) {
        auto e = std::make_unique<Engine>();
        e->match = std::make_unique<MatchClient>(listener_.connect(), name);
        engines_.push_back(std::move(e));
        return engines_.size() - 1;
    }
    // A connection the test speaks through itself.
    std::unique_ptr<testkit::MemoryLink> rawPeer() { return listener_.connect(); }

    // Sets up the level of every engine whose match is starting; a hook may
    // change the state before the engine says it is ready.
    void startLevels() {
        for (auto& e : engines_) {
            if (e->levelStarted || e->match->state() != Match::starting) continue;
            e->levelStarted = true;
            e->game.setUpLevel(std::make_shared<const std::set<std::string>>(), {}, level_, 0, 0);
            e->game.startBattle(battleSetupOf(e->match->lobby()));
            e->game.setLocalPlayer(static_cast<uint32_t>(e->match->localSeat()));
            Match* m = e->match.get();
            e->game.setCommandSink([m](const GameCommand& c) { m->submit(c); });
            e->sim = std::make_unique<NetSim>(e->game);
            if (beforeReady) beforeReady(*e);
            e->readyHash = e->game.checksum();
            e->match->ready(e->readyHash);
        }
    }

    // One frame of every engine: poll, start levels, drive.
    void frame(uint32_t ms = 20) {
        for (auto& e : engines_) {
            if (paused.count(e.get())) continue;
            e->match->poll(ms);
        }
        startLevels();
        for (auto& e : engines_) {
            if (paused.count(e.get()) || !e->sim) continue;
            e->match->drive(ms, *e->sim);
        }
    }
    void frames(int n, uint32_t ms = 20) {
        for (int i = 0; i < n; ++i) frame(ms);
    }
    // Frames until every engine's match is running (or at most n frames).
    void untilRunning(int n = 50) {
        for (int i = 0; i < n; ++i) {
            bool all = true;
            for (auto& e : engines_) all = all && e->match->state() == Match::running;
            if (all) return;
            frame();
        }
    }
    void startMatch() {
        host().start(1000, 0xABCD);
        untilRunning();
    }

    std::function<void(Engine&)> beforeReady;
    std::set<Engine*> paused;

private:
    WwdLevel level_;
    testkit::MemoryListener listener_;
    std::vector<std::unique_ptr<Engine>> engines_;
};

}  // namespace zorbit::net::test
