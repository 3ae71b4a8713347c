/*
 * Checks what happens when grunts use toys. A toy played on its own tile runs until an order ends
 * it. A scroll's spell lands 4200 ms after reading starts and only reaches grunts within range.
 * Frozen grunts thaw on a fixed schedule and then act again, and the revive spell raises puddles.
 * Moving toys drive the grunt from tile to tile until the play time ends. Each test places grunts
 * on an open floor, gives them a toy and reads the grunt fields after advancing the clock.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/game/game.h"
#include "tests/game/game_test_support.h"

namespace zorbit {
namespace {

// Selects the grunt with select(id, false) and uses its toy at the centre of the given tile.
void playOwnToy(Game& game, int32_t id, int32_t column, int32_t row) {
    game.select(static_cast<uint32_t>(id), false);
    game.useToy(test::centre(column), static_cast<int32_t>(test::centre(row)));
}

TEST(Toys, PlayingOnTheOwnTileUsesTheToyUpAndGoesOnUntilAnOrder) {
    Game game;
    test::makeOpenFloor(game, 5, 5);
    Grunt& g = test::placeGrunt(game, 1, 0, 2, 2);
    g.toy = "YOYO";
    playOwnToy(game, 1, 2, 2);
    // Unlike a scroll, the yo-yo leaves the toy slot at once, and play goes on even after 60 s.
    EXPECT_EQ(g.toy, "");
    EXPECT_EQ(g.activity, kActivityToy);
    EXPECT_EQ(g.specialAnimation, "YOYO");
    game.advance(60000);
    EXPECT_EQ(g.activity, kActivityToy);
    // Any move order ends the play and clears the animation, and the step then completes within
    // 1000 ms.
    game.move(test::centre(3), static_cast<int32_t>(test::centre(2)));
    EXPECT_NE(g.activity, kActivityToy);
    EXPECT_EQ(g.specialAnimation, "");
    game.advance(1000);
    EXPECT_EQ(g.column, 3);
}

TEST(Toys, AScrollIsReadPutAwayAndUsedUpWithItsSpell) {
    struct Case {
        int32_t spell;
        int32_t neighbourHealth;
        bool frozen;
    };
    // The scroll's uses field picks the spell: 2 raises the neighbour's health to 20, 1 freezes
    // it, and 5 has no effect.
    const Case cases[] = {{2, 20, false}, {1, 7, true}, {5, 7, false}};
    for (const Case& c : cases) {
        Game game;
        test::makeOpenFloor(game, 12, 3);
        Grunt& g = test::placeGrunt(game, 1, 0, 0, 1);
        g.toy = "SCROLL";
        g.uses = c.spell;
        // Both targets belong to owner 1. The caster is in column 0, so column 8 is within reach
        // and column 9 is not.
        Grunt& near = test::placeGrunt(game, 2, 1, 8, 1);
        near.health = 7;
        Grunt& far = test::placeGrunt(game, 3, 1, 9, 1);
        far.health = 7;
        playOwnToy(game, 1, 0, 1);
        // The scroll stays in the slot while it is read, and the spell lands exactly at 4200 ms.
        EXPECT_EQ(g.toy, "SCROLL");
        game.advance(4190);
        EXPECT_EQ(near.health, 7) << c.spell;
        game.advance(10);
        EXPECT_EQ(near.health, c.neighbourHealth) << c.spell;
        EXPECT_EQ(static_cast<bool>(near.frozen), c.frozen) << c.spell;
        EXPECT_EQ(far.health, 7) << c.spell;
        EXPECT_FALSE(far.frozen) << c.spell;
        // activityFlag 2 means putting the scroll away. It ends 1700 ms later at 5900, when the
        // slot empties and the caster is idle.
        EXPECT_EQ(g.activityFlag, 2) << c.spell;
        game.advance(1700);
        EXPECT_EQ(g.toy, "") << c.spell;
        EXPECT_EQ(g.activity, kActivityIdle) << c.spell;
    }
}

TEST(Toys, AFrozenGruntThawsAfterTwelveSecondsAndThenDecides) {
    // The scroll's spell freezes at 4200; thawing starts 10000 ms later and
    // takes 2000 ms more.
    for (const bool computer : {false, true}) {
        Game game;
        test::makeOpenFloor(game, 12, 3);
        Grunt& caster = test::placeGrunt(game, 1, 0, 0, 1);
        caster.toy = "SCROLL";
        caster.uses = 1;
        Grunt& frozen = test::placeGrunt(game, 2, computer ? 1 : 0, 3, 1);
        if (computer) {
            // A computer grunt with sight 3 stands three columns from the caster, which it targets
            // once thawed.
            frozen.aiKind = "DumbChaser";
            frozen.sight = 3;
        }
        playOwnToy(game, 1, 0, 1);
        game.advance(4200);
        ASSERT_TRUE(frozen.frozen) << computer;
        if (!computer) {
            game.select(2, false);
            game.move(test::centre(6), static_cast<int32_t>(test::centre(1)));
            // An order given while frozen is only kept pending, and it is carried out after the
            // thaw.
            EXPECT_TRUE(frozen.orderPending);
        }
        // FREEZE holds until 14200, and UNFREEZE then runs 2000 ms more until 16200 while the
        // grunt stays still and without a target.
        game.advance(9990);
        EXPECT_EQ(frozen.specialAnimation, "FREEZE") << computer;
        game.advance(10);
        EXPECT_EQ(frozen.specialAnimation, "UNFREEZE") << computer;
        game.advance(1990);
        EXPECT_TRUE(frozen.frozen) << computer;
        EXPECT_EQ(frozen.activity, kActivityUnfreezing) << computer;
        EXPECT_FALSE(frozen.moving) << computer;
        EXPECT_EQ(frozen.attackTarget, 0) << computer;
        game.advance(10);
        EXPECT_FALSE(frozen.frozen) << computer;
        EXPECT_EQ(frozen.specialAnimation, "") << computer;
        EXPECT_NE(frozen.activity, kActivityUnfreezing) << computer;
        if (computer) {
            EXPECT_EQ(frozen.attackTarget, 1) << "a thawed computer grunt looks for enemies again";
        } else {
            EXPECT_TRUE(frozen.moving) << "the order given while frozen";
            game.advance(3000);
            EXPECT_EQ(std::make_pair(frozen.column, frozen.row), std::make_pair(6, 1));
        }
    }
}

TEST(Toys, AGruntFrozenWhilePuttingAScrollAwayStaysFrozenAndTheScrollIsUsedUp) {
    Game game;
    test::makeOpenFloor(game, 12, 3);
    // The reader shares owner 0 with the caster, yet the freeze still reaches it.
    Grunt& reader = test::placeGrunt(game, 2, 0, 3, 1);
    reader.toy = "SCROLL";
    reader.uses = 5;  // a spell without effect
    Grunt& caster = test::placeGrunt(game, 1, 0, 0, 1);
    caster.toy = "SCROLL";
    caster.uses = 1;
    // Both read from 0; at 4200 the reader puts its scroll away (till 5900) and is frozen.
    playOwnToy(game, 2, 3, 1);
    playOwnToy(game, 1, 0, 1);
    game.advance(4200);
    ASSERT_TRUE(reader.frozen);
    // Being frozen while putting the scroll away uses the scroll up at once.
    EXPECT_EQ(reader.toy, "");
    // At 6000 the thaw schedule of the freeze at 4200 applies unchanged: UNFREEZE starts at 14200,
    // and the grunt is idle at 16200.
    game.advance(1800);  // past the end of putting away
    EXPECT_EQ(reader.activity, kActivityUnfreezing);
    EXPECT_EQ(reader.specialAnimation, "FREEZE");
    game.advance(8200);
    EXPECT_EQ(reader.activity, kActivityUnfreezing);
    EXPECT_EQ(reader.specialAnimation, "UNFREEZE");
    game.advance(2000);
    EXPECT_FALSE(reader.frozen);
    EXPECT_EQ(reader.activity, kActivityIdle);
}

TEST(Toys, TheReviveSpellRaisesPuddlesOnFreeTilesAsNewGrunts) {
    Game game;
    test::makeOpenFloor(game, 12, 3);
    Grunt& g = test::placeGrunt(game, 4, 2, 0, 1);
    g.toy = "SCROLL";
    g.uses = 3;
    // Grunt 7 stands on the puddle at (2,1), so that tile is not free.
    test::placeGrunt(game, 7, 1, 2, 1);
    // Of these puddles, (2,1) is occupied, (10,1) is out of reach and (3,2) is being eaten below,
    // so only (1,0) qualifies.
    const TilePoint tiles[] = {{1, 0}, {2, 1}, {10, 1}, {3, 2}};
    for (const TilePoint& t : tiles) {
        Puddle p;
        p.id = static_cast<int32_t>(game.state().puddles.size()) + 1;
        p.column = t.column;
        p.row = t.row;
        game.state().puddles.push_back(p);
    }
    // puddles[3] is the one at (3,2).
    game.state().puddles[3].beingEaten = 1;
    game.setLocalPlayer(2);
    playOwnToy(game, 4, 0, 1);
    game.advance(4210);
    // Only the free, uneaten puddle in reach comes back, as a grunt.
    ASSERT_EQ(game.state().puddles.size(), 3u);
    EXPECT_EQ(game.state().puddles[0].column, 2);
    ASSERT_EQ(game.state().grunts.size(), 3u);
    const Grunt& born = game.state().grunts.back();
    // The raised grunt gets id 8 and the caster's owner 2. It has 5 health and enters the
    // occupancy grid at once.
    EXPECT_EQ(born.id, 8);
    EXPECT_EQ(born.owner, 2u);
    EXPECT_EQ(born.health, 5);
    EXPECT_EQ(std::make_pair(born.column, born.row), std::make_pair(1, 0));
    EXPECT_EQ(game.state().occupant(1, 0), 8);
}

TEST(Toys, AMovingToyDrivesTheGruntAroundUntilThePlayTimeEnds) {
    Game game;
    test::makeOpenFloor(game, 8, 8);
    Grunt& g = test::placeGrunt(game, 1, 1, 4, 4);
    Pickup box;
    box.item = "TOYBOX";
    box.toyInBox = "BIGWHEEL";
    box.column = 4;
    box.row = 4;
    box.boxTeam = 0;
    game.state().pickups.push_back(box);
    game.setLocalPlayer(1);
    game.select(1, false);
    // An order to its own tile makes the grunt decide, and the box on the tile springs.
    game.move(test::centre(4), static_cast<int32_t>(test::centre(4)));
    EXPECT_EQ(g.activity, kActivityToy);
    EXPECT_EQ(g.activityFlag, 3);
    int moves = 0;
    TilePoint last{4, 4};
    // Over 15000 ms, tile changes are counted, and every tick grunt 1 must hold exactly one
    // occupancy cell, never two or none.
    for (int t = 0; t < 1500; ++t) {
        game.advance(10);
        if (TilePoint{g.column, g.row} != last) ++moves;
        last = {g.column, g.row};
        const auto& occ = game.state().occupancy;
        EXPECT_EQ(std::count(occ.begin(), occ.end(), 1), 1);
    }
    EXPECT_GT(moves, 10);
    EXPECT_EQ(g.activity, kActivityToy);
    EXPECT_EQ(g.activityFlag, 2);  // putting the wheel away
    // Putting the wheel away takes 2080 ms more before the grunt is idle and stopped.
    game.advance(2080);
    EXPECT_EQ(g.activity, kActivityIdle);
    EXPECT_FALSE(g.moving);
}

TEST(Toys, AMovingToyWithNowhereToGoEndsAtOnce) {
    Game game;
    test::makeOpenFloor(game, 1, 1);
    Grunt& g = test::placeGrunt(game, 1, 0, 0, 0);
    // On a 1 by 1 floor there is no tile to drive to, so play goes straight to putting away.
    g.toy = "GOKART";
    playOwnToy(game, 1, 0, 0);
    EXPECT_EQ(g.activity, kActivityToy);
    EXPECT_EQ(g.activityFlag, 2);
    game.advance(2080);
    EXPECT_EQ(g.activity, kActivityIdle);
}

}  // namespace
}  // namespace zorbit
