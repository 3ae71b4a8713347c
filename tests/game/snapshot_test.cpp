/*
 * Checks snapshots, copies and checksums. A snapshot restored into two games advances to one
 * checksum. Two games fed the same commands match after every 10 ms step. The checksum changes
 * with each listed piece of state but ignores output lists and the missing-sound counter.
 * busyFloor builds the shared moving scene.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/game/game.h"
#include "tests/game/game_test_support.h"

namespace zorbit {
namespace {

void busyFloor(Game& game) {
    test::makeOpenFloor(game, 16, 16, {"VOICES/ACKNOWLEDGE/GOODCOMMANDA", "VOICES/ACKNOWLEDGE/GOODCOMMANDB"});
    for (int32_t i = 0; i < 6; ++i) test::placeGrunt(game, i + 1, 0, i, i % 3);
    // The rectangle 0..511 spans all 16 tiles of 32 pixels each way, so every placed grunt
    // receives the move.
    game.selectRect(0, 0, 511, 511, false);
    game.move(test::centre(12), static_cast<int32_t>(test::centre(12)));
}

TEST(Snapshot, RestoringTwiceGivesTwoIdenticalStatesWithEmptyOutput) {
    Game game;
    busyFloor(game);
    game.advance(1230);
    // Output exists at this point, so the snapshot's empty notices show that output is dropped,
    // not merely absent.
    ASSERT_FALSE(game.state().notices.empty());
    auto snap = game.snapshot();
    EXPECT_TRUE(snap->notices.empty());
    EXPECT_FALSE(game.state().notices.empty()) << "taking a snapshot leaves the live output alone";

    Game a, b;
    a.restore(snap);
    a.advance(2000);
    b.restore(snap);
    EXPECT_TRUE(b.state().notices.empty());
    b.advance(2000);
    EXPECT_EQ(a.checksum(), b.checksum());
    // 1230 ms restored plus 2000 ms advanced.
    EXPECT_EQ(a.state().time, 3230u);
    EXPECT_EQ(snap->time, 1230u) << "restoring leaves the snapshot untouched";
    Game c;
    c.restore(nullptr);
    EXPECT_EQ(c.state().time, 0u) << "an empty snapshot changes nothing";
}

TEST(Snapshot, TwoGamesFedTheSameCommandsStayIdenticalStepByStep) {
    Game a, b;
    busyFloor(a);
    busyFloor(b);
    for (int step = 0; step < 600; ++step) {
        if (step == 150) {
            a.move(test::centre(1), static_cast<int32_t>(test::centre(14)));
            b.move(test::centre(1), static_cast<int32_t>(test::centre(14)));
        }
        a.advance(10);
        b.advance(10);
        ASSERT_EQ(a.checksum(), b.checksum()) << "step " << step;
    }
    EXPECT_EQ(a.state().rngState, b.state().rngState);
    // The steps drew from the generator, so its state has left the fresh value.
    EXPECT_NE(a.state().rngState, 6553u);
}

TEST(Snapshot, ChecksumSeesTheState) {
    Game game;
    busyFloor(game);
    const uint32_t base = game.checksum();
    struct Case {
        const char* what;
        std::function<void(Game::Impl&)> change;
    };
    const Case cases[] = {
        {"time", [](Game::Impl& s) { s.time += 10; }},
        {"generator", [](Game::Impl& s) { s.rngState ^= 1; }},
        {"a tile", [](Game::Impl& s) { s.tiles[7] = 2; }},
        {"a grunt's health", [](Game::Impl& s) { s.grunts[2].health = 3; }},
        {"a grunt's tool", [](Game::Impl& s) { s.grunts[0].tool = "CLUB"; }},
        {"an inventory slot", [](Game::Impl& s) { s.inventory[3][11] = "YOYO"; }},
        {"the winner", [](Game::Impl& s) { s.winner = 2; }},
        {"a battle timer", [](Game::Impl& s) { s.battlePlayers[1].spawnTimer = 5; }},
    };
    for (const Case& c : cases) {
        // Each case changes its own copy, so base stays valid for every comparison.
        Game copy(game);
        c.change(copy.state());
        EXPECT_NE(copy.checksum(), base) << c.what;
    }
    Game copy(game);
    copy.state().notices.clear();
    copy.state().missingSounds += 3;
    EXPECT_EQ(copy.checksum(), base) << "output lists and counters of missing sounds are not hashed";
}

}  // namespace
}  // namespace zorbit
