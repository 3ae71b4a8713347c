/*
 * Drives Mixer directly with hand-made SoundClips and checks volume, pan, rate conversion, looping
 * and clipping sample by sample. It also covers the 32-voice limit, how play ids are handed out
 * and wrap round, and the position, stop and volume controls. mix writes interleaved stereo 16-bit
 * frames, so each expected vector alternates left and right. Every case builds a fresh Mixer, so
 * play ids and voices never carry over between cases.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/mixer.h"

namespace zorbit {
namespace {

// Shared ownership lets one clip back several voices at once, as the loop tests do.
std::shared_ptr<SoundClip> clip(uint32_t rate, uint16_t channels, std::vector<int16_t> samples) {
    auto c = std::make_shared<SoundClip>();
    c->sampleRate = rate;
    c->channels = channels;
    c->samples = std::move(samples);
    return c;
}

std::vector<int16_t> mixed(Mixer& m, uint32_t frames) {
    // Two samples per frame, left then right.
    std::vector<int16_t> out(frames * 2);
    m.mix(out.data(), frames);
    return out;
}

TEST(Mixer, PanVolumeInterpolationAndClipping) {
    struct Case {
        const char* what;
        std::shared_ptr<SoundClip> clip;
        float volume, pan;
        bool loop;
        uint32_t frames;
        std::vector<int16_t> out;
    };
    // Pan 0.5 leaves the right side at 1000 and scales the left by 1 − 0.5 to 500. An 11025 Hz
    // clip steps half a frame per output frame here. Positions 0, 0.5, 1 and 1.5 give 0, 500, 1000
    // and then, past the last frame, 1000 when the clip holds or 500 when a loop blends back
    // toward frame 0. In the rounding case 3 × 0.5 = 1.5 rounds to 2.
    const Case cases[] = {
        {"mono centre", clip(22050, 1, {1000, 2000}), 1, 0, false, 3, {1000, 1000, 2000, 2000, 0, 0}},
        {"mono hard left", clip(22050, 1, {1000}), 1, -1, false, 1, {1000, 0}},
        {"half right", clip(22050, 1, {1000}), 1, 0.5f, false, 1, {500, 1000}},
        {"pan clamped", clip(22050, 1, {1000}), 1, 7, false, 1, {0, 1000}},
        {"volume not clamped", clip(22050, 1, {1000}), 2.5f, 0, false, 1, {2500, 2500}},
        {"stereo keeps sides", clip(22050, 2, {100, -200, 300, -400}), 1, 0, false, 2, {100, -200, 300, -400}},
        {"half rate interpolates", clip(11025, 1, {0, 1000}), 1, 0, false, 5, {0, 0, 500, 500, 1000, 1000, 1000, 1000, 0, 0}},
        {"looping half rate wraps to the start", clip(11025, 1, {0, 1000}), 1, 0, true, 5,
         {0, 0, 500, 500, 1000, 1000, 500, 500, 0, 0}},
        {"one frame interpolates with itself", clip(11025, 1, {700}), 1, 0, false, 3, {700, 700, 700, 700, 0, 0}},
        {"clipping", clip(22050, 1, {20000, -20000}), 2, 0, false, 2, {32767, 32767, -32768, -32768}},
        {"rounds to nearest, halves up", clip(22050, 1, {3}), 0.5f, 0, false, 1, {2, 2}},
    };
    for (const Case& c : cases) {
        Mixer m;
        EXPECT_NE(m.play(c.clip, c.volume, c.loop, c.pan), 0u) << c.what;
        EXPECT_EQ(mixed(m, c.frames), c.out) << c.what;
    }
    Mixer m;
    // 20000 × 2 exceeds 32767 on both sides of the one frame; the counter counts per sample, so it
    // reaches 2.
    m.play(clip(22050, 1, {20000}), 2, false, 0);
    mixed(m, 1);
    EXPECT_EQ(m.clippedSamples(), 2u);
}

TEST(Mixer, ThirtyThirdVoiceAndIds) {
    auto loop = clip(22050, 1, {1, 2});
    Mixer m;
    // These 31 looping voices plus the one-shot below fill all 32 slots.
    for (int i = 0; i < 31; ++i) ASSERT_NE(m.play(loop, 1, true, 0), 0u);
    const uint32_t oneShot = m.play(loop, 1, false, 0);
    // A full mixer makes room by displacing the one-shot, so the looping sound gets a non-zero id
    // while the count stays 32.
    const uint32_t replacing = m.play(loop, 1, true, 0);
    EXPECT_NE(replacing, 0u);
    EXPECT_EQ(m.positionMs(oneShot), -1);  // displaced
    EXPECT_EQ(m.voiceCount(), 32u);
    EXPECT_EQ(m.play(loop, 1, false, 0), 0u);  // all 32 loop
    // Null clips, clips without samples and a sample rate of 0 are all refused with id 0.
    EXPECT_EQ(m.play(nullptr, 1, false, 0), 0u);
    EXPECT_EQ(m.play(clip(22050, 1, {}), 1, false, 0), 0u);
    EXPECT_EQ(m.play(clip(0, 1, {1}), 1, false, 0), 0u);
}

TEST(Mixer, StepAndPositionOfLongSounds) {
    Mixer m(22050);
    auto half = clip(11025, 1, std::vector<int16_t>(11025, 5));
    const uint32_t id = m.play(half, 1, false, 0);
    mixed(m, 11025);  // half a second of output is 5512.5 clip frames
    // The position is measured in clip frames: 5512.5 of the clip's 11025 frames at 11025 Hz,
    // reported as 499.
    EXPECT_EQ(m.positionMs(id), 499);
    EXPECT_EQ(m.positionMs(0), -1);
    m.stop(id);
    EXPECT_EQ(m.positionMs(id), -1);
    // Beyond 4294967 frames a 32-bit product of frames × 1000 would wrap.
    Mixer fast(4000);
    const uint32_t long_ = fast.play(clip(96000, 1, std::vector<int16_t>(4600000, 1)), 1, false, 0);
    // 187500 × 24 = 4,500,000 clip frames, which is 46.875 s at 96000 Hz; 4,500,000 × 1000 is
    // about 4.5e9, past 2^32.
    mixed(fast, 187500);  // 24 clip frames per output frame
    EXPECT_EQ(fast.positionMs(long_), 46875);
    // An output rate of 0 means 22050.
    EXPECT_EQ(Mixer(0).outputRate(), 22050u);
}

TEST(Mixer, PlayIdsWrapPastTheLastNumberWithoutZeroOrALiveId) {
    auto c = clip(22050, 1, {1000, 1000, 1000});
    Mixer m;
    const uint32_t first = m.play(c, 1, true, 0), second = m.play(c, 1, true, 0);
    EXPECT_EQ(std::vector<uint32_t>({first, second}), std::vector<uint32_t>({1, 2}));
    // Sets the counter the next play id is drawn from.
    m.setNextPlayId(0xFFFFFFFEu);
    EXPECT_EQ(m.play(c, 1, false, 0), 0xFFFFFFFEu);
    EXPECT_EQ(m.play(c, 1, false, 0), 0xFFFFFFFFu);
    // 0 is never handed out, and 1 and 2 still loop.
    const uint32_t wrapped = m.play(c, 1, false, 0);
    EXPECT_EQ(wrapped, 3u);
    m.stop(first);
    EXPECT_EQ(m.positionMs(second), 0) << "stopping one sound leaves the other";
    EXPECT_EQ(m.positionMs(wrapped), 0);
    // Once 1 is free it comes round again on the next wrap.
    m.stop(0xFFFFFFFEu);
    m.stop(0xFFFFFFFFu);
    m.setNextPlayId(0xFFFFFFFFu);
    EXPECT_EQ(m.play(c, 1, false, 0), 0xFFFFFFFFu);
    EXPECT_EQ(m.play(c, 1, false, 0), 1u);
    m.setNextPlayId(0);
    EXPECT_EQ(m.play(c, 1, false, 0), 4u) << "0 reads as 1; 1, 2 and 3 are playing";
}

TEST(Mixer, VolumeStopAndStopAll) {
    Mixer m;
    auto c = clip(22050, 1, {1000, 1000, 1000});
    const uint32_t a = m.play(c, 1, false, 0), b = m.play(c, 1, false, 0);
    m.setVolume(a, 0.5f);
    // a at half volume adds 500 to b's 1000 on each side.
    EXPECT_EQ(mixed(m, 1), (std::vector<int16_t>{1500, 1500}));
    m.stop(b);
    // An unknown id is ignored and changes nothing.
    m.stop(12345);
    EXPECT_EQ(mixed(m, 1), (std::vector<int16_t>{500, 500}));
    m.stopAll();
    EXPECT_EQ(mixed(m, 1), (std::vector<int16_t>{0, 0}));
}

}  // namespace
}  // namespace zorbit
