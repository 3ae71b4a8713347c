/*
 * Implements GameState's tile and grunt lookups and the core of Game: copying the state, taking
 * and restoring snapshots, scheduling timed events, stepping time, and turning sound and voice
 * requests into notices. Game holds its GameState through impl_, so every copy, snapshot and
 * restore builds a separate GameState instead of sharing one. Timed events wait in an ordered map
 * keyed by due time and a sequence number. advance runs each due event in key order, then moves
 * projectiles once per step. Sounds and voices become notices in the state's notices list, each
 * stamped with the current time.
 */
#include "engine/game/game.h"

#include <algorithm>

#include "engine/level/tile_rules.h"

namespace zorbit {

// --- state lookups -------------------------------------------------------------

uint32_t GameState::wordA(int32_t column, int32_t row) const {
    // With no tile rules installed, this and the next three lookups yield 0 or an empty name, so
    // callers need not check for rules first.
    return tileRules ? tileRules->attributes(tileAt(column, row)).a : 0;
}

uint32_t GameState::wordB(int32_t column, int32_t row) const {
    return tileRules ? tileRules->attributes(tileAt(column, row)).b : 0;
}

std::string GameState::tileName(int32_t column, int32_t row) const {
    return tileRules ? tileRules->name(tileAt(column, row)) : std::string();
}

int32_t GameState::area() const { return tileRules ? tileRules->area() : 0; }

// Removed grunts stay in the list with their id, so the search skips them and yields null for
// them, the same as for an unknown id.
Grunt* GameState::grunt(int32_t id) {
    for (Grunt& g : grunts)
        if (g.id == id && !g.removed) return &g;
    return nullptr;
}

const Grunt* GameState::grunt(int32_t id) const {
    for (const Grunt& g : grunts)
        if (g.id == id && !g.removed) return &g;
    return nullptr;
}

// --- ownership, snapshots --------------------------------------------------------

Game::Game() : impl_(std::make_unique<Impl>()) {}
Game::~Game() = default;
// The copy gets a separate deep copy of the state, including its pending output lists, so stepping
// one game never changes the other.
Game::Game(const Game& other)
    : impl_(std::make_unique<Impl>(*other.impl_)),
      sink_(other.sink_),
      localPlayer_(other.localPlayer_),
      applying_(other.applying_) {}

Game& Game::operator=(const Game& other) {
    if (this != &other) {
        impl_ = std::make_unique<Impl>(*other.impl_);
        sink_ = other.sink_;
        localPlayer_ = other.localPlayer_;
        applying_ = other.applying_;
    }
    return *this;
}

// The result is shared and const, so the same snapshot can be handed to restore() any number of
// times.
std::shared_ptr<const Game::Impl> Game::snapshot() const {
    // Copy without the output lists: they belong to the consumer, not the state.
    auto copy = std::make_shared<Impl>();
    std::vector<TileChange> tileChanges;
    std::vector<SceneChange> sceneChanges;
    std::vector<GameNotice> notices;
    // The lists are swapped out of the live state for the moment of the copy, so the copy gets
    // empty lists and nothing is copied twice; the swaps back afterwards leave the live state
    // exactly as it was.
    Impl& self = const_cast<Impl&>(*impl_);
    tileChanges.swap(self.tileChanges);
    sceneChanges.swap(self.sceneChanges);
    notices.swap(self.notices);
    *copy = self;
    tileChanges.swap(self.tileChanges);
    sceneChanges.swap(self.sceneChanges);
    notices.swap(self.notices);
    return copy;
}

// A null snapshot is ignored. The snapshot is copied rather than adopted, so it stays usable, and
// the lists are cleared in case it carries pending output.
void Game::restore(const std::shared_ptr<const Impl>& snapshot) {
    if (!snapshot) return;
    auto fresh = std::make_unique<Impl>(*snapshot);
    fresh->tileChanges.clear();
    fresh->sceneChanges.clear();
    fresh->notices.clear();
    impl_ = std::move(fresh);
}

// --- events and the step loop ------------------------------------------------------

void Game::schedule(uint32_t delay, const TimedEvent& event) {
    Impl& s = *impl_;
    // The sequence number breaks ties, so events due at the same time run in the order they were
    // scheduled. For example, scheduling with delay 0 at time 120 from outside advance makes the
    // event due at 120, and it runs in the step that moves time to 130.
    s.events.emplace(EventKey{s.time + delay, s.eventSeq}, event);
    ++s.eventSeq;
}

// Time moves only in whole 10 ms steps, and the remainder carries over. For example, advance(25)
// from a carry of 0 runs two steps and returns 5; a later advance(7) makes 12, runs one step and
// returns 2.
uint32_t Game::advance(uint32_t milliseconds) {
    Impl& s = *impl_;
    s.timeCarry += milliseconds;
    while (s.timeCarry >= 10) {
        s.time += 10;
        s.timeCarry -= 10;
        while (!s.events.empty() && s.events.begin()->first.first <= s.time) {
            // The event is copied and erased before it is handled, so handleEvent may schedule new
            // events safely. A new event due at or before the current time also runs within this
            // same step.
            TimedEvent event = s.events.begin()->second;
            s.events.erase(s.events.begin());
            handleEvent(event);
        }
        updateProjectiles();
    }
    return s.timeCarry;
}

// --- sounds, voices, notices ---------------------------------------------------------

void Game::addNotice(GameNotice notice) {
    notice.time = impl_->time;
    // While audience_ is set, the notice goes to that audience and any audience given by the
    // caller is replaced.
    if (audience_ >= 0) notice.audience = audience_;
    impl_->notices.push_back(std::move(notice));
}

void Game::requestSound(const std::string& name, int32_t x, int32_t y, const std::vector<std::string>& variants) {
    std::string full = name;
    // The variant is drawn before the availability check, so the generator advances by the same
    // amount whether or not the sound exists, and the random sequence does not depend on which
    // sounds are available.
    if (!variants.empty()) full += variants[next(static_cast<uint32_t>(variants.size()))];
    const Impl& s = *impl_;
    // A sound that is not in the available set is only counted in missingSounds; no notice is made
    // for it.
    if (!s.availableSounds || !s.availableSounds->count(full)) {
        ++impl_->missingSounds;
        return;
    }
    GameNotice n;
    n.kind = kNoticeSound;
    n.x = x;
    n.y = y;
    n.name = full;
    addNotice(std::move(n));
}

void Game::requestVoice(const Grunt& grunt, VoiceGroup group) {
    const VoiceTable& table = voiceTable(group);
    requestVoice(grunt, table.prefix, table.suffixes);
}

void Game::requestVoice(const Grunt& grunt, const std::string& prefix, const std::vector<std::string>& variants) {
    std::string full = prefix;
    if (!variants.empty()) full += variants[next(static_cast<uint32_t>(variants.size()))];
    const Impl& s = *impl_;
    if (!s.availableSounds || !s.availableSounds->count(full)) {
        ++impl_->missingSounds;
        return;
    }
    // The voice notice is placed at the grunt's current pixel position and carries its id.
    auto [x, y] = pixelPosition(grunt);
    GameNotice n;
    n.kind = kNoticeVoice;
    n.id = grunt.id;
    n.x = x;
    n.y = y;
    n.name = full;
    addNotice(std::move(n));
}

}  // namespace zorbit
