/*
 * Tests the step loop. advance runs whole 10 ms steps and carries leftover milliseconds. Scheduled
 * events run by due time, then by scheduling order, including events due now that are added during
 * a step. requestSound draws for variants whether or not the chosen sound exists.
 */
#include <gtest/gtest.h>

#include "engine/game/game.h"
#include "tests/game/game_test_support.h"

namespace zorbit {
namespace {

TEST(StepLoop, AdvanceRunsWholeTenMillisecondStepsAndCarriesTheRest) {
    struct Case {
        uint32_t carryBefore, milliseconds, time, carry;
    };
    const Case cases[] = {
        {0, 9, 0, 9}, {0, 25, 20, 5}, {0, 10, 10, 0}, {7, 3, 10, 0}, {9, 9, 10, 8}, {0, 0, 0, 0}, {5, 1000, 1000, 5},
    };
    // Carry 9 plus 9 is 18 ms: one step to time 10 and a carry of 8. Carry 7 plus 3 is exactly one
    // step with no carry.
    for (const Case& c : cases) {
        Game game;
        game.state().timeCarry = c.carryBefore;
        EXPECT_EQ(game.advance(c.milliseconds), c.carry) << c.carryBefore << "+" << c.milliseconds;
        EXPECT_EQ(game.state().time, c.time) << c.carryBefore << "+" << c.milliseconds;
        EXPECT_EQ(game.state().timeCarry, c.carry);
    }
}

// Event 69 plays a sound at the tile it names, which makes the running
// order of events visible in the notice list.
TimedEvent finishSoundAt(int32_t column) {
    TimedEvent e;
    e.kind = 69;
    e.p = column;
    return e;
}

TEST(StepLoop, EventsRunByDueTimeThenSchedulingOrder) {
    Game game;
    test::makeOpenFloor(game, 4, 4, {"GAME/SOUNDZ/FINISHLEVEL"});
    game.schedule(20, finishSoundAt(0));
    game.schedule(15, finishSoundAt(1));  // due at 15: runs in the step of time 20, before the later-scheduled
    game.schedule(20, finishSoundAt(2));
    game.schedule(5, finishSoundAt(3));
    // After the step ending at 10, only the event due at 5 has run.
    game.advance(10);
    ASSERT_EQ(game.state().notices.size(), 1u);
    EXPECT_EQ(game.state().notices[0].time, 10u);
    game.advance(10);
    std::vector<int32_t> order;
    // Sound x is column * 32 + 16, so this recovers the column each event named.
    for (const GameNotice& n : game.state().notices) order.push_back((n.x - 16) / 32);
    EXPECT_EQ(order, (std::vector<int32_t>{3, 1, 0, 2}));
    // The sequence counter counts the four schedulings, and both steps emptied the queue.
    EXPECT_EQ(game.state().eventSeq, 4u);
    EXPECT_TRUE(game.state().events.empty());
}

TEST(StepLoop, AnEventScheduledForNowDuringAStepRunsInTheSameStep) {
    Game game;
    test::makeOpenFloor(game, 4, 4);
    test::placeGrunt(game, 1, 0, 1, 1);
    game.select(1, false);
    game.move(test::centre(2), static_cast<int32_t>(test::centre(1)));
    // The step end at 600 makes the grunt decide; its order is done and it
    // turns idle within the same step.
    game.advance(600);
    EXPECT_EQ(game.state().grunts[0].activity, kActivityIdle);
    EXPECT_EQ(game.state().grunts[0].activityStart, 600u);
}

TEST(StepLoop, SoundRequestsDrawEvenWhenTheSoundIsMissing) {
    struct Case {
        const char* name;
        std::vector<std::string> variants;
        bool heard;
        uint32_t draws;
    };
    const Case cases[] = {
        {"GAME/SOUNDZ/STRIKE", {}, true, 0},
        {"GAME/SOUNDZ/NOTHERE", {}, false, 0},
        {"ZORBIT/SOUNDZ/NORMALGRUNT/IMPACTMM", {"1", "2", "3", "4"}, true, 1},  // draw 70 % 4 = 2 -> "3"
        {"ZORBIT/SOUNDZ/NORMALGRUNT/IMPACTMM", {"1"}, false, 1},
    };
    for (const Case& c : cases) {
        Game game;
        test::makeOpenFloor(game, 4, 4, {"GAME/SOUNDZ/STRIKE", "ZORBIT/SOUNDZ/NORMALGRUNT/IMPACTMM3"});
        // Without variants nothing is drawn. With variants one draw picks a suffix even if that
        // name is missing: the draw of 70 gives 70 % 1 = 0, so "1" is chosen and IMPACTMM1 counts
        // as missing.
        game.requestSound(c.name, 40, 50, c.variants);
        EXPECT_EQ(game.state().notices.size(), c.heard ? 1u : 0u) << c.name;
        EXPECT_EQ(game.state().missingSounds, c.heard ? 0 : 1) << c.name;
        // 3331601956 is the state after one draw from the fresh state, as pinned in the generator
        // tests.
        EXPECT_EQ(game.state().rngState, c.draws ? 3331601956u : 6553u) << c.name;
        if (c.heard) {
            EXPECT_EQ(game.state().notices[0].kind, kNoticeSound);
            EXPECT_EQ(game.state().notices[0].x, 40);
            EXPECT_EQ(game.state().notices[0].audience, -1);
        }
    }
}

}  // namespace
}  // namespace zorbit
