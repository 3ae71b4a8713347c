/*
 * ButtonLatch takes press and release events as they arrive and gives them out through sample(),
 * one state per call. A change that happens between two samples is therefore still seen by a later
 * sample, not lost. held() follows the events at once, whatever the samples have reached. reset()
 * drops every change not yet sampled and leaves the button up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/button_latch.h"

namespace zorbit {
namespace {

// Each frame: the events that arrive before the frame samples ("d" a press,
// "u" a release, in order), then the state the sample must give.
struct Frame {
    // A string of 'd' and 'u' characters, applied in order before the frame's sample.
    std::string events;
    bool want;
};

// The cases show that a backlog of changes drains one per sample. Repeated presses or releases in
// the same state add nothing. A long burst comes out as down, up, then its final down.
TEST(ButtonLatch, EveryChangeASampleMissedReachesALaterSample) {
    struct Case {
        const char* name;
        std::vector<Frame> frames;
    } cases[] = {
        {"a tap between two samples reads down, then up", {{"du", true}, {"", false}, {"", false}}},
        {"a held button reads as held", {{"d", true}, {"", true}, {"", true}, {"u", false}, {"", false}}},
        {"one change per frame reads as plain sampling would",
         {{"d", true}, {"u", false}, {"d", true}, {"u", false}}},
        {"a release and a new press between samples: up, then down again",
         {{"d", true}, {"ud", false}, {"", true}, {"u", false}}},
        {"two taps between samples: down, up, down, up", {{"dudu", true}, {"", false}, {"", true}, {"", false}}},
        {"repeated presses count once", {{"ddd", true}, {"", true}, {"u", false}, {"", false}}},
        {"a release while up changes nothing", {{"u", false}, {"uu", false}, {"d", true}}},
        {"a press arriving after a tap's samples began", {{"du", true}, {"d", false}, {"", true}, {"u", false}}},
        {"a burst keeps its final state and the backlog short",
         {{"dudududud", true}, {"", false}, {"", true}, {"", true}, {"u", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonLatch latch;
        int frame = 0;
        for (const Frame& f : c.frames) {
            SCOPED_TRACE(frame++);
            for (char e : f.events) {
                // Any character other than 'd' is treated as a release.
                if (e == 'd') latch.press();
                else latch.release();
            }
            // Exactly one sample per frame, so each expected value is what that frame's single
            // sample call must return.
            EXPECT_EQ(latch.sample(), f.want);
        }
    }
}

TEST(ButtonLatch, HeldFollowsTheEventsWhileSamplesLag) {
    ButtonLatch latch;
    latch.press();
    latch.release();
    latch.press();
    // held already shows the second press even though no sample has run.
    EXPECT_TRUE(latch.held());
    latch.release();
    EXPECT_FALSE(latch.held());
    // The samples still show both taps.
    EXPECT_TRUE(latch.sample());
    EXPECT_FALSE(latch.sample());
    EXPECT_TRUE(latch.sample());
    EXPECT_FALSE(latch.sample());
}

TEST(ButtonLatch, ResetReleasesAtOnceAndForgetsWhatWasNotSampled) {
    ButtonLatch latch;
    latch.press();
    EXPECT_TRUE(latch.sample());
    latch.release();
    latch.press();
    // The release and press made after the sample are pending here, and reset discards both.
    latch.reset();
    EXPECT_FALSE(latch.held());
    EXPECT_FALSE(latch.sample());
    EXPECT_FALSE(latch.sample());
    // A press after the reset is a fresh press.
    latch.press();
    EXPECT_TRUE(latch.sample());
}

}  // namespace
}  // namespace zorbit
