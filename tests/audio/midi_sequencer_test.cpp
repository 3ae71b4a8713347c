#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/audio/midi_sequencer.h"

namespace zorbit {
namespace {

uint32_t msg(uint32_t status, uint32_t a, uint32_t b = 0) { return status | a << 8 | b << 16; }

std::shared_ptr<MidiSong> song(std::vector<MidiEvent> events, double duration) {
    auto s = std::make_shared<MidiSong>();
    s->events = std::move(events);
    s->duration = duration;
    return s;
}

struct Recorder {
    std::vector<uint32_t> sent;
    MidiSend out() {
        return [this](uint32_t m) { sent.push_back(m); };
    }
    size_t count(uint32_t m) const { return size_t(std::count(sent.begin(), sent.end(), m)); }
};

// A note at 0.1 s inside a loop from 0.0 to 0.2 s, then a closing note.
std::shared_ptr<MidiSong> loopSong(uint8_t count, uint8_t endValue) {
    return song({{0.0, 0, msg(0xB0, 116, count)},
                 {0.1, 0, msg(0x90, 60, 100)},
                 {0.15, 0, msg(0x80, 60)},
                 {0.2, 0, msg(0xB0, 117, endValue)},
                 {0.3, 0, msg(0x90, 72, 100)}},
                0.4);
}

TEST(MidiSequencer, LoopControllers) {
    struct Case {
        const char* what;
        uint8_t count, endValue;
        size_t passes;  // how often the looped note sounds within 10 s
    };
    const Case cases[] = {
        {"count 2 plays the passage twice", 2, 127, 2},
        {"count 1 plays it once", 1, 127, 1},
        {"value below 64 leaves at once", 0, 0, 1},
        {"count 0 repeats for ever", 0, 127, 50},
    };
    for (const Case& c : cases) {
        MidiSequencer seq;
        Recorder r;
        seq.play(loopSong(c.count, c.endValue), false, r.out());
        for (int i = 0; i < 1000; ++i) seq.advance(0.01, r.out());
        EXPECT_EQ(r.count(msg(0x90, 60, 100)), c.passes) << c.what;
        EXPECT_EQ(r.count(msg(0xB0, 116, c.count)), 0u) << c.what;  // loop controllers are not sent
        EXPECT_EQ(r.count(msg(0x90, 72, 100)), c.passes == 50 ? 0u : 1u) << c.what;
    }
}

TEST(MidiSequencer, FifthNestedLoopDropsTheOutermost) {
    MidiSequencer seq;
    Recorder r;
    std::vector<MidiEvent> ev;
    for (int i = 0; i < 5; ++i) ev.push_back({0.01 * i, 0, msg(0xB0, 116, 3)});
    seq.play(song(ev, 1.0), false, r.out());
    seq.advance(0.5, r.out());
    EXPECT_EQ(seq.loopDepth(), 4u);
}

TEST(MidiSequencer, VolumeReachesEveryChannel) {
    MidiSequencer seq;
    Recorder r;
    seq.setVolume(0.5f, r.out());
    EXPECT_TRUE(r.sent.empty());  // nothing plays yet
    auto s = song({{0.0, 0, msg(0xB3, 7, 100)}, {0.0, 0, msg(0x93, 50, 90)}}, 1.0);
    seq.play(s, false, r.out());
    // Starting sends every channel's volume, so a song without volume
    // events follows the music volume.
    ASSERT_EQ(r.sent.size(), 16u);
    for (uint32_t c = 0; c < 16; ++c) EXPECT_EQ(r.sent[c], msg(0xB0 | c, 7, 50));
    r.sent.clear();
    seq.advance(0.0, r.out());
    EXPECT_EQ(r.sent, (std::vector<uint32_t>{msg(0xB3, 7, 50), msg(0x93, 50, 90)}));
    r.sent.clear();
    seq.setVolume(2.0f, r.out());
    EXPECT_FLOAT_EQ(seq.volume(), 1.0f);
    EXPECT_EQ(r.sent[3], msg(0xB3, 7, 100));
    EXPECT_EQ(r.sent[0], msg(0xB0, 7, 100));
    r.sent.clear();
    seq.setVolume(0.0f, r.out());
    for (uint32_t m : r.sent) EXPECT_EQ(m >> 16, 0u);
    r.sent.clear();
    seq.stop(r.out());
    EXPECT_EQ(r.sent.front(), msg(0x83, 50, 0));  // the sounding note is silenced first
    EXPECT_EQ(r.count(msg(0xB5, 123, 0)), 1u);
    EXPECT_FALSE(seq.playing());
}

TEST(MidiSequencer, SongsLoopQueueAndEnd) {
    MidiSequencer seq;
    Recorder r;
    auto a = song({{0.0, 0, msg(0xC0, 1)}}, 0.5);
    auto b = song({{0.0, 0, msg(0xC0, 2)}}, 0.5);
    seq.play(a, false, r.out());
    seq.queue(b, true);
    seq.advance(0.6, r.out());
    EXPECT_EQ(seq.song(), b.get());
    EXPECT_NEAR(seq.time(), 0.1, 1e-12);
    seq.advance(1.0, r.out());
    EXPECT_EQ(seq.repetitions(), 2u);
    EXPECT_EQ(r.count(msg(0xC0, 2)), 3u);
    // A looping song of duration 0 ends instead of spinning.
    seq.play(song({{0.0, 0, msg(0xC0, 3)}}, 0.0), true, r.out());
    seq.advance(0.01, r.out());
    EXPECT_FALSE(seq.playing());
}

TEST(MidiSequencer, LoopsOfNoLengthCannotHangAdvance) {
    MidiSequencer seq;
    Recorder r;
    // Loop start and end at the same time, repeating for ever.
    seq.play(song({{0.0, 0, msg(0xB0, 116, 0)}, {0.0, 0, msg(0x90, 1, 1)}, {0.0, 0, msg(0xB0, 117, 127)}}, 1.0), false,
             r.out());
    seq.advance(0.25, r.out());
    EXPECT_TRUE(seq.playing());
    // A looping song a nanosecond long and a loop a nanosecond long under a
    // quarter-second step.
    seq.play(song({{0.0, 0, msg(0xC0, 4)}}, 1e-9), true, r.out());
    seq.advance(0.25, r.out());
    EXPECT_LE(seq.repetitions(), MidiSequencer::kMaxEventsPerAdvance + 1);
    EXPECT_LT(seq.time(), 1e-9);
    seq.play(song({{0.0, 0, msg(0xB0, 116, 0)}, {1e-9, 0, msg(0xB0, 117, 127)}}, 1.0), false, r.out());
    seq.advance(0.25, r.out());
    EXPECT_TRUE(seq.playing());
}

}  // namespace
}  // namespace zorbit
