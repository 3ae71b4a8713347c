/*
 * Checks the text written when a match falls out of sync: the lobby, the seat, the commands and
 * the simulation state, one field a line. firstDifference returns the first line that differs
 * between two dumps, or an empty string. One test lets a skewed simulation pull a real match
 * apart; the other hands two NetSims differing turn records.
 */
#include "engine/net/desync_dump.h"

#include <gtest/gtest.h>

#include "tests/net/match_rig.h"

namespace zorbit::net::test {
namespace {

// Applies every move order of one engine one tile further east, as a
// relay that changes a command for one engine would.
struct SkewedSim : NetSim {
    using NetSim::NetSim;
    void apply(const GameCommand& command) override {
        GameCommand c = command;
        if (c.letter == 'M') c.a += 32;
        NetSim::apply(c);
    }
};

TEST(DesyncDump, ADesyncedMatchIsExplainedByTheFirstDifferingField) {
    MatchRig rig;
    rig.join("Guest");
    rig.frames(2);
    rig.startMatch();
    // Swapped in only after the match runs, so just engine 1 misapplies move orders.
    rig.engine(1).sim = std::make_unique<SkewedSim>(rig.engine(1).game);
    rig.frames(20);
    // Selects everything on the 24 by 24 tile map and orders it to the centre of tile 12,12, at 32
    // pixels a tile.
    rig.engine(0).game.selectRect(0, 0, 24 * 32, 24 * 32, false);
    rig.engine(0).game.move(12 * 32 + 16, 12 * 32 + 16);
    rig.frames(200);
    // Both engines report the same end turn, so both dumps describe the same turn.
    ASSERT_EQ(rig.match(1).endReason(), endOutOfSync);
    const uint32_t turn = rig.match(0).endTurn();
    ASSERT_EQ(rig.match(1).endTurn(), turn);

    const std::string a = desyncDumpText(rig.match(0).lobby(), 0, turn, *rig.engine(0).sim);
    const std::string b = desyncDumpText(rig.match(1).lobby(), 1, turn, *rig.engine(1).sim);
    EXPECT_NE(a.find("map = GAME/BATTLEZ/TEST.WWD\n"), std::string::npos);
    EXPECT_NE(a.find("seat 0 = 2 \"Hoster\"\n"), std::string::npos);
    EXPECT_NE(a.find("\ntime = "), std::string::npos) << "the state, one field a line";
    const std::string difference = firstDifference(a, b);
    // rfind from position 0 can only match at the start, so the first differing line must open
    // with the end turn's state heading and a grunts entry.
    EXPECT_EQ(difference.rfind("Zustand nach Zug " + std::to_string(turn) + ": grunts[", 0), 0u) << difference;
    EXPECT_NE(difference.find("].orderColumn = "), std::string::npos) << difference;
    EXPECT_EQ(firstDifference(a, a), "");
    EXPECT_EQ(desyncDumpName(1, turn), "zorbit-desync-platz2-zug" + std::to_string(turn) + ".txt");
}

TEST(DesyncDump, CommandsThatDifferAreNamedBeforeTheState) {
    Game game;
    game.setUpLevel(std::make_shared<const std::set<std::string>>(), {}, testkit::fourCornerBattle(24), 0, 0);
    NetSim one(game), other(game);
    GameCommand move;
    move.letter = 'M', move.a = 100, move.b = 40, move.player = 1;
    one.turnCompleted(0, {}, 5);
    other.turnCompleted(0, {}, 5);
    // Turn 0 agrees. In turn 1 the move's a is 100 on one side and 132 on the other, so the
    // command lists, joined by a bar, differ before any state does.
    one.turnCompleted(1, {move}, 6);
    move.a = 132;
    other.turnCompleted(1, {move}, 7);
    LobbyState lobby;
    const std::string difference =
        firstDifference(desyncDumpText(lobby, 0, 1, one), desyncDumpText(lobby, 1, 1, other));
    EXPECT_EQ(difference, "Zug 1, Befehle: 1 M 100 40 0 0 0 | 1 M 132 40 0 0 0\n");
    // Turn 9 never completed, so no state exists to dump.
    EXPECT_NE(desyncDumpText(lobby, 0, 9, one).find("no state kept for turn 9"), std::string::npos);
}

}  // namespace
}  // namespace zorbit::net::test
